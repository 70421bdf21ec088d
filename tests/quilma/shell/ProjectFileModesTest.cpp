// What a save and an open do to the files around them, driven through the
// main window's keys: a save keeps the mode, group and extended attributes of
// each file it replaces and refuses a read-only file before writing anything;
// a failed open names the file and why; an open or a save removes only the
// temporaries of its own project's files.

#include "ProjectFailuresSupport.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{

struct FileMarks
{
    mode_t mode = 0;
    gid_t group = 0;
    std::string attribute; // the value of "user.quilma-test", "" when none
    bool operator==(const FileMarks&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FileMarks& marks)
{
    return out << std::oct << marks.mode << std::dec << " group " << marks.group << " \"" << marks.attribute << "\"";
}

const char kAttribute[] = "user.quilma-test";

FileMarks MarksOf(const fs::path& path)
{
    struct stat st{};
    FileMarks marks;
    if (::stat(path.c_str(), &st) != 0)
        return marks;
    marks.mode = st.st_mode & 07777;
    marks.group = st.st_gid;
    char value[64] = {};
    const ssize_t length = ::getxattr(path.c_str(), kAttribute, value, sizeof value - 1);
    if (length > 0)
        marks.attribute.assign(value, std::size_t(length));
    return marks;
}

// Sets what a user may set on a file; FALSE when the file system takes no
// user attributes (the rest is set then all the same).
bool Mark(const fs::path& path, const FileMarks& marks)
{
    EXPECT_EQ(::chown(path.c_str(), uid_t(-1), marks.group), 0);
    EXPECT_EQ(::chmod(path.c_str(), marks.mode), 0);
    return marks.attribute.empty() ||
           ::setxattr(path.c_str(), kAttribute, marks.attribute.data(), marks.attribute.size(), 0) == 0;
}

class ProjectFileModes : public ProjectFailures
{
protected:
    // A project P with the class diagram A.der beside its module diagram, saved.
    void SaveProjectWithClassDiagram()
    {
        a = Change("A");
        ASSERT_NE(app->OpenClassDiagramOf(a), nullptr);
        SaveAs("P");
        folder = dir / "P";
        ASSERT_TRUE(fs::exists(folder / "A.der"));
    }
    std::map<std::string, FileMarks> MarksIn()
    {
        std::map<std::string, FileMarks> marks;
        for (const auto& entry : fs::directory_iterator(folder))
            marks[entry.path().filename().string()] = MarksOf(entry.path());
        return marks;
    }
    std::string CannotWrite(const std::string& reason)
    {
        return "Quilma could not write project " + (folder / "P.prj").string() +
               ".\nPlease make sure there is space available on device and\nyou have the required permission.\n\n" +
               reason;
    }

    QLMKERNELID a = 0;
    fs::path folder;
};

// A file the user marked read-only stops Ctrl+S before anything is written:
// the box names the file, every file keeps its bytes and its mode, and no
// temporary stays; made writable again, the next Ctrl+S saves.
TEST_F(ProjectFileModes, AReadOnlyFileStopsTheSaveBeforeAnythingIsWritten)
{
    SaveProjectWithClassDiagram();
    for (const char* readOnly : {"P.prj", "A.der"})
    {
        SCOPED_TRACE(readOnly);
        const fs::path path = folder / readOnly;
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        Change((std::string("Changed") + readOnly[0]).c_str());
        const auto bytes = Contents(folder);
        const auto marks = MarksIn();
        hook.messageBoxes.clear();
        PressCtrl(Qt::Key_S);
        EXPECT_EQ(Messages(), std::vector<std::string>{CannotWrite(path.string() + " is read-only.")});
        EXPECT_EQ(Contents(folder), bytes);
        EXPECT_EQ(MarksIn(), marks);

        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        hook.messageBoxes.clear();
        PressCtrl(Qt::Key_S);
        EXPECT_TRUE(Messages().empty());
        EXPECT_NE(Contents(folder), bytes);
        EXPECT_EQ(MarksOf(path).mode, 0644u);
    }
}

// Every file a save replaces keeps the mode, the group and the extended
// attributes the user gave it; a file the save makes new gets the usual mode.
TEST_F(ProjectFileModes, ASaveKeepsTheModeGroupAndAttributesOfEachFileItReplaces)
{
    SaveProjectWithClassDiagram();
    const FileMarks projectMarks{0640, 4242, "kept"};
    const FileMarks diagramMarks{0604, 4343, "also kept"};
    const bool attributes = Mark(folder / "P.prj", projectMarks) && Mark(folder / "A.der", diagramMarks);
    const auto before = Contents(folder);
    const QLMKERNELID b = Change("B");
    ASSERT_NE(app->OpenClassDiagramOf(b), nullptr);
    hook.messageBoxes.clear();
    PressCtrl(Qt::Key_S);
    EXPECT_TRUE(Messages().empty());
    ASSERT_NE(ReadBytes(folder / "P.prj"), before.at("P.prj"));
    auto expect = [attributes](FileMarks marks)
    {
        if (!attributes)
            marks.attribute.clear();
        return marks;
    };
    EXPECT_EQ(MarksOf(folder / "P.prj"), expect(projectMarks));
    EXPECT_EQ(MarksOf(folder / "A.der"), expect(diagramMarks));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(MarksOf(folder / "B.der").mode, 0666u & ~mask);
}

// Each failed open names the file and says what is wrong with it.
TEST_F(ProjectFileModes, AFailedOpenNamesTheFileAndWhy)
{
    SaveProjectWithClassDiagram();
    const std::string saved = ReadBytes(folder / "P.prj");
    // The name of the library the project uses, damaged in the project file.
    std::string unlinked = saved;
    const std::size_t at = unlinked.find("UMLPredefinedTypes.prj");
    ASSERT_NE(at, std::string::npos);
    unlinked[at + 3] = 'x';
    struct Row
    {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::vector<std::string> messages; // "%s" stands for the file's path
    };
    const Row rows[] = {
        {"Unlinked.prj", [&](const fs::path& p) { WriteBytes(p, unlinked); },
         {"The path of the UMLxredefinedTypes library couldn't be found.\nPlease make sure that the parent folder is "
          "listed in the Tools->Options->Directories->Library Files\n%s uses the library UMLxredefinedTypes.prj."}},
        {"Generic.prj", [&](const fs::path& p) { WriteBytes(p, saved.substr(0, 3)); },
         {"Unexpected end of file while reading %s."}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const fs::path path = folder / row.name;
        row.make(path);
        answers = {IDNO};
        hook.messageBoxes.clear();
        chosenPaths = {path.string()};
        PressCtrl(Qt::Key_O);
        std::vector<std::string> expected = row.messages;
        for (std::string& text : expected)
            if (const auto where = text.find("%s"); where != std::string::npos)
                text.replace(where, 2, path.string());
        EXPECT_EQ(Messages(), expected);
        EXPECT_EQ(Kernel().GetProject(), nullptr);
        fs::remove(path);
    }
}

// Two projects saved into one folder: opening or saving one removes what an
// interrupted save of its own files left, never the other's temporaries.
TEST_F(ProjectFileModes, TwoProjectsInOneFolderKeepEachOthersTemporaries)
{
    SaveProjectWithClassDiagram();
    const std::vector<std::string> own = {"P.prj.~new", "A.der.~new"};
    const std::vector<std::string> others = {"Q.prj.~new", "Other.der.~new", "A0.der.~new"};
    auto leave = [&]
    {
        for (const auto& names : {own, others})
            for (const std::string& name : names)
                WriteBytes(folder / name, "a save of " + name + " cut short");
    };
    auto temporaries = [&]
    {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : Contents(folder))
            if (name.ends_with(".~new"))
                names.push_back(name);
        return names;
    };
    const std::vector<std::string> kept = {"A0.der.~new", "Other.der.~new", "Q.prj.~new"};

    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    leave();
    chosenPaths = {(folder / "P.prj").string()};
    PressCtrl(Qt::Key_O);
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_EQ(temporaries(), kept);

    leave();
    Change("Changed");
    PressCtrl(Qt::Key_S);
    EXPECT_EQ(temporaries(), kept);
}

} // namespace
