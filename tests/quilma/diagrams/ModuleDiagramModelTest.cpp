// The module diagram and the model: symbols added for the sub-modules and
// the uses between shown modules, once; use lines whose use is gone dropped
// when the diagram updates or opens, unless it is read-only.

#include "DiagramTestSupport.h"

#include "framework/core/CFile.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

// The model is one top module with two sub-modules, the first using the second, plus a top module
// that stands apart. The document shows the first top module and starts without symbols; tests
// fill it with UpdateFromModel.
class ModuleModelTest : public DiagramTest
{
protected:
    void SetUp() override
    {
        DiagramTest::SetUp();
        kernel = std::make_unique<QLMKernelInterface>();
        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("P");
        kernel->NewProject(arguments);
        rootId = kernel->AddTopModule(1);
        // The last argument decides whether the module is composed: 0 for the first, 1 for the
        // second, which the update test reads back from the symbols.
        aId = kernel->AddSubModule(rootId, 0);
        bId = kernel->AddSubModule(rootId, 1);
        outsideId = kernel->AddTopModule(0);
        useId = kernel->AddModuleUse(aId, bId);
        doc.CreateGraphicalInfo();
        doc.SetElementId(rootId);
    }
    void TearDown() override
    {
        // The document is a member and outlives this method, so it is emptied while the kernel,
        // the shell and the collector are still there.
        doc.DeleteContents();
        kernel.reset();
        DiagramTest::TearDown();
    }
    int CountOf(CRuntimeClass* kind)
    {
        int n = 0;
        // Objects of derived classes count too, since IsKindOf also accepts a base class.
        for (CObiectGrafic* object : doc.GetObjectArray())
            n += object->IsKindOf(kind) ? 1 : 0;
        return n;
    }
    // A use line in the diagram whose use the model does not know.
    COMTUse* AddStaleUse()
    {
        // Both symbols must already be shown, so UpdateFromModel has to run before this; the
        // pointers are used without a check.
        auto* a = dynamic_cast<CNod*>(doc.FindSymbolOf(aId));
        auto* b = dynamic_cast<CNod*>(doc.FindSymbolOf(bId));
        auto* line = new COMTUse(a, b, TRUE);
        line->SetEntityId(0xFFFF);
        // The line is entered at both nodes as well as in the document, as a drawn one would be;
        // dropping it must undo all three.
        a->AddLine(line);
        b->AddLine(line);
        doc.AddObject(line);
        return line;
    }

    std::unique_ptr<QLMKernelInterface> kernel;
    QLMKERNELID rootId = 0, aId = 0, bId = 0, outsideId = 0, useId = 0;
    CModuleDiagDoc doc;
};

TEST_F(ModuleModelTest, UpdateAddsSubModulesAndTheirUsesOnce)
{
    ASSERT_NE(useId, 0u);
    doc.UpdateFromModel();
    auto* a = dynamic_cast<COMTModule*>(doc.FindSymbolOf(aId));
    auto* b = dynamic_cast<COMTModule*>(doc.FindSymbolOf(bId));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(a->IsComposed());
    EXPECT_TRUE(b->IsComposed());
    EXPECT_EQ(doc.FindSymbolOf(outsideId), nullptr); // not a sub-module of the shown one
    auto* use = dynamic_cast<COMTUse*>(doc.FindSymbolOf(useId));
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->GetSource(), a);
    EXPECT_EQ(use->GetTarget(), b);
    EXPECT_TRUE(use->IsUserCreated());

    const std::size_t count = doc.GetObjectArray().size();
    // The symbol is moved off its first place so that a second layout would show as a changed
    // rectangle.
    a->MoveBy(400, -400);
    const CRect moved = a->GetRect();
    doc.UpdateFromModel();
    EXPECT_EQ(doc.GetObjectArray().size(), count);
    EXPECT_EQ(a->GetRect(), moved); // no second layout
}

TEST_F(ModuleModelTest, UseLinesWhoseUseIsGoneAreDroppedUnlessReadOnly)
{
    doc.UpdateFromModel();
    doc.SetReadOnly(TRUE);
    AddStaleUse();
    // Adding symbols may have marked the document, so the flag is cleared; whatever it says
    // afterwards comes from the update alone.
    doc.SetModifiedFlag(FALSE);
    doc.UpdateFromModel();
    // The real use and the stale one both stay, and a read-only document is not marked as changed.
    EXPECT_EQ(CountOf(RUNTIME_CLASS(COMTUse)), 2);
    EXPECT_FALSE(doc.IsModified());

    doc.SetReadOnly(FALSE);
    doc.UpdateFromModel();
    // Only the line whose use the model knows is left, and the removal counts as a change to the
    // document.
    EXPECT_EQ(CountOf(RUNTIME_CLASS(COMTUse)), 1);
    EXPECT_TRUE(doc.IsModified());
    for (CObiectGrafic* object : doc.GetObjectArray())
    {
        if (auto* node = dynamic_cast<CNod*>(object))
        {
            // Each module had two lines before, the real use and the stale one.
            EXPECT_EQ(node->GetLines().size(), 1u); // the dropped line left both ends
        }
    }
}

TEST_F(ModuleModelTest, OpeningADiagramWithAStaleUseDropsItAndMarksItModified)
{
    doc.UpdateFromModel();
    AddStaleUse();
    char path[] = "/tmp/qlm-module-XXXXXX.dmo";
    // The six X's are replaced in place, so the path must be a writable array; 4 is the length of
    // ".dmo". The call also creates and opens the file, but only its name is needed.
    const int fd = mkstemps(path, 4);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(doc.OnSaveDocument(path));

    CModuleDiagDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    // The file is removed before the checks, so a failed one leaves nothing behind.
    std::remove(path);
    int uses = 0;
    for (CObiectGrafic* object : opened.GetObjectArray())
        uses += object->IsKindOf(RUNTIME_CLASS(COMTUse)) ? 1 : 0;
    EXPECT_EQ(uses, 1);
    EXPECT_TRUE(opened.IsModified());
    // This second document is not the fixture's, so the test empties it itself, while the kernel
    // still exists.
    opened.DeleteContents();
}

} // namespace
