/*
 * Gives each window test a running Qt application and an isolated environment. The application and
 * the resource tables are set up once per process and shared, while the directory, the environment
 * variables and the CWinApp are made anew for each test. The variables are set before the CWinApp
 * is created, and it is destroyed before they and the directory go.
 */
#pragma once
// Shared set-up of the analyser's window tests: the offscreen application,
// the program's resources, a profile and a home folder of the test's own.

#include "framework/ui/CImageList.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/Resources.h"
#include "vexalor/resources/VexalorResources.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

// The colour of one pixel of a window's picture.
inline COLORREF At(const QImage& image, int x, int y)
{
    // Alpha is dropped, and red moves from the high byte to the low one: 0xFF102030 becomes
    // 0x00302010.
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

inline void EnsureVexalorApp()
{
    // QApplication keeps references to argc and argv, so these must last as long as it does.
    static int argc = 1;
    static char name[] = "test_vexalor_ui";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
    static bool loaded = false;
    if (!loaded) {
        VxlAddResources(*AfxGetAppResources());
        AfxRegisterBitmapTables(*AfxGetAppResources());
        loaded = true;
    }
}

class VexalorUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureVexalorApp();
        // Process id and test name keep parallel runs apart.
        m_dir = std::filesystem::temp_directory_path() /
                ("vxl-ui-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "store");
        std::filesystem::create_directories(m_dir / "home");
        if (const char* home = std::getenv("HOME")) m_savedHome = home;
        ::setenv("MORVENT_STORE_DIR", (m_dir / "store").c_str(), 1);
        ::setenv("HOME", (m_dir / "home").c_str(), 1);
        m_app = std::make_unique<CWinApp>("Vexalor");
        m_app->SetRegistryKey("Morvent");
    }
    void TearDown() override
    {
        m_app.reset();
        ::unsetenv("MORVENT_STORE_DIR");
        // An empty saved value means there was no HOME to put back.
        if (!m_savedHome.empty()) ::setenv("HOME", m_savedHome.c_str(), 1);
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
    std::string m_savedHome;
    std::unique_ptr<CWinApp> m_app;
};
