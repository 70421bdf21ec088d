// The views are windows: the tests run on the offscreen platform with one
// application for the whole process.

#include <gtest/gtest.h>

#include <QApplication>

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
        static char name[] = "test_quilma_diagrams_ui";
        static char* argv[] = {name, nullptr};
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
    }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
} // namespace
