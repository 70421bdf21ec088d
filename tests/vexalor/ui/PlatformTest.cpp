// The analyser on this host's own platform, as a user meets it: the built-in
// macros and the include folders a new profile starts with, the closing box
// that says why an analysis found nothing, and an installed library analysed
// through F7.
#include "AppFixture.h"

#include "vexalor/resources/resource.h"
#include "vexalor/ui/CDirWnd.h"
#include "vexalor/ui/CFileDlg.h"
#include "vexalor/ui/CMacroWnd.h"

#include <QTest>

#include <cstdio>
#include <map>
#include "tests/TestPaths.h"

namespace {

namespace fs = std::filesystem;

std::string Run(const char* command)
{
    std::string out;
    if (FILE* pipe = ::popen(command, "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// What the system compiler predefines: symbol and value.
std::map<std::string, std::string> CompilerMacros()
{
    std::map<std::string, std::string> macros;
    for (const std::string& line : Lines(Run("c++ -dM -E -x c++ /dev/null"))) {
        if (line.rfind("#define ", 0) != 0) continue;
        const size_t blank = line.find(' ', 8);
        macros[line.substr(8, blank - 8)] = blank == std::string::npos ? "" : line.substr(blank + 1);
    }
    return macros;
}

// The compiler's "#include <...>" folders, in its order, without its private built-in headers.
std::vector<std::string> CompilerFolders()
{
    std::string own = Run("c++ -print-file-name=include");
    while (!own.empty() && own.back() == '\n') own.pop_back();
    std::vector<std::string> folders;
    bool inside = false;
    for (const std::string& line : Lines(Run("c++ -E -x c++ -v /dev/null 2>&1 >/dev/null"))) {
        if (line == "#include <...> search starts here:") inside = true;
        else if (line == "End of search list.") break;
        else if (inside && !line.empty() && line[0] == ' ') {
            const std::string folder = fs::path(line.substr(1)).lexically_normal().string();
            if (folder != fs::path(own).lexically_normal().string()) folders.push_back(folder);
        }
    }
    return folders;
}

std::vector<std::string> Folders(const CDirList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) out.emplace_back(list.GetDirectory(i).GetString());
    return out;
}

std::vector<std::string> Folders(const VxlProject* project)
{
    std::vector<std::string> out;
    for (int i = 0; i < project->GetDirectoryCount(); ++i) out.emplace_back(project->GetDirectory(i));
    return out;
}

std::vector<std::string> Rows(CListCtrl& list, int column)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemCount(); ++i) out.emplace_back(list.GetItemText(i, column).GetString());
    return out;
}

void SelectAll(CListCtrl& list)
{
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
}

} // namespace

class Platform : public VexalorAppTest
{
protected:
    // Selects the module and presses F7; the closing box's text once the analysis has ended.
    std::string AnalyseWithF7(const std::string& source)
    {
        m_app->AddModuleToProject(source.c_str());
        HTREEITEM module = FindItem(fs::path(source).filename().c_str());
        EXPECT_TRUE(module);
        if (!module) return "";
        Tree().SelectItem(module);
        hook.onDialog = [](CDialog*) { return IDOK; }; // "Proceed"
        // A busy machine slows a worker below normal priority; the program never does this.
        CAnalysisThread::SetLowerPriority(false);
        const size_t before = hook.messageBoxes.size();
        QTest::keyClick(frame->GetWidget(), Qt::Key_F7);
        EXPECT_NE(m_app->GetRunningAnalysis(), nullptr);
        std::string box;
        EXPECT_TRUE(PumpUntil([&] {
            for (size_t i = before; i < hook.messageBoxes.size(); ++i)
                if (hook.messageBoxes[i].text.rfind("Analysis ended.", 0) == 0) {
                    box = hook.messageBoxes[i].text;
                    return !m_app->GetRunningAnalysis();
                }
            return false;
        }));
        CAnalysisThread::SetLowerPriority(true);
        return box;
    }

    // Types a line into the macro list's label editor and presses Return.
    void TypeIntoEditor(CMacroList& list, const char* line)
    {
        AfxPumpMessages();
        CEdit* edit = list.GetEditControl();
        ASSERT_NE(edit, nullptr);
        edit->SetWindowText(line);
        QTest::keyClick(edit->GetWidget(), Qt::Key_Return);
        AfxPumpMessages();
    }

    std::string MacroString()
    {
        CString s;
        frame->GetMacroBar().GetMacroString(s, '\x01');
        return s.GetString();
    }
};

TEST_F(Platform, BuiltInMacrosAreThisHostsAndUserRowsLastOnlyUntilTheProgramEnds)
{
    frame->SendMessage(WM_COMMAND, ID_VIEW_MACROS);
    ASSERT_TRUE(frame->GetMacroBar().IsWindowVisible());
    CMacroList& list = frame->GetMacroBar().GetList();

    // The platform rows, between "__cplusplus" and the keywords defined away, are what the compiler predefines.
    const std::map<std::string, std::string> predefined = CompilerMacros();
    ASSERT_FALSE(predefined.empty());
    const std::vector<std::string> symbols = Rows(list, 1);
    ASSERT_GT(symbols.size(), 2u);
    EXPECT_EQ(symbols[0], "__cplusplus");
    size_t platform = 1;
    for (; platform < symbols.size() && symbols[platform] != "__attribute__(A)"; ++platform) {
        SCOPED_TRACE(symbols[platform]);
        ASSERT_TRUE(predefined.count(symbols[platform]));
        EXPECT_EQ(predefined.at(symbols[platform]), std::string(list.GetItemText(int(platform), 2).GetString()));
        EXPECT_EQ(std::string(list.GetItemText(int(platform), 3).GetString()).rfind("// ", 0), 0u);
    }
    EXPECT_GE(platform, 3u); // an operating system and an architecture at least
    for (const char* windows : {"WIN32", "_WIN32", "__WIN32__", "_X86_", "_M_IX86", "__FLAT__"})
        EXPECT_EQ(std::find(symbols.begin(), symbols.end(), windows), symbols.end()) << windows;
    // The rows after them are the fixed ones: keywords defined away, the program's symbol, the sized integers.
    const std::vector<std::string> fixed(symbols.begin() + long(platform), symbols.end());
    EXPECT_EQ(fixed, (std::vector<std::string>{"__attribute__(A)", "__declspec(A)", "__stdcall", "__fastcall", "__cdecl",
                                               "_cdecl", "cdecl", "__pascal", "_pascal", "pascal", "__near", "_near",
                                               "__far", "_far", "__huge", "_huge", "__VEXALOR__", "__int8", "__int16",
                                               "__int32", "__int64", "_inline", "__inline", "__forceinline"}));
    EXPECT_EQ(MacroString().rfind("__cplusplus=1\x01" + symbols[1] + "=" + predefined.at(symbols[1]) + "\x01", 0), 0u);

    // A user's row, inserted after the last one and typed in, reaches the analysis with the host's own rows.
    list.SetItemState(list.GetItemCount() - 1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    frame->GetMacroBar().SendMessage(WM_COMMAND, ID_MACRO_INSERT);
    TypeIntoEditor(list, "USER_LEVEL=3 // mine");
    const int userRow = list.GetItemCount() - 1;
    EXPECT_EQ(Rows(list, 1).back(), "USER_LEVEL");
    const std::string withUser = MacroString();
    EXPECT_EQ(withUser.substr(withUser.size() - 13), "USER_LEVEL=3\x01");
    const std::string box = AnalyseWithF7(Write("host.cpp", "#if defined(__linux__) && USER_LEVEL == 3\n"
                                                            "class SeenOnThisHost {};\n"
                                                            "#endif\n"
                                                            "#ifdef _WIN32\n"
                                                            "class SeenOnWindows {};\n"
                                                            "#endif\n"));
    EXPECT_EQ(box, "Analysis ended.");
    EXPECT_TRUE(FindItem("SeenOnThisHost"));
    EXPECT_FALSE(FindItem("SeenOnWindows"));

    // Deleted, it is gone from the string; another one typed in is forgotten at the next start.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    list.SetItemState(userRow, LVIS_SELECTED, LVIS_SELECTED);
    frame->GetMacroBar().SendMessage(WM_COMMAND, ID_MACRO_DELETE);
    EXPECT_EQ(MacroString().find("USER_LEVEL"), std::string::npos);
    EXPECT_EQ(Rows(list, 1), symbols);
    frame->GetMacroBar().SendMessage(WM_COMMAND, ID_MACRO_INSERT);
    TypeIntoEditor(list, "LEFT_OVER=1");
    EXPECT_NE(MacroString().find("LEFT_OVER=1\x01"), std::string::npos);
    Restart();
    EXPECT_EQ(Rows(frame->GetMacroBar().GetList(), 1), symbols);
    EXPECT_EQ(MacroString().find("LEFT_OVER"), std::string::npos);
}

TEST_F(Platform, IncludeFoldersStartAsTheCompilersAndAnEmptiedListStaysEmpty)
{
    // An empty profile: the bar and the new project hold the compiler's folders, in its order.
    const std::vector<std::string> compiler = CompilerFolders();
    ASSERT_FALSE(compiler.empty());
    CDirWnd& bar = frame->GetDirBar();
    EXPECT_EQ(Folders(*bar.GetDirList()), compiler);
    EXPECT_EQ(Rows(bar.GetList(), 0), compiler);
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW_PROJECT);
    EXPECT_EQ(Folders(m_app->GetProjectNode()), compiler);
    // libclang's own headers are passed to the front end, never shown.
    for (const std::string& folder : compiler) EXPECT_EQ(folder.find("/clang/"), std::string::npos) << folder;

    // The user removes them all and keeps one folder of their own in a stored project.
    SelectAll(bar.GetList());
    bar.SendMessage(WM_COMMAND, ID_DIR_DELETE);
    EXPECT_EQ(bar.GetList().GetItemCount(), 0);
    EXPECT_EQ(m_app->GetProjectNode()->GetDirectoryCount(), 0);
    const std::string own = (m_dir / "home").string();
    bar.AddDirectory(own.c_str());
    const std::string stored = (m_dir / "work" / "kept.vxl").string();
    hook.onCommon = [stored](CCommonDialog* dlg) {
        static_cast<CFileDialog*>(dlg)->SetResult({stored.c_str()});
        return IDOK;
    };
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT);
    ASSERT_TRUE(fs::exists(stored));
    SelectAll(bar.GetList());
    bar.SendMessage(WM_COMMAND, ID_DIR_DELETE);
    m_app->SetModified(FALSE);

    // The emptied list is still empty after a restart, and so is the new project.
    Restart();
    EXPECT_EQ(frame->GetDirBar().GetDirList()->GetCount(), 0);
    EXPECT_EQ(m_app->GetProjectNode()->GetDirectoryCount(), 0);
    // The stored project keeps its own list.
    ASSERT_TRUE(m_app->OpenProject(stored.c_str()));
    EXPECT_EQ(Folders(m_app->GetProjectNode()), std::vector<std::string>{own});
    EXPECT_EQ(Rows(frame->GetDirBar().GetList(), 0), std::vector<std::string>{own});
}

TEST_F(Platform, F7OnAnInstalledLibrarysHeaderFindsItsClasses)
{
    // GoogleTest's headers, installed in a system folder; its main header includes the others.
    const std::string header = "/usr/include/gtest/gtest.h";
    ASSERT_TRUE(fs::exists(header));
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW_PROJECT);
    const std::string box = AnalyseWithF7(header);
    EXPECT_EQ(Lines(box).front(), "Analysis ended.");
    // The library lies under an include folder of the project. The module's own header is no
    // library: its classes show. The headers it includes are: their entities are library
    // entities, hidden until the user asks for them through Hide > Library Entities.
    HTREEITEM testing = FindItem("testing");
    ASSERT_TRUE(testing);
    for (const char* name : {"Test", "TestInfo", "TestEventListener", "ScopedTrace"})
        EXPECT_TRUE(FindItem(name, testing)) << name;
    for (const char* name : {"AssertionResult", "Message"}) EXPECT_FALSE(FindItem(name)) << name;
    // Find from the project's popup selects the class in its namespace.
    const std::vector<std::string> rows = FindFromPopup(Tree().GetRootItem(), "TestInfo", true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find("TestInfo"), std::string::npos) << rows[0];
    ASSERT_TRUE(Tree().GetSelectedItem());
    EXPECT_STREQ(Tree().GetItemText(Tree().GetSelectedItem()).GetString(), "TestInfo");
    EXPECT_EQ(Tree().GetParentItem(Tree().GetSelectedItem()), testing);
    frame->SendMessage(WM_COMMAND, ID_HIDE_LIBRARY);
    EXPECT_EQ(State(ID_HIDE_LIBRARY).m_nCheck, 0);
    for (const char* name : {"TestInfo", "TestEventListener", "AssertionResult", "Message", "ScopedTrace"})
        EXPECT_TRUE(FindItem(name)) << name;
    // The standard library it includes comes as library entities too.
    EXPECT_TRUE(FindItem("basic_string<_CharT,_Traits,_Alloc>"));
    EXPECT_TRUE(FindItem("vector<_Tp,_Alloc>"));
}

// A module whose one line includes an installed library's header, in a new
// project: the header's entities are library entities (those of the
// compiler's own folders too, whatever folders the project lists), hidden at
// start with the closing box saying so, and shown once the option is cleared.
TEST_F(Platform, F7OnAModuleThatOnlyIncludesASystemHeaderShowsItsEntitiesAsLibraryEntities)
{
    struct Case
    {
        const char* header;
        const char* name;   // an entity the header declares
    };
    const Case cases[] = {{"benchmark/benchmark.h", "State"}, {"expat.h", "XML_ParserCreate"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        if (!fs::exists(std::string("/usr/include/") + c.header)) continue;
        frame->SendMessage(WM_COMMAND, ID_FILE_NEW_PROJECT);
        // Without the compiler's folders in the project's list.
        while (frame->GetDirBar().GetDirList()->GetSize() > 0) frame->GetDirBar().RemoveDirectory(0);
        const std::string source = Write("only.cpp", std::string("#include <") + c.header + ">\n");
        const std::string box = AnalyseWithF7(source);
        EXPECT_EQ(box.find("No entity was found"), std::string::npos) << box;
        EXPECT_NE(box.find(" hidden by Project > Hide > Library Entities; choose it to show them."), std::string::npos)
            << box;
        HTREEITEM module = FindItem("only.cpp");
        ASSERT_TRUE(module);
        EXPECT_FALSE(FindItem(c.name, module));
        frame->SendMessage(WM_COMMAND, ID_HIDE_LIBRARY);
        EXPECT_TRUE(FindItem(c.name, module));
        frame->SendMessage(WM_COMMAND, ID_HIDE_LIBRARY);
        m_app->SetModified(FALSE);
    }
}

TEST_F(Platform, F7OnABrokenModuleSaysWhyInTheClosingBox)
{
    const std::string source = Write("broken.cpp", "#include <no_such_header.h>\nclass Kept {};\n");
    const std::string box = AnalyseWithF7(source);
    EXPECT_EQ(box, "Analysis ended.\n" + source + ", line 1: 'no_such_header.h' file not found");
    EXPECT_TRUE(FindItem("Kept"));
    const std::string empty = Write("empty.cpp", "// nothing here\n");
    EXPECT_EQ(AnalyseWithF7(empty), "Analysis ended.\nNo entity was found in " + empty + ".");
}
