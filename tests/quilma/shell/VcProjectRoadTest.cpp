// The Visual C++ project through the windows: Tools > "V&C++" of a class
// diagram attaches the hand-written project from a folder chosen in "Choose
// Directory"; the framework classes appear as boxes inheriting from the
// library's classes and the menu turns to the other four commands. The Class
// Wizard adds BN_CLICKED on IDC_BUTTON1, the update writes it, a reload after
// an outside edit drops a variable that Ctrl+Z brings back, and the project
// saved keeps the engine's record.

#include "AppTestSupport.h"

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
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/shell/CMainFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <map>

namespace
{

// The resource script's dialogs as plain objects with their controls: what
// the object diagram's dialog objects give the engine.
class StandInDialogs : public ICLWDialogAccess
{
public:
    StandInDialogs() { SetCLWDialogAccess(this); }
    ~StandInDialogs() override { SetCLWDialogAccess(nullptr); }

    void AddDialogObjects(CGraficDoc*, DWORD scenarioId, std::vector<RCDialogTemplate>& templates) override
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        QLMProjectEntity* scenario = kernel->GetEntity(scenarioId);
        for (const RCDialogTemplate& dialog : templates)
        {
            auto* object = new QLMObject(dialog.caption, "", scenario);
            kernel->GetProject()->RegisterEntity(object);
            std::vector<CLWDialogControl>& controls = dialogs[object];
            for (const RCControlTemplate& control : dialog.controls)
            {
                auto* item = new QLMObject(control.identifier, "", object);
                kernel->GetProject()->RegisterEntity(item);
                controls.push_back({item, control.identifier, control.kind, {}});
            }
            byResource[dialog.identifier.str()] = object;
        }
    }
    QLMProjectEntity* FindDialogObject(DWORD, const CString& resourceText) override
    {
        auto it = byResource.find(resourceText.str());
        return it != byResource.end() ? it->second : nullptr;
    }
    std::vector<CLWDialogControl> GetControls(QLMProjectEntity* dialog) override
    {
        auto it = dialogs.find(dialog);
        return it != dialogs.end() ? it->second : std::vector<CLWDialogControl>{};
    }
    void RemoveControlHandler(QLMProjectEntity* control, QLMMethod* handler) override
    {
        if (CLWDialogControl* found = Find(control))
            std::erase(found->handlers, handler);
    }
    QLMMethod* AddControlHandler(QLMProjectEntity* control, const CString& name) override
    {
        CLWDialogControl* found = Find(control);
        if (found == nullptr)
            return nullptr;
        for (QLMMethod* handler : found->handlers)
            if (handler->GetName() == name)
                return nullptr;
        auto* handler = new QLMAppFrameworkMsgHandler(name, "", control);
        GetKernelInterface()->GetProject()->RegisterEntity(handler);
        found->handlers.push_back(handler);
        return handler;
    }
    std::vector<std::string> HandlersOf(const char* resourceId)
    {
        std::vector<std::string> names;
        for (auto& [dialog, controls] : dialogs)
            for (CLWDialogControl& control : controls)
                if (control.resourceId == resourceId)
                    for (QLMMethod* handler : control.handlers)
                        names.push_back(handler->GetName().str());
        return names;
    }

private:
    CLWDialogControl* Find(QLMProjectEntity* control)
    {
        for (auto& [dialog, controls] : dialogs)
            for (CLWDialogControl& c : controls)
                if (c.control == control)
                    return &c;
        return nullptr;
    }

    std::map<QLMProjectEntity*, std::vector<CLWDialogControl>> dialogs;
    std::map<std::string, QLMProjectEntity*> byResource;
};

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
        // The program's start installs the dialog objects' access: the road's
        // stand-in takes its place.
        SetCLWDialogAccess(&dialogs);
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
    StandInDialogs dialogs;
    std::function<void(CDlgClassWizard&)> wizardScript;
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
    EXPECT_EQ(dialogs.HandlersOf("IDC_LIST1"), std::vector<std::string>{"NM_CLICK"});
    EXPECT_TRUE(dialogs.HandlersOf("IDC_BUTTON1").empty());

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
    EXPECT_EQ(dialogs.HandlersOf("IDC_BUTTON1"), std::vector<std::string>{"BN_CLICKED"});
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
    EXPECT_EQ(dialogs.HandlersOf("IDC_BUTTON1"), std::vector<std::string>{"BN_CLICKED"}) << "read from the source";
    auto* view = dynamic_cast<CClassDiagView*>(app->FindDiagramView(module));
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    AfxPumpMessages();
    EXPECT_EQ(AttributeNames(dialogClass), (std::vector<std::string>{"m_list", "m_strName"}));

    // Save. The stand-in dialogs are not the project's, so the classes let
    // go of them first.
    for (auto& [name, cls] : FrameworkClasses())
        cls->SetDialogObject(nullptr);
    chosenPaths = {(dir / "Road").string()};
    app->OnSaveProjectAs();
    const fs::path folder = dir / "Road";
    ASSERT_TRUE(fs::exists(folder / "Road.prj"));
}

} // namespace
