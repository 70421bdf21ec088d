// A small dialog project (a push button, an edit bound to a string, one
// click handler, CR LF line ends) taken through the windows: the dialog
// object is an instance of its class on its properties page after attach and
// reload; a control variable added in the Class Wizard gets its control's
// class and the updated sources compile; a reload keeps the active window;
// a handler deleted in the Class Wizard leaves the properties window.

#include "PropertiesGridSupport.h"
#include "VcProjectRoadSupport.h"

#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CProjectBar.h"
#include "tests/SystemCommand.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QMouseEvent>

namespace
{

// Walks a copy of the small project through attach, reload, the Class Wizard and code update, and
// checks the model, the properties window and the written sources after each step. The tests start
// with Attach and then send menu commands through Choose; a wizard script has to be set before the
// command that opens the wizard. Model objects are looked up again by name or id where a reload
// may have replaced them. The properties window refreshes on a timer, so RefreshProperties has to
// run between a change and a look at its rows.
class VcTinyRoad : public VcRoadTest
{
protected:
    void PrepareProject() override
    {
        // The member itself is extended, so later paths such as project / "TinyDlg.h" point into
        // the copy, and updates rewrite the copy and not the test data. Without options fs::copy
        // takes the files of the folder but does not go down into subfolders.
        project /= "Tiny";
        fs::copy(fs::path(QLM_VCPROJECTS_DIR) / "tiny" / "Tiny", project);
    }
    void Attach()
    {
        ASSERT_NE(OpenClassDiagram(), nullptr);
        AfxPumpMessages();
        Choose("&Atach VC project ...");
        ASSERT_TRUE(CLWManager::GetInstance()->IsProjectAttached());
    }
    QLMAppFrameworkClass* TinyDialogClass()
    {
        // Null when the model has no CTinyDlg class, so a test can assert on the result before
        // using it.
        std::map<std::string, QLMAppFrameworkClass*> classes = FrameworkClassesByName(1);
        return classes.count("CTinyDlg") != 0 ? classes["CTinyDlg"] : nullptr;
    }
    QLMDialogObject* TinyDialog()
    {
        CLWManager* engine = CLWManager::GetInstance();
        // Goes through the scenario's id on every call, so no pointer is kept across a reload. An
        // entity of another kind makes the cast null, and the caller then gets null as well.
        auto* scenario = dynamic_cast<QLMObjectScenario*>(Kernel().GetEntity(engine->GetScenarioId()));
        return scenario != nullptr ? scenario->FindDialogObject("IDD_TINY_DIALOG") : nullptr;
    }
    CView* ActiveView()
    {
        CMDIChildWnd* child = frame->MDIGetActive();
        return child != nullptr ? child->GetActiveView() : nullptr;
    }
    CQLMPraxtel& Properties() { return frame->GetProjectBar()->GetPropertiesWindow(); }
    // The properties window's deferred refresh, run now.
    void RefreshProperties()
    {
        // Calls the timer's handler directly, so the tests don't depend on real time passing; the
        // pump then handles what the refresh has posted.
        Properties().OnTimer(CQLMPraxtel::kRefreshTimer);
        AfxPumpMessages();
    }
    // The symbol's popup "&Properties" in the diagram of that key, from a
    // point where the entity itself (not a symbol drawn over it, nor one of
    // its members) is hit.
    void ShowProperties(QLMKERNELID diagram, QLMKERNELID id)
    {
        auto* view = dynamic_cast<CGraficView*>(app->FindDiagramView(diagram));
        ASSERT_NE(view, nullptr);
        CGraficDoc* document = view->GetGraficDoc();
        CObiectGrafic* symbol = document->FindSymbolOf(id);
        ASSERT_NE(symbol, nullptr);
        CRect box = symbol->GetRect();
        // The scan below needs top above bottom and left before right; with swapped edges its
        // loops would not run at all.
        box.NormalizeRect();
        // The scan tries every third point, 8 units in from each edge. A box from 0 to 100 is
        // tried at 8, 11 and so on up to 89; one only 16 wide has no candidate, and the assertion
        // after the loops fails.
        std::optional<CPoint> hit;
        // Clear of the edges, where a selected symbol has its handles.
        for (int y = box.top + 8; y < box.bottom - 8 && !hit; y += 3)
            for (int x = box.left + 8; x < box.right - 8 && !hit; x += 3)
                if (document->ObjectAt(x, y) == symbol && symbol->GetEntityAt(x, y) == id)
                    hit = CPoint(x, y);
        ASSERT_TRUE(hit.has_value()) << "a point of the symbol's own";
        // The click brings the window forward first, and the properties
        // window follows it.
        view->ActivateFrame();
        AfxPumpMessages();
        RefreshProperties();
        // The hit was found in the document's logical coordinates, while the mouse event needs the
        // view's own; LogicalToClient converts the point in place.
        CPoint client = *hit;
        view->LogicalToClient(client);
        // Answers the popup menu with the Properties command in place of a user's choice. It has
        // to be set before the click and is cleared afterwards, so that it doesn't answer later
        // menus.
        hook.onMenu = [](const CMenuTrackRequest&) -> UINT { return ID_SYMBOL_PROPERTIES; };
        // A scroll area takes its mouse input on the viewport, so the events go there; a view of
        // another kind gets them on its widget.
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
        QWidget* surface = area != nullptr ? area->viewport() : view->GetWidget();
        const QPointF local(client.x, client.y);
        // Qt reports the buttons still held after the event: the right one on the press, none on
        // the release.
        for (auto [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::RightButton)},
                                     std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}})
        {
            QMouseEvent event(type, local, surface->mapToGlobal(local), Qt::RightButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(surface, &event);
        }
        AfxPumpMessages();
        hook.onMenu = nullptr;
        RefreshProperties();
        // The cast brings the entity to the same base type that GetObject is compared as, so the
        // check is on the identity of the object and not on equal contents.
        ASSERT_EQ(Properties().GetObject(), dynamic_cast<CObjectWithProperties*>(Kernel().GetEntity(id)));
    }
    // What the dialog object's "Class" row shows and how often "Undefined"
    // is among its choices.
    std::pair<std::string, int> ClassRow()
    {
        ShowProperties(CLWManager::GetInstance()->GetScenarioId(), TinyDialog()->GetId());
        auto* combo = PropertiesRow<QComboBox>(Properties(), "Object properties", "Class");
        if (combo == nullptr)
            return {"", 0};
        // Read before the list is opened, so it is what the closed row shows.
        const std::string shown = combo->currentText().toStdString();
        // The choices are there once the list is opened.
        QTest::mouseClick(combo, Qt::LeftButton);
        AfxPumpMessages();
        int undefined = 0;
        for (int i = 0; i < combo->count(); ++i)
            undefined += combo->itemText(i) == "Undefined" ? 1 : 0;
        // Escape closes the list without picking an entry, so counting leaves the object's class
        // as it was.
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        AfxPumpMessages();
        return {shown, undefined};
    }
};

TEST_F(VcTinyRoad, TheDialogObjectIsAnInstanceOfItsClassAfterAttachAndEveryReload)
{
    Attach();
    ASSERT_NE(TinyDialog(), nullptr);
    ASSERT_NE(TinyDialogClass(), nullptr);
    EXPECT_EQ(TinyDialog()->GetClass(), TinyDialogClass());
    EXPECT_EQ(ClassRow(), (std::pair<std::string, int>{"CTinyDlg", 1}));
    // The second round reloads a model that has already been reloaded. If each reload added
    // another "Undefined", the count would be 2 after the first round and not 1.
    for (int reload = 1; reload <= 2; ++reload)
    {
        Choose("&Reload VC++ project");
        EXPECT_EQ(TinyDialog()->GetClass(), TinyDialogClass()) << "reload " << reload;
        EXPECT_EQ(ClassRow(), (std::pair<std::string, int>{"CTinyDlg", 1})) << "reload " << reload;
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(VcTinyRoad, AReloadLeavesTheActiveWindowAndItsMenuWhereTheyWere)
{
    Attach();
    auto* classView = dynamic_cast<CClassDiagView*>(app->FindDiagramView(module));
    ASSERT_NE(classView, nullptr);
    Choose("&Reload VC++ project");
    frontClassDiagram = false;
    EXPECT_EQ(ActiveView(), classView);
    EXPECT_NE(Item("&Reload VC++ project"), nullptr) << "the V&C++ menu is still there";
    Choose("&Reload VC++ project");
    EXPECT_EQ(ActiveView(), classView);

}

TEST_F(VcTinyRoad, AButtonVariableIsACButtonAndTheUpdatedSourcesCompile)
{
    Attach();
    QLMAppFrameworkClass* dialogClass = TinyDialogClass();
    ASSERT_NE(dialogClass, nullptr);
    // Drops the messages of the attach, so the check after the wizard sees only what the wizard
    // caused.
    hook.messageBoxes.clear();
    wizardScript = [&](CDlgClassWizard& wizard) {
        PickInWizard(wizard, "CTinyDlg", "IDC_BUTTON1");
        auto* edit = qobject_cast<QLineEdit*>(wizard.GetVariableEdit().GetWidget());
        ASSERT_NE(edit, nullptr);
        // The field already holds the prefix, so typing "btnPress" after it gives "m_btnPress",
        // the name looked up below.
        EXPECT_EQ(edit->text(), "m_");
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, "btnPress");
        ClickEnabledButton(wizard.GetAddVariable());
    };
    Choose("Class &Wizard ...");
    EXPECT_EQ(Messages(), std::vector<std::string>{}) << "no library search for an empty name";
    QLMAttribute* variable = dialogClass->FindAttributeByName("m_btnPress");
    ASSERT_NE(variable, nullptr);
    ASSERT_NE(variable->GetType(), nullptr);
    EXPECT_EQ(variable->GetType()->GetName(), CString("CButton"));

    Choose("&Update code from model");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Update succesfully completed."});
    const std::string header = ReadBytes(project / "TinyDlg.h");
    const std::string source = ReadBytes(project / "TinyDlg.cpp");
    EXPECT_NE(header.find("CButton m_btnPress;"), std::string::npos) << header;
    EXPECT_NE(source.find("DDX_Control(pDX, IDC_BUTTON1, m_btnPress);"), std::string::npos) << source;
    EXPECT_EQ(header.find("Undefined"), std::string::npos) << header;

    // A second update writes nothing new.
    const std::map<std::string, std::string> updated = ProjectFiles();
    Choose("&Update code from model");
    // Compares the whole map, so an added or missing entry fails just as changed contents do.
    EXPECT_EQ(ProjectFiles(), updated);

    // A reload finds every type it reads.
    hook.messageBoxes.clear();
    Choose("&Reload VC++ project");
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // The attribute is fetched anew, but from the class pointer taken before the reload, so this
    // also relies on the class object outliving the reload.
    variable = dialogClass->FindAttributeByName("m_btnPress");
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->GetType()->GetName(), CString("CButton"));

    const std::string compiler = SystemCompiler();
    // Comes after all the model and text checks, so a machine without a compiler skips only the
    // compilation.
    if (compiler.empty())
        GTEST_SKIP() << "no C++ compiler on PATH to check the updated sources with";
    for (const char* unit : {"TinyDlg.cpp", "Tiny.cpp"})
    {
        // Checks syntax and types without writing an object file. The quotes keep paths with
        // spaces in one piece.
        const CommandResult compiled =
            RunCommand(compiler + " -fsyntax-only -I'" + QlmTestDataDir() + "/mfc_standin' -I'" + project.string() +
                       "' '" + (project / unit).string() + "'");
        EXPECT_EQ(compiled.status, 0) << unit << "\n" << compiled.output;
    }
}

TEST_F(VcTinyRoad, AHandlerDeletedInTheClassWizardLeavesThePropertiesWindow)
{
    Attach();
    ShowProperties(module, TinyDialogClass()->GetId());
    EXPECT_EQ(PropertiesRowLabels(Properties(), "Messages hadlers"),
              std::vector<std::string>{"IDC_BUTTON1-BN_CLICKED"});

    wizardScript = [&](CDlgClassWizard& wizard) {
        PickInWizard(wizard, "CTinyDlg", "IDC_BUTTON1");
        ClickListRow(wizard.GetMessageList(), "BN_CLICKED");
        ClickEnabledButton(wizard.GetDeleteFunction());
    };
    Choose("Class &Wizard ...");
    // The class is not selected again: the window still shows it, and the refresh alone has to
    // drop the deleted row.
    RefreshProperties();
    EXPECT_EQ(Properties().GetObject(), TinyDialogClass());
    EXPECT_EQ(PropertiesRowLabels(Properties(), "Messages hadlers"), std::vector<std::string>{});

    Choose("&Update code from model");
    EXPECT_EQ(ReadBytes(project / "TinyDlg.cpp").find("ON_BN_CLICKED"), std::string::npos);
    RefreshProperties();
    EXPECT_EQ(PropertiesRowLabels(Properties(), "Messages hadlers"), std::vector<std::string>{});

    // Added again, it is listed again at once.
    wizardScript = [&](CDlgClassWizard& wizard) {
        PickInWizard(wizard, "CTinyDlg", "IDC_EDIT1");
        ClickListRow(wizard.GetMessageList(), "EN_CHANGE");
        ClickEnabledButton(wizard.GetAddFunction());
    };
    Choose("Class &Wizard ...");
    RefreshProperties();
    EXPECT_EQ(PropertiesRowLabels(Properties(), "Messages hadlers"),
              std::vector<std::string>{"IDC_EDIT1-EN_CHANGE"});
    // The reload reads the sources, so the new handler has to be written to them first to be found
    // again.
    Choose("&Update code from model");
    Choose("&Reload VC++ project");
    RefreshProperties();
    EXPECT_EQ(PropertiesRowLabels(Properties(), "Messages hadlers"),
              std::vector<std::string>{"IDC_EDIT1-EN_CHANGE"});
}

} // namespace
