#pragma once
// The common dialogs: file, colour and font. Each goes through the modal hook
// when one is installed (the hook fills in the user's answer), else through
// the Qt dialog.

#include "framework/core/CollectionsBase.h"
#include "framework/core/CString.h"
#include "framework/ui/CDialog.h"

#include <vector>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

struct OPENFILENAME
{
    DWORD Flags = 0;
    DWORD nFilterIndex = 1; // 1-based, as the platform counts
    LPCTSTR lpstrInitialDir = nullptr;
    LPCTSTR lpstrTitle = nullptr;
    LPCTSTR lpstrDefExt = nullptr;
    // With OFN_ENABLETEMPLATE: the dialog template whose controls the dialog
    // shows below its own (its placeholder control stands for those).
    UINT lpTemplateName = 0;
};

class CCommonDialog : public CDialog
{
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd) : CDialog(0, pParentWnd) {}
};

class CFileDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CFileDialog)
public:
    // lpszFilter: "Text (*.txt)|*.txt|All Files (*.*)|*.*||".
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);

    // IDOK when the user chose; a saved name without an extension gets the
    // default one; an existing file to be overwritten is confirmed first
    // (OFN_OVERWRITEPROMPT), and a missing one refused (OFN_FILEMUSTEXIST).
    INT_PTR DoModal() override;
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;
    BOOL IsOpenDialog() const { return m_bOpenFileDialog; }
    CString GetInitialFileName() const { return m_strFileName; }
    // The filter's pairs (description, patterns separated by ';').
    const std::vector<std::pair<CString, CString>>& GetFilters() const { return m_filters; }

    // What the user chose (the modal hook calls it).
    void SetResult(const std::vector<CString>& paths, DWORD nFilterIndex = 1);

    // ---- the child template (OFN_ENABLETEMPLATE) -----------------------------------------------
    // While the dialog is open, this object is the template's window: its
    // controls, message map and data exchange work as a dialog's do.
    // The names the user has chosen so far, as the file-name box shows them
    // (one path; several as the folder followed by the quoted names).
    CString GetCurrentSelectionText() const { return m_strCurrent; }
    // The user's choice changed (the modal hook and the Qt dialog call it): OnFileNameChange follows.
    void SetCurrentSelection(const std::vector<CString>& paths);
    // The template's window is made and initialised.
    virtual void OnInitDone() {}
    virtual void OnFileNameChange() {}
    // Before the dialog ends with OK: non-zero keeps it open.
    virtual BOOL OnFileNameOK() { return FALSE; }
    // Enter and Escape in the template's controls answer the file dialog
    // (Open, Cancel); the template is no dialog of its own to end.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    OPENFILENAME m_ofn;

private:
    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFileName;
    std::vector<std::pair<CString, CString>> m_filters;
    std::vector<CString> m_paths;
    CString m_strCurrent;
};

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;

struct CHOOSECOLOR
{
    COLORREF rgbResult = 0;
    DWORD Flags = 0;
};

class CColorDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }

    CHOOSECOLOR m_cc;
};

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = 0x00000003;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;

struct CHOOSEFONT
{
    LOGFONT* lpLogFont = nullptr;
    INT iPointSize = 0; // tenths of a point
    DWORD Flags = 0;
    COLORREF rgbColors = 0;
};

class CFontDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(const LOGFONT* lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;
    void GetCurrentFont(LOGFONT* lplf) const { *lplf = m_lf; }
    CString GetFaceName() const;
    int GetSize() const { return m_cf.iPointSize; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    BOOL IsBold() const { return m_lf.lfWeight >= 600; }
    BOOL IsItalic() const { return m_lf.lfItalic != 0; }
    // What the user chose (the modal hook calls it): point size in tenths.
    void SetResult(const LOGFONT& lf, int pointSizeTenths, COLORREF color);

    CHOOSEFONT m_cf;
    LOGFONT m_lf{};
};

class CPrinterDC;

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

struct PRINTDLG
{
    DWORD Flags = 0;
    WORD nFromPage = 1;
    WORD nToPage = 1;
    WORD nMinPage = 1;
    WORD nMaxPage = 0xFFFF;
    WORD nCopies = 1;
};

// The printer settings a print dialog carries besides the pages: orientation
// (DMORIENT_PORTRAIT 1, DMORIENT_LANDSCAPE 2) and paper (DMPAPER_..., or 0
// and the paper's width and length in tenths of a millimetre); 0 leaves the
// printer's own.
struct DEVMODE
{
    short dmOrientation = 0;
    short dmPaperSize = 0;
    short dmPaperLength = 0;
    short dmPaperWidth = 0;
};
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_LEGAL = 5;
constexpr short DMPAPER_A3 = 8;
constexpr short DMPAPER_A4 = 9;
constexpr short DMPAPER_A4SMALL = 10;
constexpr short DMPAPER_A5 = 11;
constexpr short DMPAPER_B5 = 13; // JIS B5

class CPrintDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;
    CString GetDeviceName() const { return m_strDevice; }
    CString GetOutputFile() const { return m_strOutput; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    BOOL PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    // What the user chose (the modal hook calls them): a printer, or a PDF file.
    void SetDeviceName(LPCTSTR lpszDevice) { m_strDevice = lpszDevice ? lpszDevice : ""; }
    void SetOutputFile(LPCTSTR lpszPath) { m_strOutput = lpszPath ? lpszPath : ""; }
    // Binds a printer context to the choice, with the orientation and paper
    // of the device mode.
    BOOL CreatePrinterDC(CPrinterDC& dc) const;
    DEVMODE* GetDevMode() { return &m_devMode; }

    PRINTDLG m_pd;

private:
    CString m_strDevice;
    CString m_strOutput;
    DEVMODE m_devMode;
};
