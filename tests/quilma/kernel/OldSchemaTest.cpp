// Model elements stored with older object schemas: fields added later are
// read only from their schema on and keep their construction values before.

#include "ModelTestSupport.h"

#include "quilma/kernel/QLMClass.h"

namespace
{

// The entity part at a schema: the text from 16, the stereotype from 22.
Bytes& EntityAt(Bytes& b, unsigned schema, const char* name)
{
    // The stored fields carry no names or tags, so their order and width must match the reader
    // exactly. One field too many or too few shifts everything after it. The buffer is returned so
    // that callers can append the parts that follow.
    b.str(name).str("").null().u32(0).u32(0).u32(1).u32(1);
    if (schema >= 16)
        b.str("");
    if (schema >= 22)
        b.null();
    return b.u32(0);
}

// A semantic-information record with the expression, read with the schema.
Bytes& InfoAt(Bytes& b, unsigned schema, const char* expression)
{
    // A record read with schema 29 is the expression alone, with 30 a 16-bit value follows, and
    // from 33 on a further string.
    b.str(expression);
    if (schema >= 30)
        b.u16(0);
    if (schema >= 33)
        b.str("");
    return b;
}

// The property and member parts (no owner, no type, no parameters).
Bytes& MemberAt(Bytes& b, unsigned schema, const char* name)
{
    // The shared part of attributes and methods. It has to come directly after the class header,
    // before the fields of the concrete class.
    EntityAt(b, schema, name);
    b.null().u16(0).u16(0).u16(0);
    if (schema >= 8)
        b.str("Money"); // future type
    b.u32(0).u32(2).u32(0); // parameters, access, visibility
    // Unlike the records InfoAt writes, this one has its full form even at schema 19, because its
    // layout does not depend on the schema of the enclosing object.
    if (schema >= 19)
        b.str("body").u16(0).str(""); // the member's body, with its own (newest) schema
    return b;
}

Bytes AttributeAt(unsigned schema)
{
    // The stored flags are the opposite of the construction values: an attribute starts out shown
    // and not static, but 0 and 1 are written. A field that was really read can thus be told from
    // one left alone. Schema 2, for example, writes "not shown" but no static flag.
    Bytes b;
    b.newClass(schema, "QLMAttribute");
    MemberAt(b, schema, "a");
    InfoAt(b, schema, "0");
    b.u32(1); // derived
    if (schema >= 2)
        b.u32(0); // not shown
    if (schema >= 3)
        b.u32(1); // static
    return b;
}

Bytes MethodAt(unsigned schema)
{
    Bytes b;
    b.newClass(schema, "QLMMethod");
    MemberAt(b, schema, "m");
    InfoAt(b, schema, "pre");
    InfoAt(b, schema, "body");
    InfoAt(b, schema, "post");
    b.u32(0).u32(9).u32(1); // messages, reserved, virtual
    b.u32(0).u32(1);        // shown, static
    // The condition runs the other way here: these two strings were dropped at schema 33, so older
    // data still holds them and the reader has to skip them.
    if (schema < 33)
        b.str("old").str("older");
    if (schema >= 6)
        b.u32(1); // pure
    // Six different numbers are used so that two positions read in the wrong order would show up
    // in the checks.
    if (schema >= 7)
        b.u32(1).u32(2).u32(3).u32(4).u32(5).u32(6).str("m.cpp").u16(2);
    // A count of one followed by one text.
    if (schema >= 32)
        b.u16(1).str("text");
    return b;
}

Bytes ClassAt(unsigned schema)
{
    Bytes b;
    b.newClass(schema, "QLMSimpleClass");
    EntityAt(b, schema, "C").u32(0).u32(1); // relations, abstract
    b.u32(0).u32(0);                        // attributes, methods
    InfoAt(b, schema, "inv");
    b.u32(0).null().u32(0).u32(1).null(); // constructors, top state, interface, abstract, destructor
    b.str("C.h").str("C.cpp");
    // Present up to schema 32 and gone from 33 on, so the header offset behind it moves.
    if (schema < 33)
        b.str("obsolete");
    if (schema >= 28)
        b.u32(77); // header offset
    b.u32(0).null(); // transitions, owned association
    return b;
}

Bytes DummyAt(unsigned schema)
{
    Bytes b;
    b.newClass(schema, "QLMDummyType");
    EntityAt(b, schema, "N").u32(0).u32(2); // relations, use count
    // The flag and the type name arrived together at schema 2, the default value at schema 4.
    if (schema >= 2)
        b.u32(1).str("Integer");
    if (schema >= 4)
        b.str("10");
    return b;
}

class OldSchemaTest : public KernelTest
{
};

TEST_F(OldSchemaTest, FieldsAddedLaterKeepTheirConstructionValues)
{
    // One stored object with the class it is read as and the checks on the result. The class rows
    // store a QLMSimpleClass but are read as QLMClass, so reading has to accept a derived class.
    struct Row
    {
        const char* what;
        Bytes bytes;
        const CRuntimeClass* readAs;
        std::function<void(CObject*)> check;
    };
    // These casts are unchecked: a row's check must use the one that fits the class its bytes were
    // written for.
    auto attribute = [](CObject* o) { return static_cast<QLMAttribute*>(o); };
    auto method = [](CObject* o) { return static_cast<QLMMethod*>(o); };
    auto cls = [](CObject* o) { return static_cast<QLMSimpleClass*>(o); };
    auto dummy = [](CObject* o) { return static_cast<QLMDummyType*>(o); };
    // Most rows come in pairs on either side of the schema that adds a field, such as 7 and 8 for
    // the future type or 27 and 28 for the header offset. The lower one expects the construction
    // value, the upper one the stored value.
    const std::vector<Row> rows = {
        {"attribute 1", AttributeAt(1), RUNTIME_CLASS(QLMAttribute),
         [&](CObject* o)
         {
             EXPECT_TRUE(attribute(o)->IsShownInDiagram());
             EXPECT_FALSE(attribute(o)->IsStatic());
             EXPECT_TRUE(attribute(o)->IsDerived());
             EXPECT_EQ(attribute(o)->GetInitialValue()->GetExpression(), CString("0"));
         }},
        {"attribute 2", AttributeAt(2), RUNTIME_CLASS(QLMAttribute),
         [&](CObject* o)
         {
             EXPECT_FALSE(attribute(o)->IsShownInDiagram());
             EXPECT_FALSE(attribute(o)->IsStatic());
         }},
        {"attribute 3", AttributeAt(3), RUNTIME_CLASS(QLMAttribute),
         [&](CObject* o)
         {
             EXPECT_FALSE(attribute(o)->IsShownInDiagram());
             EXPECT_TRUE(attribute(o)->IsStatic());
             EXPECT_EQ(attribute(o)->GetAccess(), 2);
         }},
        {"future type 7", AttributeAt(7), RUNTIME_CLASS(QLMAttribute),
         [&](CObject* o) { EXPECT_EQ(attribute(o)->GetFutureType(), CString("")); }},
        {"future type 8", AttributeAt(8), RUNTIME_CLASS(QLMAttribute),
         [&](CObject* o) { EXPECT_EQ(attribute(o)->GetFutureType(), CString("Money")); }},
        {"member body 18", AttributeAt(18), RUNTIME_CLASS(QLMAttribute),
         [&](CObject* o) { EXPECT_EQ(attribute(o)->GetBody()->GetExpression(), CString("")); }},
        {"member body 19", AttributeAt(19), RUNTIME_CLASS(QLMAttribute),
         [&](CObject* o) { EXPECT_EQ(attribute(o)->GetBody()->GetExpression(), CString("body")); }},
        {"method 6", MethodAt(6), RUNTIME_CLASS(QLMMethod),
         [&](CObject* o)
         {
             QLMMethod* m = method(o);
             // Schema 6 is the first with the pure flag, while the positions, file name and text
             // state arrive at 7 and keep their zero or empty values here.
             EXPECT_TRUE(m->IsPure());
             EXPECT_EQ(m->GetBodyStart(), 0);
             EXPECT_EQ(m->GetPostconditionEnd(), 0);
             EXPECT_EQ(m->GetBodyFile(), CString(""));
             EXPECT_EQ(m->GetBodyTextState(), 0);
             // Only the method's own copy of the body exists.
             EXPECT_EQ(m->GetBody()->GetExpression(), CString("body"));
             EXPECT_EQ(m->GetPrecondition()->GetExpression(), CString("pre"));
             EXPECT_EQ(m->GetReservedValue(), 9);
             EXPECT_TRUE(m->IsVirtual());
             EXPECT_TRUE(m->IsStatic());
         }},
        {"method 7", MethodAt(7), RUNTIME_CLASS(QLMMethod),
         [&](CObject* o)
         {
             QLMMethod* m = method(o);
             EXPECT_EQ(m->GetBodyStart(), 1);
             // The third of the six numbers is the start of the precondition and the sixth the end
             // of the postcondition.
             EXPECT_EQ(m->GetPreconditionStart(), 3);
             EXPECT_EQ(m->GetPostconditionEnd(), 6);
             EXPECT_EQ(m->GetBodyFile(), CString("m.cpp"));
             EXPECT_EQ(m->GetBodyTextState(), 2);
         }},
        {"method 31", MethodAt(31), RUNTIME_CLASS(QLMMethod),
         [&](CObject* o) { EXPECT_EQ(method(o)->GetTexts().GetSize(), 0); }},
        {"method 32", MethodAt(32), RUNTIME_CLASS(QLMMethod),
         [&](CObject* o) { EXPECT_EQ(method(o)->GetTexts().GetSize(), 1); }},
        {"method 33", MethodAt(33), RUNTIME_CLASS(QLMMethod),
         [&](CObject* o)
         {
             EXPECT_EQ(method(o)->GetTexts().GetSize(), 1);
             EXPECT_EQ(method(o)->GetFutureType(), CString("Money"));
         }},
        {"class 27", ClassAt(27), RUNTIME_CLASS(QLMClass),
         [&](CObject* o)
         {
             // The stored data has no offset, yet the file names before it and the fields after it
             // must still be read in their places.
             EXPECT_EQ(cls(o)->GetHeaderOffset(), 0);
             EXPECT_EQ(cls(o)->GetSourceFileName(), CString("C.cpp"));
             EXPECT_EQ(cls(o)->GetInvariant()->GetExpression(), CString("inv"));
             EXPECT_EQ(cls(o)->GetAbstract(), 1);
             EXPECT_EQ(cls(o)->GetInterface(), 0);
         }},
        {"class 28", ClassAt(28), RUNTIME_CLASS(QLMClass),
         [&](CObject* o) { EXPECT_EQ(cls(o)->GetHeaderOffset(), 77); }},
        {"class 32", ClassAt(32), RUNTIME_CLASS(QLMClass),
         [&](CObject* o) { EXPECT_EQ(cls(o)->GetHeaderOffset(), 77); }},
        {"class 33", ClassAt(33), RUNTIME_CLASS(QLMClass),
         [&](CObject* o) { EXPECT_EQ(cls(o)->GetHeaderFileName(), CString("C.h")); }},
        {"dummy type 1", DummyAt(1), RUNTIME_CLASS(QLMDummyType),
         [&](CObject* o)
         {
             EXPECT_EQ(dummy(o)->GetUseCount(), 2);
             EXPECT_EQ(dummy(o)->GetIsPredefinedType(), 0);
             EXPECT_EQ(dummy(o)->GetLabel(), CString("N"));
         }},
        {"dummy type 3", DummyAt(3), RUNTIME_CLASS(QLMDummyType),
         [&](CObject* o)
         {
             EXPECT_EQ(dummy(o)->GetTypeName(), CString("Integer"));
             EXPECT_EQ(dummy(o)->GetDefaultValue(), CString(""));
             // The label is put together from the type name and the name; with a default value, as
             // at schema 4, "=10" is added.
             EXPECT_EQ(dummy(o)->GetLabel(), CString("Integer N"));
         }},
        {"dummy type 4", DummyAt(4), RUNTIME_CLASS(QLMDummyType),
         [&](CObject* o) { EXPECT_EQ(dummy(o)->GetLabel(), CString("Integer N=10")); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        CObject* object = nullptr;
        // LoadFrom reports whether the bytes were used up. This catches a reader that misses a
        // trailing field or skips a dropped string wrongly, even if the checked values happen to
        // be right.
        const bool usedUp = LoadFrom(row.bytes.data, [&](CArchive& ar) { object = ar.ReadObject(row.readAs); });
        // The checks dereference the object, so a failed load has to end the test here.
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(usedUp);
        row.check(object);
        // Freed after each row, once the check has finished with it.
        GarbageCollector::GetInstance()->Free(object);
    }
    // The objects loaded above are gone by now, so the kernel's record of loaded entities is
    // cleared as well.
    kernel->ClearLoadedEntities();
}

} // namespace
