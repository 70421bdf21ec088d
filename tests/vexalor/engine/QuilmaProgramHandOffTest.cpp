// The analyser's export reaching the built Quilma program: the program runs
// in a process of its own (offscreen, a temporary profile, the components the
// registration tool registered, a private runtime folder); the test analyses
// a small header with the real front end, exports two of its classes and
// watches the program take the export file.
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/engine/QuilmaExport.h"
#include "vexalor/engine/TempFileName.h"

#include "framework/system/HandOffChannel.h"
#include "tests/vexalor/engine/AnalyserFakes.h"
#include "vexalor/engine/VxlVcProject.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

#ifdef QLM_QUILMA_PROGRAM

namespace fs = std::filesystem;

namespace {

// Walks the subtree in tree order and returns the first class of that name, or null. The start
// node itself is not compared. The name is tested for null first, because comparing a std::string
// with a null pointer is undefined.
VxlNode* FindClass(VxlNode* under, const std::string& name)
{
    for (VxlNode* n = under->GetNextInTree(under); n != nullptr; n = under->GetNextInTree(n))
        if (dynamic_cast<VxlPrivClass*>(n) != nullptr && n->m_name != nullptr && name == n->m_name)
            return n;
    return nullptr;
}

// The test and the program share one runtime folder and one component store, both below m_dir.
// SetUp prepares them, RegisterComponents fills the store, and TearDown ends the program before
// deleting what it uses.
class QuilmaProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetNodeRegistry();
        RegisterAnalyserNodes();
        // Has to come before a test starts its analysis thread; TearDown switches the setting back
        // for the tests that follow.
        CAnalysisThread::SetLowerPriority(false);
        // Short: a socket's path has room for about a hundred characters.
        m_dir = fs::temp_directory_path() / ("qprog-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "runtime");
        // Only the owner may enter, as is usual for an XDG runtime folder.
        fs::permissions(m_dir / "runtime", fs::perms::owner_all);
        fs::create_directories(m_dir / "home");
        fs::create_directories(m_dir / "store");
        fs::create_directories(m_dir / "src");
        fs::create_directories(m_dir / "tmp");
        SetAnalysisTempFolder((m_dir / "tmp").string());
        Remember("XDG_RUNTIME_DIR", (m_dir / "runtime").string());
        Remember("MORVENT_STORE_DIR", (m_dir / "store").string());
        m_project = m_root.AppendChild(new VxlProject);
        m_project->SetString(m_project->m_name, "Net");
        m_module = m_project->AppendChild(new VxlPrivModule);
    }
    void TearDown() override
    {
        // The program gets ten seconds to end by itself and is then killed, so no process is left
        // using the folders removed below.
        if (m_quilma.state() != QProcess::NotRunning) {
            m_quilma.terminate();
            if (!m_quilma.waitForFinished(10000)) {
                m_quilma.kill();
                m_quilma.waitForFinished(10000);
            }
        }
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        CAnalysisThread::SetLowerPriority(true);
        SetAnalysisTempFolder("");
        fs::remove_all(m_dir);
        ResetNodeRegistry();
    }

    // Saves the old value, or the fact that there was none, and then sets the new one. Use it once
    // per name: TearDown restores in the order of saving, so a second entry would put the test's
    // own value back last.
    void Remember(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", QString::fromStdString((m_dir / "home").string()));
        // If this variable were inherited, Qt would look there for settings and the temporary HOME
        // would not protect the user's profile.
        environment.remove("XDG_CONFIG_HOME");
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((m_dir / "runtime").string()));
        environment.insert("MORVENT_STORE_DIR", QString::fromStdString((m_dir / "store").string()));
        return environment;
    }

    // The components the build made, registered by the registration tool.
    void RegisterComponents()
    {
        std::ifstream list(QLM_COMPONENT_LIST);
        QStringList libraries;
        // The list holds one library per line; blank lines are skipped so that the tool gets no
        // empty argument.
        for (std::string line; std::getline(list, line);)
            if (!line.empty())
                libraries << QString::fromStdString(line);
        ASSERT_FALSE(libraries.isEmpty());
        QProcess tool;
        tool.setProcessEnvironment(Environment());
        tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tool.start(QLM_REGISTER_TOOL, libraries);
        // False means that the tool did not start or was still running after a minute; only after
        // this call is the exit code meaningful.
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0);
    }

    // Waits, at most two minutes, until the condition holds or the program ended.
    template <class Condition>
    bool WaitFor(Condition condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            // The condition is tried once more on giving up, so a change that came just before the
            // program ended or the time ran out still counts.
            if (timer.elapsed() > 120000 || m_quilma.state() == QProcess::NotRunning)
                return condition();
            // Serves as a pause of up to 50 ms that also lets QProcess notice the program's end;
            // no event loop runs here to update its state.
            m_quilma.waitForFinished(50);
        }
        return true;
    }

    // The program's process id is part of the socket's name, so process 4242 would be found as
    // quilma-4242.sock. The folder is worked out in the test process, which is why both sides need
    // the same runtime folder.
    bool Listening() const
    {
        const std::string socket = "quilma-" + std::to_string(m_quilma.processId()) + ".sock";
        return fs::exists(fs::path(HandOffChannel::Folder()) / socket);
    }

    fs::path m_dir;
    // An empty optional marks a variable that did not exist and must be unset again, not set to an
    // empty text.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
    VxlNode m_root;
    VxlNode* m_project = nullptr;
    VxlNode* m_module = nullptr;
    QProcess m_quilma;
};

TEST_F(QuilmaProgram, TakesTheExportOfClassesTheFrontEndAnalysed)
{
    const fs::path source = m_dir / "src" / "net.cpp";
    // No attribute of a class type: the program would ask whether it is an association.
    std::ofstream(source) << "class Packet {\npublic:\n    int size;\n};\n\n"
                             "class Router {\npublic:\n    void Send(Packet* packet);\n    int m_hops;\n};\n";
    FakeApp app;
    // The analysis gets the module node as its target, so the classes it finds appear below
    // m_module.
    FakeHost analysis(m_module);
    m_module->SetString(m_module->m_name, source.c_str());
    {
        CAnalysisThread thread(app, analysis, source.string(), "", "", 7, m_module);
        ASSERT_TRUE(thread.Start());
        // The tree may be read only after the thread has ended, so it is joined here and destroyed
        // with the block.
        thread.Join();
    }
    VxlNode* router = FindClass(m_module, "Router");
    VxlNode* packet = FindClass(m_module, "Packet");
    ASSERT_NE(router, nullptr) << "the front end found the classes";
    ASSERT_NE(packet, nullptr);

    // Registration comes before the start, so the store is already filled when the program looks
    // for its components.
    RegisterComponents();
    m_quilma.setProcessEnvironment(Environment());
    m_quilma.setProcessChannelMode(QProcess::ForwardedChannels);
    m_quilma.start(QLM_QUILMA_PROGRAM, {});
    ASSERT_TRUE(m_quilma.waitForStarted(30000));
    // A started process is not yet a listening one. Exporting before its socket exists would find
    // no active Quilma.
    ASSERT_TRUE(WaitFor([&] { return Listening(); })) << "Quilma listens for the analyser";

    FakeHost host;
    std::string path;
    uint32_t number = 0;
    EXPECT_EQ(QuilmaExport::Export(&m_root, 0, {{"Net", {router, packet}}}, &host, &path, &number),
              QuilmaExport::SENT);
    // Other messages to the user are allowed here; only the one about a missing program is ruled
    // out.
    for (const std::string& call : host.Calls())
        EXPECT_EQ(call.find("Quilma is not active."), std::string::npos) << call;
    // SENT tells only that the path was handed over. The file's disappearance shows that the
    // program really took it.
    EXPECT_TRUE(WaitFor([&] { return !fs::exists(path); })) << "Quilma took " << path;
    EXPECT_EQ(m_quilma.state(), QProcess::Running) << "and goes on running";
}

} // namespace

#endif
