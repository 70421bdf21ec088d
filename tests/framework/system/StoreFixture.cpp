/*
 * Gives each test a fresh store folder, announced through MORVENT_STORE_DIR, and starts this
 * program again as a child that inherits it. SetUp saves the variable and TearDown puts it back,
 * and both reset the registry state of the process so that nothing cached outlives its folder.
 * RunChild passes the mode in QLM_SYSTEM_CHILD, and ChildMode reads it on the other side.
 */
#include "StoreFixture.h"

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

void StoreTest::SetUp()
{
    const char* current = std::getenv("MORVENT_STORE_DIR");
    m_hadStoreDir = current != nullptr;
    if (current)
        m_savedStoreDir = current;
    // Under the folder the test runner gives, else under the temporary folder.
    std::string parent = current && *current ? current : ::testing::TempDir();
    std::filesystem::create_directories(parent);
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer with a
    // terminating zero.
    std::string pattern = parent + "/store-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(::mkdtemp(buffer.data()), nullptr);
    m_dir = buffer.data();
    ::setenv("MORVENT_STORE_DIR", m_dir.c_str(), 1);
    // Comes after the variable is set, so that the next access looks in the new folder.
    AfxResetRegistryForTests();
}

void StoreTest::TearDown()
{
    AfxResetRegistryForTests();
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
    if (m_hadStoreDir)
        ::setenv("MORVENT_STORE_DIR", m_savedStoreDir.c_str(), 1);
    else
        ::unsetenv("MORVENT_STORE_DIR");
}

std::string StoreTest::StoreFile(const char* rootFolder) const
{
    return m_dir + "/" + rootFolder + "/settings.txt";
}

std::string StoreTest::ReadFile(const std::string& path) const
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void StoreTest::WriteFile(const std::string& path, const std::string& text) const
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

int RunChild(const std::string& mode, const std::map<std::string, std::string>& extraEnv)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
    {
        std::string entry = *e;
        // Drops an inherited mode and the runner's GTEST_ settings, such as sharding or an output
        // file, which would otherwise act on the child too.
        if (entry.rfind("QLM_SYSTEM_CHILD=", 0) != 0 && entry.rfind("GTEST_", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("QLM_SYSTEM_CHILD=" + mode);
    for (const auto& [name, value] : extraEnv)
        env.push_back(name + "=" + value);
    std::vector<char*> envp;
    // envp points into the strings of env, so env must not change from here on.
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=ChildProcess.Run";
    std::string brief = "--gtest_brief=1";
    std::vector<char*> argv{self.data(), filter.data(), brief.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    // Death by a signal becomes 128 plus its number, so a crash is never taken for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ChildMode()
{
    const char* mode = std::getenv("QLM_SYSTEM_CHILD");
    return mode ? mode : "";
}
