// The project lifecycle: the diagram files a save writes and keeps, the
// question before closing, a save that fails, hostile file lists and the
// lifecycle's messages.

#include "AppTestSupport.h"

#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/ui/CMDIFrameWnd.h"
#include "quilma/kernel/CDiskFile.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/shell/ProjectFileSaver.h"

#include <map>
#include <set>

namespace
{

class Lifecycle : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        // Composed module A with its module diagram; basic A inside it and
        // basic A inside composed B, each with its class diagram.
        composedA = MakeModule(0, 1, "A");
        basicA = MakeModule(composedA, 0, "A");
        composedB = MakeModule(0, 1, "B");
        basicA2 = MakeModule(composedB, 0, "A");
        moduleDiagram = app->NewModuleDiagram();
        moduleDiagram->SetElementId(composedA);
        classDiagram = app->OpenClassDiagramOf(basicA);
        classDiagram2 = app->OpenClassDiagramOf(basicA2);
        ASSERT_NE(classDiagram, nullptr);
        ASSERT_NE(classDiagram2, nullptr);
        folder = dir / "P";
    }
    QLMKERNELID MakeModule(QLMKERNELID parent, int composed, const char* name)
    {
        const QLMKERNELID id = parent == 0 ? Kernel().AddTopModule(composed) : Kernel().AddSubModule(parent, composed);
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(Kernel().GetEntity(id)->Rename(name)) << name;
        return id;
    }
    // Save Project of the new project into dir/P.
    BOOL SaveAsP()
    {
        chosenPaths = {folder.string()};
        return app->OnSaveProject();
    }
    std::set<std::string> Files()
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::map<std::string, std::string> Contents()
    {
        std::map<std::string, std::string> contents;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                contents[entry.path().filename().string()] = ReadBytes(entry.path());
        return contents;
    }

    // The diagram-file list of the first save, in template order.
    std::vector<std::pair<QLMKERNELID, std::string>> Entries()
    {
        std::vector<std::pair<QLMKERNELID, std::string>> entries;
        for (POSITION pos = app->GetDiskFiles().GetHeadPosition(); pos != nullptr;)
        {
            auto* entry = static_cast<CDiskFile*>(app->GetDiskFiles().GetNext(pos));
            entries.emplace_back(entry->GetKey(), entry->GetFileName().GetString());
        }
        return entries;
    }

    QLMKERNELID composedA = 0, basicA = 0, composedB = 0, basicA2 = 0;
    CGraficDoc* moduleDiagram = nullptr;
    CGraficDoc* classDiagram = nullptr;
    CGraficDoc* classDiagram2 = nullptr;
    fs::path folder;
};

using Entry = std::pair<QLMKERNELID, std::string>;

// The diagram-file list as the archive writes it: the count, then each entry
// with its class: the class record "CDiskFile" (schema 37) at its first
// occurrence in the archive, later a reference to the record's index.
std::string DiskFileListBytes(const std::vector<Entry>& entries, bool classRecordFirst, WORD reference)
{
    std::string bytes;
    auto word = [&bytes](WORD w)
    {
        bytes += char(w & 0xFF);
        bytes += char(w >> 8);
    };
    word(WORD(entries.size()));
    bool first = classRecordFirst;
    for (const auto& [key, name] : entries)
    {
        if (first)
        {
            word(0xFFFF);
            word(37);
            word(9);
            bytes += "CDiskFile";
        }
        else
        {
            word(WORD(0x8000 | reference));
        }
        first = false;
        word(WORD(key & 0xFFFF));
        word(WORD(key >> 16));
        bytes += char(name.size());
        bytes += name;
    }
    return bytes;
}

// The project file's model part, when its diagram-file list (its end) is
// exactly the entries; empty otherwise. The list's own bytes go to list.
std::string SplitList(const std::string& project, const std::vector<Entry>& entries, std::string& list)
{
    for (bool classRecordFirst : {true, false})
    {
        const std::string shape = DiskFileListBytes(entries, classRecordFirst, 1);
        if (project.size() <= shape.size())
            continue;
        const std::size_t start = project.size() - shape.size();
        std::size_t at = start + 2; // the first reference
        if (classRecordFirst)
            at += 15 + 4 + 1 + entries.front().second.size();
        const WORD reference = entries.size() > 1 || !classRecordFirst
                                   ? WORD((BYTE(project[at]) | BYTE(project[at + 1]) << 8) & 0x7FFF)
                                   : 1;
        list = DiskFileListBytes(entries, classRecordFirst, reference);
        if (project.compare(start, list.size(), list) == 0)
            return project.substr(0, start);
    }
    return {};
}

TEST_F(Lifecycle, DiagramFilesAreNamedByTheirElementsAndKeepTheirNames)
{
    ASSERT_TRUE(SaveAsP());
    EXPECT_EQ(Files(), (std::set<std::string>{"A.der", "A.dmo", "A0.der", "CodeGen", "Libraries.dmo", "MainModule.dmo", "P.prj", "UMLPredefinedTypes.der"}));
    EXPECT_STREQ(app->GetDiskFileName(basicA).GetString(), "A.der");
    EXPECT_STREQ(app->GetDiskFileName(basicA2).GetString(), "A0.der");
    EXPECT_STREQ(app->GetDiskFileName(composedA).GetString(), "A.dmo");
    // The list ends the project file, in template order (the project's own
    // diagrams of its libraries module and of the predefined types' delegates too).
    std::string list;
    EXPECT_FALSE(SplitList(ReadBytes(folder / "P.prj"), Entries(), list).empty());

    // A second save keeps every name and writes the same bytes.
    const auto before = Contents();
    ASSERT_TRUE(app->OnSaveProject());
    EXPECT_EQ(Contents(), before);

    // A renamed element's diagram moves to its new name; the other A keeps A0.der.
    ASSERT_TRUE(Kernel().GetEntity(basicA)->Rename("C"));
    ASSERT_TRUE(app->OnSaveProject());
    EXPECT_EQ(Files(), (std::set<std::string>{"A.dmo", "A0.der", "C.der", "CodeGen", "Libraries.dmo", "MainModule.dmo", "P.prj", "UMLPredefinedTypes.der"}));
    EXPECT_FALSE(fs::exists(folder / "A.der.~new"));
}

TEST_F(Lifecycle, TheDiskFileListArchivedAloneHandWritten)
{
    CObList list;
    CDiskFile first(0x11, "A.der");
    CDiskFile second(0x22, "B.dmo");
    list.AddTail(&first);
    list.AddTail(&second);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        list.Serialize(ar);
        ar.Close();
    }
    const BYTE* p = file.GetBufferPtr();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), file.GetLength()),
              DiskFileListBytes({{0x11, "A.der"}, {0x22, "B.dmo"}}, true, 1));
}

TEST_F(Lifecycle, YesNoAndCancel)
{
    ASSERT_TRUE(SaveAsP());
    const auto saved = Contents();
    const QLMKERNELID extra = MakeModule(composedA, 0, "X");
    moduleDiagram->SetModifiedFlag(TRUE);

    answers = {IDCANCEL};
    EXPECT_FALSE(app->CloseProject());
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_TRUE(moduleDiagram->IsModified());
    EXPECT_EQ(Messages().back(), "Do you want to save the changes you made\nin project P?");

    answers = {IDYES};
    EXPECT_TRUE(app->CloseProject());
    EXPECT_EQ(Kernel().GetProject(), nullptr);
    EXPECT_NE(Contents(), saved); // the new module went into the project file

    ASSERT_TRUE(app->OpenProjectFile((folder / "P.prj").string().c_str()));
    EXPECT_NE(Kernel().GetEntity(extra), nullptr);
    const auto reopened = Contents();
    MakeModule(composedA, 0, "Y");
    app->GetOpenDiagrams().front()->SetModifiedFlag(TRUE);
    answers = {IDNO};
    EXPECT_TRUE(app->CloseProject());
    EXPECT_EQ(Contents(), reopened); // nothing written
}

TEST_F(Lifecycle, AReopenedProjectLeavesAShownDiagramActive)
{
    // The predefined types' diagram opens last and is hidden at once: the
    // window the title names, and the commands go to, must be one that shows.
    ASSERT_TRUE(SaveAsP());
    ASSERT_TRUE(app->CloseProject());
    ASSERT_TRUE(app->OpenProjectFile((folder / "P.prj").string().c_str()));
    AfxPumpMessages();
    auto* main = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd);
    ASSERT_NE(main, nullptr);
    CMDIChildWnd* active = main->MDIGetActive();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->IsWindowVisible());
    CString title;
    main->GetWindowText(title);
    EXPECT_EQ(title.Find("UMLPredefinedTypes"), -1) << title.GetString();
}

TEST_F(Lifecycle, YesThenCancellingTheLocationKeepsTheProjectOpen)
{
    moduleDiagram->SetModifiedFlag(TRUE);
    answers = {IDYES};
    EXPECT_FALSE(app->CloseProject()); // no location chosen
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_TRUE(moduleDiagram->IsModified());
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(Lifecycle, AFailingSaveKeepsEveryOldFileAndTheProjectOpen)
{
    ASSERT_TRUE(SaveAsP());
    const auto saved = Contents();
    ASSERT_TRUE(Kernel().GetEntity(basicA)->Rename("C"));
    moduleDiagram->SetModifiedFlag(TRUE);
    for (const char* failing : {"A0.der", "P.prj"})
    {
        SCOPED_TRACE(failing);
        ProjectFileSaver::FailWriteSeam() = [failing](const CString& path)
        { return AfxGetFileName(path) == CString(failing); };
        hook.messageBoxes.clear();
        EXPECT_FALSE(app->OnSaveProject());
        EXPECT_EQ(Contents(), saved); // byte for byte, no file more or less
        EXPECT_EQ(Messages(), std::vector<std::string>{"Quilma could not write project " + (folder / "P.prj").string() +
                                                       ".\nPlease make sure there is space available on device and\n"
                                                       "you have the required permission.\n\n" +
                                                       (folder / failing).string() + " could not be written."});
        EXPECT_STREQ(app->GetDiskFileName(basicA).GetString(), "A.der");
        // Closing with Yes stops when the save fails.
        answers = {IDYES};
        EXPECT_FALSE(app->CloseProject());
        ASSERT_NE(Kernel().GetProject(), nullptr);
        EXPECT_TRUE(moduleDiagram->IsModified());
    }
    ProjectFileSaver::FailWriteSeam() = nullptr;
    EXPECT_TRUE(app->OnSaveProject());
    EXPECT_TRUE(fs::exists(folder / "C.der"));
    EXPECT_FALSE(fs::exists(folder / "A.der"));
    EXPECT_FALSE(moduleDiagram->IsModified());
}

TEST_F(Lifecycle, HostileNamesInTheFileListTouchNothing)
{
    ASSERT_TRUE(SaveAsP());
    const QLMKERNELID root = Kernel().GetRootModule();
    std::string list;
    const std::string model = SplitList(ReadBytes(folder / "P.prj"), Entries(), list);
    ASSERT_FALSE(model.empty());
    const bool classRecordFirst = list.compare(2, 2, "\xFF\xFF") == 0;
    const std::size_t at = classRecordFirst ? 2 + 15 + 4 + 1 + Entries().front().second.size() : 2;
    const WORD reference = WORD((BYTE(list[at]) | BYTE(list[at + 1]) << 8) & 0x7FFF);
    // Files outside the project folder that the list names.
    fs::create_directories(dir / "abs");
    WriteBytes(dir / "x.der", "outside");
    WriteBytes(dir / "abs" / "x.der", "absolute");
    const std::string absolute = (dir / "abs" / "x.der").string();
    WriteBytes(folder / "P.prj", model + DiskFileListBytes({{basicA, "../x.der"},
                                                             {basicA2, absolute},
                                                             {composedA, "A.dmo"},
                                                             {composedA, "A0.der"}, // a second entry of the key
                                                             {root, "MainModule.dmo"},
                                                             {root + 1000, "A.dmo"}, // the same file again
                                                             {basicA, ""}},
                                                            classRecordFirst, reference));
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    ASSERT_TRUE(app->OpenProjectFile((folder / "P.prj").string().c_str()));
    EXPECT_STREQ(app->GetDiskFileName(composedA).GetString(), "A.dmo");
    EXPECT_TRUE(app->GetDiskFileName(basicA).IsEmpty());
    EXPECT_TRUE(app->GetDiskFileName(basicA2).IsEmpty());
    EXPECT_STREQ(app->GetDiskFileName(root).GetString(), "MainModule.dmo");
    int moduleDiagrams = 0;
    for (CGraficDoc* diagram : app->GetOpenDiagrams())
        moduleDiagrams += diagram->GetElementId() == composedA ? 1 : 0;
    EXPECT_EQ(moduleDiagrams, 1);
    // Saving and closing again leaves the named files alone.
    app->GetOpenDiagrams().front()->SetModifiedFlag(TRUE);
    ASSERT_TRUE(app->OnSaveProject());
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    EXPECT_EQ(ReadBytes(dir / "x.der"), "outside");
    EXPECT_EQ(ReadBytes(dir / "abs" / "x.der"), "absolute");
    EXPECT_TRUE(fs::exists(folder / "A0.der"));
}

TEST_F(Lifecycle, TheMessagesOfTheLifecycle)
{
    // 115: a project file that is not there; its folder and name stay set.
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    hook.messageBoxes.clear();
    EXPECT_FALSE(app->OpenProjectFile((dir / "gone" / "Missing.prj").string().c_str()));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Could not open project file for reading.\nPlease make sure the file "
                                                   "exists and\nyou have the required rights.\n\n" +
                                                   (dir / "gone" / "Missing.prj").string() +
                                                   " was not found. (No such file or directory)"});
    EXPECT_STREQ(Kernel().GetProjectName().GetString(), "Missing");
    EXPECT_EQ(Kernel().GetProject(), nullptr);

    // Save As into a folder that exists already: the dialog refuses it.
    app->OnNewProject();
    ASSERT_NE(Kernel().GetProject(), nullptr);
    fs::create_directories(dir / "Exists");
    chosenPaths = {(dir / "Exists").string()};
    hook.messageBoxes.clear();
    EXPECT_FALSE(app->AskProjectLocation());
    EXPECT_EQ(Messages(), std::vector<std::string>{"This directory has already been created! Please delete the folder "
                                                   "if you want to use it for the current project."});

    // 112: the project's folder cannot be made (no folder can be made in /proc).
    chosenPaths = {"/proc/QuilmaProject"};
    hook.messageBoxes.clear();
    EXPECT_FALSE(app->AskProjectLocation());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot create directory /proc/QuilmaProject.\nPlease make sure that "
                                                   "the disk is not full and\nyou are have the appropriate permission."
                                                   "\n\n/proc/QuilmaProject: No such file or directory."});

    // 123: no folder holds the predefined types; the new project closes again.
    EXPECT_TRUE(app->SetDirectories(61239, ""));
    answers = {IDNO};
    hook.messageBoxes.clear();
    app->OnNewProject();
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(),
              "Cannot load UML predefined types.\nPlease insert the project directory in "
              "Tools->Options->Directories->UML predefined types\nAlso, make sure that the parent of "
              "UMLPredefinedType directory is listed in Tools->Options->Directories->Library Files");
    EXPECT_EQ(Kernel().GetProject(), nullptr);
}

TEST_F(Lifecycle, ProjectNamesThatAreNoPlainNamesAreRefused)
{
    for (const char* chosen : {"..", "."})
    {
        chosenPaths = {(dir / chosen).string()};
        EXPECT_FALSE(app->AskProjectLocation()) << chosen;
    }
    EXPECT_STREQ(ProjectFileSaver::MakePlainName("a/b").GetString(), "a_b");
}

} // namespace
