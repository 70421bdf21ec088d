/*
 * Lists the users of an entity and opens the definition of a selected one. OnInitDialog asks the
 * entity for its clients and a parallel array of kinds, passes both through two filters, and fills
 * one row per remaining client. The filters share KeepClients, which keeps the two arrays matched
 * by index. Each row's data holds the client pointer, which OnDefinition reads back. When there is
 * nothing to list, the dialog ends with IDOK during its initialisation.
 */
#include "quilma/dialogs/DLGClients.h"

#include "framework/core/Assert.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/dialogs/DialogsPorts.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMType.h"

IMPLEMENT_DYNAMIC(DLGClients, CDialog)

BEGIN_MESSAGE_MAP(DLGClients, CDialog)
    ON_BN_CLICKED(DLGClients::kDefinition, OnDefinition)
END_MESSAGE_MAP()

namespace
{
// The text of a kind of use; the three kinds have texts of their own.
CString KindText(DWORD kind)
{
    // The kind's number is also the id of its string resource; the fixed words below serve only
    // when that string cannot be loaded. An unknown kind without a string gives an empty cell.
    CString text;
    if (text.LoadString(UINT(kind)))
        return text;
    switch (kind)
    {
    case IDS_CLIENT_CLASS:
        return "Class";
    case IDS_CLIENT_OBJECT:
        return "Object";
    case IDS_CLIENT_PROPERTY:
        return "Property";
    default:
        return CString();
    }
}

// The module a client lives in: the first module among its owners.
QLMProjectEntity* ModuleOf(QLMProjectEntity* client)
{
    // The walk starts at the owner, so a client that is itself a module yields the module around
    // it, and one with no module above it yields null.
    QLMProjectEntity* owner = client != nullptr ? client->GetOwner() : nullptr;
    while (owner != nullptr && !owner->IsKindOf(RUNTIME_CLASS(QLMModule)))
        owner = owner->GetOwner();
    return owner;
}

// Each cell holds at most 255 characters.
CString Cell(const CString& text)
{
    return text.GetLength() > 255 ? text.Left(255) : text;
}
} // namespace

DLGClients::DLGClients(QLMProjectEntity* entity, CObiectGrafic* symbol, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_entity(entity), m_symbol(symbol)
{
    ASSERT(entity != nullptr);
}

void DLGClients::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kList, m_list);
}

BOOL DLGClients::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_entity == nullptr)
    {
        EndDialog(IDOK);
        return TRUE;
    }
    SetWindowText("Clients of " + m_entity->GetName());
    CRect client;
    m_list.GetClientRect(&client);
    const int third = client.Width() / 3;
    m_list.InsertColumn(0, "Name", LVCFMT_LEFT, third);
    m_list.InsertColumn(1, "Parent", LVCFMT_LEFT, third);
    // The last column takes what the division leaves: a width of 400 gives 133, 133 and 134.
    m_list.InsertColumn(2, "Description", LVCFMT_LEFT, client.Width() - 2 * third);

    CDWordArray kinds;
    m_clients.RemoveAll();
    if (!m_entity->GetClients(m_clients, kinds))
    {
        EndDialog(IDOK);
        return TRUE;
    }
    ASSERT(m_clients.GetSize() == kinds.GetSize());
    // Both filters run before the emptiness test, so an entity whose clients are all filtered out
    // counts as having none.
    LeaveOutProgramCollections(kinds);
    KeepClientsOfReferenceDiagram(kinds);
    if (m_clients.GetSize() == 0)
    {
        if (ICommandOutput* output = GetCommandPorts().output)
        {
            output->ShowOutputBar();
            output->AddInformation("No clients for this entity.", 1, 1);
        }
        EndDialog(IDOK);
        return TRUE;
    }
    for (int i = 0; i < int(m_clients.GetSize()); ++i)
    {
        QLMProjectEntity* client = m_clients[i];
        if (client == nullptr)
            continue;
        QLMProjectEntity* owner = client->GetOwner();
        // Null clients are skipped, so the row number can fall behind i. The returned row
        // addresses the list, while i goes on addressing the kinds.
        const int row = m_list.InsertItem(m_list.GetItemCount(), Cell(client->GetName()));
        m_list.SetItemText(row, 1, Cell(owner != nullptr ? owner->GetName() : CString()));
        m_list.SetItemText(row, 2, Cell(i < int(kinds.GetSize()) ? KindText(kinds[i]) : CString()));
        m_list.SetItemData(row, DWORD_PTR(client));
    }
    m_resizer.Follow(kList, 0, 0, 1, 1);
    for (UINT button : {kDefinition, UINT(IDOK), UINT(IDCANCEL)})
        m_resizer.Follow(button, 0, 1, 0, 0);
    m_resizer.Start(*this);
    m_list.SetFocus();
    // FALSE keeps the focus just given to the list; TRUE would let the dialog manager move it to
    // its default control.
    return FALSE;
}

void DLGClients::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    m_resizer.OnSize(*this, cx, cy);
}

void DLGClients::KeepClientsOfReferenceDiagram(CDWordArray& kinds)
{
    // A reference box answers for its own diagram's module only.
    auto* box = dynamic_cast<COMTClass*>(m_symbol);
    // The cast also gives null for a null symbol or one of another type, and then the clients stay
    // as they are.
    if (box == nullptr || box->IsOwn())
        return;
    IGraficDoc* document = box->GetDocument();
    ASSERT(document != nullptr && document->GetClassGraphicalInfo() != nullptr);
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProjectEntity* module =
        document != nullptr && kernel != nullptr ? kernel->GetEntity(document->GetElementId()) : nullptr;
    ASSERT(module != nullptr && module->IsA("QLMBasicModule"));
    // If the diagram's module cannot be found, the list stays unfiltered rather than becoming
    // empty.
    if (module == nullptr)
        return;
    // Modules are compared by address. A client without a module yields null and is dropped here.
    KeepClients(kinds, [module](QLMProjectEntity* client) { return ModuleOf(client) == module; });
}

void DLGClients::LeaveOutProgramCollections(CDWordArray& kinds)
{
    // The collections the analysis makes for itself live in the garbage
    // module: nobody sees or changes them, and they go with what they hold.
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    QLMProjectEntity* garbage = project != nullptr ? project->GetGarbageModule() : nullptr;
    if (garbage == nullptr)
        return;
    // Here a client without a module stays, since null differs from the garbage module.
    KeepClients(kinds, [garbage](QLMProjectEntity* client) { return ModuleOf(client) != garbage; });
}

void DLGClients::KeepClients(CDWordArray& kinds, const std::function<bool(QLMProjectEntity*)>& keep)
{
    // The survivors are gathered in new arrays and copied back at the end, so the indices stay
    // valid during the loop. Clients A, B, C with kinds 1, 2, 3 and B rejected become A, C with 1,
    // 3; a client with no matching kind gets 0.
    QLMEntityArray kept;
    CDWordArray keptKinds;
    for (int i = 0; i < int(m_clients.GetSize()); ++i)
    {
        if (!keep(m_clients[i]))
            continue;
        kept.Add(m_clients[i]);
        keptKinds.Add(i < int(kinds.GetSize()) ? kinds[i] : 0);
    }
    m_clients.RemoveAll();
    m_clients.Append(kept);
    kinds.RemoveAll();
    kinds.Append(keptKinds);
}

void DLGClients::OnDefinition()
{
    // Searching from -1 gives the first selected row, or -1 when none is selected, in which case
    // nothing happens.
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    auto* entity = reinterpret_cast<QLMProjectEntity*>(m_list.GetItemData(row));
    if (entity == nullptr)
        return;
    // A parameter or a message is shown through its owner.
    const bool owned = entity->IsKindOf(RUNTIME_CLASS(QLMParameter)) ||
                       CString(entity->GetRuntimeClass()->m_lpszClassName) == "QLMMessage";
    // Without an owner, the parameter or message itself is shown.
    if (owned && entity->GetOwner() != nullptr)
        entity = entity->GetOwner();
    if (IDialogsApplication* application = GetDialogsApplication())
        application->ShowSymbol(entity->GetId());
}
