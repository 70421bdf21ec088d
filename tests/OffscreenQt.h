#pragma once
// Test programs that draw or open windows run on the offscreen platform with
// one Qt application for the whole process; it lives to the end, as Qt's font
// caches do. App is QGuiApplication (drawing only) or QApplication (widgets).

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <string>

template <class App> class OffscreenQtEnvironment : public ::testing::Environment
{
public:
    explicit OffscreenQtEnvironment(const char* programName) : m_name(programName) {}

    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static std::string name = m_name;
        static char* argv[] = {name.data(), nullptr};
        static App* app = new App(argc, argv);
        (void)app;
    }

private:
    std::string m_name;
};
