/*
 * Runs the file, colour, font and print dialogs and keeps each answer in the dialog object for the
 * getters to read after IDOK. Each DoModal first offers the question to the modal hook, which
 * stores its answer through the object's setters; without a hook it builds the Qt dialog from the
 * members and translates the result back. The file dialog does more: it may embed a template
 * window, and it checks the chosen paths itself, asking again when they do not pass. Those checks
 * apply to the hook's answers as well.
 */
#include "framework/ui/CommonDialogs.h"

#include "framework/ui/DialogOwner.h"
#include "framework/ui/FileDialogGuards.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/ShellFolders.h"

#include "framework/ui/CPrinterDC.h"
#include "framework/ui/PaperLayout.h"

#include <QColorDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QFileDialog>
#include <QGridLayout>
#include <QFontDialog>

#include <cstring>
#include <filesystem>

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

namespace fs = std::filesystem;

namespace {

// Over the parent given, else over the main window.
QWidget* ParentWidget(CWnd* p) { return AfxGetDialogOwnerWidget(p); }

// Splits at '|' and pairs the parts up. "Text (*.txt)|*.txt|All Files (*.*)|*.*||" gives five
// parts, the last one empty; the loop takes parts 0 and 1, then 2 and 3, and leaves the unpaired
// fifth, so two filters result.
std::vector<std::pair<CString, CString>> ParseFilter(LPCTSTR filter)
{
    std::vector<std::pair<CString, CString>> out;
    if (!filter) return out;
    std::string s = filter;
    std::vector<std::string> parts;
    std::string cur;
    for (char ch : s) {
        if (ch == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].empty()) out.emplace_back(CString(parts[i].c_str()), CString(parts[i + 1].c_str()));
    return out;
}

} // namespace

// ---- files --------------------------------------------------------------------------------------

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt ? lpszDefExt : ""),
      m_strFileName(lpszFileName ? lpszFileName : ""), m_filters(ParseFilter(lpszFilter))
{
    m_ofn.Flags = dwFlags;
    m_ofn.lpstrDefExt = lpszDefExt;
}

// DoModal clears m_paths at the start of each round, so the hook has to call this from within
// DoModalCommon; paths set before DoModal are lost.
void CFileDialog::SetResult(const std::vector<CString>& paths, DWORD nFilterIndex)
{
    m_paths = paths;
    m_ofn.nFilterIndex = nFilterIndex;
}

// Builds the text GetCurrentSelectionText returns, then tells the template. "/a/x.txt" and
// "/a/y.txt" become /a/"x.txt" "y.txt"; the folder is taken from the first path, so the paths are
// expected to share one.
void CFileDialog::SetCurrentSelection(const std::vector<CString>& paths)
{
    if (paths.size() == 1) {
        m_strCurrent = paths.front();
    } else if (paths.empty()) {
        m_strCurrent.Empty();
    } else {
        // The folder, then each name in double quotes.
        m_strCurrent = fs::path(paths.front().GetString()).parent_path().c_str();
        m_strCurrent += "/";
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (i) m_strCurrent += " ";
            m_strCurrent += "\"";
            m_strCurrent += fs::path(paths[i].GetString()).filename().c_str();
            m_strCurrent += "\"";
        }
    }
    OnFileNameChange();
}

BOOL CFileDialog::PreTranslateMessage(MSG* pMsg)
{
    QWidget* w = GetSafeHwnd() ? GetWidget() : nullptr;
    // The template widget is a child of the Qt file dialog only while embedded. When it stands
    // alone, as under the modal hook, the cast is not tried and the keys take the normal route.
    auto* dialog = w && !w->isWindow() ? qobject_cast<QFileDialog*>(w->window()) : nullptr;
    if (dialog && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        // Through QDialog: the file dialog's own accept checks the typed name.
        QDialog* asked = dialog;
        if (pMsg->wParam == VK_RETURN) asked->accept();
        else asked->reject();
        return TRUE;
    }
    return CCommonDialog::PreTranslateMessage(pMsg);
}

// Each round gets an answer from the hook or from Qt, lets the template veto it, completes the
// names and checks them against the disk. A failed check starts a new round with an empty m_paths.
INT_PTR CFileDialog::DoModal()
{
    CModalLoopScope modal;
    // The child template's window lives while the dialog is open.
    struct TemplateWindow
    {
        CFileDialog* dialog;
        ~TemplateWindow()
        {
            if (dialog->GetSafeHwnd()) dialog->DestroyWindow();
        }
    } templateWindow{this};
    if ((m_ofn.Flags & OFN_ENABLETEMPLATE) && !GetSafeHwnd())
        if (const DialogResource* t = AfxGetResourceHandle()->FindDialog(m_ofn.lpTemplateName)) {
            m_nIDTemplate = m_ofn.lpTemplateName;
            m_strCurrent.Empty();
            // The window is created without a parent, since the Qt dialog that will hold it does
            // not exist yet and is built anew in each round.
            if (!CreateFromTemplate(*t, nullptr, false)) return IDCANCEL;
            OnInitDone();
        }
    // The user may be asked again (an overwrite declined, a missing file); bounded.
    for (int round = 0; round < 16; ++round) {
        m_paths.clear();
        INT_PTR answer = IDCANCEL;
        if (CModalHook* hook = AfxGetModalHook()) {
            answer = hook->DoModalCommon(this);
        } else {
            QStringList filters;
            for (const auto& [text, patterns] : m_filters) {
                QString p = QString::fromUtf8(patterns.GetString()).replace(';', ' ');
                // Qt wants the patterns in parentheses and parted by spaces, so any the
                // description already shows are cut off: "Text (*.txt)" with "*.txt;*.log" becomes
                // "Text (*.txt *.log)".
                filters << QString::fromUtf8(text.GetString()).section('(', 0, 0).trimmed() + " (" + p + ")";
            }
            QString start = QString::fromUtf8(m_strFileName.GetString());
            if (m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir)
                start = QString::fromUtf8(m_ofn.lpstrInitialDir) + "/" + start;
            CTypedPathFileDialog dlg(ParentWidget(m_pParentWnd), m_ofn.lpstrTitle ? QString::fromUtf8(m_ofn.lpstrTitle) : QString(),
                            start, filters.join(";;"));
            dlg.setOption(QFileDialog::DontUseNativeDialog, true);
            // The overwrite question is asked further down, once the default extension has been
            // added; Qt would test the name as typed and the user could be asked twice.
            dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
            dlg.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
            dlg.setFileMode(!m_bOpenFileDialog                        ? QFileDialog::AnyFile
                            : (m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                                   : QFileDialog::ExistingFile);
            // nFilterIndex counts from 1 and the list from 0; an index outside the list leaves
            // Qt's own choice of filter.
            if (m_ofn.nFilterIndex >= 1 && int(m_ofn.nFilterIndex) <= filters.size())
                dlg.selectNameFilter(filters[int(m_ofn.nFilterIndex) - 1]);
            std::vector<CString> patterns;
            for (const auto& [text, list] : m_filters)
                for (const QString& p : QString::fromUtf8(list.GetString()).split(';', Qt::SkipEmptyParts))
                    patterns.emplace_back(p.trimmed().toUtf8().constData());
            AfxGuardFileDialog(dlg, patterns);
            QWidget* extra = GetSafeHwnd() ? GetWidget() : nullptr;
            if (extra) {
                // The template's controls go below the dialog's own.
                if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) {
                    // The template places its controls itself: the layout
                    // gives it the template's size, which a layout cannot
                    // learn from the controls.
                    const QSize size = extra->size();
                    // Qt::Widget makes the template an embedded child rather than a window of its
                    // own, which PreTranslateMessage relies on. Reparenting hides a widget, so
                    // show() has to follow.
                    extra->setParent(&dlg, Qt::Widget);
                    extra->setMinimumSize(size);
                    grid->addWidget(extra, grid->rowCount(), 0, 1, grid->columnCount());
                    extra->show();
                }
                // The lambda holds dlg by reference, which is sound because the connection ends
                // with dlg, the sender, at the close of this round.
                QObject::connect(&dlg, &QFileDialog::currentChanged, [this, &dlg](const QString&) {
                    std::vector<CString> chosen;
                    for (const QString& f : dlg.selectedFiles()) chosen.emplace_back(f.toUtf8().constData());
                    SetCurrentSelection(chosen);
                });
            }
            int shown = dlg.exec();
            // The template must leave dlg before dlg is destroyed, since Qt deletes a parent's
            // children with it; the next round and TemplateWindow still need the widget.
            if (extra && GetSafeHwnd()) {
                extra->hide();
                extra->setParent(nullptr);
            }
            if (shown == QDialog::Accepted) {
                // As the path leads ("a/../b" is "b"), the form the program keeps.
                for (const QString& f : dlg.selectedFiles())
                    m_paths.emplace_back(AfxExpandTypedPath(f.toUtf8().constData()).c_str());
                // Back to counting from 1: the first filter gives 1, and one not found gives -1 +
                // 1 = 0.
                m_ofn.nFilterIndex = DWORD(filters.indexOf(dlg.selectedNameFilter()) + 1);
                answer = IDOK;
            }
        }
        // An OK without any path counts as a cancel, so after IDOK there is at least one path for
        // the getters.
        if (answer != IDOK || m_paths.empty()) return IDCANCEL;
        // The template sees the names before the default extension is added. Its veto uses up one
        // of the 16 rounds, like a failed check.
        if (GetSafeHwnd() && OnFileNameOK()) continue;

        // A saved name without an extension gets the default one.
        if (!m_bOpenFileDialog && !m_strDefExt.IsEmpty())
            for (CString& p : m_paths)
                if (!fs::path(p.GetString()).has_extension()) p += CString(".") + m_strDefExt;

        bool again = false;
        for (const CString& p : m_paths) {
            // The error_code form does not throw; a path that cannot be examined counts as not
            // existing.
            std::error_code ec;
            bool exists = fs::exists(p.GetString(), ec);
            if (m_bOpenFileDialog && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
                CString text = fs::path(p.GetString()).filename().c_str();
                text += "\nFile not found.\nPlease verify the correct file name was given.";
                AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
                again = true;
                break;
            }
            if (!m_bOpenFileDialog && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && exists) {
                CString text = fs::path(p.GetString()).filename().c_str();
                text += " already exists.\nDo you want to replace it?";
                if (AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
                    again = true;
                    break;
                }
            }
        }
        if (!again) return IDOK;
    }
    // Sixteen rounds without an accepted answer end as a cancel, which also keeps a hook that
    // repeats the same refused answer from looping forever.
    return IDCANCEL;
}

CString CFileDialog::GetPathName() const { return m_paths.empty() ? CString() : m_paths.front(); }

CString CFileDialog::GetFileName() const { return CString(fs::path(GetPathName().GetString()).filename().c_str()); }

CString CFileDialog::GetFileExt() const
{
    std::string ext = fs::path(GetPathName().GetString()).extension().string();
    // extension() includes the dot, so one character is skipped: ".txt" gives "txt".
    return CString(ext.empty() ? "" : ext.c_str() + 1);
}

CString CFileDialog::GetFileTitle() const { return CString(fs::path(GetPathName().GetString()).stem().c_str()); }

CString CFileDialog::GetFolderPath() const
{
    return CString(fs::path(GetPathName().GetString()).parent_path().c_str());
}

POSITION CFileDialog::GetStartPosition() const
{
    // A POSITION here is the path's index plus one, disguised as a pointer, so that null can mean
    // the end.
    return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t(1));
}

// Returns the path at pos and moves pos on. With two paths, position 1 yields the first and
// becomes 2; position 2 yields the second and becomes null. A null or too large position yields an
// empty string and null.
CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index == 0 || index > m_paths.size()) {
        pos = nullptr;
        return CString();
    }
    CString path = m_paths[index - 1];
    pos = index < m_paths.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return path;
}

// ---- colours ------------------------------------------------------------------------------------------

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_cc.rgbResult = clrInit;
    m_cc.Flags = dwFlags;
}

INT_PTR CColorDialog::DoModal()
{
    CModalLoopScope modal;
    if (CModalHook* hook = AfxGetModalHook()) return hook->DoModalCommon(this) == IDOK ? IDOK : IDCANCEL;
    COLORREF c = m_cc.rgbResult;
    QColor chosen = QColorDialog::getColor(QColor(GetRValue(c), GetGValue(c), GetBValue(c)), ParentWidget(m_pParentWnd));
    // Qt reports a cancel as an invalid colour; rgbResult then keeps the colour it had.
    if (!chosen.isValid()) return IDCANCEL;
    m_cc.rgbResult = RGB(BYTE(chosen.red()), BYTE(chosen.green()), BYTE(chosen.blue()));
    return IDOK;
}

// ---- fonts ---------------------------------------------------------------------------------------------

CFontDialog::CFontDialog(const LOGFONT* lplfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd)
{
    if (lplfInitial) m_lf = *lplfInitial;
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags;
    // Converts pixels at 96 per inch to tenths of a point, dropping the sign: a height of -16
    // gives 16 * 720 / 96 = 120, or 12 points. A height of 0 gives 0, and DoModal then leaves the
    // size to Qt.
    m_cf.iPointSize = m_lf.lfHeight ? std::abs(MulDiv(m_lf.lfHeight, 720, 96)) : 0;
}

CString CFontDialog::GetFaceName() const
{
    // The extra zero byte ends the string even when the name fills the whole field.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, m_lf.lfFaceName, LF_FACESIZE);
    return CString(face);
}

void CFontDialog::SetResult(const LOGFONT& lf, int pointSizeTenths, COLORREF color)
{
    m_lf = lf;
    m_cf.iPointSize = pointSizeTenths;
    m_cf.rgbColors = color;
}

INT_PTR CFontDialog::DoModal()
{
    CModalLoopScope modal;
    if (CModalHook* hook = AfxGetModalHook()) return hook->DoModalCommon(this) == IDOK ? IDOK : IDCANCEL;
    QFont initial(QString::fromUtf8(GetFaceName().GetString()));
    if (m_cf.iPointSize > 0) initial.setPointSizeF(m_cf.iPointSize / 10.0);
    initial.setBold(IsBold());
    initial.setItalic(IsItalic());
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, initial, ParentWidget(m_pParentWnd));
    if (!ok) return IDCANCEL;
    // Starts from the present font so that fields Qt's dialog does not deal with keep their
    // values.
    LOGFONT lf = m_lf;
    int tenths = int(chosen.pointSizeF() * 10 + 0.5);
    // The reverse of the constructor's conversion, with the height stored negative: 12 points is
    // 120 tenths, 120 * 96 / 720 = 16, stored as -16.
    lf.lfHeight = -MulDiv(tenths, 96, 720);
    // Only two weights come back, 700 and 400, so a weight such as 600, which IsBold counts as
    // bold, returns as 700 if bold is kept.
    lf.lfWeight = chosen.bold() ? 700 : 400;
    lf.lfItalic = chosen.italic() ? 1 : 0;
    lf.lfUnderline = chosen.underline() ? 1 : 0;
    lf.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
    std::memset(lf.lfFaceName, 0, LF_FACESIZE);
    std::strncpy(lf.lfFaceName, chosen.family().toUtf8().constData(), LF_FACESIZE - 1);
    // Qt's font dialog offers no colour, so the present one is passed through unchanged.
    SetResult(lf, tenths, m_cf.rgbColors);
    return IDOK;
}

// ---- printing ----------------------------------------------------------------------------------------------

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
}

INT_PTR CPrintDialog::DoModal()
{
    CModalLoopScope modal;
    if (CModalHook* hook = AfxGetModalHook()) return hook->DoModalCommon(this) == IDOK ? IDOK : IDCANCEL;
    QPrinter printer;
    if (!m_strDevice.IsEmpty()) printer.setPrinterName(QString::fromUtf8(m_strDevice.GetString()));
    // The dialog opens on the paper and orientation it was given, and what the
    // user chooses in it is what prints.
    ApplyDevMode(printer, m_devMode);
    QPrintDialog dlg(&printer, ParentWidget(m_pParentWnd));
    dlg.setMinMax(m_pd.nMinPage, m_pd.nMaxPage);
    // The choices are copied into the members only after this point, so a cancel leaves device,
    // pages and paper as they were.
    if (dlg.exec() != QDialog::Accepted) return IDCANCEL;
    m_strDevice = printer.printerName().toUtf8().constData();
    m_strOutput = printer.outputFileName().toUtf8().constData();
    if (dlg.printRange() == QAbstractPrintDialog::PageRange) {
        m_pd.Flags |= PD_PAGENUMS;
        m_pd.nFromPage = WORD(dlg.fromPage());
        m_pd.nToPage = WORD(dlg.toPage());
    }
    m_pd.nCopies = WORD(printer.copyCount());
    // Writes the chosen paper and orientation back to m_devMode, from which CreatePrinterDC takes
    // them and with which the next DoModal opens.
    ReadDevMode(printer, m_devMode);
    return IDOK;
}

BOOL CPrintDialog::CreatePrinterDC(CPrinterDC& dc) const
{
    // An empty name is passed as null, meaning that no printer or no output file was chosen. The
    // paper is set only once the context exists.
    if (!dc.CreatePrinter(m_strDevice.IsEmpty() ? nullptr : m_strDevice.GetString(),
                          m_strOutput.IsEmpty() ? nullptr : m_strOutput.GetString()))
        return FALSE;
    dc.SetPaper(m_devMode);
    return TRUE;
}
