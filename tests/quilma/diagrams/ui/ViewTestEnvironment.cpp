// The views are windows: the tests run on the offscreen platform with one
// application for the whole process.

#include "tests/OffscreenQt.h"

#include <QApplication>

namespace
{
const auto* const g_viewEnvironment =
    ::testing::AddGlobalTestEnvironment(new OffscreenQtEnvironment<QApplication>("test_quilma_diagrams_ui"));
} // namespace
