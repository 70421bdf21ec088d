/*
 * Shows the project's model tree and turns the item picked into an entity. OnInitDialog lets a
 * TreeMakerVisitor walk the project and fill the tree through m_adapter; OnOK reads the identifier
 * stored with the selected item and asks the kernel for its entity. With no project open the tree
 * stays empty.
 */
#include "quilma/dialogs/CDlgSelectEntity.h"

#include "framework/ui/CWinApp.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/TreeMakerVisitor.h"

#include <iterator>

IMPLEMENT_DYNAMIC(CDlgSelectEntity, CDialog)

namespace
{
// The browser's item pictures, in image-number order.
constexpr UINT kBitmaps[] = {128, 130, 207, 208, 205, 222, 210, 211, 213, 214, 215, 216, 217, 221, 209, 228, 226,
                             229, 237, 238, 239, 240, 247, 285, 286, 287, 288, 289, 299, 300, 324, 325, 287, 367};
} // namespace

void BuildBrowserImageList(CImageList& images)
{
    if (images.GetSafeHandle() != nullptr)
        return;
    // An image's number is its position in kBitmaps, so reordering that table changes the items'
    // pictures. A list that already has a handle is left as it is, which avoids adding the
    // pictures twice.
    images.Create(16, 16, ILC_COLOR | ILC_MASK, int(std::size(kBitmaps)), 1);
    for (UINT id : kBitmaps)
    {
        CBitmap bitmap;
        AfxLoadBitmapResource(bitmap, id);
        images.Add(&bitmap, RGB(255, 255, 255));
    }
}

CDlgSelectEntity::CDlgSelectEntity(CWnd* pParentWnd) : CDialog(IDD, pParentWnd), m_adapter(m_tree) {}

void CDlgSelectEntity::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTree, m_tree);
}

BOOL CDlgSelectEntity::OnInitDialog()
{
    CDialog::OnInitDialog();
    BuildBrowserImageList(m_images);
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    QLMKernelInterface* kernel = GetKernelInterface();
    if (QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr)
    {
        TreeMakerVisitor maker(&m_adapter, nullptr);
        project->Accept(&maker);
    }
    return TRUE;
}

void CDlgSelectEntity::OnOK()
{
    HTREEITEM item = m_tree.GetSelectedItem();
    const QLMKERNELID id = item != nullptr ? QLMKERNELID(m_tree.GetItemData(item)) : 0;
    QLMKernelInterface* kernel = GetKernelInterface();
    // No selection gives identifier 0 and so a null entity, yet the dialog still closes with OK.
    m_entity = id != 0 && kernel != nullptr && kernel->GetProject() != nullptr ? kernel->GetEntity(id) : nullptr;
    CDialog::OnOK();
}
