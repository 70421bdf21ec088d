#pragma once
// A private settings store per test, and child processes of this test program
// that read or write the same store (a "restart").

#include "framework/system/RegStore.h"
#include "framework/system/WinReg.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

class StoreTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Path of a root's store file.
    std::string StoreFile(const char* rootFolder = "CurrentUser") const;
    std::string ReadFile(const std::string& path) const;
    void WriteFile(const std::string& path, const std::string& text) const;
    // Forgets everything cached in this process, as a new process would start.
    void ForgetProcessState() const { AfxResetRegistryForTests(); }

    std::string m_dir;
    std::string m_savedStoreDir;
    bool m_hadStoreDir = false;
};

// Runs the test ChildProcess.Run of this program in a new process with the
// store folder of the calling test and the given mode; answers its exit status
// (0 when all its checks passed).
int RunChild(const std::string& mode, const std::map<std::string, std::string>& extraEnv = {});

// In the child: the mode it was started with (empty in a normal run).
std::string ChildMode();
