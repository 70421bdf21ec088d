/*
 * Drives the application's real menu and dialogs from a test and turns the outcome into values
 * that can be compared. SetUp starts the application, has the derived test lay out its project and
 * puts an answering function in the dialog hook. A test then sets fields such as movedTo or
 * wizardScript and calls Choose, and the dialog the command opens is answered from those fields.
 * The diagram must be open before a command is looked up or chosen, as AttachProject shows.
 * Afterwards the kernel, the diagrams, the output window and the project folder are read back
 * through the helpers.
 */
#pragma once
// The fixture of the Visual C++ project roads: a started application with a
// module "A", a copy of a hand-written project, the folder choosers and the
// Class Wizard answered by the test, the "V&C++" menu of the Tools menu, and
// what the attach made read back as text.

#include "tests/quilma/codegen/ui/WizardClicks.h"
#include "tests/quilma/codegen/FrameworkClassesByName.h"
#include "AppTestSupport.h"
#include "tests/SystemCommand.h"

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
#include "quilma/dialogs/COstrel.h"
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
#include <map>
#include <optional>

// Only the first occurrence goes. A part that is not found fails the test but still returns the
// text unchanged, so nested calls keep working and each reports its own missing part.
inline std::string Without(std::string text, const std::string& part)
{
    const std::size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    if (at != std::string::npos)
        text.erase(at, part.size());
    return text;
}

// A derived test supplies PrepareProject and may change the answer fields at any time before the
// command that needs them.
class VcRoadTest : public AppTest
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
        project = dir / "Src";
        // The folder has to exist before PrepareProject runs, because that copies into it and then
        // moves the path on. With "Src" as the start, a derived test that appends "MyApp" leaves
        // project at "Src/MyApp", and this is the path the folder chooser is later given.
        fs::create_directories(project);
        PrepareProject();
        // The handler already installed is kept by value, so dialogs not answered here still get
        // the answer they had before.
        auto previous = hook.onDialog;
        // Capturing this rather than the values lets each dialog see the fields as they are when
        // it opens. A test can therefore change movedTo between two commands without installing a
        // new handler.
        hook.onDialog = [this, previous](CDialog* dialog) -> INT_PTR {
            if (auto* folders = dynamic_cast<CChooseDirectoryDialog*>(dialog))
            {
                folders->SetDlgItemText(CChooseDirectoryDialog::kEdit, project.string().c_str());
                return IDOK;
            }
            if (auto* moved = dynamic_cast<CVexalorFoldersDlg*>(dialog))
            {
                // Recorded before the edit field is overwritten, and also when the dialog is then
                // cancelled, so a test can check which path the dialog offered in either case.
                shownPath = moved->m_strMovedPath.str();
                if (!movedTo)
                    return IDCANCEL;
                moved->SetDlgItemText(CVexalorFoldersDlg::kEdit, movedTo->c_str());
                return IDOK;
            }
            if (auto* wizard = dynamic_cast<CDlgClassWizard*>(dialog))
            {
                // Without a script the wizard is simply closed with OK. The script runs while the
                // dialog is still open, so its controls can be used.
                if (wizardScript)
                    wizardScript(*wizard);
                return IDOK;
            }
            return previous(dialog);
        };
    }
    void TearDown() override
    {
        // The handler refers to this fixture and its fields, so it is taken out before the base
        // class begins to close things down.
        hook.onDialog = nullptr;
        AppTest::TearDown();
    }
    IGraficDoc* OpenClassDiagram()
    {
        static const OwnDiagramKind kind{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true,
                                         true};
        return OpenOwnDiagram(module, Kernel().GetRootModule(), kind);
    }
    // Finds an entry of the submenu by its exact label, ampersands included. The result is null
    // when the menu bar, the submenu or the entry is absent, and it is up to the caller to check.
    QAction* Item(const char* item)
    {
        // The attach opens the object diagram: the class diagram is brought
        // to the front again, as the user would click on it.
        if (auto* view = dynamic_cast<CClassDiagView*>(app->FindDiagramView(module));
            view != nullptr && frontClassDiagram)
        {
            view->ActivateFrame();
            // Lets the messages caused by the activation be handled before the menu is examined.
            AfxPumpMessages();
        }
        QMenuBar* bar = frame->GetWidget()->findChild<QMenuBar*>();
        if (bar == nullptr)
            return nullptr;
        for (QAction* top : bar->actions())
        {
            if (top->text() != "&Tools" || top->menu() == nullptr)
                continue;
            // The menu is never really popped up, so the signal Qt sends on opening is emitted by
            // hand. Whatever is connected to it, such as filling the menu or enabling its entries,
            // then runs as it would for a user. The submenu below needs its own signal for the
            // same reason.
            emit top->menu()->aboutToShow();
            for (QAction* sub : top->menu()->actions())
            {
                if (sub->text() != "V&C++" || sub->menu() == nullptr)
                    continue;
                emit sub->menu()->aboutToShow();
                // Qt menu texts may carry a shortcut after a tab. For "Name\tCtrl+N" only "Name"
                // is compared.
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
            // Looked up afresh for each entry, so the menu signals are sent again every time. A
            // missing entry fails the test and counts as disabled, which keeps the list at its
            // full length.
            QAction* action = Item(item);
            EXPECT_NE(action, nullptr) << item;
            states.push_back(action != nullptr && action->isEnabled());
        }
        return states;
    }
    // The project attached to module "A"'s class diagram through the menu,
    // the boxes the attach showed forgotten.
    void AttachProject()
    {
        // A failed ASSERT leaves only this helper and not the test that called it, so a test that
        // depends on the attach has to check for itself before going on.
        ASSERT_NE(OpenClassDiagram(), nullptr);
        AfxPumpMessages();
        Choose("&Atach VC project ...");
        ASSERT_TRUE(CLWManager::GetInstance()->IsProjectAttached());
        hook.messageBoxes.clear();
    }
    void Choose(const char* item)
    {
        QAction* action = Item(item);
        ASSERT_NE(action, nullptr) << item;
        // Triggering a disabled action does nothing in Qt. Without this check the test would go on
        // as if the command had run.
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        AfxPumpMessages();
    }
    // Keeps the order of the document's object array and also takes classes derived from T. The
    // pointers still belong to the document.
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
    // The handler names of the controls of that identifier in the engine's
    // scenario.
    std::vector<std::string> HandlersOf(const char* resourceId)
    {
        std::vector<std::string> names;
        auto* scenario = dynamic_cast<QLMObjectScenario*>(Kernel().GetEntity(CLWManager::GetInstance()->GetScenarioId()));
        // No scenario gives the same empty list as a control without handlers.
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
        // Each class gives one row, for example "CMyDlg : CDialog m_list m_strName WM_PAINT
        // WM_INITDIALOG [IDD_MY_DIALOG]". The members come sorted, while the handlers keep the
        // order of the class, so a changed handler order shows up as a difference.
        std::vector<std::string> rows;
        for (auto& [name, cls] : FrameworkClassesByName(1))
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
        // Boxes and lines are read only from an open diagram. Two results can be compared only if
        // the diagram was open, or closed, for both.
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
                    // Handlers are looked up by resource identifier across the whole scenario. Two
                    // dialogs that both have a control of the same identifier would each show the
                    // handlers of both.
                    for (const std::string& handler : HandlersOf(control->GetResourceId().str().c_str()))
                        row += ":" + handler;
                }
                auto* mockup = objects != nullptr ? dynamic_cast<CDialogObject*>(objects->FindSymbolOf(dialog->GetId()))
                                                  : nullptr;
                // The number is the count of controls in the drawn mock-up, taken apart from the
                // kernel's controls listed before it, so the row shows whether the two agree.
                if (mockup != nullptr)
                    row += " mock-up of " + std::to_string(mockup->GetControls().size());
                rows.push_back(row);
            }
        }
        // Sorting makes the result independent of the order in which classes, symbols and dialogs
        // are stored.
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

    // The Class Wizard on the class of that name, chosen in its class box,
    // with that object id picked.
    void PickInWizard(CDlgClassWizard& wizard, const char* className, const char* objectId)
    {
        auto* combo = qobject_cast<QComboBox*>(wizard.GetClassCombo().GetWidget());
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(className);
        ASSERT_GE(index, 0) << className;
        combo->setCurrentIndex(index);
        // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex,
        // so it is emitted here to make the wizard react.
        emit combo->activated(index);
        AfxPumpMessages();
        ClickListRow(wizard.GetObjectList(), objectId);
    }
    // The lines of the output window.
    std::vector<std::string> OutputLines()
    {
        // Each filled cell becomes an entry of its own: a row with text in two columns gives two.
        // Without an output window the list is empty.
        std::vector<std::string> texts;
        COstrel* output = frame->GetOutputCtrl();
        auto* list = output != nullptr ? CWnd::WidgetOf(output->GetSafeHwnd())->findChild<QTreeWidget*>() : nullptr;
        for (int i = 0; list != nullptr && i < list->topLevelItemCount(); ++i)
            for (int column = 0; column < list->columnCount(); ++column)
                if (!list->topLevelItem(i)->text(column).isEmpty())
                    texts.push_back(list->topLevelItem(i)->text(column).toStdString());
        return texts;
    }
    // Compares a whole cell, while SaidSomething is content with a part of one.
    bool Said(const std::string& line)
    {
        const std::vector<std::string> lines = OutputLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool SaidSomething(const std::string& part)
    {
        for (const std::string& line : OutputLines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::string Lines() { return testing::PrintToString(OutputLines()); }
    // The output window emptied, so that its lines are the next command's.
    void ClearOutput()
    {
        if (COstrel* output = frame->GetOutputCtrl())
            output->Clear();
    }
    // Every file of the project folder by name, with its bytes.
    std::map<std::string, std::string> ProjectFiles()
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(project))
            files[entry.path().filename().string()] = ReadBytes(entry.path());
        return files;
    }
    void Edit(const char* file, const std::string& from, const std::string& to)
    {
        // Replaces the first occurrence only. If the text is not there, the helper stops before
        // the file is written.
        std::string bytes = ReadBytes(project / file);
        const std::size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size(), to);
        WriteBytes(project / file, bytes);
    }
    static std::size_t Count(const std::string& text, const std::string& part)
    {
        std::size_t count = 0;
        // The search resumes one character after each hit, so overlapping hits count: "aa" is
        // found twice in "aaa".
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
    // The units compile against the framework's stand-in header (when the
    // machine has a compiler).
    void ExpectUnitsCompile(std::initializer_list<const char*> units)
    {
        const std::string compiler = SystemCompiler();
        // On a machine without a compiler nothing is checked and the test goes on.
        if (compiler.empty())
            return;
        for (const char* unit : units)
        {
            const CommandResult compiled =
                RunCommand(compiler + " -fsyntax-only -I'" + QlmTestDataDir() + "/mfc_standin' -I'" +
                           project.string() + "' '" + (project / unit).string() + "'");
            EXPECT_EQ(compiled.status, 0) << unit << "\n" << compiled.output;
        }
    }

    // The project's framework class of that name, if the attach made one.
    QLMAppFrameworkClass* Class(const char* name)
    {
        // The map is a local copy, but the class it points to is not owned by it, so the pointer
        // may be returned.
        std::map<std::string, QLMAppFrameworkClass*> classes = FrameworkClassesByName(1);
        return classes.count(name) != 0 ? classes[name] : nullptr;
    }
    // The messages the wizard lists for the object, each with its check.
    static std::map<std::string, int> Offered(CDlgClassWizard& wizard)
    {
        std::map<std::string, int> offered;
        CCheckListBox& list = wizard.GetMessageList();
        for (int row = 0; row < list.GetCount(); ++row)
        {
            CString text;
            list.GetText(row, text);
            // Keyed by text, so two rows with the same title merge and the later check wins.
            // Listed keeps both.
            offered[text.str()] = list.GetCheck(row);
        }
        return offered;
    }
    // The messages the wizard lists for the object, in their order.
    static std::vector<std::string> Listed(CDlgClassWizard& wizard)
    {
        std::vector<std::string> titles;
        CCheckListBox& list = wizard.GetMessageList();
        for (int row = 0; row < list.GetCount(); ++row)
        {
            CString text;
            list.GetText(row, text);
            titles.push_back(text.str());
        }
        return titles;
    }

    // Copies the project into the empty folder "project" names and sets
    // "project" to the project's own folder.
    virtual void PrepareProject() = 0;

    CMainFrame* frame = nullptr;
    QLMKERNELID module = 0;
    fs::path project;
    // Whether each menu look-up first brings the class diagram to the front.
    bool frontClassDiagram = true;
    // Stays in force for every later opening of the wizard until it is replaced.
    std::function<void(CDlgClassWizard&)> wizardScript;
    // What "Change Directory" is given; none cancels it.
    std::optional<std::string> movedTo;
    std::string shownPath;
};
