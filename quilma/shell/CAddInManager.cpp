/*
 * Keeps the list of add-ins, connects and disconnects them, and turns the commands they add into a
 * popup menu. LoadAddIns makes the objects from the settings, Connect hands them the application,
 * AddCommand records their commands under a cookie, and RunCommand goes back from a menu id over
 * that cookie to the add-in's method. SetApplication has to come before the connecting, since the
 * stored pointer is what Connect passes on. One popup is shared by the menus it is installed in,
 * so rebuilding it changes them together.
 */
#include "quilma/shell/CAddInManager.h"

#include "framework/core/Assert.h"
#include "framework/ui/MenuHandles.h"
#include "framework/ui/Resources.h"
#include "quilma/shell/AddInStrings.h"
#include "quilma/shell/RegistryKey.h"

#include <algorithm>
#include <new>

namespace
{
constexpr const char* kAddInsKey = "Morvent\\Quilma\\Add-Ins";
constexpr const char* kPopupText = "Quilma Add-Ins";

// Returns the slot by reference, so that GetInstance can fill it and Destroy can empty it. After
// Destroy the next GetInstance makes a new manager with empty lists.
CAddInManager*& Instance()
{
    static CAddInManager* instance = nullptr;
    return instance;
}

CString NoDescription()
{
    CString text;
    if (!AfxLoadResourceString(IDS_ADDIN_NO_DESCRIPTION, text))
        text = "No description provided";
    return text;
}
} // namespace

CAddInManager* CAddInManager::GetInstance()
{
    if (Instance() == nullptr)
        Instance() = new CAddInManager;
    return Instance();
}

BOOL CAddInManager::HasInstance()
{
    return Instance() != nullptr;
}

// The popup is built here, empty list entry included, because HoldsPopup and InstallMenu use
// m_popup without asking whether it exists.
CAddInManager::CAddInManager()
{
    QLMRegisterAddInStrings();
    RebuildMenu();
}

CAddInManager::~CAddInManager() = default;

void CAddInManager::SetApplication(LPDISPATCH application)
{
    ASSERT(application != nullptr);
    if (application != nullptr)
        m_application = application;
}

// ---- the list ---------------------------------------------------------------------------------

BOOL CAddInManager::LoadAddIns()
{
    RegistryKey key(kAddInsKey, 0, RegistryKey::accessRead | RegistryKey::accessWrite);
    // GetMaxCookie gives 0 both for no add-ins and for a single one with cookie 0, so the empty
    // case is told apart here. With a highest cookie of 4 the first add-in read gets 5.
    long cookie = m_owned.empty() ? 0 : GetMaxCookie() + 1;
    for (long position = key.GetFirstSubKeyPosition(); position != 0;)
    {
        const CString name = key.GetNextSubKeyName(position);
        CString progId;
        CString description;
        BOOL startup = FALSE;
        // Paired with LeaveSubKey at the end of the round; otherwise the next name would be looked
        // up below this add-in's key.
        key.EnterSubKey(name);
        for (long value = key.GetFirstValuePosition(); value != 0;)
        {
            const CString valueName = key.GetNextValueName(value);
            if (valueName.CompareNoCase("Description") == 0)
            {
                key.ReadValue(valueName, description);
                if (description.IsEmpty())
                    description = NoDescription();
            }
            else if (valueName.CompareNoCase("Startup") == 0)
            {
                CString text;
                key.ReadValue(valueName, text);
                // Any text but "Yes", in whatever case, leaves the add-in out of the start-up.
                startup = text.CompareNoCase("Yes") == 0;
            }
            else if (valueName.CompareNoCase("ProgID") == 0)
            {
                key.ReadValue(valueName, progId);
            }
        }
        // An entry without a ProgID still gets an object, so it shows in the list and can be
        // deleted there.
        if (progId.IsEmpty())
            progId = "BadProgID.Error";
        // The test in the loop covers an empty "Description" value; this one also covers a key
        // that has no such value.
        if (description.IsEmpty())
            description = NoDescription();
        auto addIn = std::make_unique<IQuilmaAddIn>(progId, name, description, startup, cookie++);
        m_addIns.push_back(addIn.get());
        m_owned.push_back(std::move(addIn));
        key.LeaveSubKey();
    }
    return TRUE;
}

// Writes the listed add-ins and deletes nothing: the key of a removed add-in goes through
// DeleteAddInEntry.
BOOL CAddInManager::SaveAddIns()
{
    RegistryKey key(kAddInsKey, 0, RegistryKey::accessWrite);
    for (IQuilmaAddIn* addIn : m_addIns)
    {
        ASSERT(addIn != nullptr);
        if (addIn == nullptr)
            continue;
        key.EnterSubKey(addIn->GetName());
        key.WriteValue("Description", addIn->GetDescription().GetString());
        key.WriteValue("ProgID", addIn->GetProgID().GetString());
        key.WriteValue("Startup", addIn->GetLoadAtStartup() ? "Yes" : "No");
        key.LeaveSubKey();
    }
    return TRUE;
}

int CAddInManager::ConnectStartupAddIns()
{
    int count = 0;
    // Index by index: an add-in may add commands (never add-ins) while it connects.
    for (std::size_t i = 0; i < m_addIns.size(); ++i)
    {
        IQuilmaAddIn* addIn = m_addIns[i];
        if (!addIn->GetLoadAtStartup())
            continue;
        // One add-in that throws must not keep the later ones from being connected.
        try
        {
            addIn->Connect(m_application);
            ++count;
        }
        catch (...)
        {
        }
    }
    return count;
}

BOOL CAddInManager::Connect(int index)
{
    // A negative index becomes a huge one in the conversion, so at() throws std::out_of_range for
    // it as for one past the end.
    IQuilmaAddIn* addIn = m_addIns.at(std::size_t(index));
    if (addIn->GetState() == IQuilmaAddIn::stateLoaded)
        throw 14;
    const BOOL result = addIn->Connect(m_application);
    RebuildMenu();
    return result;
}

// Without removeCommands the commands stay in the list and the popup, and RunCommand answers FALSE
// for them while the add-in is not loaded.
BOOL CAddInManager::Disconnect(int index, BOOL removeCommands)
{
    IQuilmaAddIn* addIn = m_addIns.at(std::size_t(index));
    if (addIn->GetState() != IQuilmaAddIn::stateLoaded)
        throw 15;
    BOOL result = FALSE;
    try
    {
        result = addIn->Disconnect();
    }
    catch (...)
    {
        // Its object is released: its commands must not stay behind to call it.
        if (removeCommands)
        {
            RemoveCommands(addIn->GetCookie());
            RebuildMenu();
        }
        throw;
    }
    if (removeCommands)
    {
        RemoveCommands(addIn->GetCookie());
        RebuildMenu();
    }
    return result;
}

// Add-ins that fail are left out of the count and do not stop the loop. The commands are kept,
// which spares a menu rebuild per add-in.
int CAddInManager::DisconnectAll()
{
    int count = 0;
    for (std::size_t i = 0; i < m_addIns.size(); ++i)
    {
        if (m_addIns[i]->GetState() != IQuilmaAddIn::stateLoaded)
            continue;
        try
        {
            Disconnect(int(i), FALSE);
            ++count;
        }
        catch (...)
        {
        }
    }
    return count;
}

void CAddInManager::Shutdown(BOOL destroy)
{
    DisconnectAll();
    SaveAddIns();
    if (destroy)
        Destroy();
}

// Must be the last use of the object. The plain pointers go before the objects that m_owned holds,
// and the slot is emptied before the delete, so HasInstance no longer reports the manager.
void CAddInManager::Destroy()
{
    m_commands.clear();
    m_addIns.clear();
    m_owned.clear();
    m_popup.reset();
    if (Instance() == this)
        Instance() = nullptr;
    delete this;
}

// The new add-in is listed but not connected, has no description and does not load at start-up;
// the returned pointer stays owned by the manager.
IQuilmaAddIn* CAddInManager::AddAddIn(LPCTSTR progId, LPCTSTR name)
{
    const long cookie = m_owned.empty() ? 0 : GetMaxCookie() + 1;
    auto addIn = std::make_unique<IQuilmaAddIn>(progId, name, "", FALSE, cookie);
    IQuilmaAddIn* result = addIn.get();
    m_addIns.push_back(result);
    m_owned.push_back(std::move(addIn));
    return result;
}

// The add-ins behind it move down by one, so indexes taken before the call no longer fit. An index
// outside the list is ignored.
void CAddInManager::RemoveAddIn(int index)
{
    if (index >= 0 && std::size_t(index) < m_addIns.size())
        m_addIns.erase(m_addIns.begin() + index);
}

BOOL CAddInManager::DeleteAddInEntry(LPCTSTR name)
{
    RegistryKey key(kAddInsKey, 0, RegistryKey::accessWrite);
    key.DeleteSubKey(name);
    return TRUE;
}

// Searches the listed add-ins and not m_owned, so the cookie of a removed one ends in the
// assertion and a null result, which RunCommand turns into FALSE.
IQuilmaAddIn* CAddInManager::FindByCookie(long cookie) const
{
    for (IQuilmaAddIn* addIn : m_addIns)
        if (addIn->GetCookie() == cookie)
            return addIn;
    ASSERT(FALSE);
    return nullptr;
}

long CAddInManager::GetMaxCookie() const
{
    long largest = 0;
    // Removed add-ins count too: their cookies are never handed out again.
    for (const auto& addIn : m_owned)
        largest = std::max(largest, addIn->GetCookie());
    return largest;
}

// ---- commands -----------------------------------------------------------------------------------

BOOL CAddInManager::AddCommand(LPCTSTR name, LPCTSTR description, long cookie)
{
    try
    {
        auto command = std::make_unique<CAddInCommand>();
        command->m_cookie = cookie;
        command->m_name = name != nullptr ? name : "";
        command->m_description = description != nullptr ? description : "";
        // Ids count upwards and are not given back when commands are removed, so an old id cannot
        // come to mean another command.
        command->m_id = m_nextCommandId++;
        m_commands.push_back(std::move(command));
    }
    catch (const std::bad_alloc&)
    {
        return FALSE;
    }
    RebuildMenu();
    return TRUE;
}

// Leaves the popup as it was; the caller has to call RebuildMenu afterwards, as Disconnect does.
BOOL CAddInManager::RemoveCommands(long cookie)
{
    std::erase_if(m_commands, [cookie](const std::unique_ptr<CAddInCommand>& c) { return c->m_cookie == cookie; });
    return TRUE;
}

BOOL CAddInManager::RunCommand(UINT id)
{
    const CAddInCommand* command = nullptr;
    for (const auto& c : m_commands)
        if (c->m_id == id)
        {
            command = c.get();
            break;
        }
    if (command == nullptr)
        return TRUE;
    IQuilmaAddIn* addIn = FindByCookie(command->m_cookie);
    if (addIn == nullptr || addIn->GetState() != IQuilmaAddIn::stateLoaded)
        return FALSE;
    // The command may disconnect its own add-in: keep the name.
    const CString name = command->m_name;
    try
    {
        addIn->InvokeByName(name);
    }
    catch (...)
    {
        return FALSE;
    }
    return TRUE;
}

// ---- the popup ----------------------------------------------------------------------------------

int CAddInManager::RebuildMenu()
{
    // The popup is emptied and refilled, not made anew: the "Tools" menus hold its handle, which
    // has to stay the same.
    if (!m_popup)
    {
        m_popup = std::make_unique<CMenu>();
        m_popup->CreatePopupMenu();
    }
    else
    {
        // From the last item to the first, so that a deletion does not shift the positions still
        // to come.
        for (UINT i = m_popup->GetMenuItemCount(); i > 0; --i)
            m_popup->DeleteMenu(i - 1, MF_BYPOSITION);
    }
    if (m_commands.empty())
    {
        // The greyed item keeps the popup from opening empty. It counts as an item, hence the 1
        // returned.
        m_popup->AppendMenu(MF_STRING | MF_GRAYED, kEmptyListId, "Empty list");
        return 1;
    }
    for (const auto& c : m_commands)
        m_popup->AppendMenu(MF_STRING, c->m_id, c->m_description);
    return int(m_commands.size());
}

int CAddInManager::FindMenuItem(CMenu* pMenu, LPCTSTR text)
{
    if (pMenu == nullptr || text == nullptr)
        return -1;
    const UINT count = pMenu->GetMenuItemCount();
    // A count of UINT(-1) is how a failed GetMenuItemCount looks; the loop then does not run.
    for (UINT i = 0; i < count && count != UINT(-1); ++i)
    {
        CString label;
        pMenu->GetMenuString(i, label, MF_BYPOSITION);
        int skip = 0;
        // Skips ampersands at the front alone: "&Tools" matches "Tools", but "T&ools" does not.
        while (skip < label.GetLength() && label[skip] == '&')
            ++skip;
        if (label.Mid(skip) == text)
            return int(i);
    }
    return -1;
}

BOOL CAddInManager::HoldsPopup(CMenu* pMenu) const
{
    const int tools = FindMenuItem(pMenu, "Tools");
    CMenu* toolsMenu = tools >= 0 ? pMenu->GetSubMenu(tools) : nullptr;
    if (toolsMenu == nullptr)
        return FALSE;
    // Compares handles and not captions, so a foreign item that happens to have the same text is
    // not taken for the popup.
    for (UINT i = 0; i < toolsMenu->GetMenuItemCount(); ++i)
        if (CMenu* sub = toolsMenu->GetSubMenu(int(i)); sub != nullptr && sub->GetSafeHmenu() == m_popup->GetSafeHmenu())
            return TRUE;
    return FALSE;
}

BOOL CAddInManager::InstallMenu(CMenu* pMenu)
{
    ASSERT(pMenu != nullptr && pMenu->GetSafeHmenu() != nullptr);
    if (pMenu == nullptr || pMenu->GetSafeHmenu() == nullptr)
        return FALSE;
    const HMENU handle = pMenu->GetSafeHmenu();
    // A handle freed with its window may come back for a new menu: what the
    // menu holds decides, not the handle alone.
    std::erase_if(m_menus, [](HMENU h) { return !IsMenu(h); });
    const bool recorded = std::find(m_menus.begin(), m_menus.end(), handle) != m_menus.end();
    if (HoldsPopup(pMenu))
        return TRUE;
    // A known handle whose menu no longer holds the popup gets it appended again below, without a
    // second entry here.
    if (!recorded)
        m_menus.push_back(handle);
    const int tools = FindMenuItem(pMenu, "Tools");
    CMenu* toolsMenu = tools >= 0 ? pMenu->GetSubMenu(tools) : nullptr;
    if (toolsMenu == nullptr)
        return TRUE;
    toolsMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_popup->GetSafeHmenu()), kPopupText);
    return TRUE;
}

BOOL CAddInManager::RemoveMenus()
{
    for (HMENU handle : m_menus)
    {
        if (!IsMenu(handle))
            continue;
        CMenu* menu = CMenu::FromHandle(handle);
        const int tools = FindMenuItem(menu, "Tools");
        CMenu* toolsMenu = tools >= 0 ? menu->GetSubMenu(tools) : nullptr;
        ASSERT(toolsMenu != nullptr);
        const int item = toolsMenu != nullptr ? FindMenuItem(toolsMenu, kPopupText) : -1;
        ASSERT(item >= 0);
        // RemoveMenu detaches the popup without destroying it, which DeleteMenu would do; the
        // manager still owns it and other menus may show it.
        if (item >= 0)
            toolsMenu->RemoveMenu(UINT(item), MF_BYPOSITION);
    }
    m_menus.clear();
    return TRUE;
}
