#pragma once
// What the control tests share: the application, a host window that records
// its controls' events, a private component registry, and pixel probes.

#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"
#include "framework/com/DispatchDriver.h"
#include "framework/ui/CWnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace kaldrin_test {

namespace fs = std::filesystem;

inline const CLSID kORichEdit = MakeGUID("{A74618B0-78FA-11D4-A14D-00400565623E}");
inline const CLSID kWebAddress = MakeGUID("{E4A88D06-9AD5-11D4-A183-00E07D77A6D4}");
inline const GUID kKaldrinLib = MakeGUID("{A74618A3-78FA-11D4-A14D-00400565623E}");
inline const IID kIORichEdit = MakeGUID("{A74618AF-78FA-11D4-A14D-00400565623E}");
inline const IID kEvents = MakeGUID("{CF136D20-8649-11D4-A158-00E07D77A6D4}");
inline const IID kIWebAddress = MakeGUID("{E4A88D05-9AD5-11D4-A183-00E07D77A6D4}");
constexpr DISPID kModified = 101;

inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "test_controls_kaldrin";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A top-level window whose child controls report their events here.
class CHostWnd : public CWnd
{
public:
    BOOL OnControlEvent(UINT nCtrlID, DISPID dispid, const std::vector<VARIANT>&) override
    {
        events.emplace_back(nCtrlID, dispid);
        return TRUE;
    }
    int Count(DISPID dispid) const
    {
        int n = 0;
        for (const auto& e : events) n += e.second == dispid;
        return n;
    }
    std::vector<std::pair<UINT, DISPID>> events;
};

// A component registry of the test's own, removed afterwards.
class RegistryDir
{
public:
    explicit RegistryDir(const std::string& tag)
    {
        dir = fs::temp_directory_path() /
              ("kaldrin-" + tag + "-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        CComRegistry::SetPathForTests((dir / "components.ini").string());
    }
    ~RegistryDir()
    {
        CComRegistry::SetFaultSeamForTests(nullptr);
        CComRegistry::SetPathForTests("");
        fs::remove_all(dir);
    }
    fs::path dir;
};

// Whether the rectangle's ink (pixels well away from the background) is the
// colour blended into the background, as anti-aliased text is; false when
// there is no ink at all.
inline bool InkIs(const QImage& image, QRect area, QRgb background, QRgb colour)
{
    bool any = false;
    const int b[3] = {qRed(background), qGreen(background), qBlue(background)};
    const int c[3] = {qRed(colour), qGreen(colour), qBlue(colour)};
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int v[3] = {qRed(p), qGreen(p), qBlue(p)};
            int k = 0;
            for (int i = 1; i < 3; ++i)
                if (std::abs(c[i] - b[i]) > std::abs(c[k] - b[k])) k = i;
            if (std::abs(v[k] - b[k]) < 70) continue; // faint: not judged
            const double alpha = double(v[k] - b[k]) / double(c[k] - b[k]);
            for (int i = 0; i < 3; ++i)
                if (std::abs(v[i] - (b[i] + alpha * (c[i] - b[i]))) > 24) return false;
            any = true;
        }
    return any;
}

inline bool HasPixel(const QImage& image, QRect area, QRgb colour)
{
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    return false;
}

} // namespace kaldrin_test
