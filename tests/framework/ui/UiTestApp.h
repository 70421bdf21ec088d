#pragma once
// The window layer's tests share one Qt application on the offscreen
// platform, made by whichever test needs it first.

#include <QApplication>

inline void EnsureApp()
{
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance())
        new QApplication(argc, argv);
}
