#pragma once
// The OCL editor control: a self-drawn multi-line editor with keyword
// colouring and error marks, reached through IORichEdit and firing Modified
// through _IORichEditEvents after the user's edits.

#include "controls/kaldrin/OclHighlighter.h"
#include "controls/kaldrin/RichEditEngine.h"
#include "framework/com/ComModule.h"
#include "framework/core/CString.h"
#include "framework/gdi/CBitmap.h"
#include "framework/gdi/CBrush.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/OleControl.h"

#include <memory>

class CComServerModule;
// The library's class table and lock count.
CComServerModule& KaldrinModule();

extern const GUID LIBID_KALDRINLib;
extern const IID IID_IORichEdit;
extern const IID DIID__IORichEditEvents;
extern const CLSID CLSID_ORichEdit;
// Type flags of a dual, automation-compatible interface.
inline constexpr DWORD kTypeFlagDual = 0x40;
inline constexpr DWORD kTypeFlagOleAutomation = 0x100;

class ORichEdit : public COleControl, protected RichEditEngine
{
    DECLARE_DYNAMIC(ORichEdit)
public:
    ORichEdit();
    ~ORichEdit() override;

    // IORichEdit
    CString GetText();
    void PutText(LPCTSTR newVal);
    LONG GetReadOnly();
    void PutReadOnly(LONG newVal);
    void ClearReservedWords();
    void AddReservedWord(LPCTSTR sNewWord);
    void addMark(LONG nRow, LONG nCol);
    void clearMarks();

    void FireModified();

    static const AFX_DISPMAP& DispatchMapTable();
    // The library's type library (both controls).
    static const TypeLibInfo& TypeLibrary();
    const AFX_DISPMAP* GetDispatchMap() const override { return &DispatchMapTable(); }
    REFIID GetEventInterfaceId() const override;
    DWORD GetMiscStatus() const override { return 131473; }
    CResourceModule* GetResourceModule() const override;

    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    UINT OnGetDlgCode() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

private:
    // Invalidates the whole window, background included, and paints at once.
    void Redraw();
    void UpdateScrollBar(bool vertical);
    void UpdateCaretPos();
    // EnsureCaretVisible both ways, updating each bar that changed.
    void ScrollToCaret();
    void TakeMetrics();
    void DrawMarks(CDC& dc, int lastLine, int firstCol);
    // Clipboard: TRUE when the clipboard could be opened.
    BOOL CopyToClipboard(const std::string& text);
    // 1 pasted, 0 no text there, -1 the clipboard could not be opened.
    int PasteFromClipboard();
    // A typed byte of a character past ASCII: the character once complete, else empty.
    std::string TakeCharacterByte(unsigned char byte);

    int m_caretWidth = 0;
    int m_caretX = 0;
    int m_caretY = 0;
    bool m_swallowNext = false;
    int m_tabWidth = 3;
    bool m_mouseSelecting = false;
    std::unique_ptr<OclHighlighter> m_highlighter;
    bool m_readOnly = false;
    CBrush m_readOnlyBrush;
    CBitmap m_markImage;
    bool m_metricsTaken = false;
    bool m_barsShown = false;
    std::string m_pendingChar; // the bytes of a character still arriving
    CDC m_measure; // measures text in the editor's font
    std::unique_ptr<CComModuleLock> m_lock; // the library stays loaded while a control lives
};
