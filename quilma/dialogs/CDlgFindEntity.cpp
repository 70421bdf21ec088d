/*
 * Takes a name pattern, a kind and a scope, and turns the matching entities into rows of a list.
 * OnOK sends a FindVisitor through the target entity, the library manager or both; ListResults
 * makes each hit a row that holds the entity's identifier. Sorting carries that identifier along,
 * and a double-click looks it up again. The target travels as path text, whether typed, browsed or
 * handed over through SetFindText, and becomes an entity only when OnOK runs. File-level variables
 * carry that text and the case choice from one dialog to the next.
 */
#include "quilma/dialogs/CDlgFindEntity.h"

#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/CDialogResizer.h"
#include "quilma/dialogs/CDlgSelectEntity.h"
#include "quilma/dialogs/DialogsPorts.h"
#include "quilma/kernel/EntityPath.h"
#include "quilma/kernel/FindVisitor.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CDlgFindEntity, CDialog)

BEGIN_MESSAGE_MAP(CDlgFindEntity, CDialog)
    ON_BN_CLICKED(CDlgFindEntity::kBrowse, OnBrowse)
    ON_BN_CLICKED(CDlgFindEntity::kStop, OnStop)
    ON_BN_CLICKED(CDlgFindEntity::kProject, OnScopeProject)
    ON_BN_CLICKED(CDlgFindEntity::kLibraries, OnScopeLibraries)
    ON_BN_CLICKED(CDlgFindEntity::kBoth, OnScopeBoth)
    ON_NOTIFY(NM_DBLCLK, CDlgFindEntity::kResults, OnResultsDblClk)
    ON_NOTIFY(LVN_COLUMNCLICK, CDlgFindEntity::kResults, OnResultsColumnClick)
END_MESSAGE_MAP()

namespace
{

// Outlives any one dialog: OnInitDialog reads it without clearing it, so later dialogs start with
// the same target until SetFindText or ResetLastCaseChoice changes it.
CString g_findText;
BOOL g_lastCase = FALSE;

// OnOK puts "QLM" in front of the chosen text to make the kind filter, so the spellings matter
// beyond the screen: "Class" filters on "QLMClass". The first entry is the one OnOK turns into an
// empty filter.
const char* const kKinds[] = {"_any_type_",
                              "Project",
                              "Module",
                              "ComposedModule",
                              "BasicModule",
                              "Class",
                              "InstantiatedClass",
                              "TypeRelation",
                              "ModuleDiagram",
                              "ClassDiagram",
                              "StandardType",
                              "ConcreteState",
                              "OrtogonalStateMachine",
                              "Transition",
                              "Attribute",
                              "Method",
                              "AssociationConstraint",
                              "AssociationClass",
                              "UseCaseModule",
                              "Actor",
                              "UseCase",
                              "Relation",
                              "ObjectScenario",
                              "Instance",
                              "InstanceLink",
                              "TemplateClass",
                              "Role"};

// The hits go into the result list as rows holding identifiers.
class ListResults : public IFindResults
{
public:
    explicit ListResults(CListCtrl& list) : m_list(list) {}
    void AddResult(const CString& path, const CString& kind, QLMKERNELID id) override
    {
        const int row = m_list.InsertItem(m_list.GetItemCount(), path);
        m_list.SetItemText(row, 1, kind);
        // An identifier, not a pointer, lets ShowRow notice that the entity is gone.
        m_list.SetItemData(row, DWORD_PTR(id));
    }

private:
    CListCtrl& m_list;
};

QLMKernelInterface* Kernel()
{
    return GetKernelInterface();
}

} // namespace

// Create runs OnInitDialog before it returns, so the values set there replace these: recursion
// ends up on. The kinds are added afterwards, and only if the combo got its window. The object
// must come from new, because PostNcDestroy deletes it.
CDlgFindEntity::CDlgFindEntity(CWnd* pParentWnd)
{
    m_recurse = FALSE;
    m_caseSensitive = FALSE;
    m_wildcard = TRUE;
    Create(IDD, pParentWnd);
    if (m_kind.GetSafeHwnd() != nullptr)
    {
        for (const char* kind : kKinds)
            m_kind.AddString(kind);
    }
}

void CDlgFindEntity::SetFindText(const CString& text)
{
    g_findText = text;
}

CString CDlgFindEntity::GetFindText()
{
    return g_findText;
}

BOOL CDlgFindEntity::GetLastCaseChoice()
{
    return g_lastCase;
}

// Drops the handed-over target text along with the case choice, so the next dialog takes its
// target from the history.
void CDlgFindEntity::ResetLastCaseChoice()
{
    g_lastCase = FALSE;
    g_findText.Empty();
}

void CDlgFindEntity::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kResults, m_results);
    DDX_Control(pDX, kKind, m_kind);
    DDX_Control(pDX, kName, m_name);
    DDX_Control(pDX, kTarget, m_target);
    DDX_Check(pDX, kRecurse, m_recurse);
    DDX_Check(pDX, kCase, m_caseSensitive);
    DDX_Check(pDX, kWildcard, m_wildcard);
}

// Entries are cut at each ';', and text after the last one is ignored. With "Pump;Valve;" the
// first pass finds 4 and adds "Pump", the second starts at 5, finds 10 and adds "Valve", and the
// search from 11 ends the loop.
void CDlgFindEntity::ReadHistory(CComboBox& combo, const char* value)
{
    CWinApp* app = AfxGetApp();
    const CString text = app != nullptr ? app->GetProfileString("FindHistory", value, "") : CString();
    int start = 0;
    for (int end = text.Find(';'); end >= 0; end = text.Find(';', start))
    {
        combo.AddString(text.Mid(start, end - start));
        start = end + 1;
    }
}

// Each entry gets a ';' after it, the last one too, because ReadHistory takes only text that a ';'
// closes.
void CDlgFindEntity::WriteHistory(CComboBox& combo, const char* value)
{
    CString text;
    for (int i = 0; i < combo.GetCount(); ++i)
    {
        CString entry;
        combo.GetLBText(i, entry);
        text += entry + ";";
    }
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString("FindHistory", value, text);
}

void CDlgFindEntity::PushHistory(CComboBox& combo, const CString& text)
{
    // Walking from the end keeps the indexes still to be visited valid when an entry is deleted.
    for (int i = combo.GetCount() - 1; i >= 0; --i)
    {
        CString entry;
        combo.GetLBText(i, entry);
        if (entry.CompareNoCase(text) == 0)
            combo.DeleteString(UINT(i));
    }
    combo.InsertString(0, text);
    combo.SetCurSel(0);
    // The new text goes in first, so a combo that already holds 100 other entries reaches 101 and
    // loses its last one.
    while (combo.GetCount() > kMaxHistory)
        combo.DeleteString(UINT(combo.GetCount() - 1));
}

BOOL CDlgFindEntity::OnInitDialog()
{
    // The base call attaches the controls through DoDataExchange, so no control member can be used
    // before it. The check box values are set after it and need the second UpdateData to appear.
    CDialog::OnInitDialog();
    m_recurse = TRUE;
    m_caseSensitive = g_lastCase;
    UpdateData(FALSE);

    CRect client;
    m_results.GetClientRect(&client);
    m_results.InsertColumn(0, "Name", LVCFMT_LEFT, client.Width() / 2);
    m_results.InsertColumn(1, "Type", LVCFMT_LEFT, client.Width() / 2);

    ReadHistory(m_name, "NamesHistoryList");
    ReadHistory(m_target, "FindinHistoryList");
    m_target.SetWindowText("");
    if (m_name.GetCount() > 0)
        m_name.SetCurSel(0);
    // The top history entry is only the default target; text left by SetFindText overwrites it
    // just below.
    if (m_target.GetCount() > 0)
        m_target.SetCurSel(0);
    // The browser's Find names its selected entity as the target.
    if (!g_findText.IsEmpty())
        m_target.SetWindowText(g_findText);
    // With no kind selected, OnOK reads an empty text and passes an empty kind filter.
    m_kind.SetCurSel(-1);

    SetScope(kScopeProject);
    // Without a project or its libraries module, both scopes that involve libraries are disabled,
    // which leaves the project scope set above.
    QLMProject* project = Kernel() != nullptr ? Kernel()->GetProject() : nullptr;
    if (project == nullptr || project->GetLibrariesModule() == nullptr)
    {
        if (CWnd* libraries = GetDlgItem(kLibraries))
            libraries->EnableWindow(FALSE);
        if (CWnd* both = GetDlgItem(kBoth))
            both->EnableWindow(FALSE);
    }
    m_tip.Create(this);
    // The tooltip has no tool yet, so this call only computes m_tipText for AddTool to register.
    // Later calls find the tool and refresh its text.
    UpdateTip();
    m_tip.AddTool(&m_target, m_tipText);
    return TRUE;
}

void CDlgFindEntity::UpdateTip()
{
    CString text;
    m_target.GetWindowText(text);
    m_tipText = text.IsEmpty() ? CString("No selection") : text.Left(99);
    if (m_tip.GetToolCount() > 0)
        m_tip.UpdateTipText(m_tipText, &m_target);
}

// Keeps m_scope, the three scope buttons and the target controls in step. A libraries search
// ignores the target, so its combo and the browse button are disabled for that scope.
void CDlgFindEntity::SetScope(int scope)
{
    m_scope = scope;
    CheckDlgButton(kProject, scope == kScopeProject ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kLibraries, scope == kScopeLibraries ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kBoth, scope == kScopeBoth ? BST_CHECKED : BST_UNCHECKED);
    const BOOL targetUsed = scope != kScopeLibraries;
    if (CWnd* browse = GetDlgItem(kBrowse))
        browse->EnableWindow(targetUsed);
    m_target.EnableWindow(targetUsed);
}

void CDlgFindEntity::OnScopeProject()
{
    SetScope(kScopeProject);
}

void CDlgFindEntity::OnScopeLibraries()
{
    SetScope(kScopeLibraries);
}

void CDlgFindEntity::OnScopeBoth()
{
    SetScope(kScopeBoth);
}

void CDlgFindEntity::OnOK()
{
    SetDlgItemText(kStatus, "Searching ...");
    UpdateData(TRUE);
    // Stored at each search, not on closing, so a dialog opened meanwhile already starts with this
    // choice.
    g_lastCase = m_caseSensitive;
    m_results.DeleteAllItems();

    CString name;
    m_name.GetWindowText(name);
    name.Trim();
    if (name.IsEmpty())
    {
        AfxMessageBox("Invalid regular expression. Valid expressions are: [*][word][*]");
        return;
    }
    CString kindText;
    m_kind.GetWindowText(kindText);
    const CString kind = kindText.IsEmpty() || kindText == "_any_type_" ? CString() : "QLM" + kindText;

    QLMKernelInterface* kernel = Kernel();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    CString targetText;
    m_target.GetWindowText(targetText);
    QLMProjectEntity* target = nullptr;
    // An empty target means the whole project. Its name then stands in for the empty text, so the
    // history entry pushed below shows what was searched.
    if (targetText.IsEmpty())
    {
        target = project;
        if (project != nullptr)
            targetText = project->GetName();
    }
    else
    {
        target = ResolveEntityPath(targetText);
    }
    // With the wildcard box ticked, "Pump" is searched as "Pump*". The history receives the name
    // without the added star, so repeating the search doesn't pile up stars.
    const CString pattern = m_wildcard ? name + "*" : name;

    // The case choice is not among the visitor's constructor arguments, so it has to be set here,
    // before either Accept call starts matching.
    SetMatchNameCase(m_caseSensitive);
    ListResults rows(m_results);
    FindVisitor visitor(pattern, kind, &rows, m_recurse != FALSE);
    ILibraryManager* libraries = kernel != nullptr ? kernel->GetLibraryManager() : nullptr;
    switch (m_scope)
    {
    case kScopeProject:
        if (target != nullptr)
            target->Accept(&visitor);
        else
            AfxMessageBox("Target invalid. Search aborted.");
        break;
    case kScopeLibraries:
        if (libraries != nullptr)
            libraries->Accept(&visitor);
        break;
    // For both scopes, a target that can't be resolved costs only the project part: the libraries
    // are still searched, and the hits of both walks share one list.
    default:
        if (target != nullptr)
            target->Accept(&visitor);
        else
            AfxMessageBox("Target invalid. Only the libraries will be searched.");
        if (libraries != nullptr)
            libraries->Accept(&visitor);
        break;
    }

    PushHistory(m_name, name);
    // A libraries search didn't use the target, so it leaves the target history alone.
    if (m_scope != kScopeLibraries)
    {
        PushHistory(m_target, targetText);
        UpdateTip();
    }
    CString status;
    status.Format("%d entities found", m_results.GetItemCount());
    SetDlgItemText(kStatus, status);
}

// A modeless dialog ends with DestroyWindow, not EndDialog. The histories are written first, while
// the combos still have windows to read the entries from.
void CDlgFindEntity::OnCancel()
{
    WriteHistory(m_name, "NamesHistoryList");
    WriteHistory(m_target, "FindinHistoryList");
    DestroyWindow();
}

// The window is gone by now, and nothing may touch the object after the delete.
void CDlgFindEntity::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    delete this;
}

// Only the path text is passed on: OnOK resolves it just like a typed target. Cancelling, or OK
// without an entity, leaves the old target in place.
void CDlgFindEntity::OnBrowse()
{
    CDlgSelectEntity select(this);
    if (select.DoModal() != IDOK || select.GetEntity() == nullptr)
        return;
    m_chosenTarget = select.GetEntity()->GetId();
    m_target.SetWindowText(QLMKernelInterface::GetQualifiedName(select.GetEntity(), "/"));
    UpdateTip();
}

void CDlgFindEntity::OnResultsDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Gives -1 when no row is selected, and then nothing is shown.
    const int row = m_results.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0)
        ShowRow(row);
}

void CDlgFindEntity::ShowRow(int row)
{
    const QLMKERNELID id = QLMKERNELID(m_results.GetItemData(row));
    QLMKernelInterface* kernel = Kernel();
    // The entity may have been deleted since the search.
    if (id == 0 || kernel == nullptr || kernel->GetProject() == nullptr || kernel->GetEntity(id) == nullptr)
        return;
    if (IDialogsApplication* application = GetDialogsApplication())
        application->ShowEntity(id);
}

void CDlgFindEntity::OnResultsColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    SortResults(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
}

// Copies the rows out, sorts the copies and refills the list, moving each identifier with its
// texts so that ShowRow still opens the right entity. The sort is stable: sorting by name and then
// by type leaves the names in order within each type.
void CDlgFindEntity::SortResults(int column)
{
    struct Row
    {
        CString name;
        CString kind;
        DWORD_PTR data;
    };
    std::vector<Row> rows;
    for (int i = 0; i < m_results.GetItemCount(); ++i)
        rows.push_back({m_results.GetItemText(i, 0), m_results.GetItemText(i, 1), m_results.GetItemData(i)});
    std::stable_sort(rows.begin(), rows.end(), [column](const Row& a, const Row& b)
                     { return (column == 0 ? a.name.Compare(b.name) : a.kind.Compare(b.kind)) < 0; });
    m_results.DeleteAllItems();
    for (const Row& r : rows)
    {
        const int at = m_results.InsertItem(m_results.GetItemCount(), r.name);
        m_results.SetItemText(at, 1, r.kind);
        m_results.SetItemData(at, r.data);
    }
}

// Left and top edges mostly stay while widths follow the new client size; the buttons move with
// the right edge. A size message can arrive before DoDataExchange has attached the list, and then
// only the minimum is recorded.
void CDlgFindEntity::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // The first size is the smallest the window keeps.
    if (m_minimum.cx == 0)
        m_minimum = CSize(cx, cy);
    if (m_results.GetSafeHwnd() == nullptr)
        return;
    // Smaller would clip the controls: the window grows back, and its new
    // size comes here again.
    if ((cx > 0 || cy > 0) && CDialogResizer::KeepAtLeast(*this, m_minimum, cx, cy))
        return;
    constexpr int kMargin = 10;
    // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its parent's
    // client coordinates.
    auto rectOf = [this](CWnd* wnd)
    {
        CRect r;
        wnd->GetWindowRect(&r);
        ScreenToClient(&r);
        return r;
    };
    CWnd* status = GetDlgItem(kStatus);
    if (status == nullptr)
        return;
    CRect statusRect = rectOf(status);
    const int statusHeight = statusRect.Height();
    status->MoveWindow(statusRect.left, cy - statusHeight - 2, cx - statusRect.left - kMargin, statusHeight);
    CRect list = rectOf(&m_results);
    m_results.MoveWindow(list.left, list.top, cx - 2 * list.left, std::max(1, cy - statusHeight - 6 - list.top));
    // Works from right to left. At a client width of 400, buttons 75 wide start at 315, a browse
    // button 20 wide starts at 285, the name and kind combos end at 305 and the target ends at
    // 280.
    int buttonsLeft = cx;
    for (UINT id : {UINT(IDOK), UINT(IDCANCEL), kStop})
    {
        if (CWnd* button = GetDlgItem(int(id)))
        {
            CRect r = rectOf(button);
            button->MoveWindow(cx - kMargin - r.Width(), r.top, r.Width(), r.Height());
            buttonsLeft = cx - kMargin - r.Width();
        }
    }
    int browseLeft = buttonsLeft;
    if (CWnd* browse = GetDlgItem(kBrowse))
    {
        CRect r = rectOf(browse);
        browseLeft = buttonsLeft - kMargin - r.Width();
        browse->MoveWindow(browseLeft, r.top, r.Width(), r.Height());
    }
    for (CComboBox* combo : {&m_name, &m_kind})
    {
        CRect r = rectOf(combo);
        combo->MoveWindow(r.left, r.top, std::max(1, buttonsLeft - kMargin - r.left), r.Height());
    }
    CRect target = rectOf(&m_target);
    m_target.MoveWindow(target.left, target.top, std::max(1, browseLeft - kMargin / 2 - target.left), target.Height());
}
