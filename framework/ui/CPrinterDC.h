#pragma once
// The printer device: a device context drawing on a Qt printer, page by page.
// A document may go to a named printer or to a PDF file (tests print there).

#include "framework/gdi/CDC.h"
#include "framework/ui/UiTypes.h"

#include <memory>

struct DOCINFO
{
    int cbSize = sizeof(DOCINFO);
    LPCTSTR lpszDocName = nullptr;
    LPCTSTR lpszOutput = nullptr; // a file to print into (PDF), or null
    LPCTSTR lpszDatatype = nullptr;
    DWORD fwType = 0;
};

struct DEVMODE;
class QPrinter;
class QPainter;
class QImage;
class QFile;
class QTemporaryFile;

class CPrinterDC : public CDC
{
public:
    CPrinterDC();
    ~CPrinterDC() override;

    // Binds the context to a printer: lpszOutputFile names a PDF file to print
    // into; otherwise the named printer ("" or null: the default one).
    // Measuring works at once; drawing starts with StartDoc.
    BOOL CreatePrinter(LPCTSTR lpszPrinterName, LPCTSTR lpszOutputFile = nullptr, int dpi = 300);
    // The platform's results: a positive job number, or SP_ERROR (-1).
    // Before StartDoc: the paper (DMPAPER_ codes: 1 Letter, 5 Legal, 8 A3,
    // 9 A4, 10 A4 small, 11 A5, 13 JIS B5) and the orientation (1 portrait,
    // 2 landscape); 0 or an unknown code keeps the printer's. FALSE without
    // a printer or inside a document.
    BOOL SetPaper(short paperSize, short orientation);
    // The same from a print dialog's device mode (a paper of any size).
    BOOL SetPaper(const DEVMODE& mode);
    int StartDoc(DOCINFO* lpDocInfo);
    int StartDoc(LPCTSTR lpszDocName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    BOOL DeleteDC() override;
    int GetPageCount() const { return m_nPages; }

private:
    void BindDevice();
    // Copies the document written aside into its file (when bCopy) and lets
    // go of both; false when the file could not be written.
    bool FinishOutput(bool bCopy);

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    // Outside a document drawing goes nowhere: a painter on a scratch image.
    std::unique_ptr<QImage> m_scratch;
    std::unique_ptr<QPainter> m_idle;
    // A PDF document is written aside and copied into its file at EndDoc,
    // so that a failed write is reported (the PDF writer does not say).
    std::unique_ptr<QFile> m_output;
    std::unique_ptr<QTemporaryFile> m_pending;
    bool m_bInDoc = false;
    bool m_bInPage = false;
    int m_nPages = 0;
};

constexpr int SP_ERROR = -1;
