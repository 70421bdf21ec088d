#pragma once
// A property set: what the properties window shows for one object. The
// object fills it with pages of rows; the set writes itself into the grid
// (the layout as one text, then each item's value) and turns the grid's
// edits into calls of the rows' callbacks.

#include "framework/core/CString.h"
#include "quilma/kernel/QLMPropertiesPage.h"
#include "quilma/kernel/QLMPropertyStruct.h"

#include <memory>
#include <vector>

class IPropertiesWindow;
class IPropertyGrid;

class _QLMProperties
{
public:
    _QLMProperties() = default;
    _QLMProperties(const _QLMProperties&) = delete;
    _QLMProperties& operator=(const _QLMProperties&) = delete;
    virtual ~_QLMProperties() = default;

    virtual int GetPageCount() { return int(m_pages.size()); }
    // Null for an index outside the pages.
    virtual _QLMPropertiesPage* GetPage(int index);
    // The grid position selected after the set is shown.
    virtual void SetViewPosition(int page, int item);
    // Writes the set into the grid: hidden, the text, each value, the view
    // position, shown, repainted once.
    virtual void ShowInGrid(IPropertyGrid* grid);
    // Null when the page or the item does not exist.
    virtual _QLMPropertyStruct* GetProperty(int page, int item);
    // The row of the edit being handled.
    virtual _QLMPropertyStruct* GetCurrentProperty() { return GetProperty(m_currentPage, m_currentItem); }
    // Every page's text, joined without separator.
    virtual CString GetText();
    // Appends a new page (owned by the set) and answers it.
    virtual _QLMPropertiesPage* AddPage(const CString& name);
    virtual int GetViewPage() { return m_viewPage; }
    int GetViewItem() const { return m_viewItem; }

    // Empties the set (pages, current and view positions).
    void Clear();
    // Counts the fills: a callback that refills the set while it runs is
    // seen by a changed count.
    unsigned long GetFillCount() const { return m_fillCount; }

    // The grid reports an edited item: the row reads the new value and its
    // callback applies it; a refused edit (or a row without callback) gets
    // its old text back, in the row and in the grid.
    void OnItemChanged(IPropertiesWindow* window, int page, int item);
    // The grid reports a row's action (Button and Link rows).
    void OnItemAction(IPropertiesWindow* window, int page, int item);
    // The window that reported the last change.
    IPropertiesWindow* GetReportingWindow() const { return m_window; }

private:
    void PutInGrid(IPropertyGrid* grid, int page, int item);
    void ReadFromGrid(IPropertyGrid* grid, int page, int item);

    int m_currentPage = -1;
    int m_currentItem = -1;
    IPropertiesWindow* m_window = nullptr;
    int m_viewPage = 0;
    int m_viewItem = 0;
    std::vector<std::unique_ptr<_QLMPropertiesPage>> m_pages;
    unsigned long m_fillCount = 0;
};
