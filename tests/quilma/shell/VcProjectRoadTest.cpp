// The Visual C++ project through the windows: Tools > "V&C++" of a class
// diagram attaches the hand-written project from a folder chosen in "Choose
// Directory"; the framework classes appear as boxes inheriting from the
// library's classes and the menu turns to the other four commands. The Class
// Wizard adds BN_CLICKED on IDC_BUTTON1, the update writes it, a reload after
// an outside edit drops a variable that Ctrl+Z brings back, and the project
// saved, closed and opened again shows the same model without a message.

#include "VcProjectRoadSupport.h"

namespace
{

// The hand-written project without its button handler.
class VcProjectRoad : public VcRoadTest
{
protected:
    void PrepareProject() override
    {
        project /= "MyApp";
        fs::copy(fs::path(QLM_VCPROJECTS_DIR) / "lf" / "MyApp", project);
        WriteBytes(project / "MyDlg.cpp",
                   Without(Without(ReadBytes(project / "MyDlg.cpp"), "\tON_BN_CLICKED(IDC_BUTTON1, OnButton1)\n"),
                           "void CMyDlg::OnButton1() \n{\n\t// TODO: Add your control notification handler code "
                           "here\n\tAfxMessageBox(\"Button1\");\n}\n\n"));
        WriteBytes(project / "MyDlg.h", Without(ReadBytes(project / "MyDlg.h"), "\tafx_msg void OnButton1();\n"));
    }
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
    std::map<std::string, QLMAppFrameworkClass*> classes = FrameworkClassesByName(1);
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
        ClickListRow(wizard.GetObjectList(), "IDC_BUTTON1");
        ASSERT_NE(wizard.GetCurrentControl(), nullptr);
        EXPECT_TRUE(wizard.GetAddVariable().IsWindowEnabled());
        ClickListRow(wizard.GetMessageList(), "BN_CLICKED");
        ClickEnabledButton(wizard.GetAddFunction());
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

    // 32966 writes it; a second update changes nothing. CAboutDlg, whose
    // header is MyDlg.cpp, has nothing to change and is not reported.
    hook.messageBoxes.clear();
    Choose("&Update code from model");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Update succesfully completed."});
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
    // The dialog's own OnInitDialog is its WM_INITDIALOG handler.
    for (const char* row : {"CMyDlg : CDialog m_list m_strName WM_PAINT WM_INITDIALOG [IDD_MY_DIALOG]",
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
        std::vector<std::string> messages;
    } rows[] = {
        {"the project moved", moved.string(), moved.string(), {}},
        {"a closing slash is dropped", moved.string() + "/", moved.string(), {}},
        // The folder is taken as given, nothing is read from it until a
        // reload; that it lacks the ClassWizard file is told at once.
        {"a folder without the project", elsewhere.string(), elsewhere.string(),
         {elsewhere.string() + " holds no MyApp.clw (" + (elsewhere / "MyApp.clw").string() +
          " is missing): Reload VC++ project and Update code from model fail until it is there."}},
        {"a folder that does not exist", (dir / "Missing").string(), elsewhere.string(), {}},
        {"cancelled", std::nullopt, elsewhere.string(), {}},
        {"back to the first place", project.string(), project.string(), {}},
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
        EXPECT_EQ(Messages(), row.messages) << row.name;
        EXPECT_EQ(Model(), model) << row.name << ": nothing is read again";
        previous = engine->GetClwPath().str();
    }
}

} // namespace
