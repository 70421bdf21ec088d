/*
 * Translates paper size and orientation between a DEVMODE and Qt's print classes. PaperSizeOf
 * turns the mode into a Qt size, ApplyDevMode sets it on a printer, ReadDevMode goes the other
 * way, and SheetLayoutOf runs ApplyDevMode on a temporary printer to get a page layout.
 */
#include "framework/ui/PaperLayout.h"

#include <QPrinter>

#include <cmath>
#include <utility>

namespace {

// Order matters for ReadDevMode, which takes the first match: A4 gives DMPAPER_A4, not
// DMPAPER_A4SMALL.
const std::pair<short, QPageSize::PageSizeId> kPapers[] = {
    {DMPAPER_LETTER, QPageSize::Letter}, {DMPAPER_LEGAL, QPageSize::Legal}, {DMPAPER_A3, QPageSize::A3},
    {DMPAPER_A4, QPageSize::A4},         {DMPAPER_A4SMALL, QPageSize::A4},  {DMPAPER_A5, QPageSize::A5},
    {DMPAPER_B5, QPageSize::JisB5},
};

} // namespace

QPageSize PaperSizeOf(const DEVMODE& mode)
{
    for (const auto& [code, id] : kPapers)
        if (code == mode.dmPaperSize) return QPageSize(id);
    // Custom sizes are in tenths of a millimetre: 2100 by 2970 gives 210 by 297 mm. Without both,
    // the result is an invalid size, and ApplyDevMode leaves the printer's paper alone.
    if (mode.dmPaperWidth > 0 && mode.dmPaperLength > 0)
        return QPageSize(QSizeF(mode.dmPaperWidth / 10.0, mode.dmPaperLength / 10.0), QPageSize::Millimeter);
    return QPageSize();
}

void ApplyDevMode(QPrinter& printer, const DEVMODE& mode)
{
    const QPageSize size = PaperSizeOf(mode);
    if (size.isValid()) printer.setPageSize(size);
    if (mode.dmOrientation == DMORIENT_PORTRAIT) printer.setPageOrientation(QPageLayout::Portrait);
    else if (mode.dmOrientation == DMORIENT_LANDSCAPE) printer.setPageOrientation(QPageLayout::Landscape);
}

void ReadDevMode(const QPrinter& printer, DEVMODE& mode)
{
    const QPageLayout layout = printer.pageLayout();
    mode.dmOrientation = layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    const QPageSize::PageSizeId id = layout.pageSize().id();
    // A code the mode held already stays when it names the same paper (A4 small is A4).
    if (PaperSizeOf(mode).isValid() && PaperSizeOf(mode).id() == id) return;
    for (const auto& [code, paper] : kPapers) {
        if (paper == id) {
            mode.dmPaperSize = code;
            return;
        }
    }
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    // Code 0 matches no table entry, so PaperSizeOf falls through to the dimensions. Rounding
    // matters because a plain cast would cut 2158.9 to 2158.
    mode.dmPaperSize = 0;
    mode.dmPaperWidth = short(std::lround(mm.width() * 10));
    mode.dmPaperLength = short(std::lround(mm.height() * 10));
}

QPageLayout SheetLayoutOf(const DEVMODE& mode)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Without a paper of its own the preview shows A4, whatever the locale's default.
    printer.setPageSize(QPageSize(QPageSize::A4));
    ApplyDevMode(printer, mode);
    return printer.pageLayout();
}
