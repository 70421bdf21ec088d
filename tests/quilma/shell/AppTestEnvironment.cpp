// The application tests run on the offscreen platform with one Qt
// application for the whole process and Quilma's menus loaded once.

#include "framework/ui/Resources.h"
#include "quilma/resources/ui/QuilmaFrameResources.h"
#include "quilma/resources/ui/QuilmaMenus.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

namespace
{
class AppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance())
        {
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
            static int argc = 1;
            static char name[] = "test_quilma_shell";
            static char* argv[] = {name, nullptr};
            static QApplication* app = new QApplication(argc, argv);
            (void)app;
        }
        QlmAddMenus(*AfxGetAppResources());
        QlmAddFrameResources(*AfxGetAppResources());
    }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);
} // namespace
