#pragma once
// The "Include Directories" bar: the include folder list under a small
// toolbar (New..., Delete, Move Up, Move Down). It reads its folders from
// the profile when made and writes them back when it goes; the open project's
// folders follow every change.

#include "vexalor/ui/CDirList.h"
#include "vexalor/ui/CEToolBarCtrl.h"
#include "vexalor/ui/CSizeControlBar.h"

#include "framework/ui/CListCtrl.h"

#include <functional>

class VxlProject;

class CDirWnd : public CSizeControlBar
{
    DECLARE_DYNAMIC(CDirWnd)
public:
    CDirWnd();

    // Binds the project (never null); without bPush the list shows its folders.
    void SetProject(VxlProject* pProject, BOOL bPush);
    // A folder from the folder chooser; ignored when empty or already there.
    void AddDirectory(LPCTSTR lpszDir);
    void RemoveDirectory(int nIndex);
    void FillList();
    CDirList* GetDirList() { return &m_dirList; }
    CListCtrl& GetList() { return m_wndList; }
    CEToolBarCtrl& GetToolBar() { return m_wndToolBar; }
    // Called when a change marks the open project modified (the application installs it).
    void SetModifiedHandler(std::function<void()> onModified) { m_onModified = std::move(onModified); }

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void DoPaint(CDC* pDC) override;

    void OnNew();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The "Directory" column's width at the start, in pixels.
    static constexpr int DIRECTORY_WIDTH = 240;

    void MarkModified();
    void FocusRow(int row);
    void FitDirectoryColumn();

    CEToolBarCtrl m_wndToolBar;
    CListCtrl m_wndList;
    CDirList m_dirList{"Include Directory List", "Dir%d"};
    std::function<void()> m_onModified;
};
