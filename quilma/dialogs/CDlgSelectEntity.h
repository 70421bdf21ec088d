#pragma once
// The modal "Select" dialog: a copy of the project browser's model tree
// (same items, same filter, same pictures) from which the user picks one
// entity.
//
//     CDlgSelectEntity select(this);
//     if (select.DoModal() == IDOK && select.GetEntity() != nullptr)
//         use(select.GetEntity());
//
// OK with no item selected gives no entity. The entity is looked up by its
// identifier when OK is pressed; read it right after DoModal.

#include "framework/ui/CDialog.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/CTreeCtrl.h"
#include "quilma/dialogs/ModelTreeAdapter.h"

class QLMProjectEntity;

class CDlgSelectEntity : public CDialog
{
    DECLARE_DYNAMIC(CDlgSelectEntity)
public:
    static constexpr UINT IDD = 328;
    static constexpr UINT kTree = 1363;

    explicit CDlgSelectEntity(CWnd* pParentWnd = nullptr);

    // The entity chosen with OK, or null.
    QLMProjectEntity* GetEntity() const { return m_entity; }
    CTreeCtrl& GetTree() { return m_tree; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    QLMProjectEntity* m_entity = nullptr;
    CTreeCtrl m_tree;
    CImageList m_images;
    ModelTreeAdapter m_adapter;
};

// The 34 pictures of the model tree's items (16 by 16, white transparent),
// as the browser and the dialogs over it use them.
void BuildBrowserImageList(CImageList& images);
