// Every placement the program makes itself leaves the diagrams as a user can
// read them: every symbol inside the diagram, none over another, no line
// under a symbol it does not join. Checked through the windows on the
// attached Visual C++ project (the attach, the variables and handlers the
// Class Wizard adds, a reload), on an analyser's export opened as a Vexalor
// project and on a Petal file (where no diagram shows the program's own
// "Garbage" module either).

#include "VcProjectRoadSupport.h"

#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "tests/TestPaths.h"

#include <QLineEdit>

namespace
{

// What breaks the rule in the open diagrams, each fault after its diagram's title.
std::vector<std::string> OpenDiagramFaults(CQuilmaApp& app)
{
    std::vector<std::string> faults;
    for (CGraficDoc* diagram : app.GetOpenDiagrams())
        for (const std::string& fault : FindPlacementFaults(diagram->GetObjectArray()))
            faults.push_back(std::string(diagram->GetTitle().GetString()) + ": " + fault);
    return faults;
}

// The diagrams that show the project's "Garbage" module (none should: the
// user never made it and the tree does not list it).
std::vector<std::string> DiagramsShowingGarbage(CQuilmaApp& app)
{
    std::vector<std::string> titles;
    QLMProject* project = app.GetKernel().GetProject();
    QLMProjectEntity* garbage = project != nullptr ? project->GetGarbageModule() : nullptr;
    for (CGraficDoc* diagram : app.GetOpenDiagrams())
        for (CObiectGrafic* object : diagram->GetObjectArray())
            if (garbage != nullptr && object->GetEntityId() == garbage->GetId())
                titles.push_back(diagram->GetTitle().GetString());
    return titles;
}

// The hand-written project as it is.
class PlacementVcRoad : public VcRoadTest
{
protected:
    void PrepareProject() override
    {
        project /= "MyApp";
        fs::copy(fs::path(QLM_VCPROJECTS_DIR) / "lf" / "MyApp", project);
    }
    static void PickClass(CDlgClassWizard& wizard, const char* name)
    {
        auto* combo = qobject_cast<QComboBox*>(wizard.GetClassCombo().GetWidget());
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(name);
        ASSERT_GE(index, 0) << name;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        AfxPumpMessages();
    }
};

TEST_F(PlacementVcRoad, AttachClassWizardAndReloadPlaceEverySymbolInSight)
{
    auto* document = dynamic_cast<CClassDiagDoc*>(OpenClassDiagram());
    ASSERT_NE(document, nullptr);
    AfxPumpMessages();
    Choose("&Atach VC project ...");
    ASSERT_GE(Symbols<COMTClass>(document).size(), 5u) << "the three classes and their library bases";
    CGraficDoc* objects = CLWManager::FindOpenDiagram(CLWManager::GetInstance()->GetScenarioId());
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(Symbols<CDialogObject>(objects).size(), 2u);
    EXPECT_EQ(OpenDiagramFaults(*app), std::vector<std::string>{}) << "after the attach";

    // Variables of a library class the diagram does not show yet, and
    // handlers that make the dialog class's box grow.
    const std::size_t boxes = Symbols<COMTClass>(document).size();
    wizardScript = [&](CDlgClassWizard& wizard)
    {
        PickClass(wizard, "CMyDlg");
        for (const char* control : {"IDC_BUTTON1", "IDCANCEL"})
        {
            SCOPED_TRACE(control);
            ClickListRow(wizard.GetObjectList(), control);
            auto* edit = qobject_cast<QLineEdit*>(wizard.GetVariableEdit().GetWidget());
            ASSERT_NE(edit, nullptr);
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClicks(edit, QString("v") + QString(control + 3));
            ClickEnabledButton(wizard.GetAddVariable());
        }
        const std::pair<const char*, const char*> handlers[] = {
            {"IDC_BUTTON1", "BN_DOUBLECLICKED"}, {"IDCANCEL", "BN_DOUBLECLICKED"}, {"IDC_EDIT_NAME", "EN_CHANGE"},
            {"IDC_EDIT_NAME", "EN_UPDATE"},        {"IDC_EDIT_NAME", "EN_SETFOCUS"},  {"IDC_EDIT_NAME", "EN_KILLFOCUS"},
        };
        for (const auto& [control, message] : handlers)
        {
            SCOPED_TRACE(std::string(control) + " " + message);
            ClickListRow(wizard.GetObjectList(), control);
            ClickListRow(wizard.GetMessageList(), message);
            ClickEnabledButton(wizard.GetAddFunction());
        }
    };
    Choose("Class &Wizard ...");
    EXPECT_GT(Symbols<COMTClass>(document).size(), boxes) << "the variables' library class is shown";
    EXPECT_EQ(OpenDiagramFaults(*app), std::vector<std::string>{}) << "after the Class Wizard";

    Choose("&Reload VC++ project");
    EXPECT_EQ(OpenDiagramFaults(*app), std::vector<std::string>{}) << "after the reload";
}

class PlacementImportRoad : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        MainFrame()->ShowWindow(SW_SHOW);
    }
};

TEST_F(PlacementImportRoad, AnAnalysersExportAndAPetalFilePlaceEverySymbolInSight)
{
    // The analyser's export of the import tests, opened as a Vexalor project.
    chosenPaths = {QlmSourceDir() + "/tests/quilma/import/fuzz-corpus/classes.vxl"};
    ChooseFileItem("Open Vexalor Project");
    ASSERT_FALSE(app->GetOpenDiagrams().empty());
    EXPECT_EQ(OpenDiagramFaults(*app), std::vector<std::string>{}) << "after the analyser's export";
    EXPECT_EQ(DiagramsShowingGarbage(*app), std::vector<std::string>{});

    // The Petal file of the import tests, into the same project.
    answers = {IDNO};
    chosenPaths = {QlmSourceDir() + "/tests/quilma/import/petal-corpus/model.ptl"};
    ChooseFileItem("Import From Petal File");
    EXPECT_EQ(OpenDiagramFaults(*app), std::vector<std::string>{}) << "after the Petal file";
    EXPECT_EQ(DiagramsShowingGarbage(*app), std::vector<std::string>{});
}

} // namespace
