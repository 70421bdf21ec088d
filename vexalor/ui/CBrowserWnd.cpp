/*
 * Builds the bar's tree and keeps it fitted to the space inside the bar's borders. OnCreate makes
 * the tree as a child window and gives it its images; OnSize places it, since it is created with
 * an empty rectangle.
 */
#include "vexalor/ui/CBrowserWnd.h"

#include "vexalor/resources/resource.h"

IMPLEMENT_DYNAMIC(CBrowserWnd, CSizeControlBar)

CBrowserWnd::CBrowserWnd()
{
    m_sizeThickness = CSize(192, 100);
    m_sizeFloating = CSize(196, 380);
    m_sizeLength = CSize(196, 380);
    m_cxLeftBorder = m_cyTopBorder = m_cxRightBorder = m_cyBottomBorder = 4;
}

int CBrowserWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CSizeControlBar::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_wndTree.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TVS_SHOWSELALWAYS |
                              TVS_DISABLEDRAGDROP | TVS_EDITLABELS | TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS,
                          CRect(0, 0, 0, 0), this, IDC_BROWSER_TREE))
        return -1;
    m_wndTree.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    // Images 16 pixels wide; pure green in the bitmap is the transparent colour. The list is a
    // member because the tree control uses it without owning it.
    m_images.Create(IDB_ENTITIES, 16, 4, RGB(0, 255, 0));
    m_wndTree.SetImageList(&m_images, TVSIL_NORMAL);
    return 0;
}

void CBrowserWnd::OnSize(UINT nType, int cx, int cy)
{
    CSizeControlBar::OnSize(nType, cx, cy);
    // A size message can come before the tree exists or with no area to fill.
    if (cx <= 0 || cy <= 0 || !m_wndTree.GetSafeHwnd()) return;
    CRect inside;
    GetClientRect(&inside);
    CalcInsideRect(inside, (GetBarStyle() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0);
    m_wndTree.MoveWindow(inside);
}
