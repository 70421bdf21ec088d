// The diagram file: exact bytes of the newest layout, round trips of every
// kind, the older layouts, and the refusal of damaged files.

#include "DiagramTestSupport.h"

#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CClassDiagGraphicalInfo.h"
#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/CModuleDiagGraphicalInfo.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/CStateDiagGraphicalInfo.h"
#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/graphics/CBoxaText.h"
#include "quilma/graphics/CComentariu.h"
#include "quilma/graphics/CControlObject.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/graphics/CRelatieGraficaSimpla.h"
#include "quilma/kernel/CModuleGraphicalInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using DocMaker = std::function<std::unique_ptr<CGraficDoc>()>;

template <class T> DocMaker Maker()
{
    return [] { return std::unique_ptr<CGraficDoc>(new T); };
}

struct Kind
{
    const char* name;
    DocMaker make;
};

const Kind kKinds[] = {
    {"module", Maker<CModuleDiagDoc>()},   {"class", Maker<CClassDiagDoc>()},
    {"state", Maker<CStateDiagDoc>()},     {"object", Maker<CObjectDiagDoc>()},
    {"use case", Maker<CUseCaseDiagDoc>()},
};

// Two nodes joined by a line, a text box and a note.
void Populate(CGraficDoc& doc)
{
    auto* a = new CNod;
    auto* b = new CNod;
    a->Place(50, -50);
    b->Place(250, -80);
    doc.AddObject(a);
    doc.AddObject(b);
    auto* line = new CRelatieGraficaSimpla(a, b);
    a->AddLine(line);
    b->AddLine(line);
    doc.AddObject(line);
    auto* box = new CBoxaText;
    doc.AddObject(box);
    box->Place(100, -200);
    auto* note = new CComentariu;
    doc.AddObject(note);
    note->Place(300, -300);
}
} // namespace

TEST_F(DiagramTest, AnEmptyUseCaseDiagramIsExactly151Bytes)
{
    CUseCaseDiagDoc doc;
    doc.CreateGraphicalInfo();
    const std::vector<BYTE> expected = Bytes().Long(1).Word(0).Settings().Tail("UCD").data;
    const std::vector<BYTE> written = Store(doc);
    EXPECT_EQ(written.size(), 151u);
    EXPECT_EQ(written, expected);
}

TEST_F(DiagramTest, EveryKindRoundTripsByteIdentical)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CGraficDoc> doc = kind.make();
        doc->CreateGraphicalInfo();
        doc->SetElementId(17);
        doc->SetParentElementId(4);
        Populate(*doc);
        const std::vector<BYTE> first = Store(*doc);
        std::unique_ptr<CGraficDoc> copy = kind.make();
        bool usedUp = false;
        ASSERT_EQ(Load(*copy, first, &usedUp), "");
        EXPECT_TRUE(usedUp);
        EXPECT_EQ(copy->GetObjectArray().size(), 5u);
        EXPECT_EQ(copy->GetElementId(), 17u);
        EXPECT_EQ(copy->GetParentElementId(), 4u);
        EXPECT_EQ(copy->GetKindCode(), doc->GetKindCode());
        for (CObiectGrafic* object : copy->GetObjectArray())
            EXPECT_EQ(object->GetDocument(), copy.get());
        EXPECT_EQ(Store(*copy), first);
    }
}

TEST_F(DiagramTest, TheSettingsVersionDecidesTheAccessFlag)
{
    struct Case
    {
        LONG version;
        LONG flag;
        BOOL before;
        BOOL after;
    } cases[] = {{2, 0, FALSE, TRUE}, {1, 0, FALSE, TRUE}, {3, 0, TRUE, FALSE}, {3, 1, FALSE, TRUE}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        GraphicsOptions::SetGraphicAccessSpecificators(c.before);
        CUseCaseDiagDoc doc;
        const auto bytes = Bytes().Long(1).Word(0).Settings(c.version, c.flag).Tail("UCD").data;
        bool usedUp = false;
        ASSERT_EQ(Load(doc, bytes, &usedUp), "");
        EXPECT_TRUE(usedUp);
        EXPECT_EQ(GraphicsOptions::GetGraphicAccessSpecificators(), c.after);
    }
}

TEST_F(DiagramTest, UnstoredSettingsReadBackAtTheirDefaults)
{
    CUseCaseDiagDoc doc;
    doc.CreateGraphicalInfo();
    doc.GetGraphicalInfo()->m_paperSize = 9;
    doc.GetGraphicalInfo()->m_showTooltips = 0;
    doc.GetGraphicalInfo()->m_textBoxFont.lfHeight = -30;
    CUseCaseDiagDoc copy;
    ASSERT_EQ(Load(copy, Store(doc)), "");
    EXPECT_EQ(copy.GetGraphicalInfo()->m_paperSize, 10);
    EXPECT_EQ(copy.GetGraphicalInfo()->m_showTooltips, 1);
    EXPECT_EQ(copy.GetGraphicalInfo()->m_textBoxFont.lfHeight, -10);
    EXPECT_EQ(copy.GetPageWidth(), 826);
    EXPECT_EQ(copy.GetPageHeight(), 1169);
}

TEST_F(DiagramTest, DocumentVersionOneKeepsTheKindCode)
{
    CUseCaseDiagDoc doc;
    const auto bytes = Bytes().Long(1).Word(0).Settings().Tail("ignored", 1, 9, 2).data;
    bool usedUp = false;
    ASSERT_EQ(Load(doc, bytes, &usedUp), "");
    EXPECT_TRUE(usedUp);
    EXPECT_EQ(doc.GetKindCode(), "UCD");
    EXPECT_EQ(doc.GetElementId(), 9u);
    EXPECT_EQ(doc.GetParentElementId(), 2u);
}

TEST_F(DiagramTest, OldClassDiagramsReadTheirLayouts)
{
    // Version 1: the font block, six visibility flags, six dropped values.
    Bytes v1;
    v1.Long(1);
    for (int i = 0; i < 504; ++i)
        v1.Byte(0xAB);
    for (LONG flag : {0, 1, 0, 1, 0, 0})
        v1.Long(DWORD(flag));
    for (int i = 0; i < 6; ++i)
        v1.Long(7);
    v1.Word(0).Settings().Tail("CD");
    CClassDiagDoc doc;
    bool usedUp = false;
    ASSERT_EQ(Load(doc, v1.data, &usedUp), "");
    EXPECT_TRUE(usedUp);
    CClassGraphicalInfo* info = doc.GetClassGraphicalInfo();
    EXPECT_EQ(info->GetPublicAttributes(), 0);
    EXPECT_EQ(info->GetProtectedAttributes(), 1);
    EXPECT_EQ(info->GetPrivateAttributes(), 0);
    EXPECT_EQ(info->GetPublicMethods(), 1);
    EXPECT_EQ(info->GetProtectedMethods(), 0);
    EXPECT_EQ(info->GetPrivateMethods(), 0);
    EXPECT_EQ(info->GetFillColor(), 0xFFFFFF);

    // Version 2: the class and association records follow the skipped block;
    // the line records keep their defaults.
    CClassDiagDoc source;
    source.CreateGraphicalInfo();
    source.GetClassGraphicalInfo()->SetFillColor(0x123456);
    source.GetKindGraphicalInfo()->m_inheritanceInfo.SetLineColor(0x00FF00);
    const std::vector<BYTE> v3 = Store(source);
    // Pull the two records out of the newest file: after the version LONG,
    // before the inheritance record.
    CMemFile scratch;
    {
        CArchive ar(&scratch, CArchive::store);
        source.GetKindGraphicalInfo()->m_classInfo.Serialize(ar);
        source.GetKindGraphicalInfo()->m_associationInfo.Serialize(ar);
        ar.Close();
    }
    const std::size_t records = std::size_t(scratch.GetLength());
    Bytes v2;
    v2.Long(2);
    for (int i = 0; i < 504 + 24; ++i)
        v2.Byte(0);
    v2.data.insert(v2.data.end(), v3.begin() + 4, v3.begin() + 4 + long(records));
    v2.Word(0).Settings().Tail("CD");
    CClassDiagDoc old;
    ASSERT_EQ(Load(old, v2.data, &usedUp), "");
    EXPECT_TRUE(usedUp);
    EXPECT_EQ(old.GetClassGraphicalInfo()->GetFillColor(), 0x123456);
    EXPECT_EQ(old.GetKindGraphicalInfo()->m_inheritanceInfo.GetLineColor(), 0);
}

TEST_F(DiagramTest, ModuleVersionOneKeepsTheDefaultModuleAttributes)
{
    CModuleDiagDoc doc;
    const auto bytes = Bytes().Long(1).Word(0).Settings().Tail("MD").data;
    bool usedUp = false;
    ASSERT_EQ(Load(doc, bytes, &usedUp), "");
    EXPECT_TRUE(usedUp);
    ASSERT_NE(doc.GetKindGraphicalInfo()->GetModuleGraphicalInfo(), nullptr);
}

TEST_F(DiagramTest, StateColourWordsAreCutToTheirLowByte)
{
    CStateDiagDoc doc;
    Bytes bytes;
    bytes.Font(-12).Long(0).Font(-10).Long(0).Font(-10);
    bytes.Word(0x1FF).Word(0x80).Word(0x101);
    bytes.Word(1).Word(2).Word(3).Word(0x1234);
    bytes.Word(0).Settings().Tail("SD");
    bool usedUp = false;
    ASSERT_EQ(Load(doc, bytes.data, &usedUp), "");
    EXPECT_TRUE(usedUp);
    EXPECT_EQ(doc.GetKindGraphicalInfo()->m_stateColor, RGB(0xFF, 0x80, 0x01));
    EXPECT_EQ(doc.GetKindGraphicalInfo()->m_transitionColor, RGB(1, 2, 3));
    EXPECT_EQ(doc.GetReservedValue(), 0x1234);
    // Written back through the words, the colours and the value stay.
    CStateDiagDoc copy;
    ASSERT_EQ(Load(copy, Store(doc)), "");
    EXPECT_EQ(copy.GetKindGraphicalInfo()->m_stateColor, RGB(0xFF, 0x80, 0x01));
    EXPECT_EQ(copy.GetReservedValue(), 0x1234);
}

namespace
{
// A use-case diagram whose one line names a relation label as its source.
std::vector<BYTE> LabelAsLineEnd()
{
    Bytes bytes;
    bytes.Long(1).Word(1);
    auto newClass = [&](const std::string& name) {
        bytes.Word(0xFFFF).Word(37).Word(WORD(name.size()));
        for (char c : name)
            bytes.Byte(BYTE(c));
    };
    // The graphic object record: rectangle, visible, no owner, no link, no
    // entity, no drawing attributes, no name.
    auto base = [&] { bytes.Long(0).Long(0).Long(0).Long(0).Long(1).Word(0).Word(0).Long(0).Word(0).Byte(0); };
    newClass("CRelatieGraficaSimpla");
    base();
    newClass("CRelText");
    base();
    bytes.Word(0).Font(-10).Long(0).Text("x").Word(2);
    bytes.Word(0).Word(4).Word(0).Long(0).Long(0).Long(0).Long(0);
    bytes.Settings().Tail("UCD");
    return bytes.data;
}
} // namespace

TEST_F(DiagramTest, DamagedFilesAreRefusedAndLeaveNothingBehind)
{
    const auto base = [] { return Bytes().Long(1); };
    struct Case
    {
        const char* name;
        std::vector<BYTE> bytes;
        const char* reason;
    };
    // An object listed twice: the second entry refers back to the first.
    CUseCaseDiagDoc source;
    source.CreateGraphicalInfo();
    auto* node = new CNod;
    node->Place(40, -40);
    source.AddObject(node);
    std::vector<BYTE> once = Store(source);
    // count 1 -> 2 and the reference to object index 2 (class 1, object 2).
    std::vector<BYTE> twice = once;
    twice[4] = 2;
    const std::size_t objectEnd = once.size() - 125 - 20;
    twice.insert(twice.begin() + long(objectEnd), {0x02, 0x00});
    // Far away coordinates.
    node->SetRect(0, -2000000, 10, 0);
    std::vector<BYTE> far = Store(source);
    const Case cases[] = {
        {"future use-case version", Bytes().Long(2).Word(0).Settings().Tail("UCD").data, "newer"},
        {"future settings version", base().Word(0).Settings(4).Tail("UCD").data, "newer"},
        {"future document version", base().Word(0).Settings().Tail("UCD", 4).data, "newer"},
        {"empty page", base().Word(0).Settings(3, 1, 0).Tail("UCD").data, "page is empty"},
        {"unknown class",
         base().Word(1).Word(0xFFFF).Word(37).Word(5).Byte('C').Byte('N').Byte('o').Byte('p').Byte('e').data, ""},
        {"object twice", twice, "twice"},
        {"label read as a line end", LabelAsLineEnd(), "unexpected object"},
        {"far coordinates", far, "limits"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GraphicsOptions::SetGraphicAccessSpecificators(FALSE);
        const std::size_t owned = GarbageCollector::GetInstance()->GetOwnedCount();
        CUseCaseDiagDoc doc;
        const std::string error = Load(doc, c.bytes);
        EXPECT_NE(error, "");
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(doc.GetObjectArray().empty());
        EXPECT_EQ(doc.GetGraphicalInfo(), nullptr);
        EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), owned);
        EXPECT_FALSE(GraphicsOptions::GetGraphicAccessSpecificators());
    }
}

TEST_F(DiagramTest, EveryTruncationIsRefused)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CGraficDoc> doc = kind.make();
        doc->CreateGraphicalInfo();
        Populate(*doc);
        const std::vector<BYTE> full = Store(*doc);
        GraphicsOptions::SetGraphicAccessSpecificators(FALSE);
        const std::size_t owned = GarbageCollector::GetInstance()->GetOwnedCount();
        for (std::size_t n = 0; n < full.size(); ++n)
        {
            std::unique_ptr<CGraficDoc> copy = kind.make();
            const std::vector<BYTE> cut(full.begin(), full.begin() + long(n));
            ASSERT_NE(Load(*copy, cut), "") << "at " << n;
            ASSERT_TRUE(copy->GetObjectArray().empty());
            ASSERT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), owned) << "at " << n;
        }
        EXPECT_FALSE(GraphicsOptions::GetGraphicAccessSpecificators());
    }
}

TEST_F(DiagramTest, ALineEndingOutsideTheDiagramIsRefused)
{
    CUseCaseDiagDoc source;
    source.CreateGraphicalInfo();
    Populate(source);
    // The line still names its end, which the document no longer lists.
    CObiectGrafic* end = source.GetObjectAt(0);
    source.RemoveObject(end);
    const std::vector<BYTE> bytes = Store(source);
    source.AddObject(end);
    CUseCaseDiagDoc doc;
    EXPECT_NE(Load(doc, bytes).find("not in the diagram"), std::string::npos);
}

TEST_F(DiagramTest, LinesEndingOnControlMockUpsRoundTripWhicheverIsStoredFirst)
{
    // A node and a dialog mock-up of two controls, a line from the node to
    // the second control and one between the controls, stored in each order.
    for (const bool nodeFirst : {true, false})
    {
        SCOPED_TRACE(nodeFirst ? "node first" : "dialog first");
        CObjectDiagDoc source;
        source.CreateGraphicalInfo();
        auto* node = new CNod;
        node->Place(50, -50);
        auto* dialog = new CDialogObject("Main", "IDD_MAIN", 200, 100);
        dialog->AddControl(new CControlObject("IDOK", "PUSHBUTTON", CRect(10, 10, 60, 24)));
        dialog->AddControl(new CControlObject("IDC_EDIT1", "EDITTEXT", CRect(10, 40, 150, 54)));
        source.AddObject(nodeFirst ? static_cast<CObiectGrafic*>(node) : dialog);
        source.AddObject(nodeFirst ? static_cast<CObiectGrafic*>(dialog) : node);
        dialog->Place(400, -300);
        CControlObject* ok = dialog->GetControls()[0];
        CControlObject* edit = dialog->GetControls()[1];
        for (auto [from, to] : {std::pair<CNod*, CNod*>{node, edit}, std::pair<CNod*, CNod*>{ok, edit}})
        {
            auto* line = new CRelatieGraficaSimpla(from, to);
            from->AddLine(line);
            to->AddLine(line);
            source.AddObject(line);
        }
        const std::vector<BYTE> bytes = Store(source);
        CObjectDiagDoc copy;
        ASSERT_EQ(Load(copy, bytes), "");
        ASSERT_EQ(copy.GetObjectArray().size(), 4u);
        auto* read = dynamic_cast<CDialogObject*>(copy.GetObjectAt(nodeFirst ? 1 : 0));
        auto* line = dynamic_cast<CRelatieGrafica*>(copy.GetObjectAt(2));
        ASSERT_NE(read, nullptr);
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(read->GetControls().size(), 2u);
        EXPECT_EQ(line->GetTarget(), read->GetControls()[1]);
        for (CControlObject* control : read->GetControls())
            EXPECT_EQ(control->GetParent(), read);
        EXPECT_EQ(Store(copy), bytes);
    }
}

TEST_F(DiagramTest, AControlListedByADialogThatIsNotItsParentIsRefused)
{
    // The line reaches the control before the file names its parent; the
    // dialog that lists it is not the one it names.
    CObjectDiagDoc source;
    source.CreateGraphicalInfo();
    auto* node = new CNod;
    node->Place(50, -50);
    auto* named = new CDialogObject("Named", "IDD_A", 100, 50);
    auto* lister = new CDialogObject("Lister", "IDD_B", 100, 50);
    auto* control = new CControlObject("IDOK", "PUSHBUTTON", CRect(10, 10, 60, 24));
    auto* other = new CControlObject("IDCANCEL", "PUSHBUTTON", CRect(70, 10, 95, 24));
    lister->AddControl(other);
    lister->AddControl(control);
    named->AddControl(new CControlObject("IDC_X", "EDITTEXT", CRect(10, 30, 60, 44)));
    control->SetParent(named);
    for (CObiectGrafic* object : std::initializer_list<CObiectGrafic*>{node, named, lister})
        source.AddObject(object);
    named->Place(200, -100);
    lister->Place(200, -300);
    // From the node to the control, and from the control to its neighbour,
    // which brings the lister in while the control is still being read.
    for (auto [from, to] : {std::pair<CNod*, CNod*>{node, control}, std::pair<CNod*, CNod*>{control, other}})
    {
        auto* line = new CRelatieGraficaSimpla(from, to);
        from->AddLine(line);
        to->AddLine(line);
        source.AddObject(line);
    }
    const std::vector<BYTE> bytes = Store(source);
    control->SetParent(lister);
    const std::size_t owned = GarbageCollector::GetInstance()->GetOwnedCount();
    CObjectDiagDoc doc;
    EXPECT_NE(Load(doc, bytes), "");
    EXPECT_TRUE(doc.GetObjectArray().empty());
    EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), owned);
}

TEST_F(DiagramTest, AModuleDiagramWithModulesAndAUseRoundTripsAndRefusesEveryTruncation)
{
    CModuleDiagDoc doc;
    doc.CreateGraphicalInfo();
    auto* client = new COMTModule(FALSE);
    auto* supplier = new COMTModule(TRUE);
    client->SetName("Accounts");
    supplier->SetName("Libraries");
    doc.AddObject(client);
    doc.AddObject(supplier);
    client->Place(60, -60);
    supplier->Place(260, -200);
    auto* use = new COMTUse(client, supplier, TRUE);
    client->AddLine(use);
    supplier->AddLine(use);
    use->CreateDecorations();
    doc.AddObject(use);
    // Laid out as a view does before saving: the line follows its ends.
    client->Place(60, -60);
    supplier->Place(260, -200);
    const std::vector<BYTE> first = Store(doc);

    CModuleDiagDoc copy;
    bool usedUp = false;
    ASSERT_EQ(Load(copy, first, &usedUp), "");
    EXPECT_TRUE(usedUp);
    ASSERT_EQ(copy.GetObjectArray().size(), 3u);
    auto* readUse = dynamic_cast<COMTUse*>(copy.GetObjectAt(2));
    ASSERT_NE(readUse, nullptr);
    EXPECT_EQ(readUse->GetSource(), copy.GetObjectAt(0));
    EXPECT_TRUE(readUse->IsUserCreated());
    EXPECT_TRUE(dynamic_cast<COMTModule*>(copy.GetObjectAt(1))->IsComposed());
    EXPECT_EQ(Store(copy), first);

    const std::size_t owned = GarbageCollector::GetInstance()->GetOwnedCount();
    for (std::size_t n = 0; n < first.size(); ++n)
    {
        CModuleDiagDoc cut;
        ASSERT_NE(Load(cut, std::vector<BYTE>(first.begin(), first.begin() + long(n))), "") << "at " << n;
        ASSERT_TRUE(cut.GetObjectArray().empty());
        ASSERT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), owned) << "at " << n;
    }
}

// Modules in a ring of uses, each using the next: each module is written
// inside the use that reaches it first, so the file nests two objects deep
// per module. The last one given uses the first.
void UseRing(CModuleDiagDoc& doc, int modules)
{
    std::vector<COMTModule*> ring;
    for (int i = 0; i < modules; ++i)
    {
        auto* module = new COMTModule(FALSE);
        module->SetName(CString(("P" + std::to_string(i)).c_str()));
        doc.AddObject(module);
        module->Place(60 + (i % 20) * 200, -60 - (i / 20) * 150);
        ring.push_back(module);
    }
    for (int i = 0; i < modules; ++i)
    {
        COMTModule* client = ring[std::size_t(i)];
        COMTModule* supplier = ring[std::size_t((i + 1) % modules)];
        auto* use = new COMTUse(client, supplier, TRUE);
        client->AddLine(use);
        supplier->AddLine(use);
        doc.AddObject(use);
    }
    // Laid out as a view does before saving: the lines follow their ends.
    for (int i = 0; i < modules; ++i)
        ring[std::size_t(i)]->Place(60 + (i % 20) * 200, -60 - (i / 20) * 150);
}

TEST_F(DiagramTest, AModuleDiagramNestingPastThePlainArchivesBoundRoundTripsByteIdentical)
{
    // Six hundred modules nest some 1,200 objects deep.
    constexpr int kModules = 600;
    CModuleDiagDoc doc;
    doc.CreateGraphicalInfo();
    UseRing(doc, kModules);
    {
        // What the diagram file writes first, through a plain archive: past its bound.
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        int cause = CArchiveException::none;
        try
        {
            ar.WriteObject(doc.GetObjectAt(0));
        }
        catch (const CArchiveException& e)
        {
            cause = e.m_cause;
        }
        EXPECT_EQ(cause, CArchiveException::genericException) << "the ring should nest beyond the plain bound";
        ar.Abort();
    }

    std::vector<BYTE> first;
    ASSERT_NO_THROW(first = Store(doc));
    CModuleDiagDoc copy;
    bool usedUp = false;
    ASSERT_EQ(Load(copy, first, &usedUp), "");
    EXPECT_TRUE(usedUp);
    ASSERT_EQ(copy.GetObjectArray().size(), std::size_t(2 * kModules));
    for (int i = 0; i < kModules; ++i)
    {
        auto* module = dynamic_cast<COMTModule*>(copy.GetObjectAt(i));
        auto* use = dynamic_cast<COMTUse*>(copy.GetObjectAt(kModules + i));
        ASSERT_NE(module, nullptr) << i;
        ASSERT_NE(use, nullptr) << i;
        EXPECT_EQ(module->GetName(), CString(("P" + std::to_string(i)).c_str()));
        EXPECT_EQ(use->GetSource(), module) << i;
        EXPECT_EQ(use->GetTarget(), copy.GetObjectAt((i + 1) % kModules)) << i;
    }
    EXPECT_EQ(Store(copy), first);
}

TEST_F(DiagramTest, TwoClassesAndAnAssociationRoundTripByteIdentical)
{
    // Laid out as a view does: the classes placed, the line routed between
    // them, then its label made at the line's centre (away from the origin).
    CClassDiagDoc doc;
    doc.CreateGraphicalInfo();
    auto* account = new COMTClass;
    auto* bank = new COMTClass;
    account->SetName("Account");
    bank->SetName("Bank");
    doc.AddObject(account);
    doc.AddObject(bank);
    account->Place(80, -80);
    bank->Place(320, -220);
    auto* holds = new COMTAssociation(bank, account);
    holds->SetName("holds");
    bank->AddLine(holds);
    account->AddLine(holds);
    doc.AddObject(holds);
    account->Place(80, -80);
    bank->Place(320, -220);
    holds->CreateDecorations();
    ASSERT_NE(holds->GetLabel(), nullptr);
    doc.AddObject(holds->GetLabel());
    const CRect label = holds->GetLabel()->GetRect();
    ASSERT_NE(label.CenterPoint(), CPoint(0, 0));
    const std::vector<BYTE> first = Store(doc);

    CClassDiagDoc copy;
    bool usedUp = false;
    ASSERT_EQ(Load(copy, first, &usedUp), "");
    EXPECT_TRUE(usedUp);
    ASSERT_EQ(copy.GetObjectArray().size(), 4u);
    auto* read = dynamic_cast<COMTAssociation*>(copy.GetObjectAt(2));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSource(), copy.GetObjectAt(1));
    EXPECT_EQ(read->GetTarget(), copy.GetObjectAt(0));
    ASSERT_EQ(read->GetLabel(), copy.GetObjectAt(3));
    // The label stays where it was, measured in the same font: the file
    // read back writes the first save's bytes.
    EXPECT_EQ(read->GetLabel()->GetRect(), label);
    EXPECT_EQ(Store(copy), first);

    // Taken out of the diagram and put back (as undoing a deletion does),
    // the label read from the file returns to its place, not the origin.
    CObiectGrafic* readLabel = read->GetLabel();
    copy.RemoveObject(readLabel);
    copy.AddObject(readLabel);
    EXPECT_EQ(readLabel->GetRect(), label);
}
