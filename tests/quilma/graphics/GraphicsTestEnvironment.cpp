// Measuring text needs a QGuiApplication; the tests run on the offscreen platform.
// It lives to the end of the process, as the font caches do.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>

namespace
{
class QtEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "test_quilma_graphics";
        static char* argv[] = {name, nullptr};
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
} // namespace
