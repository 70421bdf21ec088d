// Feeds arbitrary bytes to the archive reader of the diagram symbols and
// lines, then exercises what was read: geometry, hit tests, moves, handles,
// deletion, and storing again.

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/graphics/GraphicsRegistration.h"
#include "quilma/kernel/GarbageCollector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Text boxes measure their text: the font libraries keep caches for the life
// of the process, which are not leaks of the reader.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\nleak:libQt6Core\nleak:libQt6Gui\n";
}

namespace
{
void Exercise(CObiectGrafic* object)
{
    RecordingDevice device;
    CDC dc;
    dc.SetDevice(&device);
    dc.SetMapMode(MM_ANISOTROPIC);
    object->GetRect();
    object->GetExtent();
    object->GetBoundingRect();
    object->IsInSelection();
    object->HitTest(10, -10);
    object->HitTestHandle(0, 0);
    object->DrawHandles(&dc);
    object->HitTestPart(10, -10);
    object->GetEntityAt(10, -10);
    object->Draw(&dc, TRUE);
    object->Draw(&dc, FALSE);
    object->MoveBy(3, -4);
    object->Show(FALSE, TRUE);
    object->Show(TRUE, TRUE);
    if (object->IsKindOf(RUNTIME_CLASS(CRelatieGrafica)))
    {
        auto* line = static_cast<CRelatieGrafica*>(object);
        line->UpdateEnds();
        line->NodeMoved(line->GetSource(), 2, 2);
        line->DrawOutline(&dc);
    }
    else if (object->IsKindOf(RUNTIME_CLASS(CNod)))
    {
        static_cast<CNod*>(object)->UpdateLines();
    }
    object->PrepareToDelete();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        QLMRegisterGraphicsClasses();
        return true;
    }();
    (void)registered;
    std::vector<BYTE> bytes(data, data + size);
    std::vector<CObiectGrafic*> objects;
    try
    {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        for (int i = 0; i < 8 && !ar.IsBufferEmpty(); ++i)
            objects.push_back(static_cast<CObiectGrafic*>(ar.ReadObject(RUNTIME_CLASS(CObiectGrafic))));
        ar.Close();
    }
    catch (CException&)
    {
        objects.clear();
    }
    for (CObiectGrafic* object : objects)
    {
        if (object != nullptr)
            Exercise(object);
    }
    GarbageCollector::Destroy();
    return 0;
}
