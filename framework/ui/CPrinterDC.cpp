/*
 * Drives a QPrinter through the StartDoc, StartPage, EndPage, EndDoc sequence, with flags that
 * refuse calls out of order. BindDevice connects the context to the document's painter, or to an
 * idle one between documents, and must run again whenever the painter or paper changes. For a PDF,
 * StartDoc points the printer at a temporary file, and FinishOutput copies that into the real file
 * and restores the printer's file name.
 */
#include "framework/ui/CPrinterDC.h"

#include "framework/gdi/QtBridge.h"
#include "framework/ui/PaperLayout.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

CPrinterDC::CPrinterDC() { m_bPrinting = TRUE; }

CPrinterDC::~CPrinterDC()
{
    if (m_bInDoc) AbortDoc();
    CPrinterDC::DeleteDC();
}

BOOL CPrinterDC::CreatePrinter(LPCTSTR lpszPrinterName, LPCTSTR lpszOutputFile, int dpi)
{
    // One printer at a time: DeleteDC must release it before another can be created.
    if (m_printer) return FALSE;
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setResolution(dpi > 0 ? dpi : 300);
    if (lpszOutputFile && *lpszOutputFile) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(QString::fromUtf8(lpszOutputFile));
    } else if (lpszPrinterName && *lpszPrinterName) {
        m_printer->setPrinterName(QString::fromUtf8(lpszPrinterName));
    }
    if (!m_printer->isValid()) {
        m_printer.reset();
        return FALSE;
    }
    m_bPrinting = TRUE;
    BindDevice();
    return TRUE;
}

void CPrinterDC::BindDevice()
{
    // The context's size is the printable area within the margins, in pixels at the printer's
    // resolution.
    QRect page = m_printer->pageLayout().paintRectPixels(m_printer->resolution());
    QPainter* painter = m_painter.get();
    if (!painter) {
        if (!m_idle) {
            m_scratch = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
            m_idle = std::make_unique<QPainter>(m_scratch.get());
        }
        painter = m_idle.get();
    }
    SetDevice(GdiCreatePainterDevice(painter, CSize(page.width(), page.height()), m_printer->resolution(),
                                     m_printer->resolution(), true));
}

BOOL CPrinterDC::SetPaper(short paperSize, short orientation)
{
    DEVMODE mode;
    mode.dmPaperSize = paperSize;
    mode.dmOrientation = orientation;
    return SetPaper(mode);
}

BOOL CPrinterDC::SetPaper(const DEVMODE& mode)
{
    if (!m_printer || m_bInDoc) return FALSE;
    // The new paper changes the page size, so the device is bound again for measuring to match.
    ApplyDevMode(*m_printer, mode);
    BindDevice();
    return TRUE;
}

int CPrinterDC::StartDoc(DOCINFO* lpDocInfo)
{
    if (!m_printer || m_bInDoc) return SP_ERROR;
    if (lpDocInfo && lpDocInfo->lpszDocName) m_printer->setDocName(QString::fromUtf8(lpDocInfo->lpszDocName));
    if (lpDocInfo && lpDocInfo->lpszOutput && *lpDocInfo->lpszOutput) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(QString::fromUtf8(lpDocInfo->lpszOutput));
    }
    const QString target =
        m_printer->outputFormat() == QPrinter::PdfFormat ? m_printer->outputFileName() : QString();
    if (!target.isEmpty()) {
        // The file is opened (and emptied) now, as the platform does; the
        // document goes into it at EndDoc.
        m_output = std::make_unique<QFile>(target);
        m_pending = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/qlm-print-XXXXXX.pdf");
        // If either file fails to open, the printer still has its own file name, so dropping both
        // is enough.
        if (!m_output->open(QIODevice::WriteOnly | QIODevice::Truncate) || !m_pending->open()) {
            m_output.reset();
            m_pending.reset();
            return SP_ERROR;
        }
        m_printer->setOutputFileName(m_pending->fileName());
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer.get())) {
        m_painter.reset();
        // Puts the printer's real file name back; the target file stays empty.
        FinishOutput(false);
        return SP_ERROR;
    }
    m_bInDoc = true;
    m_nPages = 0;
    BindDevice();
    return 1;
}

int CPrinterDC::StartDoc(LPCTSTR lpszDocName)
{
    DOCINFO info;
    info.lpszDocName = lpszDocName;
    return StartDoc(&info);
}

int CPrinterDC::StartPage()
{
    if (!m_bInDoc || m_bInPage) return SP_ERROR;
    // Starting the painter already opened the first page, so only later ones need newPage: three
    // pages make two calls.
    if (m_nPages > 0 && !m_printer->newPage()) return SP_ERROR;
    m_bInPage = true;
    ++m_nPages;
    return 1;
}

int CPrinterDC::EndPage()
{
    if (!m_bInPage) return SP_ERROR;
    // Only marks the page as ended. The break waits for the next StartPage, so no blank page
    // follows the last one.
    m_bInPage = false;
    return 1;
}

int CPrinterDC::EndDoc()
{
    if (!m_bInDoc) return SP_ERROR;
    m_bInPage = false;
    m_bInDoc = false;
    // The painter must end before the copy, because the PDF is complete only then.
    bool ok = m_painter->end();
    m_painter.reset();
    // FinishOutput stands first so that it runs even after a failure, to release the files; the
    // second test keeps that failure in the result.
    ok = FinishOutput(ok) && ok;
    BindDevice();
    return ok ? 1 : SP_ERROR;
}

int CPrinterDC::AbortDoc()
{
    if (!m_bInDoc) return SP_ERROR;
    m_printer->abort();
    m_painter->end();
    m_painter.reset();
    // Nothing is copied, so a PDF target that StartDoc emptied stays empty.
    FinishOutput(false);
    m_bInDoc = m_bInPage = false;
    BindDevice();
    return 1;
}

BOOL CPrinterDC::DeleteDC()
{
    if (m_bInDoc) AbortDoc();
    BOOL r = CDC::DeleteDC();
    m_printer.reset();
    // A painter must end before the image it draws on is destroyed.
    if (m_idle) m_idle->end();
    m_idle.reset();
    m_scratch.reset();
    return r;
}

bool CPrinterDC::FinishOutput(bool bCopy)
{
    // Without a PDF target there is nothing to copy, which counts as success.
    if (!m_output) return true;
    bool ok = true;
    if (bCopy) {
        QFile written(m_pending->fileName());
        ok = written.open(QIODevice::ReadOnly);
        while (ok && !written.atEnd()) {
            // Copies in blocks of 65536 bytes: 150000 bytes go as 65536, 65536 and 18928. An empty
            // block before the end means a failed read, and a short write also stops the loop.
            QByteArray chunk = written.read(1 << 16);
            ok = !chunk.isEmpty() && m_output->write(chunk) == chunk.size();
        }
        // Flushed here so that a late write error, such as a full disk, is noticed; close()
        // returns no result.
        ok = ok && m_output->flush();
    }
    m_output->close();
    ok = ok && m_output->error() == QFileDevice::NoError;
    // Later documents without an output of their own go to this same file, not to the temporary
    // one.
    m_printer->setOutputFileName(m_output->fileName());
    m_output.reset();
    m_pending.reset();
    return ok;
}
