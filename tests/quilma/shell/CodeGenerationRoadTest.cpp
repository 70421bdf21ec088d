// Tools > "&Automatic code generation" on the "Fleet" model, as a user runs
// it: the output window lists every file the generation wrote, the support
// headers among them, and the README's command compiles the generated
// sources with the system compiler.

#include "RoadTestSupport.h"

#include "quilma/codegen/MemberCode.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/dialogs/DLGCodeGeneration.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/OclConstraintAnalysis.h"
#include "quilma/shell/BusyWork.h"
#include "quilma/shell/CMainFrame.h"

#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <sys/wait.h>

namespace
{

class CodeGenerationRoad : public RoadTest
{
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        auto others = hook.onDialog;
        hook.onDialog = [others](CDialog* dialog) -> INT_PTR
        { return dynamic_cast<DLGCodeGeneration*>(dialog) != nullptr ? IDOK : others(dialog); };
        BuildFleet();
        AfxPumpMessages();
    }
    // Person (name, age) owns cars (0..n) as their owner (1); a Car is a Vehicle.
    void BuildFleet()
    {
        fleet = Kernel().AddTopModule(0);
        ASSERT_TRUE(Kernel().GetEntity(fleet)->Rename("Fleet"));
        ASSERT_NE(app->OpenClassDiagramOf(fleet), nullptr);
        const QLMKERNELID person = Kernel().AddClass(fleet, 0, "Person");
        Kernel().AddAttributeTyped("name", "String", person);
        Kernel().AddAttributeTyped("age", "Integer", person);
        const QLMKERNELID car = Kernel().AddClass(fleet, 0, "Car");
        Kernel().AddAttributeTyped("plate", "String", car);
        drive = Kernel().AddMethodTyped("drive", "Void", car);
        Kernel().AddParameterTyped("km", "Integer", drive);
        const QLMKERNELID vehicle = Kernel().AddClass(fleet, 0, "Vehicle");
        ASSERT_NE(Kernel().AddInheritance(car, vehicle).first, 0u);
        auto* owns = dynamic_cast<QLMAssociation*>(Kernel().GetEntity(Kernel().AddAssociation(person, car).first));
        ASSERT_NE(owns, nullptr);
        CString message;
        ASSERT_TRUE(owns->GetServerRole()->Rename("cars"));
        owns->GetServerRole()->SetNavigable(1);
        ASSERT_NE(owns->GetServerRole()->SetMultiplicity("0..n", message), 0) << message.GetString();
        owns->GetServerRole()->SetOrdering(1);
        ASSERT_TRUE(owns->GetClientRole()->Rename("owner"));
        owns->GetClientRole()->SetNavigable(1);
        ASSERT_NE(owns->GetClientRole()->SetMultiplicity("1", message), 0) << message.GetString();
    }
    QLMKERNELID fleet = 0;
    QLMKERNELID drive = 0;

    // drive(km) checks km at its start.
    void RequireKmAtDrive()
    {
        auto* method = dynamic_cast<QLMMethod*>(Kernel().GetEntity(drive));
        ASSERT_NE(method, nullptr);
        CString error, code;
        ASSERT_TRUE(method->SetPreconditionText("km > 0", error, code, 0, nullptr)) << error.GetString();
    }
    // Car's source, its creation date and time aside.
    std::string CarSource()
    {
        std::istringstream lines(ReadBytes(dir / "Fleet" / "CodeGen" / "Fleet" / "Car.cpp"));
        std::string text;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("//Creation ", 0) != 0)
                text += line + "\n";
        return text;
    }

    // The options dialog's choices: the invariant form, the version, MFC.
    using D = DLGCodeGeneration;
    struct Options
    {
        UINT invariant;
        UINT version;
        bool mfc;
        bool operator==(const Options&) const = default;
    };
    static constexpr Options kDefaults{D::kAssertion, D::kTest, false};
    // What the dialog showed when it opened last, and what the user chooses
    // in it before OK (nothing: OK as it opens).
    Options opened{};
    std::optional<Options> choose;
    // The options dialog answered as a user does: read, the choice clicked, OK.
    void AnswerOptionsDialog()
    {
        auto others = hook.onDialog;
        hook.onDialog = [this, others](CDialog* dialog) -> INT_PTR
        {
            if (dynamic_cast<DLGCodeGeneration*>(dialog) == nullptr)
                return others(dialog);
            auto checked = [dialog](std::initializer_list<UINT> ids)
            {
                UINT found = 0;
                for (UINT id : ids)
                    if (dialog->IsDlgButtonChecked(int(id)))
                        found = found == 0 ? id : UINT(-1);
                return found;
            };
            opened = {checked({D::kComments, D::kAssertion, D::kException}), checked({D::kTest, D::kFinal}),
                      dialog->IsDlgButtonChecked(D::kMfcProject) != 0};
            auto click = [dialog](UINT id)
            {
                QTest::mouseClick(CWnd::WidgetOf(dialog->GetDlgItem(int(id))->GetSafeHwnd()), Qt::LeftButton);
                AfxPumpMessages();
            };
            if (choose)
            {
                click(choose->invariant);
                click(choose->version);
                if (choose->mfc != opened.mfc)
                    click(D::kMfcProject);
            }
            click(IDOK);
            return 0;
        };
    }
    // The command's exit status and what it printed.
    static std::pair<int, std::string> Run(const std::string& command)
    {
        std::string output;
        FILE* pipe = popen((command + " 2>&1").c_str(), "r");
        if (pipe == nullptr)
            return {-1, output};
        char buffer[4096];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, read);
        const int status = pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    }
};

TEST_F(CodeGenerationRoad, TheOutputWindowListsTheFilesAndTheReadmeCommandCompilesThem)
{
    chosenPaths = {(dir / "Fleet").string()};
    Choose("&Tools", "&Automatic code generation");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Model checking ended",
                                                    "Code generation ended. See log for details."}));

    // Every file below CodeGen is listed, and nothing else is.
    const fs::path project = dir / "Fleet";
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(project / "CodeGen"))
        if (entry.is_regular_file())
            files.push_back("Written: " + fs::relative(entry.path(), project).generic_string());
    std::vector<std::string> written;
    for (const std::string& line : OutputLines())
        if (line.rfind("Written: ", 0) == 0)
            written.push_back(line);
    std::sort(files.begin(), files.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, files);
    for (const char* file : {"Written: CodeGen/Fleet/Person.cpp", "Written: CodeGen/Fleet/Car.cpp",
                             "Written: CodeGen/Fleet/Vehicle.cpp", "Written: CodeGen/Fleet/Fleet.h",
                             "Written: CodeGen/include/ocl", "Written: CodeGen/include/codegen.h"})
        EXPECT_NE(std::find(written.begin(), written.end(), file), written.end()) << file;

    if (std::system("g++ --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no g++ to run the README's command with";
    const auto [status, output] =
        Run("cd '" + project.string() + "' && g++ -std=c++17 -I CodeGen/include -c $(find CodeGen -name '*.cpp')");
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, "");
    EXPECT_TRUE(fs::exists(project / "Person.o"));
}

TEST_F(CodeGenerationRoad, AFileLeftOutSaysWhyAtTheStartOfItsLine)
{
    // A name of 10,000 characters: its source file's name is too long for the disk.
    const std::string name = "Long" + std::string(9996, 'n');
    Kernel().AddClass(fleet, 0, name.c_str());
    chosenPaths = {(dir / "Fleet").string()};
    Choose("&Tools", "&Automatic code generation");
    const std::vector<std::string> messages = Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "The file: " + name + ".cpp could not be opened"),
              messages.end());

    std::vector<std::string> leftOut;
    for (const std::string& line : OutputLines())
        if (line.rfind("Not written: ", 0) == 0)
            leftOut.push_back(line);
    ASSERT_EQ(leftOut.size(), 1u);
    const std::string& line = leftOut.front();
    const std::string reason = std::string("(") + std::strerror(ENAMETOOLONG) + ")";
    EXPECT_NE(line.substr(0, 200).find(reason), std::string::npos) << line.substr(0, 200);
    EXPECT_EQ(line.rfind("Not written: CodeGen/Fleet/Longnnn", 0), 0u) << line.substr(0, 200);
    EXPECT_NE(line.find("nnn...nnn"), std::string::npos) << line.substr(0, 200);
    EXPECT_NE(line.find("nnn.cpp " + reason), std::string::npos) << line.substr(0, 200);
    // The other classes are still written.
    EXPECT_TRUE(fs::exists(dir / "Fleet" / "CodeGen" / "Fleet" / "Person.cpp"));
}

TEST_F(CodeGenerationRoad, TheOptionsDialogOpensWithTheOptionsOfTheLastGeneration)
{
    RequireKmAtDrive();
    AnswerOptionsDialog();
    struct Case
    {
        const char* what;
        Options chosen;
        // What the generated source holds (and, after the bar, does not).
        std::vector<std::string> holds;
        std::vector<std::string> lacks;
    };
    const Case cases[] = {
        {"exceptions, final, MFC", {D::kException, D::kFinal, true}, {"throw e;", "#include <stdafx.h>"}, {"assert("}},
        {"comments, test", {D::kComments, D::kTest, false}, {"//Precondition"}, {"throw e;", "assert(", "stdafx"}},
        {"assertions, final", {D::kAssertion, D::kFinal, false}, {"assert(bPrecondition);"}, {"throw e;", "stdafx"}},
    };
    // Before the first generation: assertions, a test build, no MFC.
    Options expected = kDefaults;
    chosenPaths = {(dir / "Fleet").string()};
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.what);
        choose = row.chosen;
        Choose("&Tools", "&Automatic code generation");
        EXPECT_EQ(opened, expected);
        const std::string generated = CarSource();
        for (const std::string& text : row.holds)
            EXPECT_NE(generated.find(text), std::string::npos) << text << "\n" << generated;
        for (const std::string& text : row.lacks)
            EXPECT_EQ(generated.find(text), std::string::npos) << text << "\n" << generated;
        expected = row.chosen;
    }
    // OK alone generates as the last generation did.
    choose.reset();
    const std::string last = CarSource();
    Choose("&Tools", "&Automatic code generation");
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(CarSource(), last);
}

// The options go with the project: generated with exceptions, the program
// ended and started again, the project opened, OK as the dialog opens keeps
// the checks throws; a file of options that cannot be read is named, and
// the project opens on the defaults.
TEST_F(CodeGenerationRoad, TheProjectOpensAfterARestartWithTheOptionsOfItsLastGeneration)
{
    RequireKmAtDrive();
    AnswerOptionsDialog();
    chosenPaths = {(dir / "Fleet").string()};
    choose = Options{D::kException, D::kFinal, true};
    Choose("&Tools", "&Automatic code generation");
    ASSERT_NE(CarSource().find("throw e;"), std::string::npos);
    const fs::path project = dir / "Fleet" / "Fleet.prj";
    const fs::path kept = dir / "Fleet" / ".codegen-options";
    ASSERT_TRUE(fs::exists(kept)) << "the options are kept beside the project";

    ASSERT_TRUE(Restart());
    hook.messageBoxes.clear();
    chosenPaths = {project.string()};
    Choose("&File", "&Open Project...");
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_STREQ(Kernel().GetProjectName().GetString(), "Fleet");
    choose.reset();
    Choose("&Tools", "&Automatic code generation");
    EXPECT_EQ(opened, (Options{D::kException, D::kFinal, true}));
    const std::string generated = CarSource();
    EXPECT_NE(generated.find("throw e;"), std::string::npos) << generated;
    EXPECT_EQ(generated.find("assert("), std::string::npos) << generated;

    // A new project starts on the defaults.
    Choose("&File", "&New Project");
    chosenPaths = {(dir / "Other").string()};
    Choose("&Tools", "Automatic code generation");
    EXPECT_EQ(opened, kDefaults);

    // Options that cannot be read: named in the output window, the defaults
    // offered, and the project open.
    struct Row
    {
        const char* what;
        std::function<void()> spoil;
    };
    const Row rows[] = {
        {"not ours", [&] { WriteBytes(kept, "invariant=2\n"); }},
        {"a value out of range", [&] { WriteBytes(kept, "Quilma code generation options 1\ninvariant 7\nmfc 0\nversion 0\n"); }},
        {"a folder", [&] { fs::remove(kept); fs::create_directory(kept); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(Restart());
        fs::remove_all(kept);
        row.spoil();
        chosenPaths = {project.string()};
        Choose("&File", "&Open Project...");
        ASSERT_NE(Kernel().GetProject(), nullptr);
        std::vector<std::string> named;
        for (const std::string& line : OutputLines())
            if (line.find(kept.string()) != std::string::npos)
                named.push_back(line);
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(named.front().rfind("The code generation options in " + kept.string() + " could not be read (", 0),
                  0u)
            << named.front();
        choose.reset();
        answers = {};
        Choose("&Tools", "&Automatic code generation");
        EXPECT_EQ(opened, kDefaults);
        EXPECT_NE(CarSource().find("assert("), std::string::npos);
    }
}

// A project whose options file is missing (copied without its dot-files,
// or older than the file) says so once, in the output window, where the
// options are first used: the constraint check, the code the Class
// Wizard's update writes, or the generation; once options are chosen, the
// project keeps them and says nothing more.
TEST_F(CodeGenerationRoad, AProjectWithoutItsOptionsFileSaysOnceThatTheDefaultsAreUsed)
{
    AnswerOptionsDialog();
    chosenPaths = {(dir / "Fleet").string()};
    Choose("&Tools", "&Automatic code generation");
    const fs::path project = dir / "Fleet" / "Fleet.prj";
    const fs::path kept = dir / "Fleet" / ".codegen-options";
    ASSERT_TRUE(fs::exists(kept));
    const std::string notice = "The project keeps no code generation options (" + kept.string() +
                               " is missing): the defaults are used until options are chosen.";
    auto told = [&]()
    {
        const std::vector<std::string> lines = OutputLines();
        return std::count(lines.begin(), lines.end(), notice);
    };
    auto open = [&]()
    {
        EXPECT_TRUE(Restart());
        chosenPaths = {project.string()};
        Choose("&File", "&Open Project...");
        ASSERT_NE(Kernel().GetProject(), nullptr);
    };
    auto* car = dynamic_cast<QLMMethod*>(Kernel().GetEntity(drive));
    ASSERT_NE(car, nullptr);
    const QLMKERNELID carClass = car->GetOwner()->GetId();
    // The three uses of the options.
    auto check = [&]()
    {
        CString result, warnings, translation;
        OclMarkList marks;
        QLMType* type = nullptr;
        OclConstraintAnalysis::CheckConstraint(0, Kernel().GetEntity(carClass), "self.oclIsKindOf(Vehicle)", result,
                                               warnings, translation, marks, type);
        EXPECT_TRUE(result.IsEmpty()) << result.GetString();
    };
    auto update = [&]()
    {
        auto* method = dynamic_cast<QLMMethod*>(Kernel().GetEntity(drive));
        ASSERT_NE(method, nullptr);
        EXPECT_FALSE(MemberCode::MethodDefinition(method, 1).IsEmpty());
    };
    auto generate = [&]()
    {
        choose.reset();
        Choose("&Tools", "&Automatic code generation");
        EXPECT_EQ(opened, kDefaults);
    };
    struct Row
    {
        const char* first;
        std::function<void()> use;
    };
    const Row rows[] = {{"the constraint check", check}, {"the code update", update}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.first);
        fs::remove(kept);
        open();
        EXPECT_EQ(told(), 0) << "nothing is said before the options are used";
        row.use();
        EXPECT_EQ(told(), 1);
        check();
        update();
        EXPECT_EQ(told(), 1) << "said once";
    }
    // The generation offers the defaults and says so; its OK chooses them,
    // so the next open has its options and says nothing.
    fs::remove(kept);
    open();
    generate();
    EXPECT_EQ(told(), 1);
    EXPECT_TRUE(fs::exists(kept));
    open();
    check();
    update();
    generate();
    EXPECT_EQ(told(), 0);
}

} // namespace

// Escape while the generation runs stops it after the class being written:
// the files written before stay, the module header and the other classes'
// files keep what the generation before wrote, nothing is removed, and the
// message and the output window say how many files were written.
TEST_F(CodeGenerationRoad, EscapeStopsTheGenerationAndKeepsWhatItWrote)
{
    chosenPaths = {(dir / "Fleet").string()};
    Choose("&Tools", "&Automatic code generation");
    const fs::path code = dir / "Fleet" / "CodeGen" / "Fleet";
    const std::map<std::string, std::string> before = Files(code);
    ASSERT_EQ(before.count("Fleet.h"), 1u);
    // Every class gains a member, so that each file written again differs.
    for (const char* name : {"Person", "Car", "Vehicle"})
    {
        QLMType* cls = Kernel().GetProject()->FindType(name);
        ASSERT_NE(cls, nullptr) << name;
        Kernel().AddAttributeTyped("added", "Integer", cls->GetId());
    }
    MarkSaved();
    hook.messageBoxes.clear();
    const std::size_t linesBefore = OutputLines().size();
    // The user presses Escape once the generation's progress shows.
    int pressed = 0;
    {
        QTimer presser;
        QObject::connect(&presser, &QTimer::timeout, [&] {
            if (!BusyWork::IsRunning() || frame->GetProgressCtrl() == nullptr)
                return;
            ++pressed;
            QTest::keyClick(frame->GetWidget(), Qt::Key_Escape);
        });
        presser.start(0);
        Choose("&Tools", "&Automatic code generation");
    }
    ASSERT_GT(pressed, 0);

    const std::map<std::string, std::string> after = Files(code);
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : before)
    {
        ASSERT_EQ(after.count(name), 1u) << name << " was removed";
        if (after.at(name) != bytes)
            changed.push_back(name);
    }
    // It stopped after the first class: one class's source is new, the
    // module header being assembled and the other classes' are as before.
    ASSERT_EQ(changed.size(), 1u) << ::testing::PrintToString(changed);
    EXPECT_NE(changed.front(), "Fleet.h");
    // The message counts the files the output window lists as written.
    const std::vector<std::string> lines = OutputLines();
    const auto stopLine = std::find_if(lines.begin(), lines.end(), [](const std::string& line)
                                       { return line.rfind("Code generation stopped at user request: ", 0) == 0; });
    ASSERT_NE(stopLine, lines.end());
    // (The window may have been emptied when the generation began.)
    const std::size_t lastRun = linesBefore <= std::size_t(stopLine - lines.begin()) ? linesBefore : 0;
    const auto written = std::count_if(lines.begin() + std::ptrdiff_t(lastRun), stopLine, [](const std::string& line)
                                       { return line.rfind("Written: ", 0) == 0; });
    EXPECT_GE(written, 1);
    const std::string said = "Code generation stopped at user request: " + std::to_string(written) +
                             (written == 1 ? " file was" : " files were") +
                             " written; the others were left as they were.";
    EXPECT_EQ(*stopLine, said);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Model checking ended", said}));

    // The next generation, not stopped, writes everything again.
    hook.messageBoxes.clear();
    Choose("&Tools", "&Automatic code generation");
    EXPECT_EQ(Messages().back(), "Code generation ended. See log for details.");
    const std::map<std::string, std::string> whole = Files(code);
    for (const auto& [name, bytes] : before)
        EXPECT_NE(whole.at(name), bytes) << name;
}
