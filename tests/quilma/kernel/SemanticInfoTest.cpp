// Semantic-information records: history rules and the archive by schema.

#include "KernelTestSupport.h"

#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/SemanticInfoSlot.h"

namespace
{

using SemanticInfoTest = KernelTest;

// Copies the history into standard strings in index order, so that one expectation can check both
// its texts and their order.
std::vector<std::string> History(QLMSemanticInfo& info)
{
    std::vector<std::string> out;
    for (int i = 0; i < info.GetHistory().GetSize(); ++i)
        out.emplace_back(info.GetHistory()[i].GetString());
    return out;
}

TEST_F(SemanticInfoTest, SetTextKeepsTheLastOccurrenceOfEachText)
{
    QLMSemanticInfo info;
    EXPECT_EQ(info.IsValid(), 1);
    EXPECT_EQ(info.GetLastLine(), CString(""));
    // The second "A" takes the place of the first instead of joining it: A, B becomes B, A, and
    // "C" then gives B, A, C. The last line is the text set last.
    for (const char* t : {"A", "B", "A", "C"})
        info.SetText(t);
    EXPECT_EQ(History(info), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(info.GetLastLine(), CString("C"));

    // "B" is still the first entry when it is added once more. After a single removal no "B" may
    // be left, whether the adding moved the entry or repeated it.
    info.AddToHistory("B");
    info.RemoveFromHistory("B");
    EXPECT_EQ(History(info), (std::vector<std::string>{"A", "C"}));
}

TEST_F(SemanticInfoTest, AssignmentCopiesTheExpressionOnly)
{
    QLMSemanticInfo a, b;
    a.SetExpression("x > 0");
    a.SetTranslation("check");
    // Translation, flag and history of a are all made to differ from those of b, so a copied one
    // would show below.
    a.SetValid(0);
    a.SetText("typed");
    b.SetTranslation("mine");
    b = a;
    // Equality looks at the expression alone: the two records still differ in translation, valid
    // flag and history here.
    EXPECT_TRUE(b == a);
    EXPECT_EQ(b.GetTranslation(), CString("mine"));
    EXPECT_EQ(b.IsValid(), 1);
    EXPECT_TRUE(b.GetHistory().GetSize() == 0);
    // Through the reference both sides are one object. An assignment that cleared its target
    // before copying would lose the expression.
    QLMSemanticInfo& same = b;
    b = same;
    EXPECT_EQ(b.GetExpression(), CString("x > 0"));
}

// expression, history (count then strings), translation
Bytes RecordBytes(bool history, bool translation)
{
    Bytes b;
    b.str("self.x > 0");
    // A false flag leaves the whole field out, count included, rather than writing an empty one.
    // That gives the shorter layouts which older schemas read.
    if (history)
        b.u16(2).str("old").str("self.x > 0");
    if (translation)
        b.str("ASSERT(x > 0);");
    return b;
}

TEST_F(SemanticInfoTest, EmbeddedRecordReadsFieldsByTheOwnersSchema)
{
    struct Case
    {
        int schema;
        bool history;
        bool translation;
    };
    // The schemas sit on both sides of each change: 29 is the last without a history and 30 the
    // first with one, 32 is the last without a translation and 33 the first with one. -1 reads
    // every field, as 37 does.
    for (const Case& c : {Case{29, false, false}, Case{30, true, false}, Case{32, true, false},
                          Case{33, true, true}, Case{37, true, true}, Case{-1, true, true}})
    {
        QLMSemanticInfo info;
        // The bytes hold just the fields the schema should read, so a reader that stops early or
        // goes on too far fails even where the values compared below agree.
        const bool usedUp = LoadFrom(RecordBytes(c.history, c.translation).data,
                                     [&](CArchive& ar) { info.SerializeWithSchema(ar, c.schema); });
        EXPECT_TRUE(usedUp) << c.schema;
        EXPECT_EQ(info.GetExpression(), CString("self.x > 0")) << c.schema;
        EXPECT_EQ(info.GetHistory().GetSize(), c.history ? 2 : 0) << c.schema;
        EXPECT_EQ(info.GetTranslation(), CString(c.translation ? "ASSERT(x > 0);" : "")) << c.schema;
    }
}

TEST_F(SemanticInfoTest, StoresEveryFieldWithoutABasePart)
{
    QLMSemanticInfo info;
    info.SetExpression("self.x > 0");
    info.AddToHistory("old");
    info.AddToHistory("self.x > 0");
    info.SetTranslation("ASSERT(x > 0);");
    // Schema 29 would cut a read down to the expression, yet history and translation are written
    // too: the schema narrows loading, not storing. The stored bytes begin with the expression
    // itself.
    const auto stored = StoreWith([&](CArchive& ar) { info.SerializeWithSchema(ar, 29); });
    EXPECT_EQ(stored, RecordBytes(true, true).data);
}

TEST_F(SemanticInfoTest, RecordReadAsAnObjectReadsAllFields)
{
    // A message argument: an object of its own, whatever schema its class record carries.
    Bytes b;
    // The class record carries 29, which would stop an embedded read after the expression. Read as
    // an object, the record must ignore it, and its schema is -1 afterwards.
    b.newClass(29, "QLMSemanticInfo");
    const std::vector<BYTE> fields = RecordBytes(true, true).data;
    b.data.insert(b.data.end(), fields.begin(), fields.end());
    QLMSemanticInfo* read = nullptr;
    EXPECT_TRUE(LoadFrom(b.data, [&](CArchive& ar) { read = QLMSemanticInfo::ReadSemanticInfo(ar); }));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSchema(), -1);
    EXPECT_EQ(read->GetTranslation(), CString("ASSERT(x > 0);"));
    EXPECT_EQ(read->GetHistory().GetSize(), 2);
    // The object read belongs to the caller.
    delete read;
}

// A record with no expression, history or translation: what an absent one stands for.
Bytes BlankRecordBytes()
{
    Bytes b;
    // The history is a bare count of zero, so all three fields are present and a read at schema 37
    // stays in step with the stream.
    b.str("").u16(0).str("");
    return b;
}

TEST_F(SemanticInfoTest, AnAbsentRecordWritesAndReadsAsABlankOne)
{
    SemanticInfoSlot slot;
    // Asking for the expression makes no record, and neither does storing, in either form. Get
    // does make one, so each check of Exists has to come before the first Get.
    EXPECT_EQ(slot.GetExpression(), CString(""));
    slot.SetExpression("");
    EXPECT_FALSE(slot.Exists()) << "an empty expression needs no record";
    EXPECT_EQ(StoreWith([&](CArchive& ar) { slot.SerializeWithSchema(ar, 37); }), BlankRecordBytes().data);
    EXPECT_EQ(StoreWith([&](CArchive& ar) { slot.Serialize(ar); }), BlankRecordBytes().data);
    EXPECT_FALSE(slot.Exists());

    EXPECT_TRUE(LoadFrom(BlankRecordBytes().data, [&](CArchive& ar) { slot.SerializeWithSchema(ar, 37); }));
    EXPECT_FALSE(slot.Exists()) << "reading a blank record makes none";

    ASSERT_NE(slot.Get(), nullptr);
    EXPECT_TRUE(slot.Exists());
    // The record is made once; later calls return the same one.
    EXPECT_EQ(slot.Get(), slot.Get());
    EXPECT_TRUE(slot.Get()->IsBlank());
}

TEST_F(SemanticInfoTest, ASlotReadsAndWritesWhatItsRecordWould)
{
    for (int schema : {29, 30, 33, 37})
    {
        const bool history = schema >= 30;
        const bool translation = schema >= 33;
        const std::vector<BYTE> bytes = RecordBytes(history, translation).data;
        SemanticInfoSlot slot;
        EXPECT_TRUE(LoadFrom(bytes, [&](CArchive& ar) { slot.SerializeWithSchema(ar, schema); })) << schema;
        ASSERT_TRUE(slot.Exists()) << schema;
        EXPECT_EQ(slot.GetExpression(), CString("self.x > 0")) << schema;
        EXPECT_EQ(slot.Get()->GetHistory().GetSize(), history ? 2 : 0) << schema;
        EXPECT_EQ(slot.Get()->GetTranslation(), CString(translation ? "ASSERT(x > 0);" : "")) << schema;

        // The slot's output is compared with that of a plain record, not with the input bytes. At
        // schema 29 the input holds only the expression, while a store writes all the fields.
        QLMSemanticInfo record;
        EXPECT_TRUE(LoadFrom(bytes, [&](CArchive& ar) { record.SerializeWithSchema(ar, schema); }));
        EXPECT_EQ(StoreWith([&](CArchive& ar) { slot.SerializeWithSchema(ar, schema); }),
                  StoreWith([&](CArchive& ar) { record.SerializeWithSchema(ar, schema); }))
            << schema;
    }
}

TEST_F(SemanticInfoTest, APlainReadAfterAnOldSchemaReadStillReadsEveryField)
{
    // The slots share one blank record to read into: the schema an earlier
    // read left on it must not narrow the next plain read.
    SemanticInfoSlot old;
    // A single empty string is a complete record at schema 29. It is blank, so the slot stays
    // without a record.
    EXPECT_TRUE(LoadFrom(Bytes().str("").data, [&](CArchive& ar) { old.SerializeWithSchema(ar, 29); }));
    EXPECT_FALSE(old.Exists());
    SemanticInfoSlot plain;
    // If 29 were still in force, this read would end after the expression and the history would
    // have 0 entries instead of 2.
    EXPECT_TRUE(LoadFrom(RecordBytes(true, true).data, [&](CArchive& ar) { plain.Serialize(ar); }));
    ASSERT_TRUE(plain.Exists());
    EXPECT_EQ(plain.Get()->GetHistory().GetSize(), 2);
    EXPECT_EQ(plain.Get()->GetTranslation(), CString("ASSERT(x > 0);"));
}

TEST_F(SemanticInfoTest, ReadingIntoAnExistingRecordKeepsItAndReplacesItsFields)
{
    SemanticInfoSlot slot;
    slot.SetExpression("before");
    // The pointer is taken before the read. A blank record makes none in an empty slot, but one
    // that exists is emptied in place, so pointers obtained from Get stay good.
    QLMSemanticInfo* record = slot.Get();
    EXPECT_TRUE(LoadFrom(BlankRecordBytes().data, [&](CArchive& ar) { slot.SerializeWithSchema(ar, 37); }));
    EXPECT_EQ(slot.Get(), record);
    EXPECT_EQ(slot.GetExpression(), CString(""));
}

} // namespace

namespace
{

// A constraint the editor rejected keeps its text in the history and the
// rejected translation; the valid flag is not stored, yet a saved and
// reopened record is rejected still (code generation writes it as a comment).
TEST_F(SemanticInfoTest, ARejectedRecordReadsBackRejected)
{
    QLMSemanticInfo rejected;
    // SetText puts the text in the history and leaves the expression empty, whereas the accepted
    // record has an expression and no history.
    rejected.SetText("self.copiez > 0");
    rejected.SetValid(0);
    rejected.SetTranslation(QLMSemanticInfo::kRejectedTranslation);
    QLMSemanticInfo accepted;
    accepted.SetExpression("self.copies > 0");
    accepted.SetTranslation("bInvariant = copies > 0;");
    for (QLMSemanticInfo* record : {&rejected, &accepted})
    {
        const auto stored = StoreWith([&](CArchive& ar) { record->SerializeWithSchema(ar, 37); });
        QLMSemanticInfo read;
        // The flag starts out as the opposite of what is expected, so a read that leaves it alone
        // fails. It has to be worked out from the stored fields, where the rejected translation
        // marks the difference.
        read.SetValid(record == &rejected ? 1 : 0);
        EXPECT_TRUE(LoadFrom(stored, [&](CArchive& ar) { read.SerializeWithSchema(ar, 37); }));
        EXPECT_EQ(read.IsValid(), record->IsValid());
        EXPECT_EQ(read.GetLastLine(), record->GetLastLine());
    }
}

} // namespace
