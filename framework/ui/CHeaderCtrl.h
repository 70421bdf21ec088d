#pragma once
// The header of a report-view list: the images its columns show beside their
// headings, from an image list the owner keeps (as the list's own images).

#include "framework/core/WinTypes.h"

#include <vector>

class CImageList;
class CListCtrl;

constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_IMAGE = 0x0020;
constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_IMAGE = 0x0800;
constexpr int HDF_STRING = 0x4000;

struct HDITEM
{
    UINT mask = 0;
    int fmt = 0;
    int iImage = -1;
};

class CHeaderCtrl
{
public:
    explicit CHeaderCtrl(CListCtrl& list) : m_list(list) {}

    // The list the column images come from; null shows none. Answers the previous one.
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const { return m_pImages; }
    int GetItemCount() const;
    // HDI_IMAGE with HDF_IMAGE in fmt shows image iImage on the column; without
    // HDF_IMAGE the column shows none. FALSE for a column the list lacks.
    BOOL SetItem(int nPos, const HDITEM* pHeaderItem);
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const;

private:
    void Apply(int nPos) const;

    CListCtrl& m_list;
    CImageList* m_pImages = nullptr;
    std::vector<int> m_images; // per column, -1 for none
};
