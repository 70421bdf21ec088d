// The small dialog project with damaged files, through the windows: a
// resource script whose dialog lost its END, a ClassWizard file cut short and
// swapped data markers are each reported in the output window, which shows
// itself, and leave the model as it was; a dialog renamed in the script alone
// names the class that lost it; a class removed and brought back stays on the
// canvas.

#include "VcProjectRoadSupport.h"

#include "quilma/codegen/CLWClass.h"
#include "quilma/dialogs/COstrel.h"
#include "quilma/dialogs/COutputBar.h"

#include <QTreeWidget>

#include <cstring>

namespace
{

// The small dialog project, attached.
class TinyProjectRoad : public VcRoadTest
{
protected:
    void PrepareProject() override
    {
        project /= "Tiny";
        fs::copy(fs::path(QLM_VCPROJECTS_DIR) / "tiny" / "Tiny", project);
    }
    void SetUp() override
    {
        VcRoadTest::SetUp();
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
          "   TinyDlg.h: the zone //{{AFX_DATA(CTinyDlg) has no end line //}}AFX_DATA after it.",
          "   CTinyDlg: nothing was written to TinyDlg.h or TinyDlg.cpp; mend the zones named above and update again."}},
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
    EXPECT_EQ(FrameworkClassesByName(1).count("CTinyDlg__DELETED"), 1u);

    WriteBytes(clw, original);
    ChooseWithOutputHidden("&Reload VC++ project");
    EXPECT_TRUE(Said("New class found: CTinyDlg")) << testing::PrintToString(OutputLines());
    std::map<std::string, QLMAppFrameworkClass*> classes = FrameworkClassesByName(1);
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
