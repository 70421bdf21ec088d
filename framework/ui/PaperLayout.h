#pragma once
// The sheet a print dialog's device mode describes, as Qt's page layout:
// one table of paper codes serves the print dialog, the printer context and
// the print preview, so that all three show the same sheet.

#include "framework/ui/CommonDialogs.h"

#include <QPageLayout>

class QPrinter;

// The paper of a device mode: its DMPAPER_ code, else its width and length
// in tenths of a millimetre; an invalid size when it names none.
QPageSize PaperSizeOf(const DEVMODE& mode);

// Writes the paper and orientation of the device mode into the printer;
// what the mode leaves at 0 keeps the printer's own.
void ApplyDevMode(QPrinter& printer, const DEVMODE& mode);

// Reads the printer's paper and orientation back into the device mode.
void ReadDevMode(const QPrinter& printer, DEVMODE& mode);

// The page layout a PDF printer takes for the device mode (its margins
// included; A4 when the mode names no paper): what the preview shows.
QPageLayout SheetLayoutOf(const DEVMODE& mode);
