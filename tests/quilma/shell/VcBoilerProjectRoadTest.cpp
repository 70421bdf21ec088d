// A hand-written dialog project "Boiler" as Visual C++ 6 writes it (an
// application class; a main dialog with two radio groups, a check box, a
// slider, a range-checked edit with its spin, a progress bar, its own
// OnInitDialog and OnOK; the About dialog kept in the main dialog's source,
// whose ClassWizard section has no BaseClass=; a schedule dialog with a date
// and time picker and a list control whose header lost its //}}AFX_DATA
// line; CR LF line ends) taken through the windows: the attach finds every
// control's library class and reads nothing of the schedule dialog; the
// Class Wizard binds the slider and the spin, adds value variables and
// handlers; the update writes them with their start values and compiles;
// the mended schedule dialog is read again, gets its OnInitDialog and
// compiles; a reload after an end line is lost keeps the class as it was.

#include "VcProjectRoadSupport.h"

#include "quilma/kernel/QLMType.h"

#include <QLineEdit>

namespace
{

class VcBoilerRoad : public VcRoadTest
{
protected:
    void PrepareProject() override
    {
        project /= "Boiler";
        fs::copy(fs::path(QLM_VCPROJECTS_DIR) / "boiler" / "Boiler", project);
    }
    // The attach through the menu, with the boxes it showed kept.
    void Attach()
    {
        ASSERT_NE(OpenClassDiagram(), nullptr);
        AfxPumpMessages();
        Choose("&Atach VC project ...");
        ASSERT_TRUE(CLWManager::GetInstance()->IsProjectAttached());
    }
    // The class's attributes with the types the model gives them.
    std::map<std::string, std::string> Variables(const char* className)
    {
        std::map<std::string, std::string> variables;
        QLMAppFrameworkClass* cls = Class(className);
        for (int i = 0; cls != nullptr && i < int(cls->GetAttributes().GetSize()); ++i)
        {
            QLMAttribute* attribute = cls->GetAttributes()[i];
            variables[attribute->GetName().str()] =
                attribute->GetType() != nullptr ? attribute->GetType()->GetName().str() : "";
        }
        return variables;
    }
    // The variable's type offered first and the ones after it.
    static std::vector<std::string> Types(CDlgClassWizard& wizard)
    {
        std::vector<std::string> types;
        auto* combo = qobject_cast<QComboBox*>(wizard.GetVariableType().GetWidget());
        for (int i = 0; combo != nullptr && i < combo->count(); ++i)
            types.push_back(combo->itemText(i).toStdString());
        return types;
    }
    // A variable for the control picked, of the type chosen ("" keeps the
    // control's class), added as the user adds it.
    void AddVariable(CDlgClassWizard& wizard, const char* name, const char* type = "")
    {
        auto* combo = qobject_cast<QComboBox*>(wizard.GetVariableType().GetWidget());
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->isEnabled());
        if (*type != 0)
        {
            combo->setCurrentIndex(combo->findText(type));
            emit combo->activated(combo->currentIndex());
            AfxPumpMessages();
        }
        auto* edit = qobject_cast<QLineEdit*>(wizard.GetVariableEdit().GetWidget());
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isEnabled());
        edit->clear();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, name);
        ClickEnabledButton(wizard.GetAddVariable());
    }
    void AddHandler(CDlgClassWizard& wizard, const char* message)
    {
        ClickListRow(wizard.GetMessageList(), message);
        ClickEnabledButton(wizard.GetAddFunction());
    }
    // The members of the class's zones that the model reads: no member is
    // ever named or typed by a function declaration's words.
    void ExpectNoJunkMembers()
    {
        for (auto& [name, cls] : FrameworkClassesByName(1))
            for (const auto& [variable, type] : Variables(name.c_str()))
            {
                for (const char* word : {"virtual", "afx_msg", "BOOL", "void", "protected:"})
                    EXPECT_NE(variable, word) << name;
                EXPECT_EQ(variable.rfind("m_", 0), 0u) << name << " " << variable << " : " << type;
            }
    }
    void MendSchedule()
    {
        Edit("ScheduleDlg.h", "\tCListCtrl\tm_periods;\r\n", "\tCListCtrl\tm_periods;\r\n\t//}}AFX_DATA\r\n");
    }
};

TEST_F(VcBoilerRoad, TheAttachFindsEveryControlsClassAndReadsNothingOfAZoneWithoutItsEnd)
{
    Attach();
    // No library class is missing, the About dialog's base is on its class line.
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const std::vector<std::string> model = Model();
    for (const char* row : {"CAboutDlg : CDialog [IDD_ABOUTBOX]", "CBoilerApp : CWinApp",
                            "CBoilerDlg : CDialog m_heating m_nDelay m_nMode WM_INITDIALOG [IDD_BOILER_DIALOG]",
                            "CScheduleDlg : CDialog [IDD_SCHEDULE]", "line CAboutDlg -> CDialog",
                            "line CBoilerDlg -> CDialog", "line CScheduleDlg -> CDialog", "line CBoilerApp -> CWinApp"})
        EXPECT_NE(std::find(model.begin(), model.end(), row), model.end()) << row << "\n" << testing::PrintToString(model);
    EXPECT_EQ(Variables("CBoilerDlg"), (std::map<std::string, std::string>{
                                           {"m_heating", "CProgressCtrl"}, {"m_nDelay", "Integer"}, {"m_nMode", "Integer"}}));
    EXPECT_EQ(Variables("CScheduleDlg"), (std::map<std::string, std::string>{}));
    ExpectNoJunkMembers();
    EXPECT_TRUE(Said("ScheduleDlg.h: the zone //{{AFX_DATA(CScheduleDlg) has no end line //}}AFX_DATA after it. "
                     "Update code from model leaves CScheduleDlg's files alone until it is mended."))
        << Lines();
    EXPECT_TRUE(Said("CScheduleDlg's handlers and control variables were not read: reload the project once the zone "
                     "is mended."))
        << Lines();
    // The common controls keep their kinds.
    EXPECT_NE(std::find_if(model.begin(), model.end(),
                           [](const std::string& row) {
                               return row.find("IDC_TEMPERATURE/msctls_trackbar32") != std::string::npos &&
                                      row.find("IDC_SPIN_DELAY/msctls_updown32") != std::string::npos &&
                                      row.find("IDOK/DEFPUSHBUTTON:BN_CLICKED") != std::string::npos;
                           }),
              model.end())
        << testing::PrintToString(model);
}

TEST_F(VcBoilerRoad, TheSliderAndTheSpinAreBoundAndTheUpdateWritesWhatCompiles)
{
    Attach();
    hook.messageBoxes.clear();
    std::map<std::string, int> dialogMessages, scheduleMessages, appMessages;
    std::vector<std::string> sliderTypes, spinTypes, sliderMessages, spinMessages;
    wizardScript = [&](CDlgClassWizard& wizard) {
        PickInWizard(wizard, "CBoilerApp", "CBoilerApp");
        appMessages = Offered(wizard);
        PickInWizard(wizard, "CScheduleDlg", "CScheduleDlg");
        scheduleMessages = Offered(wizard);

        PickInWizard(wizard, "CBoilerDlg", "IDC_TEMPERATURE");
        sliderTypes = Types(wizard);
        sliderMessages = Listed(wizard);
        AddVariable(wizard, "m_temperature");
        ClickListRow(wizard.GetObjectList(), "IDC_SPIN_DELAY");
        spinTypes = Types(wizard);
        spinMessages = Listed(wizard);
        AddVariable(wizard, "m_spinDelay");
        AddHandler(wizard, "UDN_DELTAPOS");
        ClickListRow(wizard.GetObjectList(), "IDC_AWAY");
        AddVariable(wizard, "m_bAway", "Boolean");
        ClickListRow(wizard.GetObjectList(), "IDC_FAN_AUTO");
        AddVariable(wizard, "m_nFan", "Integer");
        // The slider scrolls through its dialog's WM_HSCROLL.
        ClickListRow(wizard.GetObjectList(), "CBoilerDlg");
        dialogMessages = Offered(wizard);
        AddHandler(wizard, "WM_HSCROLL");
    };
    Choose("Class &Wizard ...");
    wizardScript = nullptr;
    // Neither control was refused.
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(sliderTypes, (std::vector<std::string>{"CSliderCtrl", "Integer"}));
    EXPECT_EQ(spinTypes, std::vector<std::string>{"CSpinButtonCtrl"});
    EXPECT_EQ(sliderMessages, (std::vector<std::string>{"NM_CUSTOMDRAW", "NM_OUTOFMEMORY", "NM_RELEASEDCAPTURE"}));
    EXPECT_EQ(spinMessages, (std::vector<std::string>{"NM_OUTOFMEMORY", "UDN_DELTAPOS"}));
    EXPECT_EQ(appMessages, (std::map<std::string, int>{})) << "an application is no window";
    EXPECT_EQ(dialogMessages["WM_INITDIALOG"], 1) << "its own OnInitDialog";
    EXPECT_EQ(scheduleMessages.count("WM_INITDIALOG"), 1u);
    EXPECT_EQ(scheduleMessages["WM_INITDIALOG"], 0);
    EXPECT_EQ(Variables("CBoilerDlg"),
              (std::map<std::string, std::string>{{"m_bAway", "Boolean"},
                                                  {"m_heating", "CProgressCtrl"},
                                                  {"m_nDelay", "Integer"},
                                                  {"m_nFan", "Integer"},
                                                  {"m_nMode", "Integer"},
                                                  {"m_spinDelay", "CSpinButtonCtrl"},
                                                  {"m_temperature", "CSliderCtrl"}}));

    // The schedule dialog's files are refused for their zone; the rest is written.
    const std::string scheduleHeader = ReadBytes(project / "ScheduleDlg.h");
    const std::string scheduleSource = ReadBytes(project / "ScheduleDlg.cpp");
    const std::string boilerSource = ReadBytes(project / "BoilerDlg.cpp");
    ClearOutput();
    Choose("&Update code from model");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Update code from model failed for 1 class: their files were left "
                                                   "as they were. The output window says why."});
    hook.messageBoxes.clear();
    EXPECT_TRUE(SaidSomething("CScheduleDlg: nothing was written to ScheduleDlg.h or ScheduleDlg.cpp")) << Lines();
    EXPECT_FALSE(SaidSomething("CBoilerDlg")) << Lines();
    EXPECT_EQ(ReadBytes(project / "ScheduleDlg.h"), scheduleHeader);
    EXPECT_EQ(ReadBytes(project / "ScheduleDlg.cpp"), scheduleSource);

    const std::string header = ReadBytes(project / "BoilerDlg.h");
    const std::string source = ReadBytes(project / "BoilerDlg.cpp");
    for (const char* line : {"\tCSliderCtrl m_temperature;\r\n", "\tCSpinButtonCtrl m_spinDelay;\r\n",
                             "\tBOOL m_bAway;\r\n", "\tint m_nFan;\r\n", "\tCProgressCtrl\tm_heating;\r\n",
                             "\tint\t\tm_nMode;\r\n", "\tUINT\tm_nDelay;\r\n", "\tvirtual BOOL OnInitDialog();\r\n",
                             "\tafx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);\r\n",
                             "\tafx_msg void OnDeltaposSpinDelay(NMHDR* pNMHDR, LRESULT* pResult);\r\n"})
        EXPECT_EQ(Count(header, line), 1u) << line << header;
    for (const char* line :
         {"\tDDX_Control(pDX, IDC_TEMPERATURE, m_temperature);\r\n", "\tDDX_Control(pDX, IDC_SPIN_DELAY, m_spinDelay);\r\n",
          "\tDDX_Check(pDX, IDC_AWAY, m_bAway);\r\n", "\tDDX_Radio(pDX, IDC_FAN_AUTO, m_nFan);\r\n",
          "\tDDX_Radio(pDX, IDC_MODE_OFF, m_nMode);\r\n", "\tDDX_Text(pDX, IDC_DELAY, m_nDelay);\r\n",
          "\tDDV_MinMaxUInt(pDX, m_nDelay, 0, 60);\r\n", "\tON_WM_HSCROLL()\r\n",
          "\tON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_DELAY, OnDeltaposSpinDelay)\r\n",
          "void CBoilerDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)\r\n",
          "\tCDialog::OnHScroll( nSBCode, nPos, pScrollBar);\r\n",
          "void CBoilerDlg::OnDeltaposSpinDelay(NMHDR* pNMHDR, LRESULT* pResult)\r\n", "BOOL CBoilerDlg::OnInitDialog()"})
        EXPECT_EQ(Count(source, line), 1u) << line << source;
    // The start values: the wizard's form for the new values, the user's lines as they were.
    const std::size_t init = source.find("\t//{{AFX_DATA_INIT(CBoilerDlg)\r\n");
    ASSERT_NE(init, std::string::npos);
    EXPECT_EQ(source.substr(init, source.find("//}}AFX_DATA_INIT", init) - init),
              "\t//{{AFX_DATA_INIT(CBoilerDlg)\r\n\tm_nMode = -1;\r\n\tm_nDelay = 0;\r\n\tm_bAway = FALSE;\r\n"
              "\tm_nFan = -1;\r\n\t");
    EXPECT_EQ(Count(source, "ON_WM_INITDIALOG"), 0u);
    // Nothing before the About dialog's end changed.
    const std::size_t about = boilerSource.find("// CBoilerDlg dialog");
    EXPECT_EQ(source.substr(0, about), boilerSource.substr(0, about));
    ExpectUnitsCompile({"Boiler.cpp", "BoilerDlg.cpp"});

    // A second update writes nothing more into the main dialog's files.
    const std::map<std::string, std::string> updated = ProjectFiles();
    Choose("&Update code from model");
    hook.messageBoxes.clear();
    EXPECT_EQ(ProjectFiles(), updated);

    // Mended and reloaded, the schedule dialog is read; its initialisation
    // added in the wizard is written as the virtual the framework calls.
    MendSchedule();
    ClearOutput();
    Choose("&Reload VC++ project");
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(Variables("CScheduleDlg"),
              (std::map<std::string, std::string>{{"m_periods", "CListCtrl"}, {"m_start", "CDateTimeCtrl"}}));
    EXPECT_EQ(HandlersOf("IDC_PERIODS"), std::vector<std::string>{"NM_CLICK"});
    ExpectNoJunkMembers();
    EXPECT_TRUE(Said("CScheduleDlg: new control variable m_start : CDateTimeCtrl.")) << Lines();
    wizardScript = [&](CDlgClassWizard& wizard) {
        PickInWizard(wizard, "CScheduleDlg", "CScheduleDlg");
        AddHandler(wizard, "WM_INITDIALOG");
    };
    Choose("Class &Wizard ...");
    wizardScript = nullptr;
    ClearOutput();
    Choose("&Update code from model");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Update succesfully completed."});
    EXPECT_EQ(OutputLines(), std::vector<std::string>{});
    const std::string schedule = ReadBytes(project / "ScheduleDlg.cpp");
    EXPECT_EQ(Count(ReadBytes(project / "ScheduleDlg.h"),
                    "\tafx_msg void OnClickPeriods(NMHDR* pNMHDR, LRESULT* pResult);\r\n\tvirtual BOOL "
                    "OnInitDialog();\r\n\t//}}AFX_MSG\r\n"),
              1u);
    EXPECT_EQ(Count(schedule, "BOOL CScheduleDlg::OnInitDialog()\r\n{\r\n\tCDialog::OnInitDialog();\r\n"), 1u)
        << schedule;
    EXPECT_EQ(Count(schedule, "ON_WM_INITDIALOG"), 0u);
    ExpectUnitsCompile({"Boiler.cpp", "BoilerDlg.cpp", "ScheduleDlg.cpp"});

    // Read back, nothing changed: the written initialisation is the handler.
    ClearOutput();
    Choose("&Reload VC++ project");
    ASSERT_FALSE(OutputLines().empty());
    EXPECT_EQ(OutputLines().back(), "Reload VC++ project: nothing changed; the classes, handlers and control variables "
                                    "are as Boiler.clw and the sources give them.")
        << Lines();
}

// The end line lost after the attach: the reload names the file and the
// class, shows no box, and the class keeps its members and handlers.
TEST_F(VcBoilerRoad, AReloadAfterAnEndLineIsLostKeepsTheClassAsItWas)
{
    MendSchedule();
    Attach();
    hook.messageBoxes.clear();
    const std::vector<std::string> attached = Model();
    Edit("ScheduleDlg.h", "\tCListCtrl\tm_periods;\r\n\t//}}AFX_DATA\r\n", "\tCListCtrl\tm_periods;\r\n");
    ClearOutput();
    Choose("&Reload VC++ project");
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(Model(), attached);
    ExpectNoJunkMembers();
    EXPECT_TRUE(Said("ScheduleDlg.h: the zone //{{AFX_DATA(CScheduleDlg) has no end line //}}AFX_DATA after it. "
                     "Update code from model leaves CScheduleDlg's files alone until it is mended."))
        << Lines();
    EXPECT_TRUE(Said("CScheduleDlg's handlers and control variables were not read again: they stay as they were "
                     "until the zone is mended."))
        << Lines();
}

// A class whose ClassWizard section and class line name no base: the log
// says which class it is.
TEST_F(VcBoilerRoad, AClassWithoutABaseAnywhereIsNamed)
{
    Edit("BoilerDlg.cpp", "class CAboutDlg : public CDialog\r\n", "class CAboutDlg\r\n");
    Attach();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Wrong .clw format. Check log for details!"});
    EXPECT_TRUE(Said(".clw file incomplete. Base class information missing.")) << Lines();
    EXPECT_TRUE(Said("   CAboutDlg: Boiler.clw gives it no BaseClass= line, and no class line in BoilerDlg.h or "
                     "BoilerDlg.cpp names its base class."))
        << Lines();
    EXPECT_FALSE(SaidSomething("can't find")) << Lines();
}

} // namespace
