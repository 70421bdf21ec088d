// The analyser's hand-off as Quilma receives it: frames through the local
// socket of a runtime folder of the test's own, the file imported and
// removed, and what must never happen (links, unchecked messages, unreadable
// files, undo over an import, an import under a modal window).

#include "AppTestSupport.h"

#include "browsefile/vxliterator.h"
#include "framework/system/HandOffChannel.h"
#include "framework/ui/HandOffReceiver.h"
#include "quilma/commands/CmdMacro.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/dialogs/COstrel.h"
#include "quilma/dialogs/CYesNoYesToAll.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/ShellImportWindows.h"
#include "tests/PipeWatchdog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace
{

// Runs Quilma's main frame inside the test process and sends it frames through the real socket. A
// test writes a browse file under the name its number stands for, broadcasts that number and runs
// the event loop; sender and receiver share one thread, so nothing arrives until the loop turns.
// The result is then read from the kernel's modules, the project bar, the output window and the
// recorded message boxes. The export file itself is the main sign: gone once it was handled, still
// there when the frame was refused or has to wait.
class HandOff : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
            savedRuntime = run;
        // Short: a socket's path has room for about a hundred characters.
        static int count = 0;
        // The counter gives each test of the process a folder of its own, "qho-4711-1" and then
        // "qho-4711-2" for process 4711.
        runtime = fs::temp_directory_path() / ("qho-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        fs::remove_all(runtime);
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        // Asked for after the variable is set, since the folder depends on it.
        folder = HandOffChannel::Folder();
        ASSERT_FALSE(folder.empty());
        // Comes after the runtime folder is in place: the frame listens from its creation and
        // would otherwise open its socket in the folder of the user's session.
        ASSERT_TRUE(Start());
        main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(main, nullptr);
        ASSERT_NE(main->GetHandOffReceiver(), nullptr) << "the frame listens from its creation";
    }
    void TearDown() override
    {
        // The base class goes first, while the folder its application was using still exists.
        AppTest::TearDown();
        fs::remove_all(runtime);
        if (savedRuntime.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    }

    // A frame carries a number and no path, so this must build the same name as the receiver does:
    // a frame with 7 stands for FileOf(7).
    std::string FileOf(uint32_t number) const { return HandOffChannel::ExportFileName(folder, number); }
    // A browse file: classes (name, export module or none, the type of their
    // one attribute, int when none is given, and the source file of a method
    // Send's body when it has one).
    struct ClassSpec
    {
        const char* name;
        const char* module;
        const char* attributeType;
        // The default lets most tests give three values and get a class without a method.
        const char* bodyFile = nullptr;
    };
    // Builds the tree in memory, writes it to the path and then limits the file to its owner,
    // whatever rights the umask gave it. An empty list leaves the namespace alone in the file.
    void WriteExport(const std::string& path, const std::vector<ClassSpec>& classes)
    {
        VxlNameSpace tree;
        tree.SetString(tree.m_name, "net");
        for (const ClassSpec& spec : classes)
        {
            auto* node = new VxlPrivClass;
            node->SetString(node->m_name, spec.name);
            node->SetFullName((std::string("class ") + spec.name).c_str());
            node->SetFileName("/src/net.h");
            if (spec.module != nullptr)
                node->SetExportModule(spec.module);
            tree.AppendChild(node);
            auto* attribute = new VxlAttribute;
            // Each class gets exactly one attribute, so counting attributes after an import shows
            // how many were kept as such.
            attribute->SetString(attribute->m_name, "m_link");
            const std::string type = spec.attributeType != nullptr ? spec.attributeType : "int";
            attribute->SetFullName((type + " m_link").c_str());
            node->AppendChild(attribute);
            if (spec.bodyFile != nullptr)
            {
                auto* method = new VxlPrivMethod;
                method->SetString(method->m_name, "Send");
                method->SetFullName("void Send()");
                // The body lies in another file than the class, which gives the Files page a
                // source file to list beside the header.
                method->SetBodyFile(spec.bodyFile);
                method->SetBodyStart(10);
                method->SetBodyEnd(40);
                node->AppendChild(method);
            }
        }
        // Written whole, as the analyser's export writes its chosen classes.
        const uint32_t options = VxlOptions;
        // A global option: the import that follows runs in this same process, so the old value
        // must be back before the file is read.
        VxlOptions = VXL_O_ALLCHILDREN;
        tree.WriteFile(path.c_str());
        VxlOptions = options;
        ::chmod(path.c_str(), 0600);
    }
    // Runs the loop until the condition holds, at most 20 seconds.
    template <class Condition>
    bool PumpUntil(Condition condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition())
        {
            // The condition comes before the clock, so one that already holds succeeds without a
            // turn of the loop.
            if (timer.elapsed() > 20000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    // Sends the frame and waits until the receiver has handled it.
    void Deliver(uint32_t message, uint32_t wParam, uint32_t lParam)
    {
        // Inside a helper a failed ASSERT leaves the helper and not the test, so the checks after
        // a Deliver still run.
        ASSERT_EQ(HandOffChannel::Broadcast(message, wParam, lParam), 1);
        // A fixed number of turns and no condition to wait for, because several tests expect that
        // nothing happens. Each turn ends early when no event is left, so the whole takes at most
        // about 400 ms unless a handler runs longer.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    std::set<std::string> ModuleNames()
    {
        std::set<std::string> names;
        // Without a project the set is empty, so names can be compared before and after without a
        // check.
        if (QLMProject* project = Kernel().GetProject())
            for (QLMModule* module : project->GetRootModule()->GetSubModules())
                names.insert(module->GetName().GetString());
        return names;
    }
    QLMBasicModule* Module(const char* name)
    {
        // Needs an open project, unlike ModuleNames. Null means that no direct submodule of the
        // root has this name or that the one found is not a basic module.
        for (QLMModule* module : Kernel().GetProject()->GetRootModule()->GetSubModules())
            if (module->GetName() == name)
                return dynamic_cast<QLMBasicModule*>(module);
        return nullptr;
    }
    std::vector<std::string> ClassesOf(QLMBasicModule* module)
    {
        std::vector<std::string> names;
        // A null module gives an empty list, so a test comparing the names fails with a readable
        // difference and does not crash.
        for (int i = 0; module != nullptr && i < module->GetClasses().GetSize(); ++i)
            names.push_back(module->GetClasses()[i]->GetName().GetString());
        return names;
    }
    // The Files page of the project bar as it shows: each root's text and the
    // texts of its items.
    std::map<std::string, std::vector<std::string>> FilesPage()
    {
        std::map<std::string, std::vector<std::string>> page;
        auto* tree = qobject_cast<QTreeWidget*>(main->GetProjectBar()->GetFilesTree().GetWidget());
        // If the cast fails the page stays empty, which a comparison with expected roots reports.
        for (int i = 0; tree != nullptr && i < tree->topLevelItemCount(); ++i)
        {
            QTreeWidgetItem* root = tree->topLevelItem(i);
            // The entry is made before the children are read, so a root without items is in the
            // map too and counts in a comparison.
            std::vector<std::string>& items = page[root->text(0).toStdString()];
            for (int k = 0; k < root->childCount(); ++k)
                items.push_back(root->child(k)->text(0).toStdString());
        }
        return page;
    }
    std::vector<std::string> OutputErrors()
    {
        std::vector<std::string> texts;
        COstrel* output = main->GetOutputCtrl();
        auto* list = output != nullptr ? CWnd::WidgetOf(output->GetSafeHwnd())->findChild<QTreeWidget*>() : nullptr;
        // Reads the first column of the top-level items; texts below them or in other columns are
        // not looked at.
        for (int i = 0; list != nullptr && i < list->topLevelItemCount(); ++i)
            texts.push_back(list->topLevelItem(i)->text(0).toStdString());
        return texts;
    }

    std::string savedRuntime;
    fs::path runtime;
    std::string folder;
    // Belongs to the application and is borrowed here; it is valid from a successful SetUp until
    // the base class's TearDown.
    CMainFrame* main = nullptr;
};

// The shell's import windows, noting each progress step and whether the bar
// was there once the frame had it.
class ProgressNotingWindows : public ShellImportWindows
{
public:
    ProgressNotingWindows(CQuilmaApp& app, CMainFrame& frame) : ShellImportWindows(app), m_frame(frame) {}
    void SetProgress(int percent) override
    {
        // The shell's own step comes first, so the bar is noted as it stands after the step: there
        // for the earlier ones, gone at 100.
        ShellImportWindows::SetProgress(percent);
        steps.push_back(percent);
        shown.push_back(m_frame.GetProgressCtrl() != nullptr);
    }
    // Grows in step with "shown": the same index in both speaks of the same call.
    std::vector<int> steps;
    std::vector<bool> shown;

private:
    CMainFrame& m_frame;
};

TEST_F(HandOff, AFrameImportsItsFileIntoTheOpenProjectAndRemovesIt)
{
    app->OnNewProject();
    ASSERT_NE(Kernel().GetProject(), nullptr);
    const std::set<std::string> before = ModuleNames();
    // Packet is used but not exported, so it needs a placeholder; Loose names no module, so it
    // needs a default one. That makes three new modules from two classes.
    WriteExport(FileOf(7), {{"Router", "Net", "Packet"}, {"Loose", nullptr, nullptr}});
    // Another window is in front when the frame arrives.
    MainFrame()->ShowWindow(SW_SHOW);
    // A second window that holds the focus makes the raising visible; with the main window already
    // active the check below would prove nothing.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.raise();
    other.activateWindow();
    // Lets the activation take effect before the frame is sent.
    AfxPumpMessages();
    IImportWindows* installed = GetImportWindows();
    ProgressNotingWindows noting(*app, *main);
    // The noting windows live on this test's stack, so the installed ones are put back right after
    // the delivery and before the first ASSERT that could leave the test.
    SetImportWindows(&noting);
    Deliver(HandOffChannel::MSG_EXPORT, 0, 7);
    SetImportWindows(installed);
    EXPECT_EQ(QApplication::activeWindow(), MainFrame()->GetWidget()->window()) << "the main window is raised";
    // Must hold before back() is called on the two lists, which is undefined for an empty vector.
    ASSERT_FALSE(noting.steps.empty());
    EXPECT_EQ(noting.steps.back(), 100);
    // Equal neighbours pass: 30, 30, 100 is in order, while 60, 40, 100 is not.
    EXPECT_TRUE(std::is_sorted(noting.steps.begin(), noting.steps.end()));
    for (std::size_t i = 0; i + 1 < noting.shown.size(); ++i)
        EXPECT_TRUE(noting.shown[i]) << "the bar shows step " << noting.steps[i];
    EXPECT_FALSE(noting.shown.back()) << "and goes at 100";
    EXPECT_FALSE(fs::exists(FileOf(7)));
    // The application still knows the name although the file is gone.
    EXPECT_EQ(app->GetAnalyserFileName(), CString(FileOf(7).c_str()));

    // Compared with the names from before, because a new project may bring modules of its own.
    std::set<std::string> added;
    for (const std::string& name : ModuleNames())
        if (before.count(name) == 0)
            added.insert(name);
    ASSERT_EQ(added.count("Net"), 1u);
    ASSERT_EQ(added.count("ReferredClasses"), 1u);
    EXPECT_EQ(added.size(), 3u) << "Net, ReferredClasses and the default module";
    EXPECT_EQ(ClassesOf(Module("Net")), std::vector<std::string>{"Router"});
    EXPECT_EQ(ClassesOf(Module("ReferredClasses")), std::vector<std::string>{"Packet"});
    for (const std::string& name : added)
    {
        QLMBasicModule* module = Module(name.c_str());
        ASSERT_NE(module, nullptr);
        // The default module's name is left open here; it is known by being the third one and by
        // holding Loose.
        if (name != "Net" && name != "ReferredClasses")
        {
            EXPECT_EQ(ClassesOf(module), std::vector<std::string>{"Loose"});
        }
        // Each module's classes in a class diagram with the member groups hidden.
        CView* view = app->FindDiagramView(module->GetId());
        ASSERT_NE(view, nullptr) << name;
        auto* diagram = dynamic_cast<CGraficDoc*>(view->GetDocument());
        ASSERT_NE(diagram, nullptr);
        // Zero stands for the public attributes being hidden in this diagram.
        EXPECT_EQ(diagram->GetClassGraphicalInfo()->GetPublicAttributes(), 0) << name;
    }
    EXPECT_EQ(main->GetProgressCtrl(), nullptr) << "the progress went at 100";
}

// The analyser's export of a template whose constructors carry its argument
// list, as clang names them ("StringSwitch<T, R>"), and take template and
// function types: handed over, they are constructors with their parameters,
// and no line speaks of a type cut out of a list.
TEST_F(HandOff, ATemplatesConstructorsArriveAsConstructorsWithTheirParameters)
{
    app->OnNewProject();
    ASSERT_NE(Kernel().GetProject(), nullptr);
    // Built by hand, because WriteExport gives its classes attributes and at most one fixed
    // method.
    VxlNameSpace tree;
    tree.SetString(tree.m_name, "llvm");
    auto* node = new VxlPrivClass;
    // The class is spelt without a space after the comma and its constructors with one, so the two
    // can be matched only if spacing does not count.
    node->SetString(node->m_name, "StringSwitch<T,R>");
    node->SetFullName("class StringSwitch<T,R>");
    node->SetFileName("/src/StringSwitch.h");
    node->SetExportModule("Switches");
    tree.AppendChild(node);
    // The cases grow harder: a plain parameter, the class's own template type, nested lists beside
    // a function pointer, then the destructor, a method returning the class and a const inside a
    // template argument.
    const struct
    {
        const char* name;
        const char* declaration;
    } members[] = {
        {"StringSwitch<T, R>", "explicit StringSwitch<T, R>(StringRef S)"},
        {"StringSwitch<T, R>", "StringSwitch<T, R>(StringSwitch<T, R> &&other)"},
        {"StringSwitch<T, R>", "StringSwitch<T, R>(std::map<int, std::vector<T, R>> cases, void (*onMiss)(int, char))"},
        {"~StringSwitch<T, R>", "~StringSwitch<T, R>()"},
        {"Case", "StringSwitch<T, R> &Case(StringLiteral S, T Value)"},
        {"Index", "void Index(std::map<const StringRef *, int> byName)"},
    };
    for (const auto& member : members)
    {
        auto* method = new VxlPrivMethod;
        method->SetString(method->m_name, member.name);
        method->SetFullName(member.declaration);
        node->AppendChild(method);
    }
    const uint32_t options = VxlOptions;
    VxlOptions = VXL_O_ALLCHILDREN;
    tree.WriteFile(FileOf(9).c_str());
    VxlOptions = options;
    ::chmod(FileOf(9).c_str(), 0600);
    // Emptied so that the check at the end sees the boxes of this delivery alone.
    hook.messageBoxes.clear();
    Deliver(HandOffChannel::MSG_EXPORT, 0, 9);
    EXPECT_FALSE(fs::exists(FileOf(9)));

    const std::vector<std::string> classes = ClassesOf(Module("Switches"));
    // The argument list is gone from the class's name in the model.
    ASSERT_EQ(classes, std::vector<std::string>{"StringSwitch"});
    auto* cls = dynamic_cast<QLMClass*>(Module("Switches")->GetClasses()[0]);
    ASSERT_NE(cls, nullptr);
    std::vector<std::string> constructors;
    for (int i = 0; i < cls->GetConstructors().GetSize(); ++i)
    {
        std::string text;
        const auto& parameters = cls->GetConstructors()[i]->GetParameters();
        // Spells each constructor as "name:Type" pairs joined with commas, with "?" for a
        // parameter that has no type, so one comparison covers names, types and order.
        for (int k = 0; k < parameters.GetSize(); ++k)
            text += std::string(k == 0 ? "" : ", ") + parameters[k]->GetName().GetString() + ":" +
                    (parameters[k]->GetType() != nullptr ? parameters[k]->GetType()->GetName().GetString() : "?");
        constructors.push_back(text);
    }
    // Three constructors were exported and four are expected: the empty first entry is one without
    // parameters that is not among the members above. In the types int has become Integer, and the
    // function pointer arrives as Void.
    EXPECT_EQ(constructors, (std::vector<std::string>{"", "S:StringRef", "other:StringSwitch",
                                                      "cases:map[Integer,vector[T,R]], onMiss:Void"}));
    ASSERT_EQ(cls->GetMethods().GetSize(), 2) << "Case: no constructor taken for a method";
    // The first letter is lowered on the way into the model: "Case" becomes "case".
    EXPECT_EQ(cls->GetMethods()[0]->GetName(), "case");
    const auto& byName = cls->GetMethods()[1]->GetParameters();
    ASSERT_EQ(byName.GetSize(), 1);
    ASSERT_NE(byName[0]->GetType(), nullptr);
    EXPECT_EQ(byName[0]->GetType()->GetName(), "map[StringRef,Integer]") << "a const argument names its type";
    // Splitting "StringSwitch<T, R>(StringRef S)" at the comma inside its list would leave
    // "R>(StringRef S)", so that piece in a line betrays a wrong cut.
    for (const std::string& line : OutputErrors())
    {
        EXPECT_EQ(line.find("R>("), std::string::npos) << line;
        EXPECT_EQ(line.find("C++ type const"), std::string::npos) << line;
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(HandOff, WithoutAProjectANewOneIsMadeAndNamespacesAloneMakeNone)
{
    // The answer for the question whether to save, should closing the project bring it up.
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    ASSERT_EQ(Kernel().GetProject(), nullptr);
    // An export with the namespace and no class: the file is used up all the same, but it gives no
    // reason to make a project.
    WriteExport(FileOf(3), {});
    Deliver(HandOffChannel::MSG_EXPORT, 0, 3);
    EXPECT_FALSE(fs::exists(FileOf(3)));
    EXPECT_EQ(Kernel().GetProject(), nullptr);

    WriteExport(FileOf(4), {{"Router", "Net", nullptr}});
    Deliver(HandOffChannel::MSG_EXPORT, 0, 4);
    EXPECT_FALSE(fs::exists(FileOf(4)));
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_EQ(ClassesOf(Module("Net")), std::vector<std::string>{"Router"});
}

TEST_F(HandOff, TheCommandVariantNeedsBothTags)
{
    app->OnNewProject();
    WriteExport(FileOf(9), {{"Router", "Net", nullptr}});
    // The 32-bit tag with another high word: an ordinary command, nothing read.
    main->SendMessage(WM_COMMAND, HandOffChannel::COMMAND_TAG, LPARAM((0x1234u << 16) | 9u));
    EXPECT_TRUE(fs::exists(FileOf(9)));
    // The value is 0x12340009: the low half names file 9, the high half is not LPARAM_TAG. Deliver
    // still counts one delivery, because the frame is refused on the receiving side and not by the
    // sender.
    Deliver(HandOffChannel::MSG_COMMAND, HandOffChannel::COMMAND_TAG, (0x1234u << 16) | 9u);
    EXPECT_TRUE(fs::exists(FileOf(9))) << "the listener drops it";
    EXPECT_EQ(Module("Net"), nullptr);

    // The same file number with the right high half. This import shows that the file was good and
    // that the tag alone made the difference before.
    Deliver(HandOffChannel::MSG_COMMAND, HandOffChannel::COMMAND_TAG, (HandOffChannel::LPARAM_TAG << 16) | 9u);
    EXPECT_FALSE(fs::exists(FileOf(9)));
    EXPECT_EQ(ClassesOf(Module("Net")), std::vector<std::string>{"Router"});
}

TEST_F(HandOff, OnlyCheckedFramesReachTheImportAndNothingElseIsDeleted)
{
    app->OnNewProject();
    const fs::path outside = dir / "outside.vxl";
    WriteExport(outside.string(), {{"Router", "Net", nullptr}});
    // Kept to show that the file elsewhere is neither removed nor changed through its other name.
    const std::string bytes = ReadBytes(outside);
    struct Case
    {
        const char* what;
        std::function<void(const std::string& path)> make;
    } cases[] = {
        {"a link to a file elsewhere", [&](const std::string& p) { fs::create_symlink(outside, p); }},
        {"a second name of a file elsewhere", [&](const std::string& p) { fs::create_hard_link(outside, p); }},
    };
    // Raised before use, so the two cases take 21 and 22 and neither meets an entry of the other.
    uint32_t number = 20;
    for (const Case& c : cases)
    {
        const std::string path = FileOf(++number);
        c.make(path);
        // One delivery is expected here too: the frame is in order, and it is the file behind its
        // number that must be refused.
        EXPECT_EQ(HandOffChannel::Broadcast(HandOffChannel::MSG_EXPORT, 0, number), 1);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // symlink_status looks at the entry itself; a plain exists() would follow the link and
        // speak of the file it points to.
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << c.what;
        EXPECT_EQ(ReadBytes(outside), bytes) << c.what;
        // Takes away the link or the second name; the file elsewhere stays for the next case.
        fs::remove(path);
    }
    // The message sent by anyone but the listener: nothing is read or removed.
    WriteExport(FileOf(30), {{"Router", "Net", nullptr}});
    // Goes straight to the window past the socket. SendMessage returns after the message was
    // handled, so no turn of the loop is needed before the checks.
    main->SendMessage(CMainFrame::kAnalyserOutput, 0, 30);
    EXPECT_TRUE(fs::exists(FileOf(30)));
    EXPECT_EQ(Module("Net"), nullptr);
}

TEST_F(HandOff, AnUnreadableFileIsNamedInTheOutputAndRemovedTheModelUnchanged)
{
    app->OnNewProject();
    const std::set<std::string> before = ModuleNames();
    // Text that does not begin as a browse file does, so reading has to fail at the start.
    WriteBytes(FileOf(5), "this is no browse file, not even its header");
    ::chmod(FileOf(5).c_str(), 0600);
    Deliver(HandOffChannel::MSG_EXPORT, 0, 5);
    EXPECT_FALSE(fs::exists(FileOf(5)));
    EXPECT_EQ(ModuleNames(), before);
    const std::vector<std::string> lines = OutputErrors();
    // Exactly one line, checked before the first one is read.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(FileOf(5)), std::string::npos) << lines[0];
}

TEST_F(HandOff, YesToAllAnswersEveryLaterAssociationQuestionOfTheImport)
{
    // Three classes of one module, each holding the next one: three questions
    // unless "Yes To All" ends them. A kept attribute stays in its class; a
    // translated one becomes an association.
    const struct
    {
        const char* what;
        // What the dialog hook below presses, one button for each question.
        std::vector<UINT> buttons; // pressed in turn
        std::size_t questions;
        // The attributes left over all three classes. In the last row No keeps one and Yes To All
        // translates the two others, so two questions are asked and 1 is kept.
        int attributesKept;
    } rows[] = {
        {"Yes To All at once", {CYesNoYesToAll::kYesToAll}, 1, 0},
        {"Yes each time", {CYesNoYesToAll::kYes, CYesNoYesToAll::kYes, CYesNoYesToAll::kYes}, 3, 0},
        {"No each time", {CYesNoYesToAll::kNo, CYesNoYesToAll::kNo, CYesNoYesToAll::kNo}, 3, 3},
        {"No, then Yes To All", {CYesNoYesToAll::kNo, CYesNoYesToAll::kYesToAll}, 2, 1},
    };
    const auto usual = hook.onDialog;
    uint32_t number = 40;
    for (const auto& row : rows)
    {
        // Set again in each round, because the project of the round before is given up unsaved.
        answers = {IDNO};
        app->OnNewProject();
        std::vector<std::string> questions;
        std::size_t pressed = 0;
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            // A dialog of another kind is cancelled and not counted as a question.
            if (dynamic_cast<CYesNoYesToAll*>(dialog) == nullptr)
                return IDCANCEL;
            CString text;
            dialog->GetDlgItemText(CYesNoYesToAll::kMessage, text);
            questions.emplace_back(text.GetString());
            // Questions beyond the planned ones get a No, so an import that asks too often still
            // ends and the wrong count shows below.
            const UINT button = pressed < row.buttons.size() ? row.buttons[pressed++] : CYesNoYesToAll::kNo;
            auto* widget = qobject_cast<QAbstractButton*>(dialog->GetDlgItem(int(button))->GetWidget());
            // A real click on the button, so the dialog's own handling decides the answer and not
            // the hook's return value.
            if (widget != nullptr)
                QTest::mouseClick(widget, Qt::LeftButton);
            return IDCANCEL; // reached only when the click did not end it
        };
        // The classes refer to each other in a ring, Router to Switch to Hub and back, so each
        // type is known and each attribute can become an association.
        WriteExport(FileOf(++number), {{"Router", "Net", "Switch"}, {"Switch", "Net", "Hub"}, {"Hub", "Net", "Router"}});
        Deliver(HandOffChannel::MSG_EXPORT, 0, number);
        // The hook refers to variables of this round and must be gone before they are.
        hook.onDialog = usual;
        EXPECT_FALSE(fs::exists(FileOf(number))) << row.what;
        EXPECT_EQ(questions.size(), row.questions) << row.what;
        for (const std::string& question : questions)
            EXPECT_NE(question.find("to be translated as association/aggregation?"), std::string::npos) << question;
        QLMBasicModule* net = Module("Net");
        ASSERT_NE(net, nullptr) << row.what;
        int kept = 0;
        for (int i = 0; i < net->GetClasses().GetSize(); ++i)
            kept += int(net->GetClasses()[i]->GetAttributes().GetSize());
        EXPECT_EQ(kept, row.attributesKept) << row.what;
    }
}

TEST_F(HandOff, UndoAndRedoAfterAnImportThatFilledADrawnClassTouchNothingFreed)
{
    app->OnNewProject();
    const QLMKERNELID net = Kernel().AddTopModule(0);
    // The module gets the name the export will use, and the class below likewise, so that the
    // import fills what is already drawn and makes nothing new.
    ASSERT_TRUE(Kernel().GetEntity(net)->Rename("Net"));
    CGraficDoc* diagram = app->OpenClassDiagramOf(net);
    ASSERT_NE(diagram, nullptr);
    // A void class Foo drawn with the class tool's command.
    ASSERT_TRUE(GetDiagramShell()->ExecuteCommand(new CmdNewSimpleClass(diagram, 100, -100, 1)));
    ASSERT_EQ(diagram->GetObjectArray().size(), 1u);
    // The id is kept and not a pointer, so the class can be looked up afresh after the import.
    const QLMKERNELID foo = diagram->GetObjectArray()[0]->GetEntityId();
    ASSERT_TRUE(Kernel().GetEntity(foo)->Rename("Foo"));
    ASSERT_GT(app->GetCommandManager().GetUndoCount(), 0);

    WriteExport(FileOf(6), {{"Foo", "Net", "Packet"}});
    Deliver(HandOffChannel::MSG_EXPORT, 0, 6);
    EXPECT_FALSE(fs::exists(FileOf(6)));
    // The recorded command belongs to the class as it was before the import filled it. Undoing it
    // afterwards would take away an object the import now uses, so both lists have to be empty.
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), 0);
    EXPECT_EQ(app->GetCommandManager().GetRedoCount(), 0);

    // Ctrl+Z and Ctrl+Y find nothing to do; the filled class stays.
    MainFrame()->ShowWindow(SW_SHOW);
    // The keys go to the diagram's view, where the user's focus would be.
    POSITION pos = diagram->GetFirstViewPosition();
    QWidget* target = diagram->GetNextView(pos)->GetWidget();
    // Several rounds, so that an undo cannot hide behind the redo that follows it.
    for (int round = 0; round < 3; ++round)
    {
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
    }
    ASSERT_NE(Kernel().GetEntity(foo), nullptr);
    EXPECT_EQ(ClassesOf(Module("Net")), std::vector<std::string>{"Foo"});
    EXPECT_EQ(Kernel().GetEntity(foo)->GetName(), CString("Foo"));
}

TEST_F(HandOff, OpenVexalorProjectImportsABrowseFileAndSaysWhenItIsNone)
{
    app->OnNewProject();
    hook.messageBoxes.clear();
    const std::set<std::string> before = ModuleNames();
    const auto choose = [&] { ChooseFileItem("Open Vexalor Project"); };

    // No path has been chosen yet, which stands for the user closing the file dialog.
    choose(); // cancelled: nothing
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ModuleNames(), before);

    // Each file that is no browse file is named, with the reason after the
    // message; a pipe is refused at once instead of waiting for a writer.
    const fs::path garbage = dir / "garbage.vxl";
    WriteBytes(garbage, "no browse file");
    const fs::path folder = dir / "folder.vxl";
    fs::create_directories(folder);
    const fs::path pipe = dir / "pipe.vxl";
    // Opening a pipe for reading waits until somebody opens it for writing, which would hang the
    // whole test. The watchdog tells at the end whether that happened.
    PipeWatchdog watchdog(pipe);
    ASSERT_TRUE(watchdog.Made());
    const struct
    {
        fs::path path;
        const char* reason;
    } rows[] = {
        {garbage, "It cannot be opened, or it does not begin as a browse file does."},
        {dir / "missing.vxl", "The file does not exist."},
        {folder, "It is not a regular file (a folder, a pipe, a device or a socket): it is not read."},
        {pipe, "It is not a regular file (a folder, a pipe, a device or a socket): it is not read."},
    };
    for (const auto& row : rows)
    {
        // Emptied for each row, so the comparison below asks for exactly one box with exactly this
        // text.
        hook.messageBoxes.clear();
        chosenPaths = {row.path.string()};
        choose();
        EXPECT_EQ(Messages(), std::vector<std::string>{row.path.string() + " is not a Vexalor project file.\n" +
                                                       row.reason});
        EXPECT_EQ(ModuleNames(), before);
    }
    EXPECT_FALSE(watchdog.Stop()) << "opening the pipe waited for a writer";
    hook.messageBoxes.clear();

    const fs::path project = dir / "shop.vxl";
    WriteExport(project.string(), {{"Router", "Net", nullptr}});
    chosenPaths = {project.string()};
    choose();
    EXPECT_EQ(ClassesOf(Module("Net")), std::vector<std::string>{"Router"});
    // Here the path is the user's own choice, unlike a hand-off, whose file is removed after the
    // import.
    EXPECT_TRUE(fs::exists(project)) << "the user's file stays";
    EXPECT_TRUE(Messages().empty()) << "a browse file imports without a box";
}

TEST_F(HandOff, TheFilesPageListsTheImportedHeadersAndMethodSources)
{
    const fs::path exported = dir / "net.vxl";
    WriteExport(exported.string(), {{"Router", "Net", nullptr, "/src/net.cpp"}, {"Hub", "Net", nullptr, "/src/hub.cpp"}});
    struct Row
    {
        const char* road;
        std::function<void()> import;
    };
    const Row rows[] = {
        {"the analyser's export",
         [&]
         {
             // A copy, because the hand-off removes the file it imports and the second road still
             // needs the original.
             fs::copy_file(exported, FileOf(9), fs::copy_options::overwrite_existing);
             Deliver(HandOffChannel::MSG_EXPORT, 0, 9);
         }},
        {"File > Open Vexalor Project",
         [&]
         {
             chosenPaths = {exported.string()};
             ChooseFileItem("Open Vexalor Project");
         }},
    };
    // The page is selected before the imports, so the lists must follow a change while they are
    // showing.
    main->GetProjectBar()->SelectPage(CProjectBar::kFilesPage);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.road);
        // The second round starts from a new project too, so it cannot pass on what the first one
        // listed.
        answers = {IDNO};
        app->OnNewProject();
        row.import();
        ASSERT_EQ(ClassesOf(Module("Net")), (std::vector<std::string>{"Router", "Hub"}));
        // Both classes name /src/net.h and it is expected once; the two method sources keep the
        // order of their classes. An extra root would fail the comparison as well.
        const std::map<std::string, std::vector<std::string>> expected = {
            {"Header files", {"/src/net.h"}},
            {"Source files", {"/src/net.cpp", "/src/hub.cpp"}},
        };
        EXPECT_EQ(FilesPage(), expected);
    }
}

TEST_F(HandOff, AFrameThatComesWhileAModalWindowIsOpenWaitsUntilItCloses)
{
    const fs::path garbage = dir / "garbage.vxl";
    WriteBytes(garbage, "no browse file");
    struct Row
    {
        const char* window;
        UINT command; // sent as its menu item sends it
    };
    // Three kinds of modal window, each with its own hook below: a dialog, a property sheet and a
    // message box.
    const Row rows[] = {
        {"the Undo list dialog", ID_EDIT_UNDO_LIST},
        {"the Options sheet", ID_TOOLS_OPTIONS},
        {"the message box of a file that is no browse file", ID_FILE_OPEN_VEXALOR_PROJECT},
    };
    uint32_t number = 20;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.window);
        answers = {IDNO};
        app->OnNewProject();
        // An edit for the Undo list to show.
        CGraficDoc* diagram = app->OpenClassDiagramOf(Kernel().AddTopModule(0));
        ASSERT_NE(diagram, nullptr);
        ASSERT_TRUE(GetDiagramShell()->ExecuteCommand(new CmdNewSimpleClass(diagram, 100, -100, 1)));
        // Remembered to show that the waiting import leaves the undo history alone; an import that
        // ran would have emptied it.
        const int undoable = app->GetCommandManager().GetUndoCount();
        ASSERT_GT(undoable, 0);

        // A module name for each row, "Came21" first, so that finding it proves this row's import.
        // The string must outlive WriteExport, which is given a bare pointer to it.
        const std::string module = "Came" + std::to_string(++number);
        WriteExport(FileOf(number), {{"Router", module.c_str(), nullptr}});
        bool opened = false, waited = false;
        int undoWhileOpen = -1;
        // The analyser exports while the window is open; the user takes a while to answer.
        const auto whileOpen = [&]
        {
            // A command may open more than one window; the frame is sent under the first.
            if (opened)
                return;
            opened = true;
            ASSERT_EQ(HandOffChannel::Broadcast(HandOffChannel::MSG_EXPORT, 0, number), 1);
            // The loop runs inside the open window, as it does for a user, so the frame really
            // reaches the receiver and has to be held back there.
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // Both signs together: the file is untouched and its module is not in the model.
            waited = fs::exists(FileOf(number)) && Module(module.c_str()) == nullptr;
            undoWhileOpen = app->GetCommandManager().GetUndoCount();
        };
        const auto usualDialog = hook.onDialog;
        const auto usualMessageBox = hook.onMessageBox;
        hook.onDialog = [&](CDialog* dialog)
        {
            whileOpen();
            // After the frame was sent the usual hook goes on to answer the dialog, so it closes
            // as in other tests.
            return usualDialog(dialog);
        };
        hook.onSheet = [&](CPropertySheet*) -> INT_PTR
        {
            whileOpen();
            return IDCANCEL;
        };
        hook.onMessageBox = [&](const CScriptedModalHook::MessageBoxRecord& box)
        {
            whileOpen();
            return usualMessageBox(box);
        };
        // Needed by the third row, whose command reads this file and then shows its message box;
        // it is set before the command is sent.
        chosenPaths = {garbage.string()};
        // Returns once the modal window has closed, so the checks below look at the time after it.
        main->SendMessage(WM_COMMAND, row.command);
        // The hooks refer to variables of this round, so they are taken out before the round ends
        // and before the loop runs again.
        hook.onDialog = usualDialog;
        hook.onMessageBox = usualMessageBox;
        hook.onSheet = nullptr;

        EXPECT_TRUE(opened);
        EXPECT_TRUE(waited) << "nothing is imported while the window is open";
        EXPECT_EQ(undoWhileOpen, undoable) << "nor the undo history cleared under it";
        // No second frame is sent: the one that waited must be taken up by itself as the loop goes
        // on.
        EXPECT_TRUE(PumpUntil([&] { return !fs::exists(FileOf(number)); }));
        EXPECT_EQ(ClassesOf(Module(module.c_str())), std::vector<std::string>{"Router"}) << "once it closed";
    }
}

TEST_F(HandOff, AFrameThatComesWhileAnEditIsRecordedWaitsUntilItEnds)
{
    app->OnNewProject();
    WriteExport(FileOf(30), {{"Router", "Net", nullptr}});
    CommandManager& commands = app->GetCommandManager();
    // An open macro stands for an edit in progress. An import now would clear the history that the
    // macro is still being recorded into.
    commands.BeginMacro();
    Deliver(HandOffChannel::MSG_EXPORT, 0, 30);
    EXPECT_TRUE(fs::exists(FileOf(30)));
    EXPECT_EQ(Module("Net"), nullptr);
    // EndMacro hands the recorded command to the caller; it is not put into the history here, so
    // it is deleted.
    delete commands.EndMacro();
    EXPECT_TRUE(PumpUntil([&] { return !fs::exists(FileOf(30)); }));
    EXPECT_EQ(ClassesOf(Module("Net")), std::vector<std::string>{"Router"});
}

TEST_F(HandOff, AClientDrippingItsFrameNeverHoldsTheWindow)
{
    app->OnNewProject();
    WriteExport(FileOf(40), {{"Router", "Net", nullptr}});
    // A local client that sends its frame one byte a second.
    const std::string socketPath = main->GetHandOffReceiver()->GetListener().GetSocketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure was zeroed and the last byte is left out of the copy, so the path ends with a
    // zero whatever its length.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    unsigned char frame[HandOffChannel::FRAME_SIZE];
    // A valid frame for file 40, so its slowness is the one thing that can keep it from being
    // imported.
    HandOffChannel::EncodeFrame(HandOffChannel::MSG_EXPORT, 0, 40, frame);
    // Shared by the sending thread and the test's own, hence atomic.
    std::atomic<int> sent{0};
    std::atomic<bool> stop{false};
    std::thread dripper(
        [&]
        {
            for (size_t i = 0; i < sizeof frame && !stop; ++i)
            {
                // MSG_NOSIGNAL turns a write to a closed connection into an error; a SIGPIPE would
                // end the test program. The error ends the thread when the listener has dropped
                // the client.
                if (::send(client, frame + i, 1, MSG_NOSIGNAL) != 1)
                    return;
                ++sent;
                // The second is slept in tenths, so the thread sees "stop" soon and join does not
                // wait long.
                for (int tenth = 0; tenth < 10 && !stop; ++tenth)
                    ::usleep(100000);
            }
        });
    const CHandOffReceiver& receiver = *main->GetHandOffReceiver();
    // The connection is taken and its frame is still incomplete, which is the state the menu has
    // to be tried in.
    EXPECT_TRUE(PumpUntil([&] { return receiver.GetListener().GetPendingCount() == 1; }));

    // The user opens the File menu with the mouse meanwhile.
    main->ShowWindow(SW_SHOW);
    QMenuBar* bar = main->GetWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* file = bar->actions().at(0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
    EXPECT_TRUE(PumpUntil([&] { return file->menu()->isVisible(); }));
    // Not all bytes had been sent when the menu was seen, so it cannot have waited for the end of
    // the frame.
    EXPECT_LT(sent.load(), int(sizeof frame)) << "the menu opened while the client was still sending";
    file->menu()->close();

    // The frame was not whole within its time: dropped, nothing imported.
    EXPECT_TRUE(PumpUntil([&] { return receiver.GetListener().GetPendingCount() == 0; }));
    stop = true;
    // The thread ends before its socket is closed; otherwise it could write to a descriptor number
    // that has been given to something else.
    dripper.join();
    ::close(client);
    EXPECT_EQ(Module("Net"), nullptr);
    // A dropped frame leaves its file in place, and the next frame with the same number can still
    // import it.
    EXPECT_TRUE(fs::exists(FileOf(40)));

    // The analyser's own frame, sent whole, is imported as ever.
    Deliver(HandOffChannel::MSG_EXPORT, 0, 40);
    EXPECT_TRUE(PumpUntil([&] { return !fs::exists(FileOf(40)); }));
    EXPECT_EQ(ClassesOf(Module("Net")), std::vector<std::string>{"Router"});
}

} // namespace

namespace
{
// The analyser's export of a class with German identifiers, handed over:
// every member arrives with a name the model accepts, and the output window
// names each identifier spelt anew, as the analyser project's open does.
TEST_F(HandOff, IdentifiersBeyondAsciiArriveNamedAndAreListed)
{
    app->OnNewProject();
    ASSERT_NE(Kernel().GetProject(), nullptr);
    {
        // The block ends the tree's life before the delivery and frees the name "stop" for the
        // class read back from the model.
        VxlNameSpace tree;
        tree.SetString(tree.m_name, "verkehr");
        auto* stop = new VxlPrivClass;
        stop->SetString(stop->m_name, "Haltestelle");
        stop->SetFullName("class Haltestelle");
        stop->SetFileName("/src/verkehr.h");
        stop->SetExportModule("Verkehr");
        tree.AppendChild(stop);
        // The escapes are the UTF-8 bytes of the umlauts. A hex escape takes in each hex digit
        // that follows it, so these literals work because the next letters, s and h, are none.
        for (const char* name : {"anzahl", "gr\xc3\xb6sse", "z\xc3\xa4hler"})
        {
            auto* attribute = new VxlAttribute;
            attribute->SetString(attribute->m_name, name);
            attribute->SetFullName((std::string("int ") + name).c_str());
            stop->AppendChild(attribute);
        }
        auto* method = new VxlPrivMethod;
        method->SetString(method->m_name, "z\xc3\xa4hlen");
        method->SetFullName("void z\xc3\xa4hlen(int n)");
        stop->AppendChild(method);
        const uint32_t options = VxlOptions;
        VxlOptions = VXL_O_ALLCHILDREN;
        tree.WriteFile(FileOf(11).c_str());
        VxlOptions = options;
        ::chmod(FileOf(11).c_str(), 0600);
    }
    Deliver(HandOffChannel::MSG_EXPORT, 0, 11);
    // Found by name over the whole project, not through its module.
    auto* stop = dynamic_cast<QLMClass*>(Kernel().GetProject()->FindRegisteredType("Haltestelle"));
    ASSERT_NE(stop, nullptr);
    std::vector<std::string> names;
    // Attributes first and then methods, in the model's order, so one comparison covers all four
    // names.
    for (int i = 0; i < int(stop->GetAttributes().GetSize()); ++i)
        names.push_back(stop->GetAttributes()[i]->GetName().GetString());
    for (int i = 0; i < int(stop->GetMethods().GetSize()); ++i)
        names.push_back(stop->GetMethods()[i]->GetName().GetString());
    // The two umlauts become oe and ae, and "anzahl" stays as it was.
    EXPECT_EQ(names, (std::vector<std::string>{"anzahl", "groesse", "zaehler", "zaehlen"}));
    int listed = 0;
    for (const std::string& line : OutputLines())
        listed += line.rfind("Class Haltestelle: the ", 0) == 0 && line.find(" in the model.") != std::string::npos;
    // Three of the four members were spelt anew; "anzahl" needs no line.
    EXPECT_EQ(listed, 3) << ::testing::PrintToString(OutputLines());
}
} // namespace
