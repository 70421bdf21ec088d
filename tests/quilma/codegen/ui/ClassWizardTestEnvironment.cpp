// The Class Wizard is a window: the tests run on the offscreen platform with
// one application for the whole process.

#include "tests/OffscreenQt.h"

#include <QApplication>

namespace
{
const auto* const g_wizardEnvironment =
    ::testing::AddGlobalTestEnvironment(new OffscreenQtEnvironment<QApplication>("test_quilma_codegen_ui"));
} // namespace
