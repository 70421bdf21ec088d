/*
 * Menus are plain data on the heap, and a handle is the address of that data, so the menu object
 * is a thin holder around it. A table of live menus counts the holders of each one: attaching or
 * appending adds a holder, destroying or deleting drops one, and the last drop frees the menu
 * along with its hold on its pop-ups. Item calls go through one lookup, by position in the menu
 * itself or by command through the whole tree. Tracking first lets the owner update the tree, then
 * shows it through the modal hook or a temporary Qt menu, and finally checks the choice again
 * before reporting it.
 */
#include "framework/ui/CMenu.h"
#include "framework/ui/QtMenus.h"

#include "framework/ui/CWnd.h"
#include "framework/ui/MenuHandles.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QToolTip>

#include <functional>
#include <unordered_map>

namespace {

CMenu::Data* DataOf(HMENU h) { return reinterpret_cast<CMenu::Data*>(h); }

// The menus alive now, each with the number of its holders (menus are made
// and freed on the user-interface thread).
std::unordered_map<const void*, int>& LiveMenus()
{
    static std::unordered_map<const void*, int> live;
    return live;
}

// Indexing adds a zero entry for an unknown menu, so call this only for one that is live.
int& Holders(CMenu::Data* d) { return LiveMenus()[d]; }

// A menu lives while something holds it: the menu object that created or
// attached it, and each item that opens it. A pop-up appended to several
// menus is one menu, so a change to it shows in all of them.
void FreeData(CMenu::Data* d)
{
    // Null is accepted because plain items have no pop-up, and callers pass that field unchecked.
    if (!d) return;
    // With two holders the count falls to 1 and the menu stays; with one it falls to 0 and the
    // menu goes. A menu already let go stands at 0, falls to -1 and is freed too.
    if (--Holders(d) > 0) return;
    // Each item gives up its hold on its pop-up, so one that is also opened from another menu
    // survives.
    for (CMenu::Item& item : d->items) FreeData(item.popup);
    // The embedded object is destroyed with the data, and must not find a handle to destroy by
    // then.
    d->self.m_hMenu = nullptr;
    LiveMenus().erase(d);
    delete d;
}

void Hold(CMenu::Data* d)
{
    if (d) ++Holders(d);
}

// Lets go without freeing: the caller keeps the handle.
void LetGo(CMenu::Data* d)
{
    // The count stops at zero, where the menu stays alive with no holder until someone attaches,
    // appends or frees it.
    if (d && Holders(d) > 0) --Holders(d);
}

HMENU NewMenu()
{
    // A new menu starts with no holders; the caller must attach or append it, or nothing will free
    // it. The embedded object gets the handle of its own data, which lets a pop-up be used as an
    // ordinary menu object.
    auto* d = new CMenu::Data;
    LiveMenus()[d] = 0;
    d->self.m_hMenu = reinterpret_cast<HMENU>(d);
    return d->self.m_hMenu;
}

// Overwrites each field of the item and takes a hold on a new pop-up, but does not release the
// pop-up the item had before. A caller that reuses an item must save the old pointer and free it
// afterwards.
void SetFromFlags(CMenu::Item& item, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    // Lookup bits such as MF_BYPOSITION are dropped, so that they never show up in a reported
    // state.
    item.flags = nFlags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
    item.text = (lpszNewItem && !(nFlags & MF_SEPARATOR)) ? lpszNewItem : "";
    if (nFlags & MF_POPUP) {
        item.id = UINT(-1);
        // With MF_POPUP the id argument carries a menu handle, not a command.
        item.popup = DataOf(reinterpret_cast<HMENU>(nIDNewItem));
        Hold(item.popup);
    } else {
        item.id = (nFlags & MF_SEPARATOR) ? 0 : UINT(nIDNewItem);
        item.popup = nullptr;
    }
}

} // namespace

CMenu::~CMenu()
{
    // The permanent object lives inside the menu's data and counts as no holder, so it must not
    // release anything.
    if (!m_bPermanent && m_hMenu) DestroyMenu();
}

// Looks up the address without reading through it, so a handle whose menu was freed can still be
// asked about.
BOOL IsMenu(HMENU hMenu) { return hMenu && LiveMenus().count(hMenu) ? TRUE : FALSE; }

// Menu bars and pop-ups share one representation; only the way they are shown differs.
BOOL CMenu::CreateMenu() { return CreatePopupMenu(); }

BOOL CMenu::CreatePopupMenu()
{
    // An object that already has a menu refuses a second one, as replacing the handle would lose
    // its hold on the first.
    if (m_hMenu) return FALSE;
    m_hMenu = NewMenu();
    Hold(DataOf(m_hMenu));
    return TRUE;
}

void AfxFillMenu(CMenu* pMenu, const std::vector<MenuItemResource>& items)
{
    for (const MenuItemResource& r : items) {
        if (r.nFlags & MF_POPUP) {
            HMENU sub = NewMenu();
            // The sub-menu is filled before it is appended. It has no holder until AppendMenu
            // takes one, which makes the parent its sole holder.
            AfxFillMenu(CMenu::FromHandle(sub), r.items);
            pMenu->AppendMenu(r.nFlags, reinterpret_cast<UINT_PTR>(sub), r.text);
        } else {
            pMenu->AppendMenu(r.nFlags, r.nID, r.text);
        }
    }
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    const MenuResource* res = AfxGetResourceHandle()->FindMenu(nIDResource);
    if (!res || m_hMenu) return FALSE;
    CreateMenu();
    AfxFillMenu(this, res->items);
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu) return FALSE;
    Data* d = DataOf(m_hMenu);
    m_hMenu = nullptr;
    // When the embedded object is asked to destroy its own menu, it just forgets the handle:
    // freeing the data would delete the object inside its own method.
    if (&d->self != this) FreeData(d);
    return TRUE;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    if (m_hMenu || !hMenu) return FALSE;
    m_hMenu = hMenu;
    // Attaching adds a holder instead of taking over an existing hold, so two objects attached to
    // one menu must both let go before it is freed.
    if (!m_bPermanent) Hold(DataOf(hMenu));
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    // The menu may be left with no holder here. The returned handle must then be attached,
    // appended or destroyed by the caller.
    if (!m_bPermanent) LetGo(DataOf(h));
    return h;
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu) return nullptr;
    CMenu* p = &DataOf(hMenu)->self;
    // Marked on each request, so that the returned object never counts as a holder. Callers must
    // not delete it; it goes with its menu.
    p->m_bPermanent = true;
    return p;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    if (!m_hMenu) return FALSE;
    Item item;
    SetFromFlags(item, nFlags, nIDNewItem, lpszNewItem);
    DataOf(m_hMenu)->items.push_back(item);
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    if (!m_hMenu) return FALSE;
    Data* d = DataOf(m_hMenu);
    std::size_t at = d->items.size();
    if (nFlags & MF_BYPOSITION) {
        // A position past the end appends: position 10 in a menu of three items gives 3.
        at = std::min<std::size_t>(nPosition, d->items.size());
    } else {
        // Unlike Find, this looks in this menu alone and not in its pop-ups. If the command is
        // missing, the new item goes to the end.
        for (std::size_t i = 0; i < d->items.size(); ++i)
            if (d->items[i].id == nPosition && !(d->items[i].flags & MF_POPUP)) {
                at = i;
                break;
            }
    }
    Item item;
    SetFromFlags(item, nFlags & ~MF_BYPOSITION, nIDNewItem, lpszNewItem);
    d->items.insert(d->items.begin() + std::ptrdiff_t(at), item);
    return TRUE;
}

// Returns a pointer into the owner's item vector, valid until items are added or removed there.
// The owner is written only on success, and may be a nested pop-up when searching by command.
CMenu::Item* CMenu::Find(UINT nID, UINT nFlags, Data** ppOwner) const
{
    if (!m_hMenu) return nullptr;
    Data* d = DataOf(m_hMenu);
    if (nFlags & MF_BYPOSITION) {
        if (nID >= d->items.size()) return nullptr;
        if (ppOwner) *ppOwner = d;
        return &d->items[nID];
    }
    // By command: this menu, then its pop-ups depth first.
    std::function<Item*(Data*)> search = [&](Data* m) -> Item* {
        for (Item& i : m->items) {
            // Separators have id 0 and pop-ups (UINT)-1, so both are skipped lest those values
            // match as commands.
            if (!(i.flags & (MF_POPUP | MF_SEPARATOR)) && i.id == nID) {
                if (ppOwner) *ppOwner = m;
                return &i;
            }
            if (i.popup)
                if (Item* found = search(i.popup)) return found;
        }
        return nullptr;
    };
    return search(d);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    Item* item = Find(nPosition, nFlags);
    if (!item) return FALSE;
    // The old pop-up is freed after the new one is held. If both are the same menu, its count goes
    // from 1 to 2 and back to 1; the other order would free it first.
    Data* oldPopup = item->popup;
    SetFromFlags(*item, nFlags & ~MF_BYPOSITION, nIDNewItem, lpszNewItem);
    FreeData(oldPopup);
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    Data* owner = nullptr;
    Item* item = Find(nPosition, nFlags, &owner);
    if (!item) return FALSE;
    FreeData(item->popup);
    // The item may sit in a nested pop-up, so it is erased from the owner Find reported, at the
    // index its address gives.
    owner->items.erase(owner->items.begin() + (item - owner->items.data()));
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    Data* owner = nullptr;
    Item* item = Find(nPosition, nFlags, &owner);
    if (!item) return FALSE;
    // The count drops without freeing, even when it reaches zero; this is what separates it from
    // DeleteMenu.
    LetGo(item->popup);
    owner->items.erase(owner->items.begin() + (item - owner->items.data()));
    return TRUE;
}

UINT CMenu::GetMenuItemCount() const { return m_hMenu ? UINT(DataOf(m_hMenu)->items.size()) : UINT(-1); }

UINT CMenu::GetMenuItemID(int nPos) const
{
    // An index out of range gives the same answer as a pop-up, so the result alone cannot tell
    // them apart.
    if (!m_hMenu || nPos < 0 || std::size_t(nPos) >= DataOf(m_hMenu)->items.size()) return UINT(-1);
    const Item& i = DataOf(m_hMenu)->items[std::size_t(nPos)];
    return (i.flags & MF_POPUP) ? UINT(-1) : (i.flags & MF_SEPARATOR) ? 0 : i.id;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    if (!m_hMenu || nPos < 0 || std::size_t(nPos) >= DataOf(m_hMenu)->items.size()) return nullptr;
    Data* popup = DataOf(m_hMenu)->items[std::size_t(nPos)].popup;
    return popup ? FromHandle(popup->self.m_hMenu) : nullptr;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    Item* item = Find(nIDItem, nFlags);
    // A missing item empties the string and returns 0, just as an item without text does.
    rString = item ? item->text.c_str() : "";
    return rString.GetLength();
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    Item* item = Find(nID, nFlags);
    if (!item) return UINT(-1);
    // A pop-up with three items answers its flags plus 0x300. Mask the result before testing flags
    // above the low byte.
    if (item->popup) return item->flags | (UINT(item->popup->items.size()) << 8);
    return item->flags;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    // The one argument carries both the lookup mode and the new check state; without MF_CHECKED
    // the mark is cleared.
    Item* item = Find(nIDCheckItem, nCheck);
    if (!item) return UINT(-1);
    UINT old = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return old;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    Item* item = Find(nIDEnableItem, nEnable);
    if (!item) return UINT(-1);
    UINT old = item->flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so passing neither enables the item, whichever of them was
    // set.
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return old;
}

namespace {

void UpdateThroughOwner(CMenu* pMenu, CWnd* pOwner)
{
    pOwner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pMenu->m_hMenu), 0);
    // The whole tree is updated before anything is shown, as the Qt menu is a one-time copy of the
    // states. The count is read again each round because the owner's handler may add or remove
    // items.
    for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i)
        if (CMenu* sub = pMenu->GetSubMenu(int(i))) UpdateThroughOwner(sub, pOwner);
}

void BuildQtMenu(QMenu* q, CMenu* pMenu, const std::function<void(UINT)>& highlight)
{
    for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i) {
        UINT state = pMenu->GetMenuState(i, MF_BYPOSITION);
        CString text;
        pMenu->GetMenuString(i, text, MF_BYPOSITION);
        // A pop-up's state carries its item count in the high byte, where a
        // count of eight or more looks like the separator flag: pop-ups first.
        if (CMenu* sub = pMenu->GetSubMenu(int(i))) {
            QMenu* child = q->addMenu(QString::fromUtf8(text.GetString()));
            child->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
            BuildQtMenu(child, sub, highlight);
        } else if (state & MF_SEPARATOR) {
            q->addSeparator();
        } else {
            UINT id = pMenu->GetMenuItemID(int(i));
            QAction* a = q->addAction(QString::fromUtf8(text.GetString()));
            // The command travels in the action's data, where TrackPopupMenu reads it back once
            // the menu closes.
            a->setData(id);
            a->setCheckable((state & MF_CHECKED) != 0);
            a->setChecked((state & MF_CHECKED) != 0);
            a->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
            // The callback is captured by value, since the connection outlives this call.
            QObject::connect(a, &QAction::hovered, [highlight, id] { highlight(id); });
        }
    }
}

} // namespace

void AfxFillQtMenu(QMenu* qmenu, CMenu* pMenu)
{
    if (qmenu && pMenu) BuildQtMenu(qmenu, pMenu, [](UINT) {});
}

namespace {

int g_trackedMenus = 0;

} // namespace

BOOL AfxIsMenuOpen()
{
    // The counter covers tracked menus, including those run by the hook, which may have no Qt
    // popup; the second test catches pop-ups opened from a menu bar.
    return g_trackedMenus > 0 || qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT)
{
    if (!m_hMenu || !pWnd || !pWnd->GetSafeHwnd()) return FALSE;
    if (!(nFlags & TPM_NONOTIFY)) UpdateThroughOwner(this, pWnd);

    HMENU self = m_hMenu;
    // The owner may go while the menu is open (the loop runs other events):
    // it is reached through its window, and only while that window lives.
    const HWND hOwner = pWnd->GetSafeHwnd();
    QPointer<QWidget> ownerWidget = pWnd->GetWidget();
    auto owner = [hOwner, ownerWidget]() -> CWnd* { return ownerWidget ? CWnd::FromHandle(hOwner) : nullptr; };
    CMenuTrackRequest request;
    request.pMenu = this;
    request.pOwner = pWnd;
    request.point = CPoint(x, y);
    request.nFlags = nFlags;
    request.highlight = [owner, self](UINT nID) {
        CMenu* menu = FromHandle(self);
        CWnd* target = owner();
        if (!menu || !target) return;
        UINT state = menu->GetMenuState(nID, MF_BYCOMMAND);
        // The hovered command may no longer be in the menu, and then no selection is reported.
        if (state == UINT(-1)) return;
        target->SendMessage(WM_MENUSELECT, MAKEWPARAM(WORD(nID), WORD((state | MF_HILITE) & 0xFFFF)),
                            reinterpret_cast<LPARAM>(self));
    };

    UINT chosen = 0;
    QToolTip::hideText();
    // The count is lowered by a destructor, so it drops on each way out, exceptions included.
    struct Tracking
    {
        Tracking() { ++g_trackedMenus; }
        ~Tracking() { --g_trackedMenus; }
    } tracking;
    CModalLoopScope modal;
    if (CModalHook* hook = AfxGetModalHook()) {
        chosen = hook->TrackPopupMenu(request);
    } else {
        QMenu menu(pWnd->GetWidget());
        BuildQtMenu(&menu, this, request.highlight);
        QAction* a = menu.exec(QPoint(x, y));
        // Zero stands for a menu closed without a choice, so an item with command 0 counts as no
        // choice.
        chosen = a ? a->data().toUInt() : 0;
    }
    // Flags of 0xFFFF with no menu handle tell the owner that the menu has closed, so it can clear
    // any hint shown for the last item.
    if (CWnd* target = owner()) target->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);

    if (chosen) {
        // The state is read again after the loop, because the hook can answer any number and
        // handlers may have disabled or removed the item meanwhile.
        UINT state = GetMenuState(chosen, MF_BYCOMMAND);
        if (state == UINT(-1) || (state & (MF_GRAYED | MF_DISABLED | MF_POPUP | MF_SEPARATOR))) chosen = 0;
    }
    if (nFlags & TPM_RETURNCMD) return BOOL(chosen);
    // Posted, not sent, so the command runs after this call has returned.
    if (chosen)
        if (CWnd* target = owner()) target->PostMessage(WM_COMMAND, chosen, 0);
    return TRUE;
}

std::unique_ptr<CMenu> AfxCopyMenu(CMenu* pMenu)
{
    if (!pMenu || !pMenu->GetSafeHmenu()) return nullptr;
    auto copy = std::make_unique<CMenu>();
    copy->CreateMenu();
    std::function<void(CMenu*, CMenu*)> fill = [&](CMenu* from, CMenu* to) {
        for (UINT i = 0; i < from->GetMenuItemCount(); ++i) {
            CString text;
            from->GetMenuString(i, text, MF_BYPOSITION);
            UINT state = from->GetMenuState(i, MF_BYPOSITION);
            if (CMenu* sub = from->GetSubMenu(int(i))) {
                // A pop-up held elsewhere too stays one: the copy opens the same menu.
                if (Holders(DataOf(sub->GetSafeHmenu())) > 1) {
                    to->AppendMenu(MF_POPUP | (state & (MF_GRAYED | MF_DISABLED)),
                                   reinterpret_cast<UINT_PTR>(sub->GetSafeHmenu()), text);
                    continue;
                }
                CMenu child;
                child.CreatePopupMenu();
                fill(sub, &child);
                // Detaching takes the child's count from 1 to 0 without freeing it, and appending
                // brings it back to 1 with the new item as holder. The local object then has
                // nothing left to destroy.
                to->AppendMenu(MF_POPUP | (state & (MF_GRAYED | MF_DISABLED)), reinterpret_cast<UINT_PTR>(child.Detach()),
                               text);
            } else {
                to->AppendMenu(state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR), from->GetMenuItemID(int(i)),
                               text);
            }
        }
    };
    fill(pMenu, copy.get());
    return copy;
}
