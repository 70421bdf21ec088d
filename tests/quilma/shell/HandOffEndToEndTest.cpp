// The hand-off across two processes: Quilma's own start-up runs in a process
// of its own (the probe program), the test sends it the analyser's export as
// the analyser does (an export file created in the private folder, then the
// frame through the socket), and reads back what the probe saved.

#include "AppTestSupport.h"

#include "browsefile/vxliterator.h"
#include "framework/system/HandOffChannel.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMProject.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <iterator>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace
{

// Starts the probe program as a child process and plays the analyser against it. The fixture
// points XDG_RUNTIME_DIR at a short-lived folder that test and probe share, so that export files
// and sockets meet there. Where the probe is expected to listen, a test waits for its "ready" file
// before it exports, because a frame sent earlier would find no listener. The probe ends by itself
// after the hand-off, and what it left in the output folder (report.txt and, in the first test,
// the saved project) is then checked.
class HandOffEndToEnd : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // An unset variable leaves the saved string empty, and TearDown takes empty as unset.
        if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
            savedRuntime = run;
        // Short: a socket's path has room for about a hundred characters.
        runtime = fs::temp_directory_path() / ("qe2e-" + std::to_string(::getpid()));
        // The name is the same for each test of this process, and process ids come round again, so
        // leftovers go first: an old socket or export file would disturb the counts.
        fs::remove_all(runtime);
        fs::create_directories(runtime);
        // The XDG rules want a runtime folder that its owner alone can enter; create_directories
        // by itself follows the umask.
        fs::permissions(runtime, fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        out = dir / "out";
        fs::create_directories(out);
    }
    void TearDown() override
    {
        // A test that left at a failed ASSERT can still have its probe running. It has to end
        // before its folders are removed below.
        if (probe.state() != QProcess::NotRunning)
        {
            probe.kill();
            probe.waitForFinished(10000);
        }
        AppTest::TearDown();
        fs::remove_all(runtime);
        if (savedRuntime.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    }

    // The analyser's side: the export file made in the private folder, the
    // classes written into it, then the frame to every listening Quilma.
    int Export(std::string& path)
    {
        uint32_t number = 0;
        // Fills in both the path and the number. The frame carries the number and not the path, so
        // the two must come from the same call. The result -1 keeps a failure here apart from 0, a
        // broadcast that reached nobody.
        const int fd = HandOffChannel::CreateExportFile(&path, &number);
        if (fd < 0)
            return -1;
        ::close(fd);
        VxlNameSpace tree;
        tree.SetString(tree.m_name, "net");
        // Router has a module and an attribute type that the export does not define; Loose has no
        // module and a built-in type. Each takes a different way through the import.
        const struct
        {
            const char* name;
            const char* module;
            const char* type;
        } classes[] = {{"Router", "Net", "Packet"}, {"Loose", nullptr, "int"}};
        for (const auto& spec : classes)
        {
            auto* node = new VxlPrivClass;
            node->SetString(node->m_name, spec.name);
            node->SetFullName((std::string("class ") + spec.name).c_str());
            node->SetFileName("/src/net.h");
            if (spec.module != nullptr)
                node->SetExportModule(spec.module);
            tree.AppendChild(node);
            auto* attribute = new VxlAttribute;
            attribute->SetString(attribute->m_name, "m_link");
            // The type stands in this declaration text and in no other field set here: Router's
            // attribute reads "Packet m_link", while m_name holds the bare "m_link".
            attribute->SetFullName((std::string(spec.type) + " m_link").c_str());
            node->AppendChild(attribute);
        }
        // VxlOptions is global to the process, so the old value is put back after writing; the
        // first test later reads a project with the kernel in this same process.
        const uint32_t options = VxlOptions;
        VxlOptions = VXL_O_ALLCHILDREN;
        tree.WriteFile(path.c_str());
        VxlOptions = options;
        // The result is the number of listeners the frame was delivered to, which the tests
        // compare with 1 or 0.
        return HandOffChannel::Broadcast(HandOffChannel::MSG_EXPORT, 0, number);
    }
    // Waits, at most a minute, until the condition holds or the probe ended.
    template <class Condition>
    bool WaitFor(Condition condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition())
        {
            // The condition is asked once more on the way out: the probe may have written its file
            // and ended between the loop's check and this one.
            if (timer.elapsed() > 60000 || probe.state() == QProcess::NotRunning)
                return condition();
            // Serves as the pause between two checks and also lets QProcess notice the end of the
            // child; no event loop runs here, so probe.state() would otherwise stay at Running.
            probe.waitForFinished(50);
        }
        return true;
    }
    std::map<std::string, std::string> Report()
    {
        std::map<std::string, std::string> values;
        std::istringstream in(ReadBytes(out / "report.txt"));
        for (std::string line; std::getline(in, line);)
        {
            const auto space = line.find(' ');
            // The key ends at the first space; a line without one becomes a key with an empty
            // value. Values of a repeated key are joined with nothing between them, so lines "a 1"
            // and "a 2" give "12" under "a".
            values[line.substr(0, space)] += space == std::string::npos ? "" : line.substr(space + 1);
        }
        return values;
    }
    QLMBasicModule* Module(const char* name)
    {
        // Looks at the root's direct submodules and needs an open project. A module of that name
        // which is not a basic module gives null, just as an unknown name does.
        for (QLMModule* module : Kernel().GetProject()->GetRootModule()->GetSubModules())
            if (module->GetName() == name)
                return dynamic_cast<QLMBasicModule*>(module);
        return nullptr;
    }

    std::string savedRuntime;
    fs::path runtime;
    // Passed to the probe as its one argument; "ready", report.txt and the saved project are
    // looked for in it.
    fs::path out;
    // One object for the whole test. It can be started again once its process has ended, which the
    // test with the killed Quilma uses.
    QProcess probe;
};

TEST_F(HandOffEndToEnd, QuilmaInItsOwnProcessImportsTheAnalysersExport)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    environment.insert("MORVENT_STORE_DIR", QString::fromStdString(dir.string())); // the registered components
    probe.setProcessEnvironment(environment);
    // The probe's output goes straight to the test's own, so nobody has to read a pipe that could
    // fill up and block the probe.
    probe.setProcessChannelMode(QProcess::ForwardedChannels);
    probe.start(HANDOFF_PROBE, {QString::fromStdString(out.string())});
    ASSERT_TRUE(probe.waitForStarted(30000));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(out / "ready"); })) << "the probe listens";

    std::string path;
    ASSERT_EQ(Export(path), 1) << "delivered to the one listening Quilma";
    // The report and the project are read after the process has ended, when nothing writes to them
    // any more.
    ASSERT_TRUE(WaitFor([&] { return probe.state() == QProcess::NotRunning; })) << "the probe ends by itself";
    // Checked together with the exit code, because Qt gives that code a meaning for a normal exit
    // only.
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_FALSE(fs::exists(path)) << "the export file is gone";

    std::map<std::string, std::string> report = Report();
    EXPECT_EQ(report["handed"], path);
    EXPECT_EQ(report["raised"], "1") << "the main window came to the front";
    EXPECT_EQ(report["saved"], "1");
    // operator[] gives an empty string for a key the report does not hold, so this passes both
    // without a "box" line and with an empty one.
    EXPECT_EQ(report["box"], "") << "nothing was asked";
    // Every step shows the bar; 100 is the last and takes it away.
    std::istringstream steps(report["progress"]);
    // Each token is a percentage followed by a sign for the bar, "+" for shown and "-" for gone.
    // The last token must be "100-", and the loop below stops one short of it.
    std::vector<std::string> seen{std::istream_iterator<std::string>(steps), std::istream_iterator<std::string>()};
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "100-");
    for (std::size_t i = 0; i + 1 < seen.size(); ++i)
        EXPECT_EQ(seen[i].back(), '+') << seen[i];

    // The saved project, read back with the kernel.
    const fs::path project = out / "Shop" / "Shop.prj";
    ASSERT_TRUE(fs::exists(project));
    // The test's own Quilma starts after the hand-off. Its frame would listen in the same folder,
    // and Export would then count a second listener.
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->OpenProjectFile(project.string().c_str()));
    QLMBasicModule* net = Module("Net");
    QLMBasicModule* referred = Module("ReferredClasses");
    ASSERT_NE(net, nullptr);
    ASSERT_NE(referred, nullptr);
    ASSERT_EQ(net->GetClasses().GetSize(), 1);
    QLMClass* router = net->GetClasses()[0];
    EXPECT_EQ(router->GetName(), CString("Router"));
    ASSERT_EQ(router->GetAttributes().GetSize(), 1);
    EXPECT_EQ(router->GetAttributes()[0]->GetName(), CString("m_link"));
    ASSERT_EQ(referred->GetClasses().GetSize(), 1);
    EXPECT_EQ(referred->GetClasses()[0]->GetName(), CString("Packet")) << "the unknown type's placeholder";
    // The class without a module went to a module of its own; each module has its class diagram.
    int loose = 0;
    for (QLMModule* module : Kernel().GetProject()->GetRootModule()->GetSubModules())
    {
        auto* basic = dynamic_cast<QLMBasicModule*>(module);
        // A diagram is expected of modules that hold classes; others, such as an empty one, are
        // passed over.
        if (basic == nullptr || basic->GetClasses().GetSize() == 0)
            continue;
        // The module made for Loose is recognised by its class, so the test does not depend on the
        // name it was given.
        if (basic != net && basic != referred && basic->GetClasses()[0]->GetName() == "Loose")
            ++loose;
        const fs::path diagram(app->GetDiskFileName(basic->GetId()).GetString());
        EXPECT_FALSE(diagram.empty()) << module->GetName().GetString();
        // A relative name is taken from the project's folder, not from the directory the test runs
        // in.
        EXPECT_TRUE(fs::exists(diagram.is_absolute() ? diagram : project.parent_path() / diagram)) << diagram;
    }
    EXPECT_EQ(loose, 1);
}

// A start without the registered components tells the user which one is
// missing and ends the process with a failure status, for shells and scripts.
TEST_F(HandOffEndToEnd, QuilmaWithoutItsComponentsEndsWithAFailureStatus)
{
    // An empty store folder stands for an installation where no component is registered.
    const fs::path empty = dir / "no-components";
    fs::create_directories(empty);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    environment.insert("MORVENT_STORE_DIR", QString::fromStdString(empty.string()));
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedChannels);
    probe.start(HANDOFF_PROBE, {QString::fromStdString(out.string())});
    ASSERT_TRUE(probe.waitForStarted(30000));
    // No wait for "ready" comes first, since this start is expected to end before the probe writes
    // it.
    ASSERT_TRUE(WaitFor([&] { return probe.state() == QProcess::NotRunning; })) << "the probe ends by itself";
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    // Any code but 0 will do; shells and scripts take 0 for success.
    EXPECT_NE(probe.exitCode(), 0);
    EXPECT_FALSE(fs::exists(out / "ready"));
    // The report keeps the message's first line under "box".
    EXPECT_EQ(Report()["box"], "Quilma could not find the required component Cobrix.");
}

// The same user on two displays: the analyser of the second display reaches
// no Quilma of the first; the first display's own analyser does.
TEST_F(HandOffEndToEnd, AnExportFromAnotherDisplayDoesNotReachThisDisplaysQuilma)
{
    const char* saved = std::getenv("DISPLAY");
    // Copied, because the text getenv points to may change or go once setenv is called below.
    const std::string savedDisplay = saved != nullptr ? saved : "";
    // Kept beside the text so that a variable set to nothing is restored as empty and not removed.
    const bool hadDisplay = saved != nullptr;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    environment.insert("MORVENT_STORE_DIR", QString::fromStdString(dir.string()));
    environment.insert("DISPLAY", ":1");
    // Taken out here for the probe and below for the test, so that the two sides differ in DISPLAY
    // and in no Wayland name.
    environment.remove("WAYLAND_DISPLAY");
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedChannels);
    probe.start(HANDOFF_PROBE, {QString::fromStdString(out.string())});
    ASSERT_TRUE(probe.waitForStarted(30000));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(out / "ready"); })) << "the probe listens";

    const char* savedWayland = std::getenv("WAYLAND_DISPLAY");
    const std::string wayland = savedWayland != nullptr ? savedWayland : "";
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("DISPLAY", ":2", 1);
    std::string other;
    // EXPECT and not ASSERT until the variables are restored: leaving the test here would pass the
    // changed display on to the tests that follow.
    EXPECT_EQ(Export(other), 0) << "no Quilma of the second display";
    EXPECT_TRUE(fs::exists(other)) << "the analyser's file stays in its own display's folder";
    ::setenv("DISPLAY", ":1.0", 1);
    // ":1.0" is screen 0 of display ":1", so the two spellings must lead to the same folder
    // although the texts differ.
    std::string own;
    EXPECT_EQ(Export(own), 1);
    if (hadDisplay)
        ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
    if (savedWayland != nullptr)
        ::setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    ASSERT_TRUE(WaitFor([&] { return probe.state() == QProcess::NotRunning; })) << "the probe ends by itself";
    // The probe took the second export; the first, sent for ":2", left no trace in its report.
    EXPECT_EQ(Report()["handed"], own);
    EXPECT_NE(fs::path(own).parent_path(), fs::path(other).parent_path());
}

// A Quilma killed leaves its socket; the next one to start removes it.
TEST_F(HandOffEndToEnd, TheNextQuilmaRemovesTheSocketOfAKilledOne)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    environment.insert("MORVENT_STORE_DIR", QString::fromStdString(dir.string()));
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedChannels);
    probe.start(HANDOFF_PROBE, {QString::fromStdString(out.string())});
    ASSERT_TRUE(probe.waitForStarted(30000));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(out / "ready"); }));
    // The socket's name holds the process id of its Quilma, so process 4711 has
    // "quilma-4711.sock". The id must be read now, while the probe runs.
    const fs::path killed = fs::path(HandOffChannel::Folder()) / ("quilma-" + std::to_string(probe.processId()) + ".sock");
    ASSERT_TRUE(fs::exists(killed));
    probe.kill();
    // Also collects the dead child. Until then its process id still exists, and the QProcess could
    // not be started again.
    probe.waitForFinished(10000);
    EXPECT_TRUE(fs::exists(killed)) << "nothing removes it on SIGKILL";

    // The first probe's file would satisfy the next wait at once, before the second probe listens.
    fs::remove(out / "ready");
    probe.start(HANDOFF_PROBE, {QString::fromStdString(out.string())});
    ASSERT_TRUE(probe.waitForStarted(30000));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(out / "ready"); }));
    // Checked after "ready", when the new probe's start has had its chance to clear the folder.
    EXPECT_FALSE(fs::exists(killed));
    std::string path;
    EXPECT_EQ(Export(path), 1) << "only the live one is left";
    ASSERT_TRUE(WaitFor([&] { return probe.state() == QProcess::NotRunning; }));
}

} // namespace
