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
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CProjectList.h"
#include "tests/quilma/PetalItemText.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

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

// A bank with two categories; the rows below damage it as files met in use are.
const char* const kBank = R"((object Petal
    version 42)

(object Design "Logical View"
    root_category (object Class_Category "Logical View"
        logical_models (list unit_reference_list
            (object Class_Category "Bank"
                logical_models (list unit_reference_list
                    (object Class "Account"
                        superclasses (list inheritance_relationship_list
                            (object Inheritance_Relationship
                                supplier "Logical View::Bank::Ledger")))
                    (object Class "SavingsAccount"
                        superclasses (list inheritance_relationship_list
                            (object Inheritance_Relationship
                                supplier "Logical View::Bank::Account"))
                        operations (list Operations
                            (object Operation "addInterest"
                                result "void")))
                    (object Class "Ledger")))
            (object Class_Category "Branch"
                logical_models (list unit_reference_list
                    (object Class "Teller")
                    (object Class "Counter"))))))
)";

// The line (from 1) of the text's first line that holds the part.
int LineOf(const std::string& text, const std::string& part)
{
    const std::size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
}

using petal_text::Replaced;

// Damaged Petal files chosen in File > "Import From Petal File": one box (and
// the output window) names the file, the line and what was expected there;
// what was read is imported, and nothing the file holds before the damage is
// lost without a word.
TEST_F(PetalImport, ADamagedFileIsReportedWithItsLineAndWhatWasReadIsImported)
{
    const std::string bank = kBank;
    const std::string missing = Replaced(bank, "Bank::Ledger\")))", "Bank::Ledger\"))");
    const std::string cut = bank.substr(0, bank.find("(object Class \"Counter\")"));
    const std::string hash = Replaced(bank, "(object Class \"Ledger\")", "(object Class \"Ledger\" #)");
    const std::string open = Replaced(bank, "\"Counter\"", "\"Counter");
    struct Row
    {
        const char* what;
        std::string text;
        std::string failure; // empty: read whole
        std::vector<std::string> classes; // those the model has
        std::vector<std::string> absent;
    };
    const std::vector<std::string> all = {"Account", "SavingsAccount", "Ledger", "Teller", "Counter"};
    const Row rows[] = {
        {"whole", bank, "", all, {}},
        {"a \")\" missing", missing,
         "line " + std::to_string(LineOf(missing, "\"SavingsAccount\"")) +
             ": \")\" expected before this line, to close the object opened on line " +
             std::to_string(LineOf(missing, "\"Account\"")),
         all, {}},
        {"cut in the second category", cut,
         "line " + std::to_string(LineOf(cut, "\"Teller\"")) + ": the file ends inside the list opened on line " +
             std::to_string(LineOf(cut, "\"Branch\"") + 1) + "; \")\" was expected",
         {"Account", "SavingsAccount", "Ledger", "Teller"}, {"Counter"}},
        {"a character that starts nothing", hash,
         "line " + std::to_string(LineOf(hash, "#")) +
             ": \"#\" cannot stand here; a word, a number, a quoted text, \"(\" or \")\" was expected",
         {"Account", "SavingsAccount", "Ledger"}, {"Teller", "Counter"}},
        {"a quoted text that does not end", open,
         "line " + std::to_string(LineOf(open, "\"Counter")) +
             ": the quoted text that begins here does not end; a closing '\"' was expected",
         {"Account", "SavingsAccount", "Ledger", "Teller"}, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const fs::path file = dir / "bank.ptl";
        WriteBytes(file, row.text);
        answers = {IDNO};
        chosenPaths = {file.string()};
        hook.messageBoxes.clear();
        Choose();
        std::vector<std::string> expected;
        if (!row.failure.empty())
            expected.push_back(file.string() + " could not be read to its end: " + row.failure +
                               ".\nWhat was read is imported; the model is incomplete.");
        // The project the row before made is closed first, with its question.
        std::vector<std::string> shown = Messages();
        std::erase_if(shown, [](const std::string& text) { return text.rfind("Do you want to save", 0) == 0; });
        EXPECT_EQ(shown, expected);
        ASSERT_NE(Kernel().GetProject(), nullptr);
        for (const std::string& name : row.classes)
            EXPECT_NE(ClassNamed(name.c_str()), nullptr) << name;
        for (const std::string& name : row.absent)
            EXPECT_EQ(ClassNamed(name.c_str()), nullptr) << name;
        // The savings account derives from the account, once: no loop is made of it.
        if (QLMClass* savings = ClassNamed("SavingsAccount"))
        {
            EXPECT_EQ(Kernel().GetBaseTypeCount(savings->GetId()), 1);
        }
        if (!row.failure.empty())
        {
            auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
            ASSERT_NE(frame, nullptr);
            std::vector<std::string> lines;
            for (QTreeWidget* list : frame->GetOutputBar()->GetWidget()->findChildren<QTreeWidget*>())
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    lines.push_back(list->topLevelItem(i)->text(0).toStdString());
            EXPECT_NE(std::find(lines.begin(), lines.end(),
                                file.string() + " could not be read to its end: " + row.failure + "."),
                      lines.end());
        }
    }
}

// A ")" missing after an operation of a file as Rose writes it (tabs of
// eight columns): the next operation keeps its own parameter. When the
// indentation cannot say where the missing ")" belongs, the reading stops
// at the fault and no operation takes another's parameter.
TEST_F(PetalImport, AMissingParenthesisGivesNoOperationAnothersParameter)
{
    const std::string item = "(object Petal\n    version 42)\n\n" + petal_text::kItem;
    const struct
    {
        const char* what;
        std::string text;
        std::vector<std::string> operations; // each with its parameters
    } rows[] = {
        {"whole", item, {"GetPrice()", "SetPrice(price)"}},
        {"GetPrice's \")\" missing", Replaced(item, "0)\n\t\t    (object", "0\n\t\t    (object"),
         {"GetPrice()", "SetPrice(price)"}},
        {"GetPrice's \")\" missing, SetPrice out of line",
         Replaced(item, "0)\n\t\t    (object Operation", "0\n\t\t(object Operation"), {"GetPrice()"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        const fs::path file = dir / "item.ptl";
        WriteBytes(file, row.text);
        answers = {IDNO};
        chosenPaths = {file.string()};
        Choose();
        QLMClass* cls = ClassNamed("Item");
        ASSERT_NE(cls, nullptr);
        std::vector<std::string> operations;
        for (int i = 0; i < int(cls->GetMethods().GetSize()); ++i)
        {
            QLMMethod* method = cls->GetMethods()[i];
            std::string text = method->GetName().str() + "(";
            for (int k = 0; k < int(method->GetParameters().GetSize()); ++k)
                text += (k > 0 ? ", " : "") + method->GetParameters()[k]->GetName().str();
            operations.push_back(text + ")");
        }
        EXPECT_EQ(operations, row.operations);
    }
}

// A good file: "void" results are the project's Void, the template's
// parameter stays inside its template, and the category's module diagram is
// named after it, so no two windows share a name.
TEST_F(PetalImport, VoidResultsTemplateParametersAndTheModuleDiagramsName)
{
    const std::string text = Replaced(kShop, "(object Class_Category \"Stock\")",
                                      "(object Class_Category \"Stock\"\n"
                                      "    logical_models (list unit_reference_list\n"
                                      "        (object Parameterized_Class \"Box\"\n"
                                      "            parameters (list Parameters\n"
                                      "                (object Parameter \"T\"))\n"
                                      "            operations (list Operations\n"
                                      "                (object Operation \"clear\"\n"
                                      "                    result \"void\")))))");
    const fs::path file = dir / "shop.ptl";
    WriteBytes(file, text);
    chosenPaths = {file.string()};
    hook.messageBoxes.clear();
    Choose();
    EXPECT_TRUE(Messages().empty());
    QLMClass* box = ClassNamed("Box");
    ASSERT_NE(box, nullptr);
    QLMMethod* clear = box->FindMethodByName("clear");
    ASSERT_NE(clear, nullptr);
    ASSERT_NE(clear->GetType(), nullptr);
    EXPECT_STREQ(clear->GetType()->GetName().GetString(), "Void");

    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CProjectList& tree = frame->GetProjectBar()->GetModelTree();
    std::vector<std::string> top;
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
        top.push_back(tree.GetItemText(item).GetString());
    EXPECT_EQ(std::count(top.begin(), top.end(), "T"), 0) << "the template's parameter at the top of the tree";

    std::vector<std::string> titles;
    for (CMDIChildWnd* child : frame->GetWindowList())
    {
        CString title;
        child->GetWindowText(title);
        titles.push_back(title.GetString());
    }
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Logical_View: <<MD>> module diagram"), titles.end());
    std::vector<std::string> sorted = titles;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "two windows of one name";
}

// A file written by the modelling tool on a western European Windows (its
// texts in Windows-1252, a placed diagram, stereotypes, a named association)
// chosen in File > "Import From Petal File": the class diagram shows the
// classes by their names and the association between them; the class is an
// interface; the output window names, line by line, what was not taken.
TEST_F(PetalImport, AWindows1252FileShowsItsNamesAndAssociationAndNamesWhatItLeftOut)
{
    const std::string text = "(object Petal\n    version 42\n    charSet 0)\n\n"
                             "(object Design \"Logical View\"\n"
                             "    root_category (object Class_Category \"Logical View\"\n"
                             "        logical_models (list unit_reference_list\n"
                             "            (object Class \"B\xFC" "cherregal\"\n"
                             "                stereotype \"Interface\"\n"
                             "                class_attributes (list class_attribute_list\n"
                             "                    (object ClassAttribute \"gr\xF6\xDF" "e\"\n"
                             "                        type \"int\")))\n"
                             "            (object Class \"Buch\")\n"
                             "            (object Association \"steht in\"\n"
                             "                roles (list role_list\n"
                             "                    (object Role \"regal\"\n"
                             "                        supplier \"Logical View::B\xFC" "cherregal\")\n"
                             "                    (object Role \"books\"\n"
                             "                        supplier \"Logical View::Buch\"))))\n"
                             "        logical_presentations (list unit_reference_list\n"
                             "            (object ClassDiagram \"Main\"\n"
                             "                items (list diagram_item_list\n"
                             "                    (object ClassView \"Class\" \"Logical View::Buch\" @1\n"
                             "                        location (200, 300)))))))\n";
    const fs::path file = dir / "regal.ptl";
    WriteBytes(file, text);
    chosenPaths = {file.string()};
    hook.messageBoxes.clear();
    Choose();
    QLMClass* shelf = ClassNamed("B\xC3\xBC" "cherregal");
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->GetInterface(), 1);
    ASSERT_NE(shelf->FindAttributeByName("gr\xC3\xB6\xC3\x9F" "e"), nullptr);
    CClassDiagDoc* diagram = DiagramOf<CClassDiagDoc>("Logical_View");
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(Shown<COMTClass>(diagram), (std::vector<std::string>{"Buch", "B\xC3\xBC" "cherregal"}));
    EXPECT_EQ(Shown<COMTAssociation>(diagram).size(), 1u);
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> lines;
    for (QTreeWidget* list : frame->GetOutputBar()->GetWidget()->findChildren<QTreeWidget*>())
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            for (int column = 0; column < list->columnCount(); ++column)
                if (list->topLevelItem(i)->text(column).toStdString().find("left out") != std::string::npos)
                    lines.push_back(list->topLevelItem(i)->text(column).toStdString());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "regal.ptl, line 21: the placing of the class diagram \"Main\" of \"Logical View\" is left "
                         "out: the import draws the category's diagram anew and lays it out.",
                         "regal.ptl, line 14: the name \"steht in\" of the association between \"Logical "
                         "View::B\xC3\xBC" "cherregal\" and \"Logical View::Buch\" is left out: the import names the "
                         "association's ends, the model names the association itself."}));
}

} // namespace
