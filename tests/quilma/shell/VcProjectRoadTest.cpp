// The Visual C++ project through the windows: Tools > "V&C++" of a class
// diagram attaches the hand-written project from a folder chosen in "Choose
// Directory"; the framework classes appear as boxes inheriting from the
// library's classes and the menu turns to the other four commands. The Class
// Wizard adds BN_CLICKED on IDC_BUTTON1, the update writes it, a reload after
// an outside edit drops a variable that Ctrl+Z brings back, and the project
// saved, closed and opened again shows the same model without a message.

#include "AppTestSupport.h"

#include "quilma/codegen/CLWClass.h"
#include "quilma/codegen/CLWDialogControls.h"
#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/codegen/QLMAppFrameworkMsgHandler.h"
#include "quilma/codegen/RCAnaliser.h"
#include "quilma/codegen/ui/CDlgClassWizard.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/dialogs/CChooseDirectoryDialog.h"
#include "quilma/dialogs/CVexalorFoldersDlg.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMControlObject.h"
#include "quilma/kernel/QLMDialogObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/dialogs/COstrel.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/shell/CMainFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace
{

std::string Without(std::string text, const std::string& part)
{
    const std::size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    if (at != std::string::npos)
        text.erase(at, part.size());
    return text;
}

class VcProjectRoad : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        frame->ShowWindow(SW_SHOW);
        module = Kernel().AddTopModule(0);
        ASSERT_TRUE(Kernel().GetEntity(module)->Rename("A"));
        // The hand-written project without its button handler.
        project = dir / "Src" / "MyApp";
        fs::create_directories(project.parent_path());
        fs::copy(fs::path(QLM_VCPROJECTS_DIR) / "lf" / "MyApp", project);
        WriteBytes(project / "MyDlg.cpp",
                   Without(Without(ReadBytes(project / "MyDlg.cpp"), "\tON_BN_CLICKED(IDC_BUTTON1, OnButton1)\n"),
                           "void CMyDlg::OnButton1() \n{\n\t// TODO: Add your control notification handler code "
                           "here\n\tAfxMessageBox(\"Button1\");\n}\n\n"));
        WriteBytes(project / "MyDlg.h", Without(ReadBytes(project / "MyDlg.h"), "\tafx_msg void OnButton1();\n"));
        auto previous = hook.onDialog;
        hook.onDialog = [this, previous](CDialog* dialog) -> INT_PTR {
            if (auto* folders = dynamic_cast<CChooseDirectoryDialog*>(dialog))
            {
                folders->SetDlgItemText(CChooseDirectoryDialog::kEdit, project.string().c_str());
                return IDOK;
            }
            if (auto* moved = dynamic_cast<CVexalorFoldersDlg*>(dialog))
            {
                shownPath = moved->m_strMovedPath.str();
                if (!movedTo)
                    return IDCANCEL;
                moved->SetDlgItemText(CVexalorFoldersDlg::kEdit, movedTo->c_str());
                return IDOK;
            }
            if (auto* wizard = dynamic_cast<CDlgClassWizard*>(dialog))
            {
                if (wizardScript)
                    wizardScript(*wizard);
                return IDOK;
            }
            return previous(dialog);
        };
    }
    void TearDown() override
    {
        hook.onDialog = nullptr;
        AppTest::TearDown();
    }
    IGraficDoc* OpenClassDiagram()
    {
        static const OwnDiagramKind kind{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true,
                                         true};
        return OpenOwnDiagram(module, Kernel().GetRootModule(), kind);
    }
    QAction* Item(const char* item)
    {
        // The attach opens the object diagram: the class diagram is brought
        // to the front again, as the user would click on it.
        if (auto* view = dynamic_cast<CClassDiagView*>(app->FindDiagramView(module)))
        {
            view->ActivateFrame();
            AfxPumpMessages();
        }
        QMenuBar* bar = frame->GetWidget()->findChild<QMenuBar*>();
        if (bar == nullptr)
            return nullptr;
        for (QAction* top : bar->actions())
        {
            if (top->text() != "&Tools" || top->menu() == nullptr)
                continue;
            emit top->menu()->aboutToShow();
            for (QAction* sub : top->menu()->actions())
            {
                if (sub->text() != "V&C++" || sub->menu() == nullptr)
                    continue;
                emit sub->menu()->aboutToShow();
                for (QAction* action : sub->menu()->actions())
                    if (action->text().section('\t', 0, 0) == item)
                        return action;
            }
        }
        return nullptr;
    }
    // The enabled state of the five entries, in menu order.
    std::vector<bool> States()
    {
        std::vector<bool> states;
        for (const char* item : {"&Atach VC project ...", "&Update code from model", "&Reload VC++ project",
                                 "Change VC++ project path ...", "Class &Wizard ..."})
        {
            QAction* action = Item(item);
            EXPECT_NE(action, nullptr) << item;
            states.push_back(action != nullptr && action->isEnabled());
        }
        return states;
    }
    void Choose(const char* item)
    {
        QAction* action = Item(item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        AfxPumpMessages();
    }
    template <class T> static std::vector<T*> Symbols(CGraficDoc* document)
    {
        std::vector<T*> found;
        for (CObiectGrafic* object : document->GetObjectArray())
            if (auto* symbol = dynamic_cast<T*>(object))
                found.push_back(symbol);
        return found;
    }
    std::string NameOf(QLMKERNELID id)
    {
        QLMProjectEntity* entity = Kernel().GetEntity(id);
        return entity != nullptr ? entity->GetName().str() : std::string();
    }
    std::map<std::string, QLMAppFrameworkClass*> FrameworkClasses()
    {
        CMapStringToOb map;
        CLWManager::GetInstance()->CollectFrameworkClasses(map, 1);
        std::map<std::string, QLMAppFrameworkClass*> classes;
        for (POSITION p = map.GetStartPosition(); p != nullptr;)
        {
            CString name;
            CObject* cls = nullptr;
            map.GetNextAssoc(p, name, cls);
            classes[name.str()] = static_cast<QLMAppFrameworkClass*>(cls);
        }
        return classes;
    }
    // The handler names of the controls of that identifier in the engine's
    // scenario.
    std::vector<std::string> HandlersOf(const char* resourceId)
    {
        std::vector<std::string> names;
        auto* scenario = dynamic_cast<QLMObjectScenario*>(Kernel().GetEntity(CLWManager::GetInstance()->GetScenarioId()));
        if (scenario == nullptr)
            return names;
        QLMInstanceArray& instances = scenario->GetInstances();
        for (int i = 0; i < int(instances.GetSize()); ++i)
            if (auto* control = dynamic_cast<QLMControlObject*>(instances[i]);
                control != nullptr && control->GetResourceId() == resourceId)
                for (int k = 0; k < int(control->GetHandlers().GetSize()); ++k)
                    names.push_back(control->GetHandlers()[k]->GetName().str());
        return names;
    }
    // What the attach made, as text: the framework classes with base,
    // members and handlers, their boxes and lines on the class diagram, the
    // dialogs with their controls and mock-ups.
    std::vector<std::string> Model()
    {
        std::vector<std::string> rows;
        for (auto& [name, cls] : FrameworkClasses())
        {
            std::string row = name + " : " + cls->GetBaseClassName().str();
            for (const std::string& attribute : AttributeNames(cls))
                row += " " + attribute;
            for (int i = 0; i < int(cls->GetMsgHandlers().GetSize()); ++i)
                row += " " + cls->GetMsgHandlers()[i]->GetName().str();
            if (auto* dialog = dynamic_cast<QLMDialogObject*>(cls->GetDialogObject()))
                row += " [" + dialog->GetResourceId().str() + "]";
            rows.push_back(row);
        }
        if (CGraficDoc* classes = CLWManager::FindOpenDiagram(module))
        {
            for (COMTClass* box : Symbols<COMTClass>(classes))
                rows.push_back("box " + NameOf(box->GetEntityId()));
            for (COMTGeneralization* line : Symbols<COMTGeneralization>(classes))
                rows.push_back("line " + NameOf(line->GetSource()->GetEntityId()) + " -> " +
                               NameOf(line->GetTarget()->GetEntityId()));
        }
        CGraficDoc* objects = CLWManager::FindOpenDiagram(CLWManager::GetInstance()->GetScenarioId());
        auto* scenario = dynamic_cast<QLMObjectScenario*>(Kernel().GetEntity(CLWManager::GetInstance()->GetScenarioId()));
        if (scenario != nullptr)
        {
            QLMInstanceArray& instances = scenario->GetInstances();
            for (int i = 0; i < int(instances.GetSize()); ++i)
            {
                auto* dialog = dynamic_cast<QLMDialogObject*>(instances[i]);
                if (dialog == nullptr)
                    continue;
                std::string row = "dialog " + dialog->GetResourceId().str();
                for (int k = 0; k < int(dialog->GetControls().GetSize()); ++k)
                {
                    QLMControlObject* control = dialog->GetControls()[k];
                    row += " " + control->GetResourceId().str() + "/" + control->GetControlType().str();
                    for (const std::string& handler : HandlersOf(control->GetResourceId().str().c_str()))
                        row += ":" + handler;
                }
                auto* mockup = objects != nullptr ? dynamic_cast<CDialogObject*>(objects->FindSymbolOf(dialog->GetId()))
                                                  : nullptr;
                if (mockup != nullptr)
                    row += " mock-up of " + std::to_string(mockup->GetControls().size());
                rows.push_back(row);
            }
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static std::vector<std::string> AttributeNames(QLMAppFrameworkClass* cls)
    {
        std::vector<std::string> names;
        for (int i = 0; i < int(cls->GetAttributes().GetSize()); ++i)
            names.push_back(cls->GetAttributes()[i]->GetName().str());
        std::sort(names.begin(), names.end());
        return names;
    }
    static void ClickRow(CWnd& list, const char* text)
    {
        auto* widget = qobject_cast<QListWidget*>(list.GetWidget());
        ASSERT_NE(widget, nullptr);
        const QList<QListWidgetItem*> items = widget->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text;
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(items[0]).center());
        AfxPumpMessages();
    }
    static void Click(CWnd& button)
    {
        auto* widget = qobject_cast<QPushButton*>(button.GetWidget());
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isEnabled());
        QTest::mouseClick(widget, Qt::LeftButton);
        AfxPumpMessages();
    }

    CMainFrame* frame = nullptr;
    QLMKERNELID module = 0;
    fs::path project;
    std::function<void(CDlgClassWizard&)> wizardScript;
    // What "Change Directory" is given; none cancels it.
    std::optional<std::string> movedTo;
    std::string shownPath;
};

TEST_F(VcProjectRoad, AttachWizardUpdateReloadUndoThenSaveAndReopen)
{
    auto* document = dynamic_cast<CClassDiagDoc*>(OpenClassDiagram());
    ASSERT_NE(document, nullptr);
    AfxPumpMessages();
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false, false, false}));

    // 32965 with the folder typed in "Choose Directory".
    Choose("&Atach VC project ...");
    CLWManager* engine = CLWManager::GetInstance();
    EXPECT_EQ(engine->GetClwPath(), CString(project.string().c_str()));
    EXPECT_EQ(engine->GetClwFileName(), CString("MyApp.clw"));
    EXPECT_EQ(States(), (std::vector<bool>{false, true, true, true, true}));
    std::vector<std::string> boxes;
    for (COMTClass* box : Symbols<COMTClass>(document))
        if (dynamic_cast<QLMAppFrameworkClass*>(Kernel().GetEntity(box->GetEntityId())) != nullptr)
            boxes.push_back(NameOf(box->GetEntityId()));
    std::sort(boxes.begin(), boxes.end());
    EXPECT_EQ(boxes, (std::vector<std::string>{"CAboutDlg", "CMyApp", "CMyDlg"}));
    std::vector<std::string> lines;
    for (COMTGeneralization* line : Symbols<COMTGeneralization>(document))
        lines.push_back(NameOf(line->GetSource()->GetEntityId()) + " -> " + NameOf(line->GetTarget()->GetEntityId()));
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"CAboutDlg -> CDialog", "CMyApp -> CWinApp", "CMyDlg -> CDialog"}));
    std::map<std::string, QLMAppFrameworkClass*> classes = FrameworkClasses();
    ASSERT_EQ(classes.count("CMyDlg"), 1u);
    QLMAppFrameworkClass* dialogClass = classes["CMyDlg"];
    ASSERT_NE(dialogClass->GetDialogObject(), nullptr) << "bound to IDD_MY_DIALOG";
    EXPECT_EQ(HandlersOf("IDC_LIST1"), std::vector<std::string>{"NM_CLICK"});
    EXPECT_TRUE(HandlersOf("IDC_BUTTON1").empty());

    // 32968: CMyDlg, IDC_BUTTON1, BN_CLICKED, "&Add function".
    std::vector<std::string> functions;
    wizardScript = [&](CDlgClassWizard& wizard) {
        auto* combo = qobject_cast<QComboBox*>(wizard.GetClassCombo().GetWidget());
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText("CMyDlg");
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        AfxPumpMessages();
        ASSERT_EQ(wizard.GetCurrentClass(), dialogClass);
        ClickRow(wizard.GetObjectList(), "IDC_BUTTON1");
        ASSERT_NE(wizard.GetCurrentControl(), nullptr);
        EXPECT_TRUE(wizard.GetAddVariable().IsWindowEnabled());
        ClickRow(wizard.GetMessageList(), "BN_CLICKED");
        Click(wizard.GetAddFunction());
        EXPECT_FALSE(wizard.GetAddFunction().IsWindowEnabled());
        EXPECT_TRUE(wizard.GetDeleteFunction().IsWindowEnabled());
        CListCtrl& list = wizard.GetFunctionList();
        for (int row = 0; row < list.GetItemCount(); ++row)
            functions.push_back((list.GetItemText(row, 0) + " " + list.GetItemText(row, 1)).str());
    };
    Choose("Class &Wizard ...");
    EXPECT_EQ(HandlersOf("IDC_BUTTON1"), std::vector<std::string>{"BN_CLICKED"});
    EXPECT_NE(std::find(functions.begin(), functions.end(), "OnButton1 ON_IDC_BUTTON1 : BN_CLICKED"),
              functions.end());

    // 32966 writes it; a second update changes nothing. CAboutDlg's header
    // is MyDlg.cpp, which has no zone of the program: only the log tells.
    hook.messageBoxes.clear();
    Choose("&Update code from model");
    EXPECT_TRUE(Messages().empty());
    const std::string source = ReadBytes(project / "MyDlg.cpp");
    EXPECT_NE(source.find("\tON_BN_CLICKED(IDC_BUTTON1, OnButton1)\n"), std::string::npos);
    EXPECT_NE(source.find("void CMyDlg::OnButton1()"), std::string::npos);
    EXPECT_NE(ReadBytes(project / "MyDlg.h").find("afx_msg void OnButton1();"), std::string::npos);
    const std::string header = ReadBytes(project / "MyDlg.h");
    Choose("&Update code from model");
    EXPECT_EQ(ReadBytes(project / "MyDlg.cpp"), source);
    EXPECT_EQ(ReadBytes(project / "MyDlg.h"), header);

    // 32967 after an outside edit took m_strName away; Ctrl+Z brings it back.
    EXPECT_EQ(AttributeNames(dialogClass), (std::vector<std::string>{"m_list", "m_strName"}));
    const std::size_t member = header.find("m_strName;");
    ASSERT_NE(member, std::string::npos);
    const std::size_t lineStart = header.rfind('\n', member) + 1;
    WriteBytes(project / "MyDlg.h", header.substr(0, lineStart) + header.substr(header.find('\n', member) + 1));
    Choose("&Reload VC++ project");
    EXPECT_EQ(AttributeNames(dialogClass), std::vector<std::string>{"m_list"});
    EXPECT_EQ(HandlersOf("IDC_BUTTON1"), std::vector<std::string>{"BN_CLICKED"}) << "read from the source";
    auto* view = dynamic_cast<CClassDiagView*>(app->FindDiagramView(module));
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(AttributeNames(dialogClass), (std::vector<std::string>{"m_list", "m_strName"}));

    // Save, close, reopen: the same model and diagrams, and no message on
    // the way (the framework library is found again under the library
    // folders).
    const std::vector<std::string> before = Model();
    for (const char* row : {"CMyDlg : CDialog m_list m_strName WM_PAINT [IDD_MY_DIALOG]",
                            "dialog IDD_MY_DIALOG IDOK/DEFPUSHBUTTON IDCANCEL/PUSHBUTTON IDC_BUTTON1/PUSHBUTTON:BN_CLICKED "
                            "IDC_LIST1/SysListView32:NM_CLICK IDC_EDIT_NAME/EDITTEXT mock-up of 5"})
        EXPECT_NE(std::find(before.begin(), before.end(), row), before.end()) << testing::PrintToString(before);
    chosenPaths = {(dir / "Road").string()};
    app->OnSaveProjectAs();
    const fs::path folder = dir / "Road";
    ASSERT_TRUE(fs::exists(folder / "Road.prj"));
    ASSERT_TRUE(app->CloseProject());
    EXPECT_FALSE(CLWManager::HasInstance() && CLWManager::GetInstance()->IsProjectAttached());
    hook.messageBoxes.clear();
    ASSERT_TRUE(app->OpenProjectFile((folder / "Road.prj").string().c_str()));
    AfxPumpMessages();
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(CLWManager::GetInstance()->GetClwPath(), CString(project.string().c_str()));
    EXPECT_EQ(Model(), before);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, true, true, true}));
}

TEST_F(VcProjectRoad, ChangingTheProjectPathTakesAnExistingFolderOnly)
{
    auto* document = dynamic_cast<CClassDiagDoc*>(OpenClassDiagram());
    ASSERT_NE(document, nullptr);
    AfxPumpMessages();
    Choose("&Atach VC project ...");
    CLWManager* engine = CLWManager::GetInstance();
    ASSERT_TRUE(engine->IsProjectAttached());
    const std::vector<std::string> model = Model();
    const fs::path moved = dir / "Moved" / "MyApp";
    fs::create_directories(moved.parent_path());
    fs::copy(project, moved);
    const fs::path elsewhere = dir / "Elsewhere";
    fs::create_directories(elsewhere);

    const struct
    {
        const char* name;
        std::optional<std::string> typed;
        std::string expected;
    } rows[] = {
        {"the project moved", moved.string(), moved.string()},
        {"a closing slash is dropped", moved.string() + "/", moved.string()},
        // The folder is taken as given: nothing is read from it until a reload.
        {"a folder without the project", elsewhere.string(), elsewhere.string()},
        {"a folder that does not exist", (dir / "Missing").string(), elsewhere.string()},
        {"cancelled", std::nullopt, elsewhere.string()},
        {"back to the first place", project.string(), project.string()},
    };
    std::string previous = project.string();
    for (const auto& row : rows)
    {
        movedTo = row.typed;
        hook.messageBoxes.clear();
        Choose("Change VC++ project path ...");
        EXPECT_EQ(shownPath, previous) << row.name << ": the chooser shows the path it changes";
        EXPECT_EQ(engine->GetClwPath().str(), row.expected) << row.name;
        EXPECT_EQ(engine->GetClwFileName(), CString("MyApp.clw")) << row.name;
        EXPECT_EQ(Messages(), std::vector<std::string>{}) << row.name;
        EXPECT_EQ(Model(), model) << row.name << ": nothing is read again";
        previous = engine->GetClwPath().str();
    }
}

// The small dialog project, with its CR LF line ends, in place of the first.
class TinyProjectRoad : public VcProjectRoad
{
protected:
    void SetUp() override
    {
        VcProjectRoad::SetUp();
        project = dir / "Src" / "Tiny";
        fs::copy(fs::path(QLM_VCPROJECTS_DIR) / "tiny" / "Tiny", project);
        ASSERT_NE(OpenClassDiagram(), nullptr);
        AfxPumpMessages();
        Choose("&Atach VC project ...");
        ASSERT_TRUE(CLWManager::GetInstance()->IsProjectAttached());
        output = frame->GetOutputCtrl();
        ASSERT_NE(output, nullptr);
    }
    // Runs a command of the menu with the output window cleared and hidden.
    void ChooseWithOutputHidden(const char* item)
    {
        output->Clear();
        frame->ShowOutputBar(FALSE);
        ASSERT_FALSE(frame->GetOutputBar()->IsWindowVisible());
        Choose(item);
    }
    std::vector<std::string> OutputLines()
    {
        std::vector<std::string> texts;
        auto* list = CWnd::WidgetOf(output->GetSafeHwnd())->findChild<QTreeWidget*>();
        for (int i = 0; list != nullptr && i < list->topLevelItemCount(); ++i)
            for (int column = 0; column < list->columnCount(); ++column)
                if (!list->topLevelItem(i)->text(column).isEmpty())
                    texts.push_back(list->topLevelItem(i)->text(column).toStdString());
        return texts;
    }
    bool Said(const std::string& line)
    {
        const std::vector<std::string> lines = OutputLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    COstrel* output = nullptr;
};

// Each damaged file is reported in the output window, which shows itself,
// naming the file, the place and the class or dialog; the model keeps its
// classes, dialogs and controls, and the file that could not be understood is
// not written.
TEST_F(TinyProjectRoad, DamagedFilesAreReportedAndLeaveTheModelAsItWas)
{
    // The update leaves the lines it has no reason to touch as they were.
    const std::string header = ReadBytes(project / "TinyDlg.h");
    const std::string implementation = ReadBytes(project / "TinyDlg.cpp");
    Choose("&Update code from model");
    EXPECT_EQ(ReadBytes(project / "TinyDlg.h"), header);
    EXPECT_EQ(ReadBytes(project / "TinyDlg.cpp"), implementation);
    const std::vector<std::string> model = Model();
    for (const char* row : {"CTinyDlg : CDialog m_strName [IDD_TINY_DIALOG]",
                            "dialog IDD_TINY_DIALOG IDOK/DEFPUSHBUTTON IDCANCEL/PUSHBUTTON "
                            "IDC_BUTTON1/PUSHBUTTON:BN_CLICKED IDC_EDIT1/EDITTEXT mock-up of 4"})
        ASSERT_NE(std::find(model.begin(), model.end(), row), model.end()) << testing::PrintToString(model);

    const struct
    {
        const char* name;
        const char* file;
        std::string (*damage)(std::string);
        const char* command;
        std::vector<std::string> said;
    } rows[] = {
        {"a dialog block without END", "Tiny.rc", [](std::string s) { return Without(s, "END\r\n"); },
         "&Reload VC++ project",
         {"Tiny.rc, line 18: expected \"END\" of dialog IDD_TINY_DIALOG (line 9), not the end of the file. The "
          "dialogs were left as they were."}},
        {"a ClassWizard file cut short", "Tiny.clw",
         [](std::string s) { return s.substr(0, s.find("[CLS:CTinyDlg]")); }, "&Reload VC++ project",
         {"Tiny.clw, line 24: expected the section [CLS:CTinyDlg] that line 12 lists; the file ends without it. No "
          "class was changed or marked deleted."}},
        {"swapped data markers", "TinyDlg.h",
         [](std::string s) {
             const std::string begin = "//{{AFX_DATA(CTinyDlg)", end = "//}}AFX_DATA\r\n";
             s.replace(s.find(end), end.size(), begin + "\r\n");
             return s.replace(s.find(begin), begin.size(), end.substr(0, end.size() - 2));
         },
         "&Update code from model",
         {"Errors on control attributes.",
          "CTinyDlg: the //{{AFX_DATA(CTinyDlg) zone of TinyDlg.h or the //{{AFX_DATA_MAP(CTinyDlg) zone of "
          "TinyDlg.cpp could not be opened, or its markers are missing or out of order; nothing was written there."}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const fs::path file = project / row.file;
        const std::string original = ReadBytes(file);
        const std::string damaged = row.damage(original);
        ASSERT_NE(damaged, original);
        WriteBytes(file, damaged);
        hook.messageBoxes.clear();
        ChooseWithOutputHidden(row.command);
        EXPECT_TRUE(frame->GetOutputBar()->IsWindowVisible());
        for (const std::string& line : row.said)
            EXPECT_TRUE(Said(line)) << line << " in " << testing::PrintToString(OutputLines());
        EXPECT_EQ(Model(), model);
        EXPECT_EQ(ReadBytes(file), damaged);
        WriteBytes(file, original);
        // Mended, the file reads as before.
        ChooseWithOutputHidden("&Reload VC++ project");
        EXPECT_EQ(Model(), model);
    }
}

// A class removed from a whole ClassWizard file is marked deleted; brought
// back, it is made anew beside it, and every box stays on the canvas.
TEST_F(TinyProjectRoad, AClassRemovedAndBroughtBackStaysOnTheCanvas)
{
    const fs::path clw = project / "Tiny.clw";
    const std::string original = ReadBytes(clw);
    std::string removed = original;
    for (const char* part : {"Class2=CTinyDlg\r\n", "ClassCount=2\r\n"})
        removed.erase(removed.find(part), std::strlen(part));
    removed.erase(removed.find("[CLS:CTinyDlg]"), removed.find("[DLG:") - removed.find("[CLS:CTinyDlg]"));
    WriteBytes(clw, removed);
    ChooseWithOutputHidden("&Reload VC++ project");
    EXPECT_TRUE(Said("Class not found: CTinyDlg. Deleted!")) << testing::PrintToString(OutputLines());
    EXPECT_EQ(FrameworkClasses().count("CTinyDlg__DELETED"), 1u);

    WriteBytes(clw, original);
    ChooseWithOutputHidden("&Reload VC++ project");
    EXPECT_TRUE(Said("New class found: CTinyDlg")) << testing::PrintToString(OutputLines());
    std::map<std::string, QLMAppFrameworkClass*> classes = FrameworkClasses();
    EXPECT_EQ(classes.count("CTinyDlg"), 1u);
    EXPECT_EQ(classes.count("CTinyDlg__DELETED"), 1u);
    CGraficDoc* document = CLWManager::FindOpenDiagram(module);
    ASSERT_NE(document, nullptr);
    for (COMTClass* box : Symbols<COMTClass>(document))
    {
        const CRect rect = box->GetRect();
        EXPECT_GE(std::min(rect.left, rect.right), 0) << NameOf(box->GetEntityId());
        EXPECT_LE(std::max(rect.top, rect.bottom), 0) << NameOf(box->GetEntityId());
    }
}

// The dialog renamed in the resource script alone: the class that loses it
// is named with the dialog and the file, and its box is laid out for what it
// shows now.
TEST_F(TinyProjectRoad, ADialogRenamedInTheScriptAloneIsReportedWithItsClass)
{
    const fs::path script = project / "Tiny.rc";
    std::string text = ReadBytes(script);
    text.replace(text.find("IDD_TINY_DIALOG"), std::strlen("IDD_TINY_DIALOG"), "IDD_TINY_MAIN");
    WriteBytes(script, text);
    ChooseWithOutputHidden("&Reload VC++ project");
    EXPECT_TRUE(frame->GetOutputBar()->IsWindowVisible());
    EXPECT_TRUE(Said("The dialog IDD_TINY_DIALOG of class CTinyDlg is not in Tiny.rc (Tiny.clw binds them): CTinyDlg "
                     "has no dialog now."))
        << testing::PrintToString(OutputLines());
    CGraficDoc* classes = CLWManager::FindOpenDiagram(module);
    ASSERT_NE(classes, nullptr);
    int boxes = 0;
    for (CLWClass* box : Symbols<CLWClass>(classes))
    {
        const CRect shown = box->GetRect();
        const CPoint centre = box->GetCenter();
        box->Place(centre.x, centre.y);
        EXPECT_EQ(box->GetRect().Width(), shown.Width()) << NameOf(box->GetEntityId());
        EXPECT_EQ(box->GetRect().Height(), shown.Height()) << NameOf(box->GetEntityId());
        ++boxes;
    }
    EXPECT_EQ(boxes, 2);
}

} // namespace
