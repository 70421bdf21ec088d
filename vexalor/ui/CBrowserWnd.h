/*
 * Holds the tree and its image list by value, so both live as long as the bar. The members pass
 * requests from the rest of the program straight on to the tree, which does the work; GetTree
 * gives access to whatever has no forwarder here.
 */
#pragma once
// The "Project Browser" bar: the project tree in a sizing bar.

#include "framework/ui/CImageList.h"
#include "vexalor/ui/CBrowserTree.h"
#include "vexalor/ui/CSizeControlBar.h"

class CBrowserWnd : public CSizeControlBar
{
    DECLARE_DYNAMIC(CBrowserWnd)
public:
    CBrowserWnd();

    VxlNode* GetSelectedNode() const { return m_wndTree.GetSelectedNode(); }
    void AddModule(LPCTSTR lpszPath) { m_wndTree.AddModuleToSelectedProject(lpszPath); }
    void RenameRootItem(LPCTSTR lpszName) { m_wndTree.RenameRootItem(lpszName); }
    BOOL GetModuleToAnalyse(CString& strPath, HTREEITEM& hItem, VxlNode*& pNode)
    {
        return m_wndTree.GetModuleToAnalyse(strPath, hItem, pNode);
    }
    CBrowserTree& GetTree() { return m_wndTree; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    CBrowserTree m_wndTree;
    CImageList m_images;
};
