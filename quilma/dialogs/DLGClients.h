#pragma once
// The clients dialog: the entities that use an entity, each with its owner
// and the kind of use, and "&Definition" to show one of them in its diagram.
// The deletion of diagram symbols asks it last: OK, or an entity without
// clients, lets the deletion go on; Cancel keeps the entity.

#include "framework/ui/CDialog.h"
#include "framework/ui/CListCtrl.h"
#include "quilma/dialogs/CDialogResizer.h"
#include "quilma/kernel/QLMProjectEntity.h"

#include <functional>

class CObiectGrafic;

class DLGClients : public CDialog
{
    DECLARE_DYNAMIC(DLGClients)
public:
    static constexpr UINT IDD = 315;
    static constexpr UINT kList = 1382;
    static constexpr UINT kDefinition = 1433;

    // The entity must not be null; the symbol is the one the dialog was
    // opened from, or null.
    DLGClients(QLMProjectEntity* entity, CObiectGrafic* symbol, CWnd* pParentWnd = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    // Lists the clients; without any (or without a client query) the dialog
    // ends at once with OK, saying so in the output window when there are none.
    BOOL OnInitDialog() override;
    // Shows the first selected client's symbol (a parameter's or a
    // message's owner instead); the dialog stays open.
    void OnDefinition();
    // The list takes the room, the buttons stay below it; the window stays
    // at least its first size.
    void OnSize(UINT nType, int cx, int cy) override;

    QLMProjectEntity* GetEntity() const { return m_entity; }
    CObiectGrafic* GetSymbol() const { return m_symbol; }
    const QLMEntityArray& GetClients() const { return m_clients; }
    CListCtrl& GetList() { return m_list; }

private:
    // Opened from a reference box: only the clients of its diagram's module stay.
    void KeepClientsOfReferenceDiagram(CDWordArray& kinds);
    // The collection types the program makes for its own analyses are no client a user can change.
    void LeaveOutProgramCollections(CDWordArray& kinds);
    // Keeps the clients (and their kinds) the test keeps.
    void KeepClients(CDWordArray& kinds, const std::function<bool(QLMProjectEntity*)>& keep);

    QLMProjectEntity* m_entity;
    CObiectGrafic* m_symbol;
    QLMEntityArray m_clients;
    CListCtrl m_list;
    CDialogResizer m_resizer;

    DECLARE_MESSAGE_MAP()
};
