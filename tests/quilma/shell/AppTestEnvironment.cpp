// The application tests run on the offscreen platform with one Qt
// application for the whole process and Quilma's menus loaded once.

#include "framework/ui/Resources.h"
#include "quilma/resources/ui/QuilmaFrameResources.h"
#include "quilma/resources/ui/QuilmaMenus.h"
#include "tests/OffscreenQt.h"

#include <QApplication>

namespace
{
class AppEnvironment : public OffscreenQtEnvironment<QApplication>
{
public:
    AppEnvironment() : OffscreenQtEnvironment<QApplication>("test_quilma_shell") {}
    void SetUp() override
    {
        OffscreenQtEnvironment<QApplication>::SetUp();
        QlmAddMenus(*AfxGetAppResources());
        QlmAddFrameResources(*AfxGetAppResources());
    }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);
} // namespace
