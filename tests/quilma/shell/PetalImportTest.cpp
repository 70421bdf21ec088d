// File > "Import From Petal File" as the user chooses it: the close question,
// the file dialog, a new project, the modules, classes and diagrams the file
// makes, and the surplus constructor's deletion as one undo step.

#include "AppTestSupport.h"

#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMProject.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace
{

class PetalImport : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
    }
    // File > "Import From Petal File" as the menu bar offers it.
    void Choose() { ChooseFileItem("Import From Petal File"); }
    // The open diagram whose element is the module of that name, of the kind.
    template <class Doc>
    Doc* DiagramOf(const char* moduleName)
    {
        for (CGraficDoc* diagram : app->GetOpenDiagrams())
        {
            auto* document = dynamic_cast<Doc*>(diagram);
            if (document != nullptr && Kernel().GetName(diagram->GetElementId()) == moduleName)
                return document;
        }
        return nullptr;
    }
    template <class Symbol>
    static std::vector<std::string> Shown(CGraficDoc* document)
    {
        std::vector<std::string> names;
        for (CObiectGrafic* object : document->GetObjectArray())
            if (dynamic_cast<Symbol*>(object) != nullptr)
                names.push_back(GetKernelInterface()->GetName(object->GetEntityId()).GetString());
        std::sort(names.begin(), names.end());
        return names;
    }
    QLMClass* ClassNamed(const char* name)
    {
        return dynamic_cast<QLMClass*>(Kernel().GetProject()->FindRegisteredType(name));
    }
};

const char* const kShop = R"((object Petal
    version 42)

(object Design "Logical View"
    root_category (object Class_Category "Logical View"
        logical_models (list unit_reference_list
            (object Class_Category "Shop"
                logical_models (list unit_reference_list
                    (object Class "Order"
                        operations (list Operations
                            (object Operation "Order")
                            (object Operation "total"
                                result "double")))
                    (object Class "Line"
                        class_attributes (list class_attribute_list
                            (object ClassAttribute "count"
                                type "int")))
                    (object Association "lines"
                        roles (list role_list
                            (object Role "order"
                                supplier "Logical View::Shop::Order")
                            (object Role "lines"
                                supplier "Logical View::Shop::Line"
                                client_cardinality (value cardinality "0..n")
                                is_navigable TRUE)))))
            (object Class_Category "Stock")
            (object Class "Item"
                superclasses (list inheritance_relationship_list
                    (object Inheritance_Relationship
                        supplier "Logical View::Shop::Line"))))))
)";

TEST_F(PetalImport, AFileBecomesModulesClassesAndDiagramsAndTheConstructorDeletionUndoes)
{
    const fs::path file = dir / "shop.ptl";
    WriteBytes(file, kShop);
    chosenPaths = {file.string()};
    hook.messageBoxes.clear();
    Choose();
    EXPECT_TRUE(Messages().empty()) << "the unchanged project of the start closes without a question";
    hook.messageBoxes.clear();

    ASSERT_NE(Kernel().GetProject(), nullptr);
    ASSERT_NE(ClassNamed("Order"), nullptr);
    ASSERT_NE(ClassNamed("Item"), nullptr);
    EXPECT_EQ(Kernel().GetBaseTypeCount(ClassNamed("Item")->GetId()), 1);

    // The module diagram of the view shows its three modules; the class
    // diagrams show their classes and the association between them.
    CModuleDiagDoc* view = DiagramOf<CModuleDiagDoc>("Logical_View");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Shown<COMTModule>(view), (std::vector<std::string>{"QlmAutogenModule", "Shop", "Stock"}));
    CClassDiagDoc* shop = DiagramOf<CClassDiagDoc>("Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Shown<COMTClass>(shop), (std::vector<std::string>{"Line", "Order"}));
    EXPECT_EQ(Shown<COMTAssociation>(shop).size(), 1u);
    CClassDiagDoc* autogen = DiagramOf<CClassDiagDoc>("QlmAutogenModule");
    ASSERT_NE(autogen, nullptr);
    // Item with its base class from the shop.
    EXPECT_EQ(Shown<COMTClass>(autogen), (std::vector<std::string>{"Item", "Line"}));
    EXPECT_EQ(DiagramOf<CClassDiagDoc>("Stock"), nullptr);

    // "Order" named its own constructor: the default one went by a command,
    // which Ctrl+Z in the shop's diagram brings back.
    QLMClass* order = ClassNamed("Order");
    ASSERT_EQ(order->GetConstructors().GetSize(), 1);
    POSITION pos = shop->GetFirstViewPosition();
    CView* shopView = shop->GetNextView(pos);
    ASSERT_NE(shopView, nullptr);
    auto* child = dynamic_cast<CMDIChildWnd*>(shopView->GetParentFrame());
    ASSERT_NE(child, nullptr);
    child->MDIActivate();
    QTest::keyClick(shopView->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(order->GetConstructors().GetSize(), 2);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(PetalImport, CancelledQuestionsAndFilesWithoutAModelImportNothing)
{
    // The close question comes first: Cancel ends the command without a file dialog.
    app->OnNewProject();
    const QLMKERNELID module = Kernel().AddTopModule(0);
    ASSERT_NE(module, 0u);
    std::vector<CGraficDoc*> open = app->GetOpenDiagrams();
    ASSERT_FALSE(open.empty());
    open.front()->SetModifiedFlag(TRUE);
    const fs::path file = dir / "none.ptl";
    WriteBytes(file, "(object Petal\n    version 42)\n");
    chosenPaths = {file.string()};
    answers = {IDCANCEL};
    Choose();
    EXPECT_EQ(chosenPaths.size(), 1u) << "no file dialog after Cancel";
    EXPECT_NE(Kernel().GetEntity(module), nullptr);

    // A file without a model says so and leaves the new project empty.
    answers = {IDNO};
    hook.messageBoxes.clear();
    Choose();
    EXPECT_TRUE(chosenPaths.empty());
    EXPECT_EQ(Messages().back(), "Model not found in file.");
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_EQ(Kernel().GetEntity(module), nullptr);
}

} // namespace
