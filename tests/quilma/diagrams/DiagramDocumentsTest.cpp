// The kernel's document port as the diagram documents answer it.

#include "DiagramTestSupport.h"

#include "framework/core/Assert.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CDiagramDocuments.h"
#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/diagrams/CClassDiagGraphicalInfo.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/CStateDiagGraphicalInfo.h"
#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTDerivation.h"
#include "quilma/graphics/COMTTransition.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/COMTUse.h"

namespace
{

// The template side of the port, which the shell supplies.
class Documents : public CDiagramDocuments
{
public:
    // The tests pass their documents to the port directly, so the operations that list, open,
    // create or close documents can stay empty.
    void GetOpenDocuments(CArray<CGraficDoc*, CGraficDoc*>&) override {}
    CGraficDoc* OpenDocumentFile(const CString&) override { return nullptr; }
    void CloseDocument(CGraficDoc*) override {}
    CGraficDoc* NewModuleDiagram() override { return nullptr; }
    CGraficDoc* NewClassDiagram() override { return nullptr; }
    void DeleteFile(const CString&) override {}
};

using DocumentsTest = DiagramTest;

TEST_F(DocumentsTest, KeysFlagsAndLibraryNumbers)
{
    Documents documents;
    CClassDiagDoc doc;
    doc.CreateGraphicalInfo();
    // The first key is the document's own element, the second that of its parent.
    documents.SetKeys(&doc, 0x12, 0x34);
    EXPECT_EQ(documents.GetKey(&doc), 0x12u);
    EXPECT_EQ(doc.GetParentElementId(), 0x34u);
    documents.SetReadOnly(&doc);
    EXPECT_TRUE(doc.IsReadOnly());
    documents.AddSymbolAtOrigin(&doc, IKernelDocuments::classSymbol, 0x56);
    auto* none = new COMTClass; // a symbol without entity keeps 0
    doc.AddObject(none);
    // The library number goes into the top byte of each id: 3 turns 0x12 into 0x03000012. The
    // document's element, its parent and the entities of its symbols all change together, so they
    // still refer to each other.
    documents.SetLibraryNumber(&doc, 3);
    EXPECT_EQ(doc.GetElementId(), 0x03000012u);
    EXPECT_EQ(doc.GetParentElementId(), 0x03000034u);
    EXPECT_EQ(doc.GetObjectAt(0)->GetEntityId(), 0x03000056u);
    // Zero means no entity and must stay zero; with the number added it would become 0x03000000
    // and look like a real id.
    EXPECT_EQ(none->GetEntityId(), 0u);
    // The title takes the place of the kind code, which is where it is read back.
    documents.SetTitles(&doc, "Delegated classes");
    EXPECT_EQ(doc.GetKindCode(), "Delegated classes");
    documents.SetTitles(&doc, "");
    EXPECT_EQ(doc.GetKindCode(), "Delegated classes");
}

TEST_F(DocumentsTest, EachKindDragsSeveralSymbolsWithItsOwnCursor)
{
    const struct
    {
        const char* kind;
        std::unique_ptr<CGraficDoc> doc;
        int cursor;
    } cases[] = {{"module", std::make_unique<CModuleDiagDoc>(), 1328},
                 {"class", std::make_unique<CClassDiagDoc>(), 1311},
                 {"state", std::make_unique<CStateDiagDoc>(), 1312},
                 {"object", std::make_unique<CObjectDiagDoc>(), 1319},
                 {"use case", std::make_unique<CUseCaseDiagDoc>(), 900}};
    // The cases are taken by reference because each owns its document through a unique_ptr and
    // cannot be copied.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.doc->GetCursorId(), c.cursor);
    }
}

TEST_F(DocumentsTest, EachClassKindGetsItsBoxAtTheOrigin)
{
    Documents documents;
    struct Case
    {
        int kind;
        CRuntimeClass* runtimeClass;
    } cases[] = {{IKernelDocuments::classSymbol, RUNTIME_CLASS(COMTClass)},
                 {IKernelDocuments::templateClassSymbol, RUNTIME_CLASS(COMTTemplateClass)},
                 {IKernelDocuments::instantiatedClassSymbol, RUNTIME_CLASS(COMTInstantiatedClass)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // Each kind gets a fresh document, because a box already at the origin would push the next
        // one elsewhere.
        CClassDiagDoc doc;
        doc.CreateGraphicalInfo();
        // The id is derived from the kind, so every case expects a different entity.
        documents.AddSymbolAtOrigin(&doc, c.kind, QLMKERNELID(0x40 + c.kind));
        CObiectGrafic* symbol = doc.GetObjectArray().back();
        // Runtime classes are compared by address, so the box must be of exactly this class; a
        // derived one does not pass.
        EXPECT_EQ(symbol->GetRuntimeClass(), c.runtimeClass);
        EXPECT_EQ(symbol->GetEntityId(), QLMKERNELID(0x40 + c.kind));
        // Its upper left corner on screen lies at the origin (a template's
        // parameter box, off centre, sticks out beyond it).
        if (c.kind != IKernelDocuments::templateClassSymbol)
        {
            // The vertical axis points up, so the rectangle's bottom, its larger y, is the upper
            // edge on screen.
            EXPECT_EQ(symbol->GetRect().left, 0);
            EXPECT_EQ(symbol->GetRect().bottom, 0);
        }
        // A delegated template is drawn as a template, not as an instantiation.
        if (c.kind == IKernelDocuments::templateClassSymbol)
            EXPECT_FALSE(static_cast<COMTTemplateClass*>(symbol)->IsInstantiated());
    }
}

// All three boxes are asked for at the same spot. The first keeps it and the others have to give
// way, wherever that takes them.
TEST_F(DocumentsTest, ABoxAddedWhereOneIsAlreadyGoesWhereItHasRoom)
{
    Documents documents;
    CClassDiagDoc doc;
    doc.CreateGraphicalInfo();
    for (QLMKERNELID id : {QLMKERNELID(0x41), QLMKERNELID(0x42), QLMKERNELID(0x43)})
        documents.AddSymbolAtOrigin(&doc, IKernelDocuments::classSymbol, id);
    EXPECT_EQ(doc.GetObjectAt(0)->GetRect().left, 0) << "the first at the origin";
    EXPECT_EQ(doc.GetObjectAt(0)->GetRect().bottom, 0);
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the faults that were found.
    EXPECT_EQ(FindPlacementFaults(doc.GetObjectArray()), std::vector<std::string>{}) << "none over another";
}

TEST_F(DocumentsTest, ModuleSymbolsAtTheOriginAndTheirRemoval)
{
    Documents documents;
    CModuleDiagDoc doc;
    doc.CreateGraphicalInfo();
    // The composed module comes first and so has index 0; the basic one follows at index 1. The
    // casts below rely on this order.
    documents.AddSymbolAtOrigin(&doc, IKernelDocuments::composedModuleSymbol, 7);
    documents.AddSymbolAtOrigin(&doc, IKernelDocuments::basicModuleSymbol, 8);
    ASSERT_EQ(doc.GetObjectArray().size(), 2u);
    auto* composed = dynamic_cast<COMTModule*>(doc.GetObjectAt(0));
    auto* basic = dynamic_cast<COMTModule*>(doc.GetObjectAt(1));
    ASSERT_NE(composed, nullptr);
    ASSERT_NE(basic, nullptr);
    EXPECT_TRUE(composed->IsComposed());
    EXPECT_FALSE(basic->IsComposed());
    // Upper left corner at the origin.
    EXPECT_EQ(composed->GetRect().left, 0);
    EXPECT_EQ(composed->GetRect().bottom, 0);

    {
        // The capture lives only in this block, so an assertion in the rest of the test is not
        // swallowed. An unknown kind is reported once and adds no symbol.
        CAssertCapture capture;
        documents.AddSymbolAtOrigin(&doc, 99, 9); // no such kind
        EXPECT_EQ(capture.Count(), 1u);
        EXPECT_EQ(doc.GetObjectArray().size(), 2u);
    }

    // A use between them goes with the module that is removed.
    auto* use = new COMTUse(basic, composed, TRUE);
    // The use is entered at both modules, so removing either of them has to clear it from the
    // other as well.
    basic->AddLine(use);
    composed->AddLine(use);
    doc.AddObject(use);
    // Entity 7 is the composed module. Its symbol and the use both leave the array, which shrinks
    // from three objects to one.
    EXPECT_TRUE(documents.RemoveSymbolOf(&doc, 7));
    ASSERT_EQ(doc.GetObjectArray().size(), 1u);
    EXPECT_EQ(doc.GetObjectAt(0), basic);
    // An entry left here would point to a use that is no longer in the diagram.
    EXPECT_TRUE(basic->GetLines().empty());
    // Asking again finds no symbol of that entity, which is answered with FALSE and is not an
    // error.
    EXPECT_FALSE(documents.RemoveSymbolOf(&doc, 7));
}

TEST_F(DocumentsTest, TheModuleDiagramGivesItsUseColour)
{
    CModuleDiagDoc doc;
    doc.CreateGraphicalInfo();
    auto* use = new COMTUse;
    doc.AddObject(use);
    EXPECT_EQ(use->GetLabelColor(), 0u);
    // The fill colour is the background held in the document's graphical information, so the two
    // cannot differ.
    EXPECT_EQ(doc.GetFillColor(), doc.GetGraphicalInfo()->m_background);
}

TEST_F(DocumentsTest, SymbolsReadTheirDiagramsDisplaySettings)
{
    CClassDiagDoc classes;
    classes.CreateGraphicalInfo();
    auto* settings = classes.GetKindGraphicalInfo();
    // Every setting gets a value of its own, so a symbol that reads its neighbour's setting is
    // caught.
    settings->m_associationLabelFont.lfHeight = -17;
    settings->m_derivationLabelFont.lfHeight = -13;
    settings->m_associationInfo.SetLineColor(0x123456);
    auto* association = new COMTAssociation;
    auto* derivation = new COMTDerivation;
    // The symbols have no ends and are given no settings themselves; the document they join is
    // their only way to these values.
    classes.AddObject(association);
    classes.AddObject(derivation);
    LOGFONT font{};
    // The font is written into the caller's structure. The same structure serves all three reads,
    // and since each expects another height, a call that left it untouched would fail.
    association->GetLabelFont(font);
    EXPECT_EQ(font.lfHeight, -17);
    derivation->GetLabelFont(font);
    EXPECT_EQ(font.lfHeight, -13);
    EXPECT_EQ(classes.GetAssociationColor(), 0x123456u);

    CStateDiagDoc states;
    states.CreateGraphicalInfo();
    // A state diagram keeps the transition colour and font in its own kind of graphical
    // information, and the transition gets both through its document.
    states.GetKindGraphicalInfo()->m_transitionColor = 0x654321;
    states.GetKindGraphicalInfo()->m_transitionFont.lfHeight = -21;
    auto* transition = new COMTTransition;
    states.AddObject(transition);
    EXPECT_EQ(transition->GetLabelColor(), 0x654321u);
    transition->GetLabelFont(font);
    EXPECT_EQ(font.lfHeight, -21);
}

} // namespace
