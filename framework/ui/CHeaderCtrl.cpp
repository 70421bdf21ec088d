/*
 * Keeps one image index per list column and shows it as an icon on the Qt tree's header item.
 * SetItem records an index, GetItem reads it back, and Apply turns it into the icon. A replaced
 * image list runs through Apply again for the recorded columns.
 */
#include "framework/ui/CHeaderCtrl.h"

#include "framework/ui/CImageList.h"
#include "framework/ui/CListCtrl.h"

#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>

namespace {

QTreeWidget* TreeOf(CListCtrl& list) { return dynamic_cast<QTreeWidget*>(list.GetWidget()); }

} // namespace

CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList)
{
    CImageList* old = m_pImages;
    m_pImages = pImageList;
    // Columns beyond m_images never had an image, so they need no refresh.
    for (int i = 0; i < int(m_images.size()); ++i) Apply(i);
    return old;
}

int CHeaderCtrl::GetItemCount() const { return m_list.GetColumnCount(); }

BOOL CHeaderCtrl::SetItem(int nPos, const HDITEM* pHeaderItem)
{
    if (!pHeaderItem || nPos < 0 || nPos >= GetItemCount()) return FALSE;
    // New slots start at -1: a first call for column 2 leaves columns 0 and 1 without images.
    // Growing comes before the reference is taken, as a resize may move the elements.
    if (m_images.size() < std::size_t(nPos + 1)) m_images.resize(std::size_t(nPos + 1), -1);
    int& image = m_images[std::size_t(nPos)];
    if (pHeaderItem->mask & HDI_IMAGE) image = pHeaderItem->iImage;
    // Runs after the index is stored, so a format without HDF_IMAGE wins over an iImage given in
    // the same call.
    if ((pHeaderItem->mask & HDI_FORMAT) && !(pHeaderItem->fmt & HDF_IMAGE)) image = -1;
    Apply(nPos);
    return TRUE;
}

BOOL CHeaderCtrl::GetItem(int nPos, HDITEM* pHeaderItem) const
{
    if (!pHeaderItem || nPos < 0 || nPos >= GetItemCount()) return FALSE;
    const int image = std::size_t(nPos) < m_images.size() ? m_images[std::size_t(nPos)] : -1;
    if (pHeaderItem->mask & HDI_IMAGE) pHeaderItem->iImage = image;
    if (pHeaderItem->mask & HDI_FORMAT) pHeaderItem->fmt = HDF_STRING | (image >= 0 ? HDF_IMAGE : 0);
    return TRUE;
}

void CHeaderCtrl::Apply(int nPos) const
{
    QTreeWidget* tree = TreeOf(m_list);
    if (!tree || !tree->headerItem()) return;
    const int image = std::size_t(nPos) < m_images.size() ? m_images[std::size_t(nPos)] : -1;
    // An index outside the list gives null, and the empty icon then clears the old one.
    const QImage* picture = m_pImages && image >= 0 ? m_pImages->GetImage(image) : nullptr;
    tree->headerItem()->setIcon(nPos, picture ? QIcon(QPixmap::fromImage(*picture)) : QIcon());
}
