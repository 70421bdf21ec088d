// A hand-written dialog project "Ledger" as Visual C++ 6 writes it (an
// application class whose message map ends with "//}}AFX_MSG", a main dialog
// with a combo box, a list box and a button, an entry dialog with an edit, a
// check box and two radio buttons; CR LF line ends) taken through the
// windows: an update with a broken zone changes neither file of the class and
// says which zone, the update after the mend writes each line once, a second
// one nothing, and the sources compile; a class with nothing to change is not
// reported; save, reopen and reload keep the control variables' types and
// places; the Class Wizard opens on one class with its lists; every reload
// ends with a line that tells what changed.

#include "VcProjectRoadSupport.h"

#include "quilma/kernel/QLMType.h"
#include "quilma/shell/CProjectBar.h"

#include <QLineEdit>

namespace
{

class VcLedgerRoad : public VcRoadTest
{
protected:
    void PrepareProject() override
    {
        project /= "Ledger";
        fs::copy(fs::path(QLM_VCPROJECTS_DIR) / "ledger" / "Ledger", project);
    }
    void Attach() { AttachProject(); }
    // The control variables of the class with the types the model gives them.
    std::map<std::string, std::string> Variables(const char* className)
    {
        std::map<std::string, std::string> variables;
        QLMAppFrameworkClass* cls = Class(className);
        if (cls == nullptr)
            return variables;
        for (int i = 0; i < int(cls->GetAttributes().GetSize()); ++i)
        {
            QLMAttribute* attribute = cls->GetAttributes()[i];
            std::string type = attribute->GetType() != nullptr ? attribute->GetType()->GetName().str() : "";
            if (!attribute->GetFutureType().IsEmpty())
                type += " " + attribute->GetFutureType().str();
            variables[attribute->GetName().str()] = type;
        }
        return variables;
    }
    // A handler for the list box's double click, added in the Class Wizard.
    void AddDoubleClickHandler()
    {
        wizardScript = [&](CDlgClassWizard& wizard) {
            PickInWizard(wizard, "CLedgerDlg", "IDC_ENTRIES");
            ClickListRow(wizard.GetMessageList(), "LBN_DBLCLK");
            ClickEnabledButton(wizard.GetAddFunction());
        };
        Choose("Class &Wizard ...");
        wizardScript = nullptr;
    }
    void ExpectCompiles() { ExpectUnitsCompile({"Ledger.cpp", "LedgerDlg.cpp", "EntryDlg.cpp"}); }
};

// Nothing to change: no class is reported, the application's message map
// ending with "//}}AFX_MSG" among them, and no file is written.
TEST_F(VcLedgerRoad, AnUpdateWithNothingToChangeReportsNothingAndWritesNothing)
{
    Attach();
    const std::map<std::string, std::string> before = ProjectFiles();
    ClearOutput();
    Choose("&Update code from model");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Update succesfully completed."});
    EXPECT_EQ(OutputLines(), std::vector<std::string>{});
    EXPECT_EQ(ProjectFiles(), before);
}

// A broken message map: neither file of the class changes and the log names
// the file and the zone; mended, the update writes the declaration, the map
// entry and the body once, a second update changes no byte, and the project
// compiles.
TEST_F(VcLedgerRoad, ABrokenZoneKeepsBothFilesAndTheUpdateAfterTheMendWritesEachLineOnce)
{
    Attach();
    AddDoubleClickHandler();
    Edit("LedgerDlg.cpp", "\t//}}AFX_MSG_MAP\r\n", "");
    const std::map<std::string, std::string> broken = ProjectFiles();
    ClearOutput();
    Choose("&Update code from model");
    EXPECT_EQ(ProjectFiles(), broken);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Update code from model failed for 1 class: their files were left "
                                                   "as they were. The output window says why."});
    hook.messageBoxes.clear();
    EXPECT_TRUE(Said("   LedgerDlg.cpp: the zone //{{AFX_MSG_MAP(CLedgerDlg) has no end line //}}AFX_MSG_MAP "
                     "after it."))
        << Lines();
    EXPECT_TRUE(SaidSomething("CLedgerDlg: nothing was written to LedgerDlg.h or LedgerDlg.cpp")) << Lines();
    EXPECT_FALSE(SaidSomething("CLedgerApp")) << Lines();
    EXPECT_FALSE(SaidSomething("CEntryDlg")) << Lines();

    Edit("LedgerDlg.cpp", "\tON_BN_CLICKED(IDC_ADD, OnAdd)\r\n",
         "\tON_BN_CLICKED(IDC_ADD, OnAdd)\r\n\t//}}AFX_MSG_MAP\r\n");
    ClearOutput();
    Choose("&Update code from model");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Update succesfully completed."});
    EXPECT_EQ(OutputLines(), std::vector<std::string>{});
    const std::string header = ReadBytes(project / "LedgerDlg.h");
    const std::string source = ReadBytes(project / "LedgerDlg.cpp");
    EXPECT_EQ(Count(header, "afx_msg void OnDblclkEntries();\r\n"), 1u) << header;
    EXPECT_EQ(Count(source, "\tON_LBN_DBLCLK(IDC_ENTRIES, OnDblclkEntries)\r\n\t//}}AFX_MSG_MAP"), 1u) << source;
    EXPECT_EQ(Count(source, "void CLedgerDlg::OnDblclkEntries()"), 1u) << source;

    const std::map<std::string, std::string> updated = ProjectFiles();
    Choose("&Update code from model");
    EXPECT_EQ(ProjectFiles(), updated);
    ExpectCompiles();
}

// A declaration left behind by an earlier, interrupted update is recognised:
// the update writes the map entry and the body and no second declaration.
TEST_F(VcLedgerRoad, ADeclarationAlreadyThereIsNotWrittenAgain)
{
    Attach();
    AddDoubleClickHandler();
    Edit("LedgerDlg.h", "\tafx_msg void OnAdd();\r\n", "\tafx_msg void OnAdd();\r\n\tafx_msg void OnDblclkEntries();\r\n");
    Choose("&Update code from model");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Update succesfully completed."});
    EXPECT_EQ(Count(ReadBytes(project / "LedgerDlg.h"), "OnDblclkEntries"), 1u);
    EXPECT_EQ(Count(ReadBytes(project / "LedgerDlg.cpp"), "ON_LBN_DBLCLK(IDC_ENTRIES, OnDblclkEntries)"), 1u);
    ExpectCompiles();
}

// The types the attach gave survive Save Project As, close, reopen and
// reload, and the control variables stay under their classes in the tree.
TEST_F(VcLedgerRoad, SaveReopenAndReloadKeepTheControlVariablesTypesAndPlaces)
{
    Attach();
    const std::map<std::string, std::string> entry{{"m_bCleared", "Boolean"}, {"m_dAmount", "Real"}};
    const std::map<std::string, std::string> ledger{{"m_cbAccount", "CComboBox"}, {"m_lbEntries", "CListBox"}};
    EXPECT_EQ(Variables("CEntryDlg"), entry);
    EXPECT_EQ(Variables("CLedgerDlg"), ledger);

    chosenPaths = {(dir / "saved" / "Books").string()};
    fs::create_directories(dir / "saved");
    ChooseFileItem("Save Project As...");
    const fs::path saved = dir / "saved" / "Books" / "Books.prj";
    ASSERT_TRUE(fs::exists(saved));
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    answers.clear();
    chosenPaths = {saved.string()};
    app->OnOpenProject();
    AfxPumpMessages();
    ASSERT_NE(Class("CEntryDlg"), nullptr);
    // The module's class diagram, from its file.
    OpenClassDiagram();
    AfxPumpMessages();
    ASSERT_NE(CLWManager::FindOpenDiagram(module), nullptr);
    hook.messageBoxes.clear();
    Choose("&Reload VC++ project");
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(Variables("CEntryDlg"), entry);
    EXPECT_EQ(Variables("CLedgerDlg"), ledger);

    CProjectList& tree = frame->GetProjectBar()->GetModelTree();
    for (const char* className : {"CEntryDlg", "CLedgerDlg"})
    {
        QLMAppFrameworkClass* cls = Class(className);
        ASSERT_NE(tree.GetAdapter().ItemOf(cls->GetId()), nullptr) << className;
        for (int i = 0; i < int(cls->GetAttributes().GetSize()); ++i)
        {
            HTREEITEM item = tree.GetAdapter().ItemOf(cls->GetAttributes()[i]->GetId());
            ASSERT_NE(item, nullptr) << cls->GetAttributes()[i]->GetName().str();
            EXPECT_EQ(tree.GetParentItem(item), tree.GetAdapter().ItemOf(cls->GetId()))
                << cls->GetAttributes()[i]->GetName().str() << " under " << className;
        }
    }
}

// The wizard's first view: the class its box shows, with that class's
// object ids and functions; switching class clears the variable of the
// class left.
TEST_F(VcLedgerRoad, TheClassWizardShowsOneClassAndFollowsTheClassChosen)
{
    Attach();
    wizardScript = [&](CDlgClassWizard& wizard) {
        auto* combo = qobject_cast<QComboBox*>(wizard.GetClassCombo().GetWidget());
        ASSERT_NE(combo, nullptr);
        const std::string shown = combo->currentText().toStdString();
        EXPECT_EQ(shown, "CEntryDlg") << "the box sorts its names";
        ASSERT_NE(wizard.GetCurrentClass(), nullptr);
        EXPECT_EQ(wizard.GetCurrentClass()->GetName().str(), shown);
        auto* objects = qobject_cast<QListWidget*>(wizard.GetObjectList().GetWidget());
        ASSERT_NE(objects, nullptr);
        std::vector<std::string> ids;
        for (int i = 0; i < objects->count(); ++i)
            ids.push_back(objects->item(i)->text().toStdString());
        EXPECT_EQ(ids, (std::vector<std::string>{"CEntryDlg", "IDC_AMOUNT", "IDC_CLEARED", "IDC_DEBIT", "IDC_CREDIT",
                                                 "IDOK", "IDCANCEL"}));

        PickInWizard(wizard, "CLedgerDlg", "IDC_ENTRIES");
        auto* edit = qobject_cast<QLineEdit*>(wizard.GetVariableEdit().GetWidget());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "m_lbEntries");
        EXPECT_EQ(wizard.GetFunctionList().GetItemCount(), 1);
        EXPECT_EQ(wizard.GetFunctionList().GetItemText(0, 0), CString("OnAdd"));

        PickInWizard(wizard, "CEntryDlg", "CEntryDlg");
        EXPECT_EQ(edit->text(), "");
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_EQ(wizard.GetFunctionList().GetItemCount(), 0);
    };
    Choose("Class &Wizard ...");
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// Every reload ends with a line: nothing changed, a handler renamed in the
// code (which the wizard then lists by its new name), a zone without end.
TEST_F(VcLedgerRoad, EveryReloadSaysWhatChangedOrThatNothingDid)
{
    Attach();
    ClearOutput();
    Choose("&Reload VC++ project");
    ASSERT_FALSE(OutputLines().empty());
    EXPECT_EQ(OutputLines().back(), "Reload VC++ project: nothing changed; the classes, handlers and control variables "
                                    "are as Ledger.clw and the sources give them.");

    Edit("LedgerDlg.cpp", "ON_BN_CLICKED(IDC_ADD, OnAdd)", "ON_BN_CLICKED(IDC_ADD, OnAddEntry)");
    Edit("LedgerDlg.cpp", "void CLedgerDlg::OnAdd()", "void CLedgerDlg::OnAddEntry()");
    Edit("LedgerDlg.h", "afx_msg void OnAdd();", "afx_msg void OnAddEntry();");
    ClearOutput();
    Choose("&Reload VC++ project");
    EXPECT_TRUE(Said("CLedgerDlg: IDC_ADD : BN_CLICKED is handled by OnAddEntry in LedgerDlg.cpp (it was OnAdd)."))
        << Lines();
    EXPECT_EQ(OutputLines().back(), "Reload VC++ project: 1 change, listed above.");
    wizardScript = [&](CDlgClassWizard& wizard) {
        PickInWizard(wizard, "CLedgerDlg", "IDC_ADD");
        ASSERT_EQ(wizard.GetFunctionList().GetItemCount(), 1);
        EXPECT_EQ(wizard.GetFunctionList().GetItemText(0, 0), CString("OnAddEntry"));
    };
    Choose("Class &Wizard ...");
    wizardScript = nullptr;

    // The renamed handler deleted in the model: the update takes out its
    // own lines.
    wizardScript = [&](CDlgClassWizard& wizard) {
        PickInWizard(wizard, "CLedgerDlg", "IDC_ADD");
        ClickListRow(wizard.GetMessageList(), "BN_CLICKED");
        ClickEnabledButton(wizard.GetDeleteFunction());
    };
    Choose("Class &Wizard ...");
    wizardScript = nullptr;
    hook.messageBoxes.clear();
    Choose("&Update code from model");
    EXPECT_EQ(ReadBytes(project / "LedgerDlg.cpp").find("ON_BN_CLICKED"), std::string::npos);
    EXPECT_EQ(ReadBytes(project / "LedgerDlg.h").find("afx_msg void OnAddEntry();"), std::string::npos);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_NE(Messages()[0].find("\tOnAddEntry\n"), std::string::npos) << Messages()[0];
    EXPECT_EQ(Messages()[1], "Update succesfully completed.");

    Edit("EntryDlg.cpp", "\t//}}AFX_MSG_MAP\r\n", "");
    ClearOutput();
    Choose("&Reload VC++ project");
    EXPECT_TRUE(Said("EntryDlg.cpp: the zone //{{AFX_MSG_MAP(CEntryDlg) has no end line //}}AFX_MSG_MAP after it. "
                     "Update code from model leaves CEntryDlg's files alone until it is mended."))
        << Lines();
}

// "Change VC++ project path ..." offers the project's folder; a folder
// without the ClassWizard file is reported by the file's path.
TEST_F(VcLedgerRoad, TheProjectPathIsOfferedAndAMissingFileIsNamed)
{
    Attach();
    std::string offered;
    const auto fixture = hook.onDialog;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        if (auto* moved = dynamic_cast<CVexalorFoldersDlg*>(dialog))
        {
            CString text;
            moved->GetDlgItemText(CVexalorFoldersDlg::kEdit, text);
            offered = text.str();
            moved->OnOK();
            return IDOK;
        }
        return fixture(dialog);
    };
    Choose("Change VC++ project path ...");
    EXPECT_EQ(offered, project.string());
    EXPECT_EQ(CLWManager::GetInstance()->GetClwPath().str(), project.string());

    const fs::path elsewhere = dir / "Elsewhere";
    fs::create_directories(elsewhere);
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        if (auto* moved = dynamic_cast<CVexalorFoldersDlg*>(dialog))
        {
            moved->SetDlgItemText(CVexalorFoldersDlg::kEdit, elsewhere.c_str());
            moved->OnOK();
            return IDOK;
        }
        return fixture(dialog);
    };
    hook.messageBoxes.clear();
    Choose("Change VC++ project path ...");
    const std::string missing = (elsewhere / "Ledger.clw").string();
    EXPECT_EQ(Messages(), std::vector<std::string>{elsewhere.string() + " holds no Ledger.clw (" + missing +
                                                   " is missing): Reload VC++ project and Update code from model "
                                                   "fail until it is there."});
    hook.messageBoxes.clear();
    ClearOutput();
    const std::vector<std::string> arranged = Model();
    Choose("&Reload VC++ project");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Could not open ClassWizard file\n\n" + missing + " is missing."});
    EXPECT_TRUE(Said(missing + " is missing; no class was changed.")) << Lines();
    EXPECT_FALSE(SaidSomething("Wrong sintax")) << Lines();
    EXPECT_EQ(OutputLines().back(), "Reload VC++ project: Ledger.clw could not be used; no class was changed.");
    EXPECT_EQ(Model(), arranged);
}

} // namespace
