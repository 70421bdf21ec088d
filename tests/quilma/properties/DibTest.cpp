// The icon bitmap: loading, clearing, the path-only archive and drawing with
// a transparent colour.

#include "tests/quilma/kernel/KernelTestSupport.h"

#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"
#include "framework/gdi/QtBridge.h"
#include "quilma/kernel/CDib.h"
#include "quilma/kernel/PropertiesRegistration.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Each test gets a freshly written 5x5 bitmap on disk, and the cross gives it both white and red
// pixels at known places.
class DibTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLMRegisterPropertiesClasses();
        // White with a red cross in the middle column and row.
        QImage image(5, 5, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int i = 0; i < 5; ++i)
        {
            image.setPixel(2, i, qRgb(255, 0, 0));
            image.setPixel(i, 2, qRgb(255, 0, 0));
        }
        // The process id keeps test processes running in parallel from overwriting or deleting
        // each other's bitmap.
        path = (QDir::tempPath() + "/dib-test-" + QString::number(getpid()) + ".bmp").toStdString();
        // A fatal failure here makes gtest skip the test body, so no test runs without its bitmap;
        // TearDown still runs.
        ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    }
    void TearDown() override
    {
        ::unlink(path.c_str());
        GarbageCollector::Destroy();
    }
    std::string path;
};

TEST_F(DibTest, AFileThatCannotBeLoadedLeavesNoNameAndDrawsNothing)
{
    const std::string fifo = path + ".fifo";
    // With no writer on the pipe, a plain blocking open for reading would wait forever, so a
    // loader that opened it that way would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& bad : {std::string("/nonexistent/icon.bmp"), std::string(""), fifo,
                                   QDir::tempPath().toStdString()})
    {
        CDib dib;
        // The good load comes first so that the failed one has a name and a handle to discard; an
        // empty object would pass the checks below trivially.
        ASSERT_TRUE(dib.LoadFromFile(path.c_str()));
        EXPECT_FALSE(dib.LoadFromFile(bad.c_str())) << bad;
        EXPECT_EQ(dib.GetFileName(), CString("")) << bad;
        EXPECT_FALSE(dib.GetHandle()) << bad;
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        EXPECT_FALSE(dib.Draw(&dc, nullptr, nullptr)) << bad;
    }
    ::unlink(fifo.c_str());
}

TEST_F(DibTest, ClearKeepsTheNameAndTheArchiveHoldsOnlyThePath)
{
    CDib dib;
    ASSERT_TRUE(dib.LoadFromFile(path.c_str()));
    EXPECT_EQ(dib.GetBitmapInfo().bmWidth, 5);
    dib.Clear();
    EXPECT_FALSE(dib.GetHandle());
    EXPECT_EQ(dib.GetBitmapInfo().bmWidth, 0);
    EXPECT_EQ(dib.GetFileName(), CString(path.c_str()));

    // Loading again gives the object pixels to store, so the byte comparison shows that only the
    // path follows the class record.
    ASSERT_TRUE(dib.LoadFromFile(path.c_str()));
    Bytes expected;
    expected.newClass(1, "CDib").str(path.c_str());
    EXPECT_EQ(StoreWith([&](CArchive& ar) { ar.WriteObject(&dib); }), expected.data);
    CObject* read = nullptr;
    EXPECT_TRUE(LoadFrom(expected.data, [&](CArchive& ar) { read = ar.ReadObject(RUNTIME_CLASS(CDib)); }));
    auto* loaded = dynamic_cast<CDib*>(read);
    ASSERT_NE(loaded, nullptr);
    // The archive held no pixels, so a handle here means that reading opened the file at the
    // stored path.
    EXPECT_TRUE(loaded->GetHandle());
    EXPECT_EQ(loaded->GetBitmapInfo().bmHeight, 5);

    // A moved icon file: the icon reads back empty.
    Bytes moved;
    moved.newClass(1, "CDib").str("/nonexistent/moved.bmp");
    // The read itself still succeeds: a missing icon file costs the icon and its name, but is no
    // archive error.
    EXPECT_TRUE(LoadFrom(moved.data, [&](CArchive& ar) { read = ar.ReadObject(RUNTIME_CLASS(CDib)); }));
    EXPECT_FALSE(static_cast<CDib*>(read)->GetHandle());
    EXPECT_EQ(static_cast<CDib*>(read)->GetFileName(), CString(""));
}

TEST_F(DibTest, DrawingWithWhiteTransparentKeepsTheBackgroundWhereTheBitmapIsWhite)
{
    CDib dib;
    ASSERT_TRUE(dib.LoadFromFile(path.c_str()));
    ImageDevice device(20, 20, 96);
    CDC dc;
    dc.SetDevice(&device);
    dc.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 255));
    CRect rectangle(0, 0, 10, 10); // stretched twice
    // Doubling maps source column 2 to device columns 4 and 5, and row 2 likewise. Probe (8,4)
    // falls in source pixel (4,2), which is red, while (1,8) falls in (0,4), which is white and
    // leaves the blue.
    DrawTransparentBitmap(&dib, &dc, &rectangle, RGB(255, 255, 255));
    const struct
    {
        int x, y;
        COLORREF color;
    } probes[] = {{0, 0, RGB(0, 0, 255)}, {9, 9, RGB(0, 0, 255)},   {5, 0, RGB(255, 0, 0)},
                  {0, 5, RGB(255, 0, 0)},  {5, 5, RGB(255, 0, 0)},   {15, 15, RGB(0, 0, 255)},
                  {1, 8, RGB(0, 0, 255)},  {8, 4, RGB(255, 0, 0)}};
    for (const auto& p : probes)
        EXPECT_EQ(device.GetPixel(CPoint(p.x, p.y)), p.color) << p.x << "," << p.y;

    // Plain drawing copies the bitmap, white included.
    CRect whole(10, 10, 15, 15);
    EXPECT_TRUE(dib.Draw(&dc, &whole, nullptr));
    EXPECT_EQ(device.GetPixel(CPoint(10, 10)), RGB(255, 255, 255));
    EXPECT_EQ(device.GetPixel(CPoint(12, 10)), RGB(255, 0, 0));
}

} // namespace
