#pragma once
// A window's drop target in the OLE style: a registered target hears of a
// drag entering, moving over and leaving its window, answers the effect the
// drop would have, and gets the drop with the data. The data a drag offers
// here is a list of local files (CF_HDROP, and the shell's "FileName" format).

#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/ui/UiTypes.h"

#include <string>
#include <vector>

class CWnd;
class CWndNative;
class QEvent;

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;
using CLIPFORMAT = UINT;
constexpr CLIPFORMAT CF_HDROP = 15;

// The number of a named data format; the same name gives the same number.
CLIPFORMAT AfxRegisterDataFormat(LPCTSTR lpszFormat);

class COleDataObject
{
public:
    COleDataObject() = default;
    explicit COleDataObject(std::vector<std::string> files) : m_files(std::move(files)) {}

    // CF_HDROP, "FileName" and "FileNameW" while local files are offered.
    BOOL IsDataAvailable(CLIPFORMAT cfFormat) const;
    // The offered files in order (empty without any).
    const std::vector<std::string>& GetFiles() const { return m_files; }

private:
    std::vector<std::string> m_files;
};

class COleDropTarget : public CCmdTarget
{
public:
    COleDropTarget() = default;
    ~COleDropTarget() override;

    // The window becomes a drop target (one target per window).
    BOOL Register(CWnd* pWnd);
    void Revoke();
    CWnd* GetWindow() const { return m_pWnd; }

    // dwKeyState: MK_ flags; points in the window's client coordinates.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);

private:
    CWnd* m_pWnd = nullptr;
};

// Used by the bridge: a drag event for a window with a registered target
// (viewport: it came to a scroll area's viewport); answers whether the target took it.
bool QlmDispatchDropTarget(CWndNative* native, QEvent* e, bool viewport);
