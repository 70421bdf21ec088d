/*
 * Turns a choice in the box into a zoom of the active diagram view: the selected position indexes
 * kDiagramZoomLevels, and its percentage goes to ZoomActiveDiagramView. That function finds the
 * view through the main frame and can be called without a box. Enter is handled apart, before
 * normal dispatch, and changes only the list, not the zoom.
 */
#include "quilma/dialogs/CZoomBox.h"

#include "framework/ui/CMDIFrameWnd.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CWinApp.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/graphics/DiagramZoomLevels.h"
#include "quilma/graphics/GraphicsPorts.h"

IMPLEMENT_DYNAMIC(CZoomBox, CComboBox)

BEGIN_MESSAGE_MAP(CZoomBox, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

static_assert(CZoomBox::kEntries == kDiagramZoomLevelCount);

const char* CZoomBox::GetEntryText(int position)
{
    return position >= 0 && position < kEntries ? kDiagramZoomLevels[position].text : "";
}

float CZoomBox::GetZoomValue(int position)
{
    return position >= 0 && position < kEntries ? kDiagramZoomLevels[position].percentage : 0.0f;
}

BOOL ZoomActiveDiagramView(float percent)
{
    // A missing link at any step leaves the next pointer null: a main window of another kind, no
    // active child, or a view that is not an IGraficView all end in FALSE.
    auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    auto* view = child ? dynamic_cast<IGraficView*>(child->GetActiveView()) : nullptr;
    if (!view) return FALSE;
    // A diagram view keeps the point at its centre; the zoom itself is the
    // table's percentage over 100.
    if (auto* diagramView = dynamic_cast<CGraficView*>(view))
        diagramView->SetZoomPercentage(percent);
    else
        view->SetZoom(percent);
    return TRUE;
}

void CZoomBox::OnSelChange()
{
    const int position = GetCurSel();
    // GetCurSel gives -1 without a selection, which must not index the table.
    if (position >= 0 && position < kEntries) ZoomActiveDiagramView(kDiagramZoomLevels[position].percentage);
}

BOOL CZoomBox::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_RETURN || pMsg->hwnd != GetSafeHwnd()) return FALSE;
    // Bit 30 of lParam is set when the key was already down, so holding Enter adds the text once;
    // TRUE still swallows the repeated message.
    if (pMsg->lParam & 0x40000000) return TRUE; // a repeat
    CString text;
    GetWindowText(text);
    InsertString(0, text);
    SetCurSel(0);
    // The list stays at 7 entries: an eighth pushes out the last one, at index 7.
    if (GetCount() > kEntries) DeleteString(UINT(GetCount() - 1));
    return TRUE;
}
