// Instantiating another module's template shows the template on the target
// module's class diagram, opening and listing one when none is open.

#include "AppTestSupport.h"

#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CDiskFile.h"

namespace
{

using TemplateOnModuleDiagram = AppTest;

// Counts every symbol of the entity instead of stopping at the first, so a template drawn twice
// shows up as 2 and fails the checks for exactly one.
int SymbolsOf(CGraficDoc* document, QLMKERNELID id)
{
    int count = 0;
    for (CObiectGrafic* symbol : document->GetObjectArray())
        count += symbol->GetEntityId() == id ? 1 : 0;
    return count;
}

// Looks the key up in the application's list of disk files. GetNext moves pos on, so the loop has
// no step of its own, and the static_cast relies on the list holding CDiskFile objects.
bool Listed(CQuilmaApp& app, QLMKERNELID key)
{
    for (POSITION pos = app.GetDiskFiles().GetHeadPosition(); pos != nullptr;)
        if (static_cast<CDiskFile*>(app.GetDiskFiles().GetNext(pos))->GetKey() == key)
            return true;
    return false;
}

TEST_F(TemplateOnModuleDiagram, ANewDiagramIsOpenedListedAndShowsTheTemplateOnce)
{
    ASSERT_TRUE(Start());
    const QLMKERNELID library = Kernel().AddTopModule(0);
    const QLMKERNELID target = Kernel().AddTopModule(0);
    const QLMKERNELID vector = Kernel().AddClass(library, 1, "Vector");
    ASSERT_NE(vector, 0u);
    // The target must start without a diagram view, otherwise the view found further down would
    // not prove that InstantiateTemplate opened it.
    ASSERT_EQ(app->FindDiagramView(target), nullptr);

    const QLMIdTuple first = Kernel().InstantiateTemplate(target, vector);
    EXPECT_NE(first.first, 0u);
    CView* view = app->FindDiagramView(target);
    ASSERT_NE(view, nullptr);
    auto* diagram = dynamic_cast<CGraficDoc*>(view->GetDocument());
    ASSERT_NE(diagram, nullptr);
    EXPECT_TRUE(Listed(*app, target));
    EXPECT_EQ(diagram->GetParentElementId(), Kernel().GetRootModule());
    // An ASSERT, because the symbol found next is dereferenced without a null check.
    ASSERT_EQ(SymbolsOf(diagram, vector), 1);
    CObiectGrafic* shown = diagram->FindSymbolOf(vector);
    EXPECT_EQ(shown->GetAnchor(), CPoint(0, 0));
    CClassGraphicalInfo* settings = diagram->GetClassGraphicalInfo();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetPublicAttributes() + settings->GetPublicMethods() + settings->GetPrivateMethods(), 0)
        << "the member groups are hidden";

    // Again: the open diagram shows it already.
    const std::size_t open = app->GetOpenDiagrams().size();
    // The same call a second time must add neither a symbol nor a diagram, so both counts are
    // compared with those from before it.
    Kernel().InstantiateTemplate(target, vector);
    EXPECT_EQ(SymbolsOf(diagram, vector), 1);
    EXPECT_EQ(app->GetOpenDiagrams().size(), open);

    // A template of the target module itself is not shown.
    const QLMKERNELID own = Kernel().AddClass(target, 1, "Own");
    // Here the template's owner and the target are the same module, and the diagram already open
    // must gain no symbol for it.
    Kernel().InstantiateTemplate(target, own);
    EXPECT_EQ(SymbolsOf(diagram, own), 0);
}

} // namespace
