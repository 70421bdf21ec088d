// What a user meets when a project file or a save goes wrong, driven through
// the main window's keys and menu commands: damaged project files, a Save As
// that fails, Ctrl+N on an untouched project, and a save interrupted at every
// step.

#include "ProjectFailuresSupport.h"

#include "quilma/kernel/CDiskFile.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/dialogs/COpenLibraryDialog.h"
#include "quilma/shell/ShellStrings.h"

#include <algorithm>
#include <random>
#include <set>
#include "tests/PipeWatchdog.h"
#include "tests/TestPaths.h"

namespace
{

// Puts a project's folder back to holding exactly the files a save left in
// it (as Contents read them), whatever a row did to it.
void RestoreFolder(const fs::path& folder, const std::map<std::string, std::string>& files)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files)
        std::ofstream(folder / name, std::ios::binary) << bytes;
}

// ---- damaged project files ---------------------------------------------------------------------------

TEST_F(ProjectFailures, ADamagedProjectFileIsReportedAndTheNextOpenWorks)
{
    SaveAs("Good");
    const fs::path good = dir / "Good" / "Good.prj";
    const std::string saved = ReadBytes(good);
    ASSERT_GT(saved.size(), 100u);
    const std::string cantOpen = "Could not open project file for reading.\nPlease make sure the file exists and\n"
                                 "you have the required rights.";
    std::string random;
    for (unsigned i = 0, x = 12345; i < 4096; ++i)
    {
        x = x * 1103515245 + 12345;
        random += char(x >> 16);
    }
    struct Row
    {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string message; // "%s" stands for the file's path
    };
    const Row rows[] = {
        {"random.prj", [&](const fs::path& p) { WriteBytes(p, random); },
         "%s has an invalid format (bad object reference)."},
        {"cut.prj", [&](const fs::path& p) { WriteBytes(p, saved.substr(0, saved.size() / 2)); },
         "Unexpected end of file while reading %s."},
        {"empty.prj", [&](const fs::path& p) { WriteBytes(p, ""); }, "Unexpected end of file while reading %s."},
        {"picture.prj", [&](const fs::path& p) { WriteBytes(p, "\x89PNG\r\n\x1a\n\0\0\0\rIHDR" + random); },
         "%s has an invalid format (bad object reference)."},
        {"folder.prj", [&](const fs::path& p) { fs::create_directories(p); }, cantOpen + "\n\n%s is a folder, not a file."},
        {"missing.prj", [&](const fs::path&) {}, cantOpen + "\n\n%s was not found. (No such file or directory)"},
        // A file that opens but cannot be read (as root, modes do not stop a read).
        {"unreadable.prj", [&](const fs::path& p) { fs::create_symlink("/proc/self/mem", p); },
         "A hardware I/O error was reported while accessing %s. (Input/output error)"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const fs::path path = dir / row.name;
        row.make(path);
        // The open project was changed: its question comes before anything is read.
        Change("Changed");
        answers = {IDNO};
        hook.messageBoxes.clear();
        chosenPaths = {path.string()};
        PressCtrl(Qt::Key_O);
        std::string expected = row.message;
        if (const auto at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, path.string());
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Do you want to save the changes you made\nin project GOOD?",
                                                        expected}));
        EXPECT_EQ(Kernel().GetProject(), nullptr);
        EXPECT_TRUE(app->GetOpenDiagrams().empty());
        // The saved project was not touched and opens again.
        EXPECT_EQ(ReadBytes(good), saved);
        chosenPaths = {good.string()};
        hook.messageBoxes.clear();
        PressCtrl(Qt::Key_O);
        EXPECT_TRUE(Messages().empty());
        ASSERT_NE(Kernel().GetProject(), nullptr);
        EXPECT_STREQ(Kernel().GetProjectName().GetString(), "Good");
    }
}

// ---- damaged diagram files ------------------------------------------------------------------------------

// Each damaged diagram file of a project is reported in a box that names it
// and says what is wrong; the project opens without that diagram, and the
// next open of the sound project shows it again.
// The same bytes for the same seed, none of them a diagram file's start.
std::string RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(random() & 0xFF);
    return bytes;
}

TEST_F(ProjectFailures, ADamagedDiagramFileIsReportedByNameAndTheProjectOpensWithoutIt)
{
    const QLMKERNELID a = Change("A");
    ASSERT_NE(app->OpenClassDiagramOf(a), nullptr);
    SaveAs("P");
    const fs::path folder = dir / "P";
    const auto saved = Contents(folder);
    ASSERT_EQ(saved.count("A.der"), 1u);
    std::string module; // the module diagram's file
    for (const auto& [name, bytes] : saved)
        if (name.ends_with(".dmo"))
            module = name;
    ASSERT_FALSE(module.empty());
    const std::string classPath = (folder / "A.der").string();
    const std::string modulePath = (folder / module).string();
    const std::string classBytes = saved.at("A.der");
    const std::string moduleBytes = saved.at(module);
    // The module drawing attributes' schema, raised beyond the one the program writes.
    std::string newerSchema = moduleBytes;
    const std::size_t name = newerSchema.find("CModuleGraphicalInfo");
    ASSERT_NE(name, std::string::npos);
    ASSERT_EQ(newerSchema[name - 4], char(1));
    newerSchema[name - 4] = char(99);

    struct Row
    {
        const char* what;
        std::function<void()> damage;
        std::string message;
        bool classDiagramOpens;
    };
    const Row rows[] = {
        {"cut in half", [&] { WriteBytes(folder / "A.der", classBytes.substr(0, classBytes.size() / 2)); },
         "Unexpected end of file while reading " + classPath + ".", false},
        {"empty", [&] { WriteBytes(folder / "A.der", ""); }, "Unexpected end of file while reading " + classPath + ".",
         false},
        {"a newer object", [&] { WriteBytes(folder / module, newerSchema); },
         modulePath + " contains an object of an unsupported version.", true},
        {"a module diagram in the class diagram's file", [&] { WriteBytes(folder / "A.der", moduleBytes); },
         "The diagram file " + classPath + " holds a module diagram, not a class diagram.", false},
        {"the two files swapped",
         [&]
         {
             WriteBytes(folder / "A.der", moduleBytes);
             WriteBytes(folder / module, classBytes);
         },
         "The diagram file " + modulePath + " holds a class diagram, not a module diagram.", false},
        {"a folder", [&] { fs::remove(folder / "A.der"); fs::create_directory(folder / "A.der"); },
         classPath + " is a folder, not a file.", false},
        // Bytes that are not a diagram file's are not taken for a newer one.
        {"random bytes", [&] { WriteBytes(folder / "A.der", RandomBytes(classBytes.size(), 7)); },
         "The diagram file " + classPath + " is damaged: its bytes are not those of a diagram file.", false},
        {"random bytes in the module diagram's file", [&] { WriteBytes(folder / module, RandomBytes(moduleBytes.size(), 8)); },
         "The diagram file " + modulePath + " is damaged: its bytes are not those of a diagram file.", true},
        {"a negative class part version", [&] { WriteBytes(folder / "A.der", std::string(4, char(0xFF)) + classBytes.substr(4)); },
         "The diagram file " + classPath + " is damaged: its bytes are not those of a diagram file.", false},
        // A version field one step ahead says what it says.
        {"a class part of the next version", [&] { WriteBytes(folder / "A.der", char(classBytes[0] + 1) + classBytes.substr(1)); },
         "The diagram file " + classPath + " is damaged: its class part is of a newer version.", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        answers = {IDNO};
        ASSERT_TRUE(app->CloseProject());
        RestoreFolder(folder, saved);
        row.damage();
        hook.messageBoxes.clear();
        chosenPaths = {(folder / "P.prj").string()};
        PressCtrl(Qt::Key_O);
        std::vector<std::string> messages = Messages();
        // The swap damages both files: the class diagram's box comes too.
        if (std::string(row.what) == "the two files swapped")
        {
            ASSERT_EQ(messages.size(), 2u);
            EXPECT_EQ(messages[1], "The diagram file " + classPath + " holds a module diagram, not a class diagram.");
            messages.pop_back();
        }
        EXPECT_EQ(messages, std::vector<std::string>{row.message});
        ASSERT_NE(Kernel().GetProject(), nullptr) << "the project opens without the diagram";
        EXPECT_NE(Kernel().GetEntity(a), nullptr);
        EXPECT_EQ(app->FindDiagramView(a) != nullptr, row.classDiagramOpens);
    }
    // The sound files open whole again.
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    RestoreFolder(folder, saved);
    hook.messageBoxes.clear();
    chosenPaths = {(folder / "P.prj").string()};
    PressCtrl(Qt::Key_O);
    EXPECT_TRUE(Messages().empty());
    EXPECT_NE(app->FindDiagramView(a), nullptr);
}

// A named pipe in place of a diagram file is refused by name; the open never
// waits for a writer (should it, the watchdog lets it go and the test fails
// rather than hangs).
TEST_F(ProjectFailures, APipeInPlaceOfADiagramFileIsRefusedAndTheOpenDoesNotBlock)
{
    const QLMKERNELID a = Change("A");
    ASSERT_NE(app->OpenClassDiagramOf(a), nullptr);
    SaveAs("P");
    const fs::path folder = dir / "P";
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    fs::remove(folder / "A.der");
    PipeWatchdog pipe(folder / "A.der");
    ASSERT_TRUE(pipe.Made());
    hook.messageBoxes.clear();
    chosenPaths = {(folder / "P.prj").string()};
    PressCtrl(Qt::Key_O);
    EXPECT_FALSE(pipe.Stop()) << "File > Open waited for a writer of the pipe";
    EXPECT_EQ(Messages(), std::vector<std::string>{(folder / "A.der").string() +
                                                   " is not a regular file (a pipe, a device or a socket): it is "
                                                   "not read."});
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_EQ(app->FindDiagramView(a), nullptr);
}

// A file whose owner references run in a circle (a scenario that owns
// itself: its list does not check owners) is refused by name before the
// browser walks up the owners.
TEST_F(ProjectFailures, AProjectWhoseOwnersRunInACircleIsRefusedByNameAndTheNextOpenWorks)
{
    const QLMKERNELID module = Kernel().AddTopModule(0);
    QLMProjectEntity* scenario = Kernel().GetEntity(Kernel().AddObjectScenario(module));
    ASSERT_NE(scenario, nullptr);
    QLMProjectEntity* owner = scenario->GetOwner();
    scenario->SetOwner(scenario);
    SaveAs("Loop");
    scenario->SetOwner(owner);
    SaveAs("Good");
    const fs::path loop = dir / "Loop" / "Loop.prj";
    const fs::path good = dir / "Good" / "Good.prj";
    const std::string saved = ReadBytes(good);

    Change("Changed");
    answers = {IDNO};
    hook.messageBoxes.clear();
    chosenPaths = {loop.string()};
    PressCtrl(Qt::Key_O);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Do you want to save the changes you made\nin project GOOD?",
                                                    loop.string() +
                                                        " is damaged: the owners of its model elements form a loop."}));
    EXPECT_EQ(Kernel().GetProject(), nullptr);
    EXPECT_TRUE(app->GetOpenDiagrams().empty());
    // The project open before stays on disk as it was and opens again, whole.
    EXPECT_EQ(ReadBytes(good), saved);
    chosenPaths = {good.string()};
    hook.messageBoxes.clear();
    PressCtrl(Qt::Key_O);
    EXPECT_TRUE(Messages().empty());
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_STREQ(Kernel().GetProjectName().GetString(), "Good");
    EXPECT_NE(Kernel().GetEntity(module), nullptr);
}

TEST_F(ProjectFailures, ADamagedProjectOnTheCommandLineIsReportedAndEndsTheProgramWithAFailure)
{
    answers = {IDNO};
    app->CloseProject();
    MainFrame()->DestroyWindow();
    app.reset();
    WriteBytes(dir / "cut.prj", "\x05\0");
    fs::current_path(dir);
    CommandManager::ResetInstanceCount();
    app = std::make_unique<CQuilmaApp>();
    app->SetDataFolder((QlmBinaryDir() + "/data").c_str());
    hook.messageBoxes.clear();
    EXPECT_FALSE(Start({"cut.prj"}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Unexpected end of file while reading " +
                                                   (dir / "cut.prj").string() + "."});
    EXPECT_EQ(app->ExitInstance(), 1);
}

// ---- Save As that fails --------------------------------------------------------------------------------

TEST_F(ProjectFailures, AFailedSaveAsKeepsTheFormerLocationAndCtrlSSavesThere)
{
    SaveAs("P");
    const fs::path folder = dir / "P";
    struct Row
    {
        const char* chosen;
        const char* failingWrite; // a file whose writing fails (empty: none)
        std::string message;
    };
    const Row rows[] = {
        {"/proc/QuilmaProject", "",
         "Cannot create directory /proc/QuilmaProject.\nPlease make sure that the disk is not full and\nyou are "
         "have the appropriate permission.\n\n/proc/QuilmaProject: No such file or directory."},
        {"Q", "Q.prj",
         "Quilma could not write project " + (dir / "Q" / "Q.prj").string() +
             ".\nPlease make sure there is space available on device and\nyou have the required permission.\n\n" +
             (dir / "Q" / "Q.prj").string() + " could not be written."},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.chosen);
        const QLMKERNELID changed = Change(row.chosen[0] == '/' ? "First" : "Second");
        const CString title = MainTitle();
        const std::string failing = row.failingWrite;
        ProjectFileSaver::FailWriteSeam() = [failing](const CString& path)
        { return !failing.empty() && AfxGetFileName(path) == CString(failing.c_str()); };
        hook.messageBoxes.clear();
        chosenPaths = {row.chosen[0] == '/' ? std::string(row.chosen) : (dir / row.chosen).string()};
        Menu(ID_FILE_SAVE_PROJECT_AS);
        ProjectFileSaver::FailWriteSeam() = nullptr;
        EXPECT_EQ(Messages(), std::vector<std::string>{row.message});
        // The output window keeps the box's words, its lines joined into one.
        std::string joined;
        for (std::size_t at = 0; at < row.message.size(); ++at)
        {
            if (row.message[at] != '\n')
                joined += row.message[at];
            else if (at + 1 == row.message.size() || row.message[at + 1] != '\n')
                joined += ' ';
        }
        const std::vector<std::string> lines = OutputLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), joined), lines.end()) << joined;
        EXPECT_TRUE(AfxComparePath(Kernel().GetProjectDir(), folder.string().c_str()));
        EXPECT_STREQ(Kernel().GetProjectName().GetString(), "P");
        EXPECT_STREQ(Kernel().GetProject()->GetName().GetString(), "P");
        EXPECT_STREQ(MainTitle().GetString(), title.GetString());
        EXPECT_FALSE(fs::exists(dir / "Q")); // the folder made for the failed save went again

        // Ctrl+S saves where the project was saved before.
        hook.messageBoxes.clear();
        PressCtrl(Qt::Key_S);
        EXPECT_TRUE(Messages().empty());
        answers = {IDNO};
        ASSERT_TRUE(app->CloseProject());
        ASSERT_TRUE(app->OpenProjectFile((folder / "P.prj").string().c_str()));
        EXPECT_NE(Kernel().GetEntity(changed), nullptr);
    }
}

// ---- Ctrl+N ---------------------------------------------------------------------------------------------

TEST_F(ProjectFailures, CtrlNAsksOnlyWhenADiagramWasChanged)
{
    SaveAs("P");
    const fs::path project = dir / "P" / "P.prj";
    struct Row
    {
        const char* what;
        bool reopen; // the saved project opened afresh first
        bool change;
        bool asks;
    };
    const Row rows[] = {
        {"a project just opened", true, false, false},
        {"a project changed after opening", true, true, true},
        // A fresh project holds nothing the user made: it goes without asking.
        {"a new project", false, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        if (row.reopen)
        {
            answers = {IDNO};
            ASSERT_TRUE(app->CloseProject());
            chosenPaths = {project.string()};
            PressCtrl(Qt::Key_O);
            ASSERT_NE(Kernel().GetProject(), nullptr);
        }
        if (row.change)
            Change("Changed");
        answers = {IDCANCEL};
        hook.messageBoxes.clear();
        PressCtrl(Qt::Key_N);
        ASSERT_EQ(Messages().size(), row.asks ? 1u : 0u);
        if (row.asks)
        {
            EXPECT_EQ(Messages().front().rfind("Do you want to save the changes you made\nin project ", 0), 0u);
            // Cancel keeps it; No lets the new project come.
            EXPECT_NE(Kernel().GetProject(), nullptr);
            answers = {IDNO};
            PressCtrl(Qt::Key_N);
        }
        EXPECT_STREQ(Kernel().GetProject()->GetName().GetString(), "NewProject");
    }
}

// ---- a save interrupted at each step -----------------------------------------------------------------------

TEST_F(ProjectFailures, ASaveStoppedAfterEachStepReopensOldOrNewNeverMixed)
{
    // The old project: modules A and B, each with its class diagram.
    const QLMKERNELID a = Change("A");
    const QLMKERNELID b = Change("B");
    ASSERT_NE(app->OpenClassDiagramOf(a), nullptr);
    ASSERT_NE(app->OpenClassDiagramOf(b), nullptr);
    SaveAs("P");
    const fs::path folder = dir / "P";
    const auto before = Contents(folder);

    // Opens the old project afresh in dir/P, changes it (A renamed, so its
    // diagram moves to C.der; a module X more) and saves it, stopped by the
    // seam at the step (none: -1). Whether it stopped.
    auto saveStoppedAt = [&](int stop)
    {
        answers = {IDNO};
        EXPECT_TRUE(app->CloseProject());
        RestoreFolder(folder, before);
        EXPECT_TRUE(app->OpenProjectFile((folder / "P.prj").string().c_str()));
        EXPECT_TRUE(Kernel().GetEntity(a)->Rename("C"));
        Change("X");
        int steps = 0;
        bool stopped = false;
        ProjectFileSaver::StopSeam() = [&]() { return stopped = steps++ == stop; };
        PressCtrl(Qt::Key_S);
        ProjectFileSaver::StopSeam() = nullptr;
        return stopped;
    };
    EXPECT_FALSE(saveStoppedAt(-1));
    const auto after = Contents(folder);
    ASSERT_TRUE(after.count("C.der") == 1 && after.count("A.der") == 0);

    // Each stop point, the folder kept as a crash would leave it.
    std::vector<fs::path> crashes;
    for (int stop = 0; saveStoppedAt(stop); ++stop)
    {
        const fs::path crash = dir / ("crash" + std::to_string(stop));
        fs::copy(folder, crash, fs::copy_options::recursive);
        crashes.push_back(crash);
    }
    ASSERT_GE(crashes.size(), 5u);

    // Each opens as the old project or the new one, whole, and the open
    // removes what the interrupted save left (only names a save makes: a
    // file of the user's that ends so stays); the next save leaves nothing
    // of it either.
    int olds = 0;
    int leftovers = 0;
    for (const fs::path& crash : crashes)
    {
        SCOPED_TRACE(crash.filename().string());
        for (const auto& entry : fs::directory_iterator(crash))
            leftovers += entry.path().filename().string().ends_with(".~new") ? 1 : 0;
        WriteBytes(crash / "notes.txt.~new", "the user's");
        answers = {IDNO};
        hook.messageBoxes.clear();
        chosenPaths = {(crash / "P.prj").string()};
        PressCtrl(Qt::Key_O);
        EXPECT_TRUE(Messages().empty());
        ASSERT_NE(Kernel().GetProject(), nullptr);
        auto seen = Contents(crash);
        EXPECT_EQ(ReadBytes(crash / "notes.txt.~new"), "the user's");
        seen.erase("notes.txt.~new");
        fs::remove(crash / "notes.txt.~new");
        for (const auto& [name, bytes] : seen)
            EXPECT_FALSE(name.ends_with(".~new")) << name << " left after the open";
        const bool isOld = seen == before;
        olds += isOld ? 1 : 0;
        EXPECT_TRUE(isOld || seen == after);
        EXPECT_STREQ(Kernel().GetEntity(a)->GetName().GetString(), isOld ? "A" : "C");
        EXPECT_STREQ(app->GetDiskFileName(a).GetString(), isOld ? "A.der" : "C.der");
        PressCtrl(Qt::Key_S);
        for (const auto& entry : fs::directory_iterator(crash))
            EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
    }
    EXPECT_GE(olds, 1);
    EXPECT_LT(olds, int(crashes.size()));
    EXPECT_GT(leftovers, 0) << "the stopped saves left temporaries to remove";
}

// ---- diagram files the open cannot read -------------------------------------------------------------------

// A diagram file that does not open is named in the output window with its
// path and why; a save keeps it on disk as it is and in the project's list,
// and the open after the file reads again shows the diagram.
TEST_F(ProjectFailures, ADiagramFileThatDoesNotOpenIsNamedKeptBySavesAndShownOnceItReads)
{
    const QLMKERNELID a = Change("A");
    ASSERT_NE(app->OpenClassDiagramOf(a), nullptr);
    SaveAs("P");
    const fs::path folder = dir / "P";
    const fs::path file = folder / "A.der";
    const fs::path project = folder / "P.prj";
    const auto saved = Contents(folder);
    const std::string sound = saved.at("A.der");
    const fs::path copy = dir / "Copy";
    struct Row
    {
        const char* what;
        const char* reason;
        std::function<void()> spoil;
    };
    const Row rows[] = {
        {"moved away", "missing", [&] { fs::remove(file); }},
        {"a link that leads nowhere", "missing", [&] { fs::remove(file); fs::create_symlink("../Elsewhere/A.der", file); }},
        {"a folder in its place", "unreadable", [&] { fs::remove(file); fs::create_directory(file); }},
        // As root no mode stops a read: a file whose read fails stands for it.
        {"a read that fails", "unreadable", [&] { fs::remove(file); fs::create_symlink("/proc/self/mem", file); }},
        {"cut in half", "damaged", [&] { WriteBytes(file, sound.substr(0, sound.size() / 2)); }},
    };
    // What stands at the file's name: its kind and, for a file, its bytes.
    auto state = [&file]()
    {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(file, ec);
        if (fs::is_symlink(status))
            return "link to " + fs::read_symlink(file).string();
        if (fs::is_directory(status))
            return std::string("folder");
        return fs::exists(status) ? "file " + ReadBytes(file) : std::string("nothing");
    };
    // What the folder holds, links and folders as such.
    auto snapshot = [](const fs::path& where)
    {
        std::map<std::string, std::string> seen;
        for (const auto& entry : fs::directory_iterator(where))
        {
            const fs::file_status status = entry.symlink_status();
            seen[entry.path().filename().string()] =
                fs::is_symlink(status)     ? "link to " + fs::read_symlink(entry.path()).string()
                : fs::is_directory(status) ? std::string("folder")
                                           : "file " + ReadBytes(entry.path());
        }
        return seen;
    };
    // The keys of the project's diagram-file list, in its order.
    auto listed = [&]()
    {
        std::vector<QLMKERNELID> keys;
        for (POSITION pos = app->GetDiskFiles().GetHeadPosition(); pos != nullptr;)
            keys.push_back(static_cast<CDiskFile*>(app->GetDiskFiles().GetNext(pos))->GetKey());
        return keys;
    };
    auto open = [&]()
    {
        answers = {IDNO};
        hook.messageBoxes.clear();
        chosenPaths = {project.string()};
        PressCtrl(Qt::Key_O);
        ASSERT_NE(Kernel().GetProject(), nullptr);
    };
    auto namedLines = [&]()
    {
        std::vector<std::string> named;
        for (const std::string& line : OutputLines())
            if (line.find(file.string()) != std::string::npos)
                named.push_back(line);
        return named;
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        answers = {IDNO};
        ASSERT_TRUE(app->CloseProject());
        RestoreFolder(folder, saved);
        row.spoil();
        const std::string spoiled = state();
        open();
        const std::vector<QLMKERNELID> read = listed();
        const auto placeOfA = [](const std::vector<QLMKERNELID>& keys, QLMKERNELID key)
        { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
        ASSERT_LT(placeOfA(read, a), std::ptrdiff_t(read.size()));
        EXPECT_EQ(app->FindDiagramView(a), nullptr);
        EXPECT_EQ(namedLines(), std::vector<std::string>{"The diagram file " + file.string() + " is " + row.reason +
                                                         ": its diagram is not shown. The file stays in the project "
                                                         "as it is, and no save changes or removes it."});

        // Saved twice, with a change and a class diagram of another module
        // named A between: the file is still there, as it was, still listed,
        // and the other diagram's file has a name of its own.
        Change("Changed");
        const QLMKERNELID other = Kernel().AddTopModule(1);
        ASSERT_TRUE(Kernel().GetEntity(other)->Rename("Other"));
        const QLMKERNELID namesake = Kernel().AddSubModule(other, 0);
        ASSERT_TRUE(Kernel().GetEntity(namesake)->Rename("A"));
        ASSERT_NE(app->OpenClassDiagramOf(namesake), nullptr);
        PressCtrl(Qt::Key_S);
        PressCtrl(Qt::Key_S);
        EXPECT_EQ(state(), spoiled);
        EXPECT_STREQ(app->GetDiskFileName(a).GetString(), "A.der");
        EXPECT_STREQ(app->GetDiskFileName(namesake).GetString(), "A0.der");
        // Listed at its place in the list as read, the others in their order.
        std::vector<QLMKERNELID> order = listed();
        EXPECT_EQ(placeOfA(order, a), placeOfA(read, a));
        std::erase(order, namesake);
        EXPECT_EQ(order, read);
        open();
        EXPECT_STREQ(app->GetDiskFileName(a).GetString(), "A.der");
        EXPECT_EQ(state(), spoiled);
        EXPECT_EQ(namedLines().size(), 1u);
        EXPECT_EQ(listed().size(), read.size() + 1);

        // Save As into another folder: a file that can be read goes there
        // as it is; one that cannot is named as not carried over. Either way
        // it stays listed under its name, the old folder is as it was, and a
        // sound file put there shows the diagram at the next open.
        const auto oldFolder = snapshot(folder);
        fs::remove_all(copy);
        order = listed();
        SaveAs("Copy");
        EXPECT_EQ(state(), spoiled);
        EXPECT_EQ(snapshot(folder), oldFolder);
        EXPECT_STREQ(app->GetDiskFileName(a).GetString(), "A.der");
        EXPECT_EQ(listed(), order);
        const std::string notCarried = "The diagram file " + file.string() + " is " + row.reason +
                                       ": it was not carried over to " + copy.string() +
                                       ". Its diagram stays in the project as A.der and shows at the next open "
                                       "once the file is there.";
        const auto lines = OutputLines();
        const bool named = std::find(lines.begin(), lines.end(), notCarried) != lines.end();
        if (std::string(row.reason) == "damaged")
        {
            EXPECT_FALSE(named);
            EXPECT_EQ(ReadBytes(copy / "A.der"), spoiled.substr(5));
        }
        else
        {
            EXPECT_TRUE(named);
            EXPECT_FALSE(fs::exists(fs::symlink_status(copy / "A.der")));
        }
        answers = {IDNO};
        ASSERT_TRUE(app->CloseProject());
        WriteBytes(copy / "A.der", sound);
        answers = {IDNO};
        chosenPaths = {(copy / "Copy.prj").string()};
        PressCtrl(Qt::Key_O);
        EXPECT_NE(app->FindDiagramView(a), nullptr);
        EXPECT_STREQ(app->GetDiskFileName(a).GetString(), "A.der");

        // Readable again: the next open shows the diagram.
        answers = {IDNO};
        ASSERT_TRUE(app->CloseProject());
        fs::remove_all(file);
        WriteBytes(file, sound);
        open();
        EXPECT_NE(app->FindDiagramView(a), nullptr);
        EXPECT_TRUE(namedLines().empty());
        EXPECT_TRUE(Messages().empty());
    }

    // Readable again before Save As: a copy that fails fails the save with
    // why and changes nothing; the next one carries the file as it is now.
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    fs::remove(file);
    open();
    ASSERT_EQ(app->FindDiagramView(a), nullptr);
    WriteBytes(file, sound);
    const auto oldFolder = Contents(folder);
    fs::remove_all(copy);
    ProjectFileSaver::FailWriteSeam() = [&copy](const CString& path) { return fs::path(path.GetString()) == copy / "A.der"; };
    hook.messageBoxes.clear();
    chosenPaths = {copy.string()};
    Menu(ID_FILE_SAVE_PROJECT_AS);
    ProjectFileSaver::FailWriteSeam() = nullptr;
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "Quilma could not write project " + (copy / "Copy.prj").string() +
                              ".\nPlease make sure there is space available on device and\nyou have the required "
                              "permission.\n\n" + (copy / "A.der").string() + " could not be written."});
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(Contents(folder), oldFolder);
    SaveAs("Copy");
    EXPECT_EQ(ReadBytes(copy / "A.der"), sound);
    EXPECT_EQ(Contents(folder), oldFolder);
    answers = {IDNO};
    chosenPaths = {(copy / "Copy.prj").string()};
    PressCtrl(Qt::Key_O);
    EXPECT_NE(app->FindDiagramView(a), nullptr);

    // Its element deleted, the file it could not read is no longer listed
    // (no diagram is left to show it) and stays on disk as it is.
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    const std::string cut = sound.substr(0, sound.size() / 2);
    WriteBytes(copy / "A.der", cut);
    answers = {IDNO};
    chosenPaths = {(copy / "Copy.prj").string()};
    PressCtrl(Qt::Key_O);
    ASSERT_EQ(app->FindDiagramView(a), nullptr);
    auto* module = dynamic_cast<QLMModule*>(Kernel().GetEntity(a));
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(module->Delete());
    AfxPumpMessages();
    ASSERT_EQ(Kernel().GetEntity(a), nullptr);
    hook.messageBoxes.clear();
    PressCtrl(Qt::Key_S);
    PressCtrl(Qt::Key_S);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(app->GetDiskFileName(a).IsEmpty());
    EXPECT_EQ(ReadBytes(copy / "A.der"), cut);
    answers = {IDNO};
    chosenPaths = {(copy / "Copy.prj").string()};
    PressCtrl(Qt::Key_O);
    EXPECT_TRUE(app->GetDiskFileName(a).IsEmpty());
    EXPECT_EQ(ReadBytes(copy / "A.der"), cut);
}

// The libraries' diagram file does not read; opening a library makes that
// diagram afresh. The save writes it under a name of its own and keeps the
// file it could not read, listed and as it was, naming both; put back, that
// file is named at the open as holding another diagram of the element,
// while the new one shows; no save drops either entry.
TEST_F(ProjectFailures, AFreshDiagramBesideAFileThatDoesNotReadKeepsBothFilesListed)
{
    const fs::path libs = dir / "libs";
    fs::create_directories(libs);
    chosenPaths = {(libs / "Parts").string()};
    Menu(ID_FILE_SAVE_PROJECT_AS);
    ASSERT_TRUE(fs::exists(libs / "Parts" / "Parts.prj"));
    answers = {IDNO};
    PressCtrl(Qt::Key_N);
    Change("A");
    SaveAs("P");
    const fs::path folder = dir / "P";
    const fs::path project = folder / "P.prj";
    const QLMKERNELID libraries = Kernel().GetProject()->GetLibrariesModule()->GetId();
    const std::string oldName = app->GetDiskFileName(libraries).GetString();
    ASSERT_FALSE(oldName.empty());
    const fs::path old = folder / oldName;
    const std::string sound = ReadBytes(old);
    const std::string cut = sound.substr(0, sound.size() / 2);
    const CString shipped = app->GetDirectories(IDS_LIBRARY_FILES);
    app->SetDirectories(IDS_LIBRARY_FILES, CString(libs.string().c_str()) + ";" + shipped);
    // The entries of the element, in the list's order.
    auto entries = [&]()
    {
        std::vector<std::string> names;
        for (POSITION pos = app->GetDiskFiles().GetHeadPosition(); pos != nullptr;)
        {
            auto* entry = static_cast<CDiskFile*>(app->GetDiskFiles().GetNext(pos));
            if (entry->GetKey() == libraries)
                names.push_back(entry->GetFileName().GetString());
        }
        return names;
    };
    auto open = [&]()
    {
        answers = {IDNO};
        ASSERT_TRUE(app->CloseProject());
        hook.messageBoxes.clear();
        chosenPaths = {project.string()};
        PressCtrl(Qt::Key_O);
        ASSERT_NE(Kernel().GetProject(), nullptr);
    };
    auto lineNaming = [&](const fs::path& file)
    {
        std::vector<std::string> lines;
        for (const std::string& line : OutputLines())
            if (line.find(file.string()) != std::string::npos)
                lines.push_back(line);
        return lines;
    };

    WriteBytes(old, cut);
    open();
    ASSERT_EQ(app->FindDiagramView(libraries), nullptr);
    // Project > Open Library..., "Parts" chosen: the libraries' diagram is made afresh.
    auto others = hook.onDialog;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        auto* library = dynamic_cast<COpenLibraryDialog*>(dialog);
        if (library == nullptr)
            return others(dialog);
        CListCtrl& list = library->GetList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == "Parts")
            {
                list.SetItemState(-1, 0, LVIS_SELECTED);
                list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
            }
        library->OnOpen();
        return IDOK;
    };
    Menu(ID_PROJECT_OPEN_LIBRARY);
    hook.onDialog = others;
    ASSERT_NE(app->FindDiagramView(libraries), nullptr) << "the libraries' diagram made afresh";

    hook.messageBoxes.clear();
    PressCtrl(Qt::Key_S);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ReadBytes(old), cut) << "the file that did not read is as it was";
    const std::vector<std::string> listed = entries();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1], oldName);
    const fs::path fresh = folder / listed[0];
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_EQ(lineNaming(fresh), std::vector<std::string>{"The new diagram of Libraries was saved as " +
                                                          fresh.string() + ". Its earlier layout stays in " +
                                                          old.string() + ", which could not be read: both files "
                                                          "stay in the project."});

    // The old file put back: the new diagram shows, the old file is named.
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    WriteBytes(old, sound);
    open();
    EXPECT_TRUE(Messages().empty());
    EXPECT_NE(app->FindDiagramView(libraries), nullptr);
    EXPECT_EQ(entries(), listed);
    ASSERT_FALSE(lineNaming(old).empty());
    EXPECT_EQ(lineNaming(old).back(), "The diagram file " + old.string() + " holds another diagram of Libraries (the "
                                          "one shown is " + listed[0] + "): it is not shown. The file stays in the "
                                          "project as it is, and no save changes or removes it.");
    // Saved again, twice, and opened: both stay, as they were.
    Change("B");
    PressCtrl(Qt::Key_S);
    PressCtrl(Qt::Key_S);
    EXPECT_EQ(ReadBytes(old), sound);
    EXPECT_EQ(entries(), listed);
    open();
    EXPECT_EQ(entries(), listed);
    EXPECT_NE(app->FindDiagramView(libraries), nullptr);
    EXPECT_EQ(ReadBytes(old), sound);
}

// ---- no save without a project ----------------------------------------------------------------------------

TEST_F(ProjectFailures, WithNoProjectOpenCtrlSAndSaveAsWriteNothing)
{
    SaveAs("P");
    answers = {IDNO};
    Menu(ID_FILE_CLOSE_PROJECT);
    ASSERT_EQ(Kernel().GetProject(), nullptr);
    auto everything = [this]()
    {
        std::set<std::string> paths;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            paths.insert(entry.path().string());
        return paths;
    };
    const std::set<std::string> before = everything();
    hook.messageBoxes.clear();
    // Were the "Save As" box to come, it would be answered with the name Ghost.
    chosenPaths = {(dir / "Ghost").string()};
    PressCtrl(Qt::Key_S);
    Menu(ID_FILE_SAVE_PROJECT);
    Menu(ID_FILE_SAVE_PROJECT_AS);
    EXPECT_EQ(chosenPaths.size(), 1u) << "no Save As box came";
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(fs::exists(dir / "Ghost"));
    EXPECT_EQ(Kernel().GetProject(), nullptr);
    EXPECT_EQ(MainTitle().Find('{'), -1) << MainTitle().GetString();
}

// ---- an interrupted save, finished or undone by the open ----------------------------------------------------

TEST_F(ProjectFailures, AnOpenSaysWhetherItFinishedOrUndidAnInterruptedSave)
{
    const QLMKERNELID a = Change("A");
    ASSERT_NE(app->OpenClassDiagramOf(a), nullptr);
    SaveAs("P");
    const fs::path folder = dir / "P";
    const fs::path project = folder / "P.prj";
    const auto before = Contents(folder);
    struct Row
    {
        const char* what;
        int stop; // the save's step at which it stops, as a kill would stop it
        std::string line; // "%s" stands for the project file
        const char* name; // A's name as the project opens
    };
    const Row rows[] = {
        {"killed before its commit", 0,
         "The last save of project %s was interrupted before all of it was written: the open undid it, and the "
         "project is as it was saved before, without the changes of that save.",
         "A"},
        {"killed after its commit", 1,
         "The last save of project %s was interrupted after all of it was written: the open finished it, and the "
         "project is as that save wrote it.",
         "C"},
        {"not killed", -1, "", "C"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        answers = {IDNO};
        ASSERT_TRUE(app->CloseProject());
        RestoreFolder(folder, before);
        ASSERT_TRUE(app->OpenProjectFile(project.string().c_str()));
        ASSERT_TRUE(Kernel().GetEntity(a)->Rename("C"));
        Change("X");
        int steps = 0;
        ProjectFileSaver::StopSeam() = [&]() { return steps++ == row.stop; };
        PressCtrl(Qt::Key_S);
        ProjectFileSaver::StopSeam() = nullptr;

        answers = {IDNO};
        chosenPaths = {project.string()};
        PressCtrl(Qt::Key_O);
        ASSERT_NE(Kernel().GetProject(), nullptr);
        EXPECT_STREQ(Kernel().GetEntity(a)->GetName().GetString(), row.name);
        std::vector<std::string> said;
        for (const std::string& line : OutputLines())
            if (line.rfind("The last save of project ", 0) == 0)
                said.push_back(line);
        std::string expected = row.line;
        if (const auto at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, project.string());
        EXPECT_EQ(said, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
    }
}

} // namespace
