/*
 * Groups the members given before the dialog opens by stereotype, shows a group as one row of a
 * three-state check list, and turns the rows' states into member commands on OK. A row's item data
 * is its stereotype pointer, which links the stages: OnInitDialog counts and fills, StoreStates
 * reads the checks back into m_states, and OnOK looks the state up again for each member. The two
 * lists are made in OnInitDialog, so their getters must not be called before it.
 */
#include "quilma/dialogs/CDlgShowStereotypedMembers.h"

#include "quilma/commands/CmdChgMember.h"
#include "quilma/commands/CmdMacro.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/Stereotype.h"

#include <utility>

IMPLEMENT_DYNAMIC(CDlgShowStereotypedMembers, CDialog)

namespace
{
// The shown flag of a member.
constexpr int kShownCode = 12;
} // namespace

CDlgShowStereotypedMembers::CDlgShowStereotypedMembers(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

CDlgShowStereotypedMembers::~CDlgShowStereotypedMembers() = default;

// Both lists get the same control id, so they are told apart by their pointers and not by
// GetDlgItem.
void CDlgShowStereotypedMembers::MakeList(std::unique_ptr<CCheckListBox>& list, UINT place)
{
    list = std::make_unique<CCheckListBox>();
    CRect r;
    if (CWnd* placeholder = GetDlgItem(int(place)))
    {
        placeholder->GetWindowRect(&r);
        ScreenToClient(&r);
    }
    // The inset keeps the list inside the placeholder's edge: 0,0,100,50 becomes 2,2,98,48.
    r.DeflateRect(2, 2);
    list->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY, r, this, kCheckList);
    // With the automatic third state the user can also put a row back to indeterminate and so
    // leave its members alone.
    list->SetCheckStyle(BS_AUTO3STATE);
}

BOOL CDlgShowStereotypedMembers::OnInitDialog()
{
    CDialog::OnInitDialog();
    MakeList(m_attributeList, kAttributesPlace);
    MakeList(m_methodList, kMethodsPlace);
    // Per stereotype: its members and how many of them are shown. A
    // stereotype is listed once, with the kind of the first member carrying it.
    std::map<Stereotype*, std::pair<int, int>> counts;
    for (int i = 0; i < int(m_members.GetSize()); ++i)
    {
        QLMMember* member = m_members[i];
        Stereotype* stereotype = member != nullptr ? member->GetStereotype() : nullptr;
        if (stereotype == nullptr)
            continue;
        // try_emplace reports an insertion for a new stereotype alone, so the row is added once
        // however many members share it.
        auto [count, first] = counts.try_emplace(stereotype, 0, 0);
        if (first)
        {
            CCheckListBox* list = nullptr;
            if (member->IsKindOf(RUNTIME_CLASS(QLMAttribute)))
                list = m_attributeList.get();
            else if (member->IsKindOf(RUNTIME_CLASS(QLMMethod)))
                list = m_methodList.get();
            // When the first member is neither an attribute nor a method the stereotype gets no
            // row, and OnOK then passes over its members.
            if (list != nullptr)
                list->SetItemData(list->AddString(stereotype->GetName()), DWORD_PTR(stereotype));
        }
        ++count->second.first;
        if (member->IsShownInDiagram())
            ++count->second.second;
    }
    // The checks need a second pass, because the counts are final only after all members have been
    // seen. The lookup inserts nothing: a row's pointer was put into counts before the row was
    // added.
    for (CCheckListBox* list : {m_attributeList.get(), m_methodList.get()})
        for (int i = 0; i < list->GetCount(); ++i)
        {
            const auto& [members, shown] = counts[reinterpret_cast<Stereotype*>(list->GetItemData(i))];
            // With three members, none shown gives 0 (unchecked), three give 1 (checked), and one
            // or two give 2 (indeterminate).
            list->SetCheck(i, shown == 0 ? 0 : shown == members ? 1 : 2);
        }
    // The method lists sit above the attribute lists: only the lower pair
    // grows, so that the two never overlap.
    m_resizer.HoldWidth();
    // The placeholder and the list made over it grow by the same share, so they stay aligned.
    m_resizer.Follow(kAttributesPlace, 0, 0, 0, 1);
    m_resizer.Follow(m_attributeList.get(), 0, 0, 0, 1);
    m_resizer.Follow(IDOK, 0, 1, 0, 0);
    m_resizer.Follow(IDCANCEL, 0, 1, 0, 0);
    m_resizer.Start(*this);
    m_attributeList->SetFocus();
    return TRUE;
}

void CDlgShowStereotypedMembers::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    m_resizer.OnSize(*this, cx, cy);
}

void CDlgShowStereotypedMembers::StoreStates(CCheckListBox& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
        m_states[reinterpret_cast<Stereotype*>(list.GetItemData(i))] = WORD(list.GetCheck(i));
}

void CDlgShowStereotypedMembers::OnOK()
{
    StoreStates(*m_attributeList);
    StoreStates(*m_methodList);
    auto* macro = new CmdMacro();
    macro->SetDescription("Stereotyped members visibility");
    int parts = 0;
    for (int i = 0; i < int(m_members.GetSize()); ++i)
    {
        QLMMember* member = m_members[i];
        Stereotype* stereotype = member != nullptr ? member->GetStereotype() : nullptr;
        // A find, unlike the index operator, keeps a stereotype without a row apart from one whose
        // row is unchecked, which is stored as 0.
        auto state = stereotype != nullptr ? m_states.find(stereotype) : m_states.end();
        // Indeterminate leaves the members as they are.
        if (state == m_states.end() || state->second > 1)
            continue;
        // Only 0 and 1 get this far, so the check state serves directly as the new value of the
        // flag.
        macro->Add(new CmdChgMember(member, kShownCode, INT_PTR(state->second)));
        ++parts;
    }
    // A macro that would change nothing adds no undo step.
    IDiagramShell* shell = GetDiagramShell();
    // The tests run in this order so that an empty macro never reaches the shell. If the macro is
    // not executed it still belongs to this method, which frees it.
    if (parts == 0 || shell == nullptr || !shell->ExecuteCommand(macro))
        GarbageCollector::GetInstance()->Free(macro);
    CDialog::OnOK();
}
