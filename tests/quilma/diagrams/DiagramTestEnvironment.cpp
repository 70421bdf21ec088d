// Documents live in the window layer and symbols measure text: the tests run
// on the offscreen platform with one application for the whole process.

#include "tests/OffscreenQt.h"

#include <QApplication>

namespace
{
const auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new OffscreenQtEnvironment<QApplication>("test_quilma_diagrams"));
} // namespace
