// Fonts need a QGuiApplication; the tests run on the offscreen platform.
// It lives to the end of the process, as the font caches do.

#include "tests/OffscreenQt.h"

#include <QGuiApplication>

namespace
{
const auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new OffscreenQtEnvironment<QGuiApplication>("test_framework_gdi"));
} // namespace
