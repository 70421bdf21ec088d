// A hand-written dialog project "Inventory" as Visual C++ 6 writes it (an
// application class; a main dialog with a list control, two edits, a check
// box, a combo box bound to a string and two radio buttons bound to one
// integer with DDX_Radio; an item dialog that overrides OnOK; the about box;
// CR LF line ends) taken through the windows: the Class Wizard shows OK of
// the item dialog handled and offers no window message to the application
// class; an update after a new handler keeps every exchange line and the
// user's OnOK, and the sources compile.

#include "VcProjectRoadSupport.h"

#include "quilma/codegen/CLWProjectFiles.h"

#include <QLineEdit>

namespace
{

class VcInventoryRoad : public VcRoadTest
{
protected:
    void PrepareProject() override
    {
        project /= "Inventory";
        fs::copy(fs::path(QLM_VCPROJECTS_DIR) / "inventory" / "Inventory", project);
    }
    void Attach() { AttachProject(); }
    static std::vector<std::string> Functions(CDlgClassWizard& wizard)
    {
        std::vector<std::string> functions;
        CListCtrl& list = wizard.GetFunctionList();
        for (int row = 0; row < list.GetItemCount(); ++row)
            functions.push_back(list.GetItemText(row, 0).str());
        return functions;
    }
    // A handler for the combo box's selection change, added in the wizard.
    void AddShelfHandler(CDlgClassWizard& wizard)
    {
        PickInWizard(wizard, "CInventoryDlg", "IDC_SHELF");
        ClickListRow(wizard.GetMessageList(), "CBN_SELCHANGE");
        ClickEnabledButton(wizard.GetAddFunction());
    }
    void ExpectCompiles() { ExpectUnitsCompile({"Inventory.cpp", "InventoryDlg.cpp", "ItemDlg.cpp"}); }
};

TEST_F(VcInventoryRoad, OKOfTheItemDialogIsItsOnOKAndTheApplicationHandlesNoWindowMessage)
{
    Attach();
    std::map<std::string, int> app, ok, cancel, main;
    std::vector<std::string> itemFunctions;
    wizardScript = [&](CDlgClassWizard& wizard) {
        PickInWizard(wizard, "CInventoryApp", "CInventoryApp");
        app = Offered(wizard);
        PickInWizard(wizard, "CInventoryDlg", "CInventoryDlg");
        main = Offered(wizard);
        PickInWizard(wizard, "CItemDlg", "IDOK");
        ok = Offered(wizard);
        itemFunctions = Functions(wizard);
        ClickListRow(wizard.GetObjectList(), "IDCANCEL");
        cancel = Offered(wizard);
    };
    Choose("Class &Wizard ...");
    EXPECT_EQ(app, (std::map<std::string, int>{})) << "an application is no window";
    EXPECT_EQ(main.count("WM_TIMER"), 1u) << "a dialog is a window";
    EXPECT_EQ(ok["BN_CLICKED"], 1);
    EXPECT_EQ(cancel["BN_CLICKED"], 0);
    EXPECT_EQ(itemFunctions, std::vector<std::string>{"OnOK"});

    // Adding what is there already changes nothing; the update leaves the
    // item dialog's files alone.
    const std::map<std::string, std::string> before = ProjectFiles();
    Choose("&Update code from model");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Update succesfully completed."});
    EXPECT_EQ(ProjectFiles(), before);
}

TEST_F(VcInventoryRoad, AnUpdateAfterANewHandlerKeepsTheRadioExchangeAndOnOKAndCompiles)
{
    Attach();
    wizardScript = [&](CDlgClassWizard& wizard) {
        AddShelfHandler(wizard);
        PickInWizard(wizard, "CItemDlg", "IDCANCEL");
        ClickListRow(wizard.GetMessageList(), "BN_CLICKED");
        ClickEnabledButton(wizard.GetAddFunction());
    };
    Choose("Class &Wizard ...");
    const std::string dialogMap = ReadBytes(project / "InventoryDlg.cpp");
    const std::string itemHeader = ReadBytes(project / "ItemDlg.h");
    ClearOutput();
    Choose("&Update code from model");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Update succesfully completed."});
    EXPECT_EQ(OutputLines(), std::vector<std::string>{});

    const std::string source = ReadBytes(project / "InventoryDlg.cpp");
    for (const char* line : {"\tDDX_Control(pDX, IDC_ITEMS, m_items);\r\n", "\tDDX_Text(pDX, IDC_NAME, m_strName);\r\n",
                             "\tDDV_MaxChars(pDX, m_strName, 40);\r\n", "\tDDX_Text(pDX, IDC_COUNT, m_nCount);\r\n",
                             "\tDDX_Check(pDX, IDC_TAXED, m_bTaxed);\r\n",
                             "\tDDX_CBString(pDX, IDC_SHELF, m_strShelf);\r\n",
                             "\tDDX_Radio(pDX, IDC_RADIO_NEW, m_nCondition);\r\n"})
        EXPECT_EQ(Count(source, line), 1u) << line << source;
    EXPECT_EQ(Count(source, "\tON_CBN_SELCHANGE(IDC_SHELF, OnSelchangeShelf)\r\n"), 1u) << source;
    EXPECT_EQ(Count(source, "}\r\n\r\nvoid CInventoryDlg::OnSelchangeShelf()"), 1u) << "a blank line before the body";
    // Every byte before the new entry as it was.
    const std::size_t mapEnd = dialogMap.find("\t//}}AFX_MSG_MAP", dialogMap.find("AFX_MSG_MAP(CInventoryDlg)"));
    EXPECT_EQ(source.substr(0, mapEnd), dialogMap.substr(0, mapEnd));
    EXPECT_EQ(source.substr(mapEnd, 48), "\tON_CBN_SELCHANGE(IDC_SHELF, OnSelchangeShelf)\r\n");
    const std::string dialogHeader = ReadBytes(project / "InventoryDlg.h");
    EXPECT_EQ(Count(dialogHeader, "\tUINT\tm_nCount;\r\n"), 1u) << dialogHeader;
    EXPECT_EQ(Count(dialogHeader, "\tint\t\tm_nCondition;\r\n"), 1u) << dialogHeader;

    // The item dialog's own OnOK stays the only handler of OK; Cancel gets one.
    const std::string item = ReadBytes(project / "ItemDlg.cpp");
    EXPECT_EQ(Count(item, "IDOK"), 0u) << item;
    EXPECT_EQ(Count(item, "OnOk"), 0u) << item;
    EXPECT_EQ(Count(item, "void CItemDlg::OnOK()"), 1u) << item;
    EXPECT_EQ(Count(item, "\tON_BN_CLICKED(IDCANCEL, OnCancel)\r\n"), 1u) << item;
    EXPECT_EQ(Count(ReadBytes(project / "ItemDlg.h"), "OnOK"), Count(itemHeader, "OnOK"));

    const std::map<std::string, std::string> updated = ProjectFiles();
    Choose("&Update code from model");
    EXPECT_EQ(ProjectFiles(), updated) << "a second update writes nothing";
    ExpectCompiles();

    // Read back, the variables and handlers are as before.
    ClearOutput();
    Choose("&Reload VC++ project");
    EXPECT_TRUE(SaidSomething("Reload VC++ project: nothing changed")) << Lines();
    Choose("&Update code from model");
    EXPECT_EQ(ProjectFiles(), updated);
}

// A value variable chosen in the Class Wizard: a string bound to an edit is
// declared CString and exchanged with DDX_Text, and the sources compile.
TEST_F(VcInventoryRoad, AValueVariableChosenInTheWizardIsExchangedAsItsControlOffers)
{
    Attach();
    std::vector<std::string> types, shown;
    wizardScript = [&](CDlgClassWizard& wizard) {
        PickInWizard(wizard, "CItemDlg", "IDC_NOTE");
        auto* combo = qobject_cast<QComboBox*>(wizard.GetVariableType().GetWidget());
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->isEnabled());
        for (int i = 0; i < combo->count(); ++i)
            types.push_back(combo->itemText(i).toStdString());
        combo->setCurrentIndex(combo->findText("String"));
        emit combo->activated(combo->currentIndex());
        AfxPumpMessages();
        auto* edit = qobject_cast<QLineEdit*>(wizard.GetVariableEdit().GetWidget());
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, "strNote");
        ClickEnabledButton(wizard.GetAddVariable());
        // A control's value variable shows its kind of value.
        ClickListRow(wizard.GetObjectList(), "IDC_PRICE");
        shown.push_back(combo->currentText().toStdString());
        ClickListRow(wizard.GetObjectList(), "IDC_NOTE");
        shown.push_back(combo->currentText().toStdString());
        ClickListRow(wizard.GetObjectList(), "IDOK");
        shown.push_back(combo->currentText().toStdString());
    };
    Choose("Class &Wizard ...");
    EXPECT_EQ(types, (std::vector<std::string>{"CEdit", "String", "Integer", "Real", "Boolean"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Real", "String", "CButton"}));
    Choose("&Update code from model");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Update succesfully completed."});
    const std::string header = ReadBytes(project / "ItemDlg.h");
    const std::string source = ReadBytes(project / "ItemDlg.cpp");
    EXPECT_EQ(Count(header, "\tCString m_strNote;\r\n"), 1u) << header;
    EXPECT_EQ(Count(source, "\tDDX_Text(pDX, IDC_NOTE, m_strNote);\r\n"), 1u) << source;
    EXPECT_EQ(Count(source, "\tDDX_Text(pDX, IDC_PRICE, m_dPrice);\r\n"), 1u) << source;
    ExpectCompiles();
}

// Failures are told in a box and in the output window, each with the file
// that failed and what mends that fault: a file that cannot be written, a
// zone without its end, a damaged ClassWizard file. None of them changes a
// file or the diagram.
TEST_F(VcInventoryRoad, AFailedUpdateOrReloadSaysSoAndNamesItsFile)
{
    Attach();
    wizardScript = [&](CDlgClassWizard& wizard) { AddShelfHandler(wizard); };
    Choose("Class &Wizard ...");
    const std::map<std::string, std::string> before = ProjectFiles();
    const std::string failedBox =
        "Update code from model failed for 1 class: their files were left as they were. The output window says why.";

    // The user looks at older lines of the output window.
    ClearOutput();
    COstrel* output = frame->GetOutputCtrl();
    ASSERT_NE(output, nullptr);
    for (int i = 0; i < 80; ++i)
        output->AddText(("an older line " + std::to_string(i)).c_str(), 0, 0);
    auto* list = CWnd::WidgetOf(output->GetSafeHwnd())->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    list->scrollToTop();
    CLWProjectFiles::SetWriteHook([](int) { return FALSE; });
    Choose("&Update code from model");
    CLWProjectFiles::SetWriteHook(nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{failedBox});
    // The window shows the update's first line (at its top, as far as the list goes).
    ASSERT_GT(list->topLevelItemCount(), 80);
    AfxPumpMessages();
    const QRect first = list->visualItemRect(list->topLevelItem(80));
    EXPECT_TRUE(first.top() >= 0 && first.bottom() < list->viewport()->height())
        << first.y() << " in " << list->viewport()->rect().height() << ", top row "
        << (list->itemAt(4, 4) != nullptr ? list->itemAt(4, 4)->text(0).toStdString() : "none");
    EXPECT_EQ(ProjectFiles(), before);
    EXPECT_TRUE(Said("   " + (project / "InventoryDlg.h").string() +
                     " could not be written; InventoryDlg.h and InventoryDlg.cpp keep what they held."))
        << Lines();
    EXPECT_TRUE(SaidSomething("make the file named above writable")) << Lines();
    EXPECT_FALSE(SaidSomething("mend the zones")) << Lines();

    hook.messageBoxes.clear();
    Edit("InventoryDlg.cpp", "\tON_EN_CHANGE(IDC_NAME, OnChangeName)\r\n\t//}}AFX_MSG_MAP\r\n",
         "\tON_EN_CHANGE(IDC_NAME, OnChangeName)\r\n");
    const std::map<std::string, std::string> broken = ProjectFiles();
    ClearOutput();
    Choose("&Update code from model");
    EXPECT_EQ(Messages(), std::vector<std::string>{failedBox});
    EXPECT_EQ(ProjectFiles(), broken);
    EXPECT_TRUE(SaidSomething("InventoryDlg.cpp: the zone //{{AFX_MSG_MAP(CInventoryDlg)")) << Lines();
    EXPECT_TRUE(SaidSomething("mend the zones named above")) << Lines();

    hook.messageBoxes.clear();
    WriteBytes(project / "Inventory.clw", "; damaged\r\n[General Info]\r\nVersion=1\r\n[CLS:CItemDlg]\r\nHeaderFile\r\n");
    const std::vector<std::string> model = Model();
    ClearOutput();
    Choose("&Reload VC++ project");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Reload VC++ project failed: Inventory.clw could not be used, so no "
                                                   "class was changed. The output window says why."});
    EXPECT_TRUE(Said("Wrong sintax or old version of CLW file.")) << Lines();
    EXPECT_TRUE(Said((project / "Inventory.clw").string() +
                     ", line 5: expected \"key=value\" in section [CLS:CItemDlg]. No class was changed."))
        << Lines();
    EXPECT_EQ(Model(), model) << "nothing changed, nothing arranged";
}

// A control added to a dialog in the resource script is a change of the
// reload, said in the output window.
TEST_F(VcInventoryRoad, AControlAddedToTheScriptIsAChangeOfTheReload)
{
    Attach();
    Edit("Inventory.rc", "    EDITTEXT        IDC_NOTE,7,26,80,14,ES_AUTOHSCROLL\r\n",
         "    EDITTEXT        IDC_NOTE,7,26,80,14,ES_AUTOHSCROLL\r\n    EDITTEXT        IDC_CODE,7,44,80,14\r\n");
    ClearOutput();
    Choose("&Reload VC++ project");
    EXPECT_TRUE(Said("IDD_ITEM: new control IDC_CODE (EDITTEXT).")) << Lines();
    EXPECT_EQ(OutputLines().back(), "Reload VC++ project: 1 change, listed above.");
    ClearOutput();
    Choose("&Reload VC++ project");
    EXPECT_TRUE(SaidSomething("Reload VC++ project: nothing changed")) << Lines();
}

// The about box's data map lost its end line: the end line after it is the
// dialog's. The about box's update must not take the dialog's exchange
// lines with it: its files stay, and the dialog's lines with them.
TEST_F(VcInventoryRoad, AZoneThatLostItsEndLineDoesNotSwallowTheNextClasssZone)
{
    Attach();
    Edit("InventoryDlg.cpp", "\t//{{AFX_DATA_MAP(CAboutDlg)\r\n\t//}}AFX_DATA_MAP\r\n", "\t//{{AFX_DATA_MAP(CAboutDlg)\r\n");
    ClearOutput();
    Choose("&Update code from model");
    EXPECT_EQ(Count(ReadBytes(project / "InventoryDlg.cpp"), "\tDDX_Radio(pDX, IDC_RADIO_NEW, m_nCondition);\r\n"), 1u);
    EXPECT_EQ(Count(ReadBytes(project / "InventoryDlg.cpp"), "DDX_"), 6u);
    EXPECT_TRUE(Said("   InventoryDlg.cpp: the zone //{{AFX_DATA_MAP(CAboutDlg) has no end line //}}AFX_DATA_MAP after "
                     "it."))
        << Lines();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Update code from model failed for 1 class: their files were left "
                                                   "as they were. The output window says why."});
}

// A handler the user renamed in the sources is told once as a change; after
// a save and reopen the wizard shows the user's name and a reload finds
// nothing new.
TEST_F(VcInventoryRoad, AHandlerRenamedByHandIsToldOnceAndKeptAfterReopening)
{
    Attach();
    Edit("InventoryDlg.cpp", "ON_EN_CHANGE(IDC_NAME, OnChangeName)", "ON_EN_CHANGE(IDC_NAME, OnNameEdited)");
    Edit("InventoryDlg.cpp", "CInventoryDlg::OnChangeName()", "CInventoryDlg::OnNameEdited()");
    Edit("InventoryDlg.h", "afx_msg void OnChangeName();", "afx_msg void OnNameEdited();");
    ClearOutput();
    Choose("&Reload VC++ project");
    EXPECT_TRUE(Said("CInventoryDlg: IDC_NAME : EN_CHANGE is handled by OnNameEdited in InventoryDlg.cpp (it was "
                     "OnChangeName)."))
        << Lines();
    EXPECT_EQ(OutputLines().back(), "Reload VC++ project: 1 change, listed above.");

    chosenPaths = {(dir / "saved" / "Stock").string()};
    fs::create_directories(dir / "saved");
    ChooseFileItem("Save Project As...");
    const fs::path saved = dir / "saved" / "Stock" / "Stock.prj";
    ASSERT_TRUE(fs::exists(saved));
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    answers.clear();
    chosenPaths = {saved.string()};
    app->OnOpenProject();
    AfxPumpMessages();
    OpenClassDiagram();
    AfxPumpMessages();
    ASSERT_NE(CLWManager::FindOpenDiagram(module), nullptr);

    std::vector<std::string> functions;
    wizardScript = [&](CDlgClassWizard& wizard) {
        PickInWizard(wizard, "CInventoryDlg", "CInventoryDlg");
        functions = Functions(wizard);
    };
    Choose("Class &Wizard ...");
    // The dialog's own OnInitDialog, then the control's renamed handler.
    EXPECT_EQ(functions, (std::vector<std::string>{"OnInitDialog", "OnNameEdited"}));
    ClearOutput();
    Choose("&Reload VC++ project");
    EXPECT_TRUE(SaidSomething("Reload VC++ project: nothing changed")) << Lines();
    const std::map<std::string, std::string> before = ProjectFiles();
    Choose("&Update code from model");
    EXPECT_EQ(ProjectFiles(), before);
}

} // namespace
