// N classes (three attributes, two methods, every tenth stereotyped) on a
// grid, a generalisation and an association between horizontal neighbours,
// laid out and drawn on an image at 0.01 inch and 96 dpi. The reference is
// replaying the primitives that drawing produced, captured with their
// arguments, on an image of its own. Bounds: at 1,000 classes drawing takes at
// most 2x the replay; from 100 to 1,000 classes drawing grows at most 1.3x as
// much as a plain walk over the symbols, their entities in the registry and
// the classes' members (the growth per class is printed too).
// Access marks are drawn as texts: a replayed blit would need the temporary
// bitmaps of the drawing. Figures are processor time, the least of rounds
// that draw, replay and walk in turn and build the two sizes' diagrams in
// turn.
#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/graphics/GraphicsRegistration.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/kernel/StereotypeManager.h"

#include "bench/BenchApplication.h"
#include "bench/BenchProject.h"
#include "bench/BenchTiming.h"
#include "bench/GrowthBound.h"
#include "bench/SymbolWalk.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// Diagrams built per size, and draws and replays of each.
constexpr int kBuilds = 3;
constexpr int kDraws = 3;

// Forwards every primitive to an image and keeps it, with its arguments, to
// be replayed on another device.
class CaptureDevice : public GdiDevice
{
public:
    explicit CaptureDevice(GdiDevice* next) : m_next(next) {}
    int GetDpiX() const override { return m_next->GetDpiX(); }
    int GetDpiY() const override { return m_next->GetDpiY(); }
    CSize GetPixelSize() const override { return m_next->GetPixelSize(); }
    const GdiSurface* GetSurface() const override { return m_next->GetSurface(); }
    void SetClip(const std::vector<CRect>* rects) override
    {
        m_next->SetClip(rects);
        if (rects == nullptr)
            m_ops.push_back([](GdiDevice* d) { d->SetClip(nullptr); });
        else
            m_ops.push_back([r = *rects](GdiDevice* d) { d->SetClip(&r); });
    }
    void Polyline(const std::vector<CPoint>& points, const GdiPenSpec& pen, int rop2) override
    {
        m_next->Polyline(points, pen, rop2);
        m_ops.push_back([=](GdiDevice* d) { d->Polyline(points, pen, rop2); });
    }
    void Shape(GdiShape shape, const CRect& box, CSize corner, const std::vector<CPoint>& points, int fillMode,
               const GdiPenSpec& pen, const GdiBrushSpec& brush, int rop2) override
    {
        m_next->Shape(shape, box, corner, points, fillMode, pen, brush, rop2);
        m_ops.push_back([=](GdiDevice* d) { d->Shape(shape, box, corner, points, fillMode, pen, brush, rop2); });
    }
    void FillRect(const CRect& rect, const GdiBrushSpec& brush) override
    {
        m_next->FillRect(rect, brush);
        m_ops.push_back([=](GdiDevice* d) { d->FillRect(rect, brush); });
    }
    void Text(const GdiTextRun& run) override
    {
        m_next->Text(run);
        m_ops.push_back([=](GdiDevice* d) { d->Text(run); });
    }
    void Blit(const CRect& dest, const GdiBlitSpec& spec) override { m_next->Blit(dest, spec); }
    void FocusRect(const CRect& rect) override { m_next->FocusRect(rect); }
    void SetPixel(CPoint point, COLORREF color) override
    {
        m_next->SetPixel(point, color);
        m_ops.push_back([=](GdiDevice* d) { d->SetPixel(point, color); });
    }
    COLORREF GetPixel(CPoint point) const override { return m_next->GetPixel(point); }

    void Replay(GdiDevice* device) const
    {
        for (const auto& op : m_ops)
            op(device);
    }

private:
    GdiDevice* m_next;
    std::vector<std::function<void(GdiDevice*)>> m_ops;
};

struct Figures
{
    bench::Side draw;
    bench::Side replay;
    bench::Side walk;
};

// Builds the diagram of count classes and draws and replays it kDraws
// times; f keeps the least times.
void Run(int count, Figures& f)
{
    QLMKernelInterface kernel;
    const QLMKERNELID moduleId = bench::NewBenchProject(kernel);
    auto* stereotype = new Stereotype;
    stereotype->SetName("entity");

    const int columns = 40;
    std::vector<COMTClass*> boxes;
    std::vector<CObiectGrafic*> objects;
    for (int i = 0; i < count; ++i)
    {
        const QLMKERNELID id = bench::AddBareClass(kernel, moduleId, "Account" + std::to_string(i));
        bench::AddAccountMembers(kernel, id);
        if (i % 10 == 0)
            dynamic_cast<QLMClass*>(kernel.GetEntity(id))->SetStereotype(stereotype);
        auto* box = new COMTClass;
        box->SetEntityId(id);
        boxes.push_back(box);
        objects.push_back(box);
    }
    auto layout = [&] {
        for (int i = 0; i < count; ++i)
            boxes[std::size_t(i)]->Place(100 + (i % columns) * 250, -100 - (i / columns) * 200);
    };
    layout();
    for (int i = 0; i + 1 < count; ++i)
    {
        if ((i + 1) % columns == 0)
            continue;
        COMTClass* a = boxes[std::size_t(i)];
        COMTClass* b = boxes[std::size_t(i + 1)];
        auto* generalization = new COMTGeneralization(a, b);
        a->AddLine(generalization);
        b->AddLine(generalization);
        auto* relation = new QLMAssociation("uses");
        relation->SetOwner(kernel.GetProject());
        kernel.GetProject()->RegisterEntity(relation);
        relation->GetServerRole()->SetNavigable(1);
        relation->GetClientRole()->SetNavigable(1);
        relation->GetServerRole()->SetName("next");
        auto* association = new COMTAssociation(a, b);
        association->SetEntityId(relation->GetId());
        a->AddLine(association);
        b->AddLine(association);
        objects.push_back(generalization);
        objects.push_back(association);
    }

    const int width = columns * 250 * 96 / 100 + 200;
    const int height = ((count + columns - 1) / columns) * 200 * 96 / 100 + 200;
    // One image to draw on and one to replay on, each a few hundred MiB at
    // the large size, made once: drawing over an earlier drawing costs what
    // drawing on a blank image does, and making the images afresh for each
    // draw took most of the benchmark's time.
    ImageDevice image(width, height, 96);
    ImageDevice replayed(width, height, 96);
    std::unique_ptr<CaptureDevice> capture;
    for (int draw = 0; draw < kDraws; ++draw)
    {
        f.draw.Accumulate(
            [&]
            {
                capture = std::make_unique<CaptureDevice>(&image);
                CDC dc;
                dc.SetDevice(capture.get());
                dc.SetMapMode(MM_LOENGLISH);
                return bench::ProcessTime(
                    [&]
                    {
                        layout();
                        for (CObiectGrafic* object : objects)
                            object->Draw(&dc, TRUE);
                    });
            });
        f.replay.Time([&] { capture->Replay(&replayed); });
        f.walk.Time([&] { bench::Consume(bench::WalkSymbols(kernel, objects)); });
    }
    for (COMTClass* box : boxes)
        if (auto* cls = dynamic_cast<QLMClass*>(box->GetEntity()))
            cls->SetStereotype(nullptr);
}
} // namespace

int main(int argc, char** argv)
{
    const bench::BenchApplication<QGuiApplication> app(argc, argv, {QLMRegisterGraphicsClasses});
    GraphicsOptions::SetRedimensionClasses(FALSE);
    GraphicsOptions::SetGraphicAccessSpecificators(FALSE);
    Figures small, large;
    for (int build = 0; build < kBuilds; ++build)
    {
        Run(100, small);
        GarbageCollector::Destroy();
        Run(1000, large);
        GarbageCollector::Destroy();
    }
    StereotypeManager::ReleaseInstance();
    const double ratio = large.draw.Best() / large.replay.Best();
    std::printf("graphics: 1000 classes draw %.3f s, replay %.3f s, ratio %.2f (bound 2)\n", large.draw.Best(),
                large.replay.Best(), ratio);
    const bool grows = bench::CheckGrowth("graphics", "draw 100 -> 1000 classes", {small.draw, large.draw},
                                          {small.walk, large.walk}, 10);
    return ratio <= 2.0 && grows ? 0 : 1;
}
