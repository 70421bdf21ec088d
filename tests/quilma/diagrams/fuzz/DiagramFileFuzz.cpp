// Feeds arbitrary bytes to the diagram file reader of the five diagram kinds
// (the first byte picks the kind), then draws what was read, exercises the
// document's operations on it and stores it again.

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/GarbageCollector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Runs one input through a whole document life: pick a kind, load, exercise, store, release. The
// first byte chooses the kind and the rest is the file. A CException during loading is an expected
// outcome and ends the input quietly, while a document that loads fully goes on to Exercise. The
// shell and the class registration are set up once and shared by all inputs, and the collector is
// destroyed after each. The function here keeps leaks inside the font and Qt libraries out of the
// leak report.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\nleak:libQt6Core\nleak:libQt6Gui\n";
}

namespace
{
class ArchiveShell : public IDiagramShell
{
public:
    // Archived objects reach their document through the shell, so loading depends on this one
    // answer. The other methods are inert: no page changes, no dialogs, no live drag.
    IGraficDoc* GetArchiveDocument(CArchive& ar) override { return CGraficDoc::FromArchive(ar); }
    void SelectPage(int) override {}
    BOOL IsLiveDrag() override { return FALSE; }
    BOOL ChooseFont(LOGFONT&, COLORREF&) override { return FALSE; }
    void CmdDelRelatieGrafica(CRelatieGrafica*) override {}
};

std::unique_ptr<CGraficDoc> MakeKind(std::uint8_t code)
{
    // The remainder makes every byte valid: 7 % 5 = 2 gives a state diagram. Reordering the cases
    // would change what existing inputs mean.
    switch (code % 5)
    {
    case 0:
        return std::make_unique<CModuleDiagDoc>();
    case 1:
        return std::make_unique<CClassDiagDoc>();
    case 2:
        return std::make_unique<CStateDiagDoc>();
    case 3:
        return std::make_unique<CObjectDiagDoc>();
    default:
        return std::make_unique<CUseCaseDiagDoc>();
    }
}

void Exercise(CGraficDoc& doc)
{
    RecordingDevice device;
    CDC dc;
    dc.SetDevice(&device);
    dc.SetMapMode(MM_ANISOTROPIC);
    // The rectangle is made far larger than a usual diagram so that objects at extreme coordinates
    // are drawn too.
    doc.Draw(&dc, CRect(-2000000, -2000000, 2000000, 2000000));
    doc.GetDiagramSize();
    doc.ObjectAt(20, -20);
    doc.SelectAll(nullptr, &dc);
    doc.BringSelectionToFront(nullptr, &dc);
    doc.SelectInRect(CRect(0, -500, 500, 0), nullptr, &dc);
    doc.DeselectAll(nullptr, &dc);
    doc.RelayoutAll();
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ArchiveShell shell;
    static const bool registered = [] {
        QLMRegisterDiagramClasses();
        SetDiagramShell(&shell);
        return true;
    }();
    (void)registered;
    if (size == 0)
        return 0;
    std::unique_ptr<CGraficDoc> doc = MakeKind(data[0]);
    std::vector<BYTE> bytes(data + 1, data + size);
    bool read = false;
    try
    {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        doc->Serialize(ar);
        ar.Close();
        // Set only after the archive has closed without an exception, so a half-read document is
        // never exercised.
        read = true;
    }
    catch (CException&)
    {
    }
    if (read)
        Exercise(*doc);
    // The document goes first, while the collector still exists; the end of the function would be
    // too late.
    doc.reset();
    GarbageCollector::Destroy();
    return 0;
}
