// Drawing-attribute records: defaults, copies guided by change codes, the
// archive records and the exchange-file records.

#include "tests/quilma/kernel/KernelTestSupport.h"
#include "tests/quilma/properties/RecordFontBytes.h"

#include "framework/core/CException.h"
#include "quilma/kernel/CAssociationGraphicalInfo.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CModuleGraphicalInfo.h"
#include "quilma/kernel/CModuleUseGraphicalInfo.h"
#include "quilma/kernel/CStereotypeGraphicalInfo.h"
#include "quilma/kernel/CopyGraphicalInfo.h"
#include "quilma/kernel/PropertiesRegistration.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Checks drawing-attribute records by setting a few attributes and comparing getters or stored
// bytes with values written by hand. For CopyFrom, the change code on the source decides what is
// transferred, while CopyGraphicalInfo first demands that both records have the same class. The
// archive tests store a record, load the bytes through the base class and look at the result.
// Set-up registers the classes before a test uses them, and tear-down destroys the collector so
// that none is carried into the next test.
class GraphicalInfoTest : public ::testing::Test
{
protected:
    void SetUp() override { QLMRegisterPropertiesClasses(); }
    void TearDown() override { GarbageCollector::Destroy(); }
};

TEST_F(GraphicalInfoTest, ANewClassRecordShowsEverythingInArial)
{
    CClassGraphicalInfo info;
    // Six visibility flags of 1 add up to 6, so a single hidden group would lower the sum.
    EXPECT_EQ(info.GetPublicAttributes() + info.GetProtectedAttributes() + info.GetPrivateAttributes() +
                  info.GetPublicMethods() + info.GetProtectedMethods() + info.GetPrivateMethods(),
              6);
    EXPECT_EQ(info.GetMethodParameters(), 1);
    EXPECT_EQ(info.GetFillColor(), 0xFFFFFF);
    EXPECT_EQ(info.GetBorderColor(), 0);
    EXPECT_EQ(info.GetTextColor(), 0);
    LOGFONT font{};
    const struct
    {
        // A pointer to member lets one loop call the four font getters, which share a signature.
        LOGFONT* (CClassGraphicalInfo::*get)(LOGFONT*);
        LONG height;
    } fonts[] = {{&CClassGraphicalInfo::GetTextFont, -12},
                 {&CClassGraphicalInfo::GetFormalParametersFont, -12},
                 {&CClassGraphicalInfo::GetAttributesFont, -10},
                 {&CClassGraphicalInfo::GetMethodsFont, -10}};
    for (const auto& f : fonts)
    {
        // The getter fills the caller's buffer and returns that same pointer, which is what allows
        // the chained call on a temporary record at the end of this test.
        EXPECT_EQ((info.*f.get)(&font), &font);
        const LOGFONT expected = MakeRecordFont(f.height);
        // The whole structure is compared, including the bytes after the face name's terminator.
        // The buffer is reused between rounds, so a getter that left part of it unwritten could
        // show the previous font.
        EXPECT_EQ(std::memcmp(&font, &expected, sizeof(LOGFONT)), 0) << f.height;
        EXPECT_STREQ(font.lfFaceName, "Arial");
    }
    EXPECT_EQ(CModuleUseGraphicalInfo().GetLineColor(), 0x00FF00);
    EXPECT_EQ(CModuleUseGraphicalInfo().GetEffectiveUseColor(), 0x0000FF);
    EXPECT_EQ(CModuleGraphicalInfo().GetStereotypeColor(), 100);
    EXPECT_EQ(CStereotypeGraphicalInfo().GetColor(), 0x0000FF);
    EXPECT_EQ(CStereotypeGraphicalInfo().GetFont(&font)->lfHeight, -10);
}

// The source has four attributes changed from their defaults, and each row tells which of them
// reach a fresh target. With code 16 the attributes colour becomes 0x112233 while the others stay
// at 1, 0xFFFFFF and 1. Code 0 copies the four together, and code 25 touches none of them.
TEST_F(GraphicalInfoTest, AChangeCodeCopiesOnlyItsAttribute)
{
    CClassGraphicalInfo source;
    source.SetAttributesColor(0x112233);
    source.SetMethodParameters(0);
    source.SetFillColor(0x445566);
    source.SetPublicMethods(0);
    const struct
    {
        int code;
        int attributesColor;
        int methodParameters;
        int fill;
        int publicMethods;
    } cases[] = {
        {16, 0x112233, 1, 0xFFFFFF, 1}, {33, 0, 0, 0xFFFFFF, 1},       {11, 0, 1, 0x445566, 1},
        {7, 0, 1, 0xFFFFFF, 0},         {0, 0x112233, 0, 0x445566, 0}, {0x10021, 0, 0, 0xFFFFFF, 1},
        {25, 0, 1, 0xFFFFFF, 1},
    };
    for (const auto& c : cases)
    {
        // A new target in each round starts from the defaults, so a value copied under one code
        // cannot pass for the result of the next.
        CClassGraphicalInfo target;
        // The target's own code must neither steer the copy nor be overwritten by it; 5 is a value
        // no row uses.
        target.SetChangeCode(5);
        source.SetChangeCode(c.code);
        target.CopyFrom(&source);
        EXPECT_EQ(target.GetAttributesColor(), c.attributesColor) << c.code;
        EXPECT_EQ(target.GetMethodParameters(), c.methodParameters) << c.code;
        EXPECT_EQ(target.GetFillColor(), c.fill) << c.code;
        EXPECT_EQ(target.GetPublicMethods(), c.publicMethods) << c.code;
        EXPECT_EQ(target.GetChangeCode(), 5) << c.code;
    }
    source.SetChangeCode(0x10021);
    // Just the low 16 bits are kept: 0x10021 is 65536 + 33, so it reads back as 33 and copies the
    // method-parameters flag like the row for 33.
    EXPECT_EQ(source.GetChangeCode(), 33);

    // Module uses pass on the relation's codes and their own.
    CModuleUseGraphicalInfo use;
    use.SetLineColor(7);
    use.SetEffectiveUseColor(8);
    use.SetVisible(0);
    CModuleUseGraphicalInfo to;
    // Code 32 moves the effective use colour alone. The source's line colour is 7, so the default
    // still found in the target shows that it was not copied along.
    use.SetChangeCode(32);
    to.CopyFrom(&use);
    EXPECT_EQ(to.GetEffectiveUseColor(), 8);
    EXPECT_EQ(to.GetLineColor(), 0x00FF00);
    // The same target is used again: code 20 adds the visible flag, and the line colour remains at
    // its default through both copies.
    use.SetChangeCode(20);
    to.CopyFrom(&use);
    EXPECT_EQ(to.GetVisible(), 0);
    EXPECT_EQ(to.GetLineColor(), 0x00FF00);
}

// A module use has a line colour and a visible flag like a relation, yet its runtime class does
// not derive from the relation's. Code that picks out relations with IsKindOf will therefore pass
// it by.
TEST_F(GraphicalInfoTest, AModuleUseRecordIsNoRelationRecord)
{
    CModuleUseGraphicalInfo use;
    CAssociationGraphicalInfo association;
    EXPECT_FALSE(use.IsKindOf(RUNTIME_CLASS(CRelationGraphicalInfo)));
    EXPECT_TRUE(use.IsKindOf(RUNTIME_CLASS(CGraphicalInfo)));
    EXPECT_TRUE(association.IsKindOf(RUNTIME_CLASS(CRelationGraphicalInfo)));
}

TEST_F(GraphicalInfoTest, CopyGraphicalInfoCopiesOnlyFromItsOwnClass)
{
    CClassGraphicalInfo symbolRecord;
    // A code on the target does not narrow this copy. The fill colour goes under code 11 in the
    // table above, yet it arrives although 12 is set here, and the target's code ends up as 0.
    symbolRecord.SetChangeCode(12);
    CClassGraphicalInfo stereotypeRecord;
    stereotypeRecord.SetFillColor(0x00FFFF);
    EXPECT_TRUE(CopyGraphicalInfo(&symbolRecord, &stereotypeRecord));
    EXPECT_EQ(symbolRecord.GetFillColor(), 0x00FFFF);
    EXPECT_EQ(symbolRecord.GetChangeCode(), 0);

    CModuleGraphicalInfo module;
    module.SetFillColor(0x0000FF);
    EXPECT_FALSE(CopyGraphicalInfo(&symbolRecord, &module));
    EXPECT_EQ(symbolRecord.GetFillColor(), 0x00FFFF);
    CRelationGraphicalInfo relation;
    CAssociationGraphicalInfo association;
    association.SetLineColor(9);
    // The association class derives from the relation class, but the copy asks for the same class
    // and not for a derived one, so the line colour 9 stays behind.
    EXPECT_FALSE(CopyGraphicalInfo(&relation, &association));
    EXPECT_EQ(relation.GetLineColor(), 0);
    EXPECT_FALSE(CopyGraphicalInfo(&relation, nullptr));
}

TEST_F(GraphicalInfoTest, ClassRecordsArchiveAsLaidOut)
{
    CClassGraphicalInfo info;
    info.SetPrivateMethods(0);
    info.SetMethodsColor(0x0A0B0C);
    Bytes expected;
    // The 2 is the class schema in the archive's class header. The record then repeats a version
    // of its own after the base part.
    expected.newClass(2, "CClassGraphicalInfo");
    expected.u32(1).null(); // the base: version, no graphic object
    // The record's version 2, then the six visibility flags; the last one is the private methods
    // flag cleared above.
    expected.u32(2).u32(1).u32(1).u32(1).u32(1).u32(1).u32(0);
    expected.u32(0).u32(0xFFFFFF);
    // From here four pairs of colour and font follow, for text, formal parameters, attributes and
    // methods. The methods colour set above therefore stands in the last pair.
    expected.u32(0);
    AddFont(expected, -12);
    expected.u32(0);
    AddFont(expected, -12);
    expected.u32(0);
    AddFont(expected, -10);
    expected.u32(0x0A0B0C);
    AddFont(expected, -10);
    // The method-parameters flag comes last, so a version 1 record is the same layout without this
    // word.
    expected.u32(1);
    EXPECT_EQ(StoreWith([&](CArchive& ar) { ar.WriteObject(&info); }), expected.data);

    CObject* read = nullptr;
    // The load asks for the base class. The class name in the bytes decides what is created, and
    // the cast below confirms it.
    EXPECT_TRUE(LoadFrom(expected.data, [&](CArchive& ar) { read = ar.ReadObject(RUNTIME_CLASS(CGraphicalInfo)); }));
    auto* loaded = dynamic_cast<CClassGraphicalInfo*>(read);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPrivateMethods(), 0);
    EXPECT_EQ(loaded->GetMethodsColor(), 0x0A0B0C);
    EXPECT_EQ(loaded->GetGraphicObject(), nullptr);

    // Version 1 has no method-parameters flag: the parameters are shown.
    Bytes old;
    // Both the schema and the record's own version are 1 here; the flags, colours and fonts that
    // follow are laid out as before.
    old.newClass(1, "CClassGraphicalInfo").u32(1).null().u32(1);
    for (int i = 0; i < 6; ++i)
        old.u32(1);
    old.u32(0).u32(0xFFFFFF);
    for (LONG height : {-12, -12, -10, -10})
    {
        old.u32(0);
        AddFont(old, height);
    }
    read = nullptr;
    EXPECT_TRUE(LoadFrom(old.data, [&](CArchive& ar) { read = ar.ReadObject(RUNTIME_CLASS(CGraphicalInfo)); }));
    ASSERT_NE(dynamic_cast<CClassGraphicalInfo*>(read), nullptr);
    EXPECT_EQ(static_cast<CClassGraphicalInfo*>(read)->GetMethodParameters(), 1);
}

// Four records are stored, loaded through the base class and stored again. The altered attributes
// hold values unlike their neighbours where possible, so that two swapped fields would show in the
// bytes.
TEST_F(GraphicalInfoTest, EveryRecordArchivesItsOwnPartAfterItsBase)
{
    CModuleGraphicalInfo module;
    module.SetBorderColor(1);
    module.SetUseColor(3);
    Bytes moduleBytes;
    moduleBytes.newClass(1, "CModuleGraphicalInfo").u32(1).null();
    // After the version come border 1, the default fill and use colour 3, which pins their order;
    // the default stereotype colour 100 ends the values before the two fonts.
    moduleBytes.u32(1).u32(1).u32(0xFFFFFF).u32(3).u32(0).u32(100);
    AddFont(moduleBytes, -12);
    AddFont(moduleBytes, -10);

    CModuleUseGraphicalInfo use;
    Bytes useBytes;
    useBytes.newClass(1, "CModuleUseGraphicalInfo").u32(1).null();
    useBytes.u32(1).u32(1).u32(0x00FF00).u32(1).u32(0x0000FF);

    CAssociationGraphicalInfo association;
    association.SetClientRole(0);
    association.SetQualifierColor(5);
    Bytes associationBytes;
    associationBytes.newClass(1, "CAssociationGraphicalInfo").u32(1).null();
    associationBytes.u32(1).u32(1).u32(0).u32(1).u32(1).u32(0);
    // Four pairs of colour and font, with the qualifier's last, as the 5 set above shows.
    for (std::uint32_t color : {0u, 0u, 0u, 5u})
    {
        associationBytes.u32(color);
        AddFont(associationBytes, -10);
    }

    CStereotypeGraphicalInfo label;
    Bytes labelBytes;
    labelBytes.newClass(1, "CStereotypeGraphicalInfo").u32(1).null().u32(1).u32(0x0000FF);
    AddFont(labelBytes, -10);

    const struct
    {
        CGraphicalInfo* record;
        const Bytes* bytes;
    } cases[] = {{&module, &moduleBytes}, {&use, &useBytes}, {&association, &associationBytes}, {&label, &labelBytes}};
    for (const auto& c : cases)
    {
        const char* name = c.record->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(StoreWith([&](CArchive& ar) { ar.WriteObject(c.record); }), c.bytes->data) << name;
        CObject* read = nullptr;
        EXPECT_TRUE(LoadFrom(c.bytes->data, [&](CArchive& ar) { read = ar.ReadObject(RUNTIME_CLASS(CGraphicalInfo)); }))
            << name;
        ASSERT_NE(read, nullptr) << name;
        EXPECT_EQ(read->GetRuntimeClass(), c.record->GetRuntimeClass());
        // Storing what was read must give the same bytes, which checks the loaded attributes
        // without a getter for each.
        EXPECT_EQ(StoreWith([&](CArchive& ar) { ar.WriteObject(read); }), c.bytes->data) << name;
    }
}

TEST_F(GraphicalInfoTest, NewerVersionsAndForeignReferencesAreRefused)
{
    // True means that loading threw an archive exception with exactly this cause. A load that
    // succeeds gives false, and an exception of another type leaves the lambda and fails the test.
    const auto refuses = [](const Bytes& bytes, int cause) {
        try
        {
            LoadFrom(bytes.data, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CGraphicalInfo)); });
        }
        catch (const CArchiveException& e)
        {
            return e.m_cause == cause;
        }
        return false;
    };
    Bytes relationV2;
    // The class schema and the base version are valid; the 2 after the null reference is the
    // relation part's own version. The next case reverses this, with 2 in the base and 1 in the
    // relation part.
    relationV2.newClass(1, "CRelationGraphicalInfo").u32(1).null().u32(2).u32(1).u32(0);
    EXPECT_TRUE(refuses(relationV2, CArchiveException::badSchema));
    Bytes baseV2;
    baseV2.newClass(1, "CRelationGraphicalInfo").u32(2).null().u32(1).u32(1).u32(0);
    EXPECT_TRUE(refuses(baseV2, CArchiveException::badSchema));
    Bytes schema3;
    // Schema 3 is one above the class's 2. The bytes stop after the base part because the refusal
    // does not depend on the fields.
    schema3.newClass(3, "CClassGraphicalInfo").u32(1).null();
    EXPECT_TRUE(refuses(schema3, CArchiveException::badSchema));
    // The graphic object must be a symbol: another record is refused.
    Bytes foreign;
    foreign.newClass(1, "CRelationGraphicalInfo").u32(1);
    // A complete object stands where the other records have a null reference. It and the fields
    // after it are well formed, so its class is the reason for the refusal.
    foreign.newClass(1, "CGraphicalInfo").u32(1).null();
    foreign.u32(1).u32(1).u32(0);
    EXPECT_TRUE(refuses(foreign, CArchiveException::badClass));
}

} // namespace
