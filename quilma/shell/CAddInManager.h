#pragma once
// The add-ins of the program: the list kept in the current user's settings
// ("Software\Morvent\Quilma\Add-Ins", one sub key per add-in with
// "Description", "ProgID" and "Startup"), their connections, the commands
// they add and the "Quilma Add-Ins" popup that shows those commands under
// "Tools" in every document kind's menu. One per process.
//
// Add-in failures arrive as the integer errors of IQuilmaAddIn (11-16); the
// operations below say which pass to the caller.

#include "framework/com/ComTypes.h"
#include "framework/core/CString.h"
#include "framework/ui/CMenu.h"
#include "quilma/shell/CAddInCommand.h"
#include "quilma/shell/IQuilmaAddIn.h"

#include <memory>
#include <vector>

class CAddInManager
{
public:
    static constexpr UINT kEmptyListId = 25000;
    static constexpr UINT kFirstCommandId = 25001;
    static constexpr UINT kLastCommandId = 25050;

    static CAddInManager* GetInstance();
    // Whether the manager exists (it is made on first use).
    static BOOL HasInstance();

    // ---- the list and its connections
    // The application's own dispatch interface (not counted).
    void SetApplication(LPDISPATCH application);
    BOOL LoadAddIns();
    BOOL SaveAddIns();
    // Connects every add-in marked for start-up; failures are ignored (the
    // add-in stays in state 0). The number connected.
    int ConnectStartupAddIns();
    // Error 14 when the add-in is loaded already; errors of its Connect pass on.
    BOOL Connect(int index);
    // Error 15 when the add-in is not loaded, or its unregistering failed;
    // with removeCommands its commands go in either case.
    BOOL Disconnect(int index, BOOL removeCommands);
    int DisconnectAll();
    // Disconnects all, saves the list, and with destroy frees everything and
    // the manager itself.
    void Shutdown(BOOL destroy);
    // Appends an add-in of the page (not yet in the settings).
    IQuilmaAddIn* AddAddIn(LPCTSTR progId, LPCTSTR name);
    // Takes the add-in out of the list; it stays allocated (a command being
    // run may still use it) until the manager goes.
    void RemoveAddIn(int index);
    BOOL DeleteAddInEntry(LPCTSTR name);

    // ---- commands and the popup
    BOOL AddCommand(LPCTSTR name, LPCTSTR description, long cookie);
    BOOL RemoveCommands(long cookie);
    // TRUE for an id no command has; FALSE when the add-in is gone, not
    // loaded, or its method failed. Shows nothing.
    BOOL RunCommand(UINT id);
    int RebuildMenu();
    // Appends the popup to the "Tools" popup of the menu, once per menu.
    BOOL InstallMenu(CMenu* pMenu);
    BOOL RemoveMenus();
    static int FindMenuItem(CMenu* pMenu, LPCTSTR text);

    IQuilmaAddIn* FindByCookie(long cookie) const;
    long GetMaxCookie() const;
    const std::vector<IQuilmaAddIn*>& GetAddIns() const { return m_addIns; }
    const std::vector<std::unique_ptr<CAddInCommand>>& GetCommands() const { return m_commands; }
    CMenu* GetPopup() { return m_popup.get(); }

private:
    CAddInManager();
    ~CAddInManager();
    void Destroy();
    BOOL HoldsPopup(CMenu* pMenu) const;

    std::unique_ptr<CMenu> m_popup;
    std::vector<HMENU> m_menus;
    std::vector<std::unique_ptr<CAddInCommand>> m_commands;
    UINT m_nextCommandId = kFirstCommandId;
    std::vector<IQuilmaAddIn*> m_addIns;
    // Every add-in object made in this run; removed ones stay until the end.
    std::vector<std::unique_ptr<IQuilmaAddIn>> m_owned;
    LPDISPATCH m_application = nullptr;
};
