#pragma once
// The tree control's items, view and caches, shared by the files of the
// control (window layer only).

#include "framework/ui/CTreeCtrl.h"
#include "framework/ui/WndBridge.h"

#include <QIcon>
#include <QTreeWidget>

#include <array>
#include <map>
#include <unordered_set>
#include <utility>

namespace treeitems {

constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelImageRole = Qt::UserRole + 2;
constexpr int kStateRole = Qt::UserRole + 3;

// An item of the control. Its text, data, images and kept states are plain
// fields rather than entries of Qt's lists of role values, and its icon is
// the one its images share with every item that shows them: a large tree
// keeps a few hundred bytes an item, and makes and frees no lists for each.
class CTreeItem : public QTreeWidgetItem
{
public:
    QVariant data(int column, int role) const override
    {
        if (column == 0) {
            switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole: return m_text;
            case kDataRole: return QVariant::fromValue<qulonglong>(m_data);
            case kImageRole: return m_image;
            case kSelImageRole: return m_selImage;
            case kStateRole: return m_state;
            case Qt::DecorationRole:
                if (m_icon && !m_icon->isNull()) return *m_icon;
                break;
            default: break;
            }
        }
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant& value) override
    {
        if (column == 0) {
            switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole: SetText(value); return;
            case kDataRole: m_data = value.toULongLong(); return;
            case kImageRole: m_image = value.toInt(); return;
            case kSelImageRole: m_selImage = value.toInt(); return;
            case kStateRole: m_state = value.toUInt(); return;
            default: break;
            }
        }
        QTreeWidgetItem::setData(column, role, value);
    }
    // The icon stays the control's (its cache lives as long as it does): an
    // item taken out of the tree holds nothing that must go on its thread.
    void SetSharedIcon(const QIcon& icon)
    {
        m_icon = &icon;
        TellView({});
    }
    // A new item's fields, set at once: no view shows it yet, so nothing
    // is told, and no value object is made for each field.
    void SetNewFields(QString text, qulonglong data, int image, int selImage, const QIcon& icon)
    {
        m_text = QVariant(std::move(text));
        m_hasText = true;
        m_data = data;
        m_image = image;
        m_selImage = selImage;
        m_state = 0;
        m_icon = &icon;
    }

private:
    // As Qt's own items: the first text set is news, the same one again is not.
    void SetText(const QVariant& value)
    {
        if (m_hasText && m_text == value) return;
        m_text = value;
        m_hasText = true;
        TellView({Qt::DisplayRole, Qt::EditRole});
    }
    // The view showing the item draws its cells anew. Qt's own notice
    // (emitDataChanged) counts the cells in its list of role values, which
    // an item whose fields are all here may not have.
    void TellView(const QList<int>& roles);

    QVariant m_text;
    bool m_hasText = false;
    qulonglong m_data = 0;
    int m_image = 0;
    int m_selImage = 0;
    UINT m_state = 0;
    const QIcon* m_icon = nullptr;
};

class CTreeNative : public QlmScrollWidget<QTreeWidget>
{
public:
    using QlmScrollWidget<QTreeWidget>::QlmScrollWidget;
    QModelIndex IndexOf(QTreeWidgetItem* item) const { return indexFromItem(item); }
    // The rows are laid out anew once, when next needed: expanding many
    // items meanwhile only records them.
    void LayOutLater() { scheduleDelayedItemsLayout(); }
};

inline QTreeWidgetItem* ItemOf(HTREEITEM h) { return reinterpret_cast<QTreeWidgetItem*>(h); }
inline HTREEITEM HandleOf(QTreeWidgetItem* i) { return reinterpret_cast<HTREEITEM>(i); }
inline bool IsSpecial(HTREEITEM h) { return h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT; }

// The states kept per item (the caret's selection is Qt's current item).
constexpr UINT kKeptStates = TVIS_BOLD | TVIS_CUT | TVIS_SELECTED;

// Colours of an item from its states.
void ApplyStateLook(QTreeWidget* t, QTreeWidgetItem* item, bool dropHilite);

} // namespace treeitems

struct CTreeCtrlCache
{
    // One icon per pair of images (by the images' cache keys): items share it.
    std::map<std::pair<qint64, qint64>, QIcon> icons;
    // Items CreateItem made that InsertItems has not placed yet.
    std::unordered_set<QTreeWidgetItem*> unplaced;
    // Where the last sibling steps ended, under the parents used last (a
    // depth-first walk comes back to each ancestor's list where it left it).
    struct Place
    {
        QTreeWidgetItem* parent = nullptr;
        QTreeWidgetItem* item = nullptr;
        int row = -1;
        unsigned used = 0;
    };
    std::array<Place, 16> places;
    unsigned clock = 0;

    Place& Of(QTreeWidgetItem* parent)
    {
        Place* oldest = &places[0];
        for (Place& p : places) {
            if (p.parent == parent) {
                p.used = ++clock;
                return p;
            }
            if (p.used < oldest->used) oldest = &p;
        }
        *oldest = Place{parent, nullptr, -1, ++clock};
        return *oldest;
    }
    void Remember(QTreeWidgetItem* parent, QTreeWidgetItem* item, int row)
    {
        Place& p = Of(parent);
        p.item = item;
        p.row = row;
    }
};
