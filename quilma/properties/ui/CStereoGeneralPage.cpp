/*
 * Edits stereotypes through controls and pending values that reach the selected stereotype only on
 * Apply. Each timer message runs the update handlers, which compare the list's selection with the
 * index last shown per control and reload what differs; other methods ask for a reload by setting
 * those indexes to -1. User edits raise m_modified and reloading clears it. Apply runs Commit,
 * which writes the values into the stereotype, refills the list, and passes the stereotype to the
 * shown kind page and then to the manager. New and Delete change the manager at once, without
 * waiting for Apply.
 */
#include "quilma/properties/ui/CStereoGeneralPage.h"

#include "framework/core/Assert.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/WindowDC.h"
#include "quilma/kernel/CDib.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/CStereotypeGraphicalInfo.h"
#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/kernel/StereotypeManager.h"
#include "quilma/properties/ui/CSheetStereo.h"
#include "quilma/properties/ui/CStereoEntityPage.h"
#include "quilma/properties/ui/StereoSheetPorts.h"

#include <memory>

IMPLEMENT_DYNAMIC(CStereoGeneralPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CStereoGeneralPage, CPropertyPage)
    ON_MESSAGE(WM_STEREO_UPDATE, OnUpdateControls)
    ON_BN_CLICKED(CStereoGeneralPage::kNew, OnNew)
    ON_BN_CLICKED(CStereoGeneralPage::kDelete, OnDelete)
    ON_BN_CLICKED(CStereoGeneralPage::kDomainButton, OnDomainButton)
    ON_BN_CLICKED(CStereoGeneralPage::kFontButton, OnFontButton)
    ON_BN_CLICKED(CStereoGeneralPage::kIconButton, OnIconButton)
    ON_CONTROL(CBN_SELCHANGE, CStereoGeneralPage::kFilter, OnFilterChange)
    ON_CONTROL(LBN_SELCHANGE, CStereoGeneralPage::kList, OnListChange)
    ON_CONTROL(CBN_SELCHANGE, CStereoGeneralPage::kKind, OnKindChange)
    ON_CONTROL(CBN_SELCHANGE, CStereoGeneralPage::kLocal, OnEdited)
    ON_EN_CHANGE(CStereoGeneralPage::kName, OnEdited)
    ON_EN_CHANGE(CStereoGeneralPage::kDescription, OnEdited)
    ON_UPDATE_COMMAND_UI(CStereoGeneralPage::kName, OnUpdateName)
    ON_UPDATE_COMMAND_UI(CStereoGeneralPage::kLocal, OnUpdateLocal)
    ON_UPDATE_COMMAND_UI(CStereoGeneralPage::kKind, OnUpdateKind)
    ON_UPDATE_COMMAND_UI(CStereoGeneralPage::kDomain, OnUpdateDomain)
    ON_UPDATE_COMMAND_UI(CStereoGeneralPage::kDomainButton, OnUpdateDomainButton)
    ON_UPDATE_COMMAND_UI(CStereoGeneralPage::kLabel, OnUpdateLabel)
    ON_UPDATE_COMMAND_UI(CStereoGeneralPage::kFontButton, OnUpdateGraphicButton)
    ON_UPDATE_COMMAND_UI(CStereoGeneralPage::kIconButton, OnUpdateGraphicButton)
    ON_UPDATE_COMMAND_UI(CStereoGeneralPage::kDescription, OnUpdateDescription)
    ON_UPDATE_COMMAND_UI(CStereoGeneralPage::kIcon, OnUpdateIcon)
END_MESSAGE_MAP()

namespace
{

struct KindText
{
    int kind;
    const char* text;
};

// The order matters: entry k-1 holds kind k, so that after the extra first entry of each combo box
// a kind's number is also its position. OnUpdateKind and Commit select by kind number and rely on
// this.
constexpr KindText kKinds[] = {
    {1, "Module"},
    {2, "Class"},
    {3, "Generalization"},
    {4, "Association"},
    {5, "Association class"},
    {6, "Association constraint"},
    {7, "Module use"},
    {8, "Method"},
    {9, "Attribute"},
};

// Null when there is no kernel; DomainText copes with that because it tests for a null owner
// first.
QLMProject* CurrentProject()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetProject() : nullptr;
}

// Methods and attributes have no label font, icon or kind page.
bool IsMemberKind(int kind)
{
    return kind == 8 || kind == 9;
}

// Both a null owner and the current project itself read as global, so the text alone does not tell
// the two apart.
CString DomainText(QLMProjectEntity* owner)
{
    if (owner == nullptr || owner == static_cast<QLMProjectEntity*>(CurrentProject()))
        return "<Global>";
    return owner->GetName();
}

} // namespace

void CStereoGeneralPage::CPicture::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_3DFACE));
    // Without a loaded image only the face colour is left. The picture borrows the icon: it may
    // belong to the page or to the stereotype, so it is not deleted here.
    if (m_icon != nullptr && m_icon->GetHandle())
        m_icon->Draw(&dc, &client, nullptr);
}

CStereoGeneralPage::CStereoGeneralPage() : CPropertyPage(IDD), m_pendingIcon(new CDib())
{
    // The array has no initial values, so it must be filled before the first update message
    // compares against it.
    ForgetShown();
}

CStereoGeneralPage::~CStereoGeneralPage()
{
    delete m_pendingIcon;
}

// Null when the page sits in another kind of sheet; callers test the result and then go without
// kind pages.
CSheetStereo* CStereoGeneralPage::Sheet() const
{
    return dynamic_cast<CSheetStereo*>(m_pSheet);
}

// No list index equals -1, so the next update pass reloads the controls even if the selected index
// has not moved.
void CStereoGeneralPage::ForgetShown()
{
    for (int& shown : m_shown)
        shown = -1;
}

void CStereoGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kDelete, m_delete);
    DDX_Control(pDX, kNew, m_new);
    DDX_Control(pDX, kList, m_list);
    DDX_Control(pDX, kDescription, m_description);
    DDX_Control(pDX, kLabel, m_label);
    DDX_Control(pDX, kKind, m_kind);
    DDX_Control(pDX, kLocal, m_local);
    DDX_Control(pDX, kFilter, m_filter);
    DDX_Control(pDX, kPicture, m_picture);
}

BOOL CStereoGeneralPage::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the control members; the calls on them
    // below need that.
    CPropertyPage::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    // OnSize works with differences from these sizes, so they start from the size the template's
    // layout was made for.
    m_firstSize = m_currentSize = client.Size();
    m_new.SetBitmap(301, 20, 20, 0xC0C0C0);
    m_delete.SetBitmap(290, 20, 20, 0xC0C0C0);
    m_filter.ResetContent();
    m_kind.ResetContent();
    m_local.ResetContent();
    // Item data 0 stands for no filtering, and FilterKind returns it as the kind.
    m_filter.SetItemData(m_filter.AddString("All"), 0);
    m_kind.SetItemData(m_kind.AddString("<undefined>"), StereotypeNoKind);
    for (const KindText& kind : kKinds)
    {
        // Position and kind run in step: "Class" is added third, at position 2, with item data 2.
        m_filter.SetItemData(m_filter.AddString(kind.text), DWORD_PTR(kind.kind));
        m_kind.SetItemData(m_kind.AddString(kind.text), DWORD_PTR(kind.kind));
    }
    m_local.AddString("No");
    m_local.AddString("Yes");
    // This has to precede FillList, which reads the filter and would otherwise find no selection
    // and assert.
    m_filter.SetCurSel(0);
    m_kind.SetCurSel(0);
    m_local.SetCurSel(0);
    FillList();
    // A COLORREF keeps blue in its high byte, so this is a dark blue and not a red.
    m_description.SetTextColor(0xA00000);
    m_list.SetCurSel(0);
    m_list.SetFocus();
    return TRUE;
}

int CStereoGeneralPage::FilterKind() const
{
    const int selection = m_filter.GetCurSel();
    ASSERT(selection >= 0);
    return selection >= 0 ? int(m_filter.GetItemData(selection)) : 0;
}

Stereotype* CStereoGeneralPage::GetSelectedStereotype() const
{
    // Callers may ask before the list window exists, in which case there is no selection to read.
    if (m_list.GetSafeHwnd() == nullptr)
        return nullptr;
    const int selection = m_list.GetCurSel();
    if (selection < 0)
        return nullptr;
    auto* stereotype = reinterpret_cast<Stereotype*>(m_list.GetItemData(selection));
    ASSERT(stereotype != nullptr);
    return stereotype;
}

// Rebuilds the list for the current filter and keeps the selection by index, not by stereotype. It
// also clears m_modified, so edits must be settled or read out before the call.
void CStereoGeneralPage::FillList()
{
    m_modified = FALSE;
    m_shownFilter = m_filter.GetCurSel();
    const int kind = FilterKind();
    const int remembered = m_list.GetCurSel();
    m_list.ResetContent();
    // The pointer frees only the list object; the stereotypes in it stay alive, and their
    // addresses are kept as item data.
    std::unique_ptr<CObList> stereotypes(StereotypeManager::GetInstance()->GetStereotypesFor(nullptr, kind));
    for (POSITION pos = stereotypes->GetHeadPosition(); pos != nullptr;)
    {
        auto* stereotype = static_cast<Stereotype*>(stereotypes->GetNext(pos));
        CString text = stereotype->GetName();
        // The suffix is for display only. Entries are identified by their item data, so the longer
        // text never gets back into a stereotype's name.
        if (stereotype->IsFromLibrary())
        {
            QLMProjectEntity* owner = stereotype->GetOwner();
            QLMProject* project = owner != nullptr ? owner->GetProject() : nullptr;
            if (project != nullptr)
                text += " from " + project->GetName();
        }
        const int index = m_list.AddString(text);
        ASSERT(index >= 0);
        if (index >= 0)
            m_list.SetItemData(index, DWORD_PTR(stereotype));
    }
    m_list.SetFocus();
    const int count = m_list.GetCount();
    // An index past the end falls back to the last entry: with five entries and index 4 deleted,
    // four remain and index 3 is selected. A remembered -1 leaves nothing selected.
    if (count > 0)
        m_list.SetCurSel(remembered < count ? remembered : count - 1);
}

LRESULT CStereoGeneralPage::OnUpdateControls(WPARAM, LPARAM)
{
    // FALSE leaves controls without an update handler alone, so New and Delete stay enabled. The
    // handlers may clear m_modified, which is why the Apply button is set after them.
    UpdateDialogControls(this, FALSE);
    SetModified(m_modified);
    return 0;
}

// Each control has its own slot in m_shown because the handlers run one after another in a pass;
// with a single shared index the first would record the new selection and the rest would see no
// change. A result of 0 or more also tells the caller that a stereotype is selected.
int CStereoGeneralPage::TakeReload(CCmdUI* pCmdUI, Shown which)
{
    if (m_list.GetCount() == 0)
    {
        m_shownStereotype = nullptr;
        // Only the edits are emptied here; the other controls are disabled but keep what they last
        // showed.
        if (which == shownName || which == shownDescription)
            pCmdUI->SetText("");
        // Emptying the edits is no edit of the user's.
        m_modified = FALSE;
        pCmdUI->Enable(FALSE);
        m_shown[which] = -1;
        return -1;
    }
    const int selection = m_list.GetCurSel();
    // With slot 2 and selection 2 nothing is touched, so the user's typing survives the timer.
    // After ForgetShown the slot is -1 and the same selection 2 reloads.
    if (selection == m_shown[which])
        return -1;
    m_shown[which] = selection;
    m_shownStereotype = GetSelectedStereotype();
    // Reached only when an entry was shown before and the selection has since gone; with both at
    // -1 the test above has already returned.
    if (selection < 0)
    {
        pCmdUI->Enable(FALSE);
        return -1;
    }
    return selection;
}

void CStereoGeneralPage::OnUpdateName(CCmdUI* pCmdUI)
{
    if (TakeReload(pCmdUI, shownName) < 0)
        return;
    Stereotype* stereotype = GetSelectedStereotype();
    pCmdUI->Enable(!stereotype->IsReadOnly());
    pCmdUI->SetText(stereotype->GetName());
    // Setting the text makes the edit send its change notification, and OnEdited then raises the
    // flag. It must be cleared after the text is set, not before.
    m_modified = FALSE;
}

void CStereoGeneralPage::OnUpdateLocal(CCmdUI* pCmdUI)
{
    if (TakeReload(pCmdUI, shownLocal) < 0)
        return;
    Stereotype* stereotype = GetSelectedStereotype();
    pCmdUI->Enable(!stereotype->IsReadOnly());
    m_local.SetCurSel(stereotype->IsLocal() ? 1 : 0);
    m_modified = FALSE;
}

void CStereoGeneralPage::OnUpdateKind(CCmdUI* pCmdUI)
{
    if (TakeReload(pCmdUI, shownKind) < 0)
        return;
    Stereotype* stereotype = GetSelectedStereotype();
    pCmdUI->Enable(!stereotype->IsReadOnly());
    // Position k holds kind k; kind 0 shows "<undefined>".
    m_kind.SetCurSel(stereotype->GetKind());
    m_modified = FALSE;
    const int selection = m_kind.GetCurSel();
    if (CSheetStereo* sheet = Sheet())
        sheet->SelectKindPage(selection >= 0 ? int(m_kind.GetItemData(selection)) : 0);
}

void CStereoGeneralPage::OnUpdateDomain(CCmdUI* pCmdUI)
{
    if (TakeReload(pCmdUI, shownDomain) < 0)
        return;
    Stereotype* stereotype = GetSelectedStereotype();
    pCmdUI->Enable(!stereotype->IsReadOnly());
    // Commit stores m_pendingDomain whether or not the user picked a domain, so it has to start
    // from the current owner.
    m_pendingDomain = stereotype->GetOwner();
    pCmdUI->SetText(DomainText(m_pendingDomain));
    m_modified = FALSE;
}

// Skips TakeReload and is worked out anew on each pass, since the answer also depends on the host
// and not just on the selection.
void CStereoGeneralPage::OnUpdateDomainButton(CCmdUI* pCmdUI)
{
    Stereotype* stereotype = GetSelectedStereotype();
    // The entity selection dialog comes from the host; without one the domain stays.
    pCmdUI->Enable(stereotype != nullptr && !stereotype->IsReadOnly() && GetStereoSheetHost() != nullptr);
}

void CStereoGeneralPage::OnUpdateLabel(CCmdUI* pCmdUI)
{
    if (TakeReload(pCmdUI, shownLabel) < 0)
        return;
    Stereotype* stereotype = GetSelectedStereotype();
    pCmdUI->Enable(!stereotype->IsReadOnly() && !IsMemberKind(stereotype->GetKind()));
    // OnFontButton forces a redraw by clearing this slot with m_modified set. Loading the
    // stereotype's values then would overwrite the font just chosen, so they are loaded only when
    // nothing is pending.
    if (!m_modified)
    {
        CStereotypeGraphicalInfo defaults;
        // A stereotype without label information is shown with default values, which live just for
        // this block; the pending members keep what was read.
        CStereotypeGraphicalInfo* label =
            stereotype->GetLabelInfo() != nullptr ? stereotype->GetLabelInfo() : &defaults;
        m_pendingColor = COLORREF(label->GetColor());
        label->GetFont(&m_pendingFont);
    }
    m_label.SetWindowText(stereotype->GetName());
    m_label.SetTextColor(m_pendingColor);
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&m_pendingFont);
    // The control is given the new font before the old one is destroyed by the move below, so it
    // never refers to a deleted font.
    m_label.SetFont(font.get());
    m_previewFont = std::move(font);
    m_label.Invalidate();
}

void CStereoGeneralPage::OnUpdateGraphicButton(CCmdUI* pCmdUI)
{
    Stereotype* stereotype = m_list.GetCount() > 0 ? GetSelectedStereotype() : nullptr;
    pCmdUI->Enable(stereotype != nullptr && !IsMemberKind(stereotype->GetKind()) && !stereotype->IsReadOnly());
}

void CStereoGeneralPage::OnUpdateDescription(CCmdUI* pCmdUI)
{
    if (TakeReload(pCmdUI, shownDescription) < 0)
        return;
    Stereotype* stereotype = GetSelectedStereotype();
    pCmdUI->Enable(!stereotype->IsReadOnly());
    pCmdUI->SetText(stereotype->GetDescription());
    m_modified = FALSE;
}

void CStereoGeneralPage::OnUpdateIcon(CCmdUI* pCmdUI)
{
    if (TakeReload(pCmdUI, shownIcon) < 0)
        return;
    Stereotype* stereotype = GetSelectedStereotype();
    pCmdUI->Enable(!stereotype->IsReadOnly() && !IsMemberKind(stereotype->GetKind()));
    // With edits pending, the image chosen in OnIconButton is shown and left untouched; otherwise
    // the page's copy is loaded afresh.
    CDib* shown = m_pendingIcon;
    if (!m_modified)
    {
        m_pendingIcon->Clear();
        CDib* icon = stereotype->GetIcon();
        if (icon != nullptr && icon->GetHandle())
            m_pendingIcon->LoadFromFile(icon->GetFileName());
        // The picture then draws the stereotype's own image, while the page's copy is what Commit
        // reads.
        if (icon != nullptr)
            shown = icon;
    }
    const CString file = shown->GetFileName();
    pCmdUI->SetText(file.IsEmpty() ? CString("<none>") : file);
    ShowPicture(shown);
}

// Stores the pointer without taking ownership, so the image has to outlive its display or be
// replaced by another call.
void CStereoGeneralPage::ShowPicture(CDib* icon)
{
    m_picture.m_icon = icon;
    if (m_picture.GetSafeHwnd() != nullptr)
        m_picture.Invalidate();
}

void CStereoGeneralPage::OnEdited()
{
    m_modified = TRUE;
}

// Shows the page of the new kind at once, though the stereotype takes the kind only in Commit.
void CStereoGeneralPage::OnKindChange()
{
    m_modified = TRUE;
    const int selection = m_kind.GetCurSel();
    if (CSheetStereo* sheet = Sheet())
        sheet->SelectKindPage(selection >= 0 ? int(m_kind.GetItemData(selection)) : 0);
}

BOOL CStereoGeneralPage::HasPendingEdits()
{
    CSheetStereo* sheet = Sheet();
    CStereoEntityPage* kindPage = sheet != nullptr ? sheet->GetShownKindPage() : nullptr;
    if (kindPage != nullptr && kindPage->GetSafeHwnd() != nullptr)
    {
        // A colour may have been picked since the last timer message. Without this call the kind
        // page could still report no edits, and the colour would be lost unasked.
        kindPage->TakeChosenColours();
        if (kindPage->IsPageModified())
            return TRUE;
    }
    return m_modified;
}

// Selecting in code sends no LBN_SELCHANGE, so OnListChange does not call itself through here. A
// stereotype that is not listed leaves the selection as it was.
void CStereoGeneralPage::SelectStereotype(Stereotype* stereotype)
{
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (reinterpret_cast<Stereotype*>(m_list.GetItemData(i)) == stereotype)
        {
            m_list.SetCurSel(i);
            return;
        }
}

BOOL CStereoGeneralPage::SettlePendingEdits()
{
    // With no stereotype shown there is nothing the edits could belong to, so the caller may go
    // on.
    if (m_shownStereotype == nullptr || !HasPendingEdits())
        return TRUE;
    CSheetStereo* sheet = Sheet();
    const int answer =
        AfxMessageBox("Apply the changes made to the stereotype " + m_shownStereotype->GetName() + "?",
                      MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
    {
        SelectStereotype(m_shownStereotype);
        return FALSE;
    }
    if (answer == IDYES)
    {
        // The edits belong to the stereotype the controls show.
        SelectStereotype(m_shownStereotype);
        // Cleared first so that an earlier refusal is not taken for the outcome of this apply.
        m_nameRefused = FALSE;
        if (sheet != nullptr)
            sheet->ApplyNow();
        else
            OnApply();
        return !m_nameRefused;
    }
    m_modified = FALSE;
    if (CStereoEntityPage* kindPage = sheet != nullptr ? sheet->GetShownKindPage() : nullptr)
        kindPage->DiscardEdits();
    // The selection may be unchanged, so the slots must be reset for the dropped edits to be
    // replaced by the stored values.
    ForgetShown();
    return TRUE;
}

void CStereoGeneralPage::OnListChange()
{
    Stereotype* chosen = GetSelectedStereotype();
    // Without pending edits nothing needs doing here: the next timer message sees the new index
    // and loads the entry.
    if (chosen == m_shownStereotype || !HasPendingEdits())
        return;
    // While the question is open the timer must not load the chosen entry
    // over the edits.
    SelectStereotype(m_shownStereotype);
    if (SettlePendingEdits())
        SelectStereotype(chosen);
}

void CStereoGeneralPage::OnFilterChange()
{
    // Read before the settling below, which puts the previous filter back and may change it again
    // through Commit.
    const int chosen = m_filter.GetCurSel();
    if (HasPendingEdits())
    {
        // The list is filled for the previous filter until the edits are settled.
        m_filter.SetCurSel(m_shownFilter);
        if (!SettlePendingEdits())
            return;
        m_filter.SetCurSel(chosen);
    }
    FillList();
    if (m_list.GetCount() > 0)
        m_list.SetCurSel(0);
    // The first entry of the new list can have the same index as the one shown before, yet be
    // another stereotype.
    ForgetShown();
    if (CSheetStereo* sheet = Sheet())
        sheet->SelectKindPage(FilterKind());
}

void CStereoGeneralPage::OnNew()
{
    if (!SettlePendingEdits())
        return;
    auto* stereotype = new Stereotype(nullptr);
    // The new stereotype takes the filter's kind and so belongs in the list as it stands. Under
    // "All" it gets kind 0.
    stereotype->SetKind(FilterKind());
    StereotypeManager* manager = StereotypeManager::GetInstance();
    manager->Add(stereotype);
    // A taken name is left empty; the user names it.
    stereotype->SetName(manager->GetNewName());
    const int index = m_list.AddString(stereotype->GetName());
    ASSERT(index >= 0);
    // The index returned by AddString is used for the item data and the selection, so both hold
    // wherever the list placed the entry.
    if (index >= 0)
        m_list.SetItemData(index, DWORD_PTR(stereotype));
    m_modified = FALSE;
    m_list.SetCurSel(index);
    m_list.SetFocus();
    ForgetShown();
}

void CStereoGeneralPage::OnDelete()
{
    Stereotype* stereotype = GetSelectedStereotype();
    if (stereotype == nullptr)
        return;
    // Delete has no update handler to disable it, so a read-only stereotype can get this far and
    // is turned away here.
    if (stereotype->IsReadOnly())
    {
        AfxMessageBox("This stereotype is either standard or \n library stereotype and is read-only!", MB_OK);
        return;
    }
    StereotypeManager::GetInstance()->Remove(stereotype);
    // The pointer must not be used after the removal. While it is null, SettlePendingEdits returns
    // at once, until an update pass loads another entry.
    m_shownStereotype = nullptr;
    FillList();
    // Deleting index 2 of five leaves index 2 selected on the entry that followed; without the
    // reset the controls would keep the removed stereotype's values.
    ForgetShown();
}

void CStereoGeneralPage::OnDomainButton()
{
    IStereoSheetHost* host = GetStereoSheetHost();
    QLMProjectEntity* chosen = nullptr;
    if (host == nullptr || !host->SelectEntity(this, chosen))
        return;
    m_pendingDomain = chosen;
    if (chosen != nullptr)
    {
        SetDlgItemText(kDomain, chosen->GetName());
        m_modified = TRUE;
    }
}

void CStereoGeneralPage::OnFontButton()
{
    CFontDialog dialog(&m_pendingFont, CF_SCREENFONTS | CF_EFFECTS, nullptr, this);
    dialog.m_cf.rgbColors = m_pendingColor;
    if (dialog.DoModal() != IDOK)
        return;
    m_pendingColor = dialog.GetColor();
    dialog.GetCurrentFont(&m_pendingFont);
    // Asks for a redraw of the preview; because m_modified is set as well, OnUpdateLabel draws the
    // pending font and colour.
    m_shown[shownLabel] = -1;
    m_modified = TRUE;
}

void CStereoGeneralPage::OnIconButton()
{
    ASSERT(GetSelectedStereotype() != nullptr);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK)
        return;
    // The image goes into the page's own copy, so the stereotype's icon stays as it is until
    // Commit.
    if (m_pendingIcon->LoadFromFile(dialog.GetPathName()))
    {
        m_shown[shownIcon] = -1;
        m_modified = TRUE;
    }
    else
    {
        AfxMessageBox("Failed opening image");
    }
}

BOOL CStereoGeneralPage::OnApply()
{
    // The refusal travels through m_nameRefused and not through the return value;
    // SettlePendingEdits reads it to decide whether the user stays.
    m_nameRefused = !Commit();
    return CPropertyPage::OnApply();
}

// Works on the list's selection, so the controls must hold that same stereotype;
// SettlePendingEdits selects the shown one first for this reason. The values are read before the
// list is refilled, and the stereotype is kept in a local because the refill can change the
// selection.
BOOL CStereoGeneralPage::Commit()
{
    Stereotype* stereotype = GetSelectedStereotype();
    if (stereotype == nullptr)
        return TRUE;
    const int oldKind = stereotype->GetKind();
    // The pending font and colour were loaded from the stereotype, so writing them back without an
    // edit changes nothing. A stereotype without label information is skipped.
    if (CStereotypeGraphicalInfo* label = stereotype->GetLabelInfo())
    {
        label->SetColor(int(m_pendingColor));
        label->SetFont(m_pendingFont);
    }
    if (CDib* icon = stereotype->GetIcon())
    {
        if (m_pendingIcon->GetHandle())
            icon->LoadFromFile(m_pendingIcon->GetFileName());
        else
            icon->Clear();
    }
    stereotype->SetLocal(m_local.GetCurSel() == 1);
    const int kindSelection = m_kind.GetCurSel();
    // No selection means that the kind has no entry in the combo box, and it is then kept.
    const int newKind = kindSelection >= 0 ? int(m_kind.GetItemData(kindSelection)) : oldKind;
    stereotype->SetKind(newKind);
    QLMProjectEntity* oldOwner = stereotype->GetOwner();
    stereotype->SetOwner(m_pendingDomain);
    CString description;
    GetDlgItemText(kDescription, description);
    stereotype->SetDescription(description);
    CString name;
    GetDlgItemText(kName, name);
    // The name is tried after the kind and the owner have been set, so a refusal has to put both
    // of them back.
    const BOOL named = stereotype->SetName(name);
    if (!named)
    {
        AfxMessageBox(name + " already exists in the current context. Please choose another name", MB_OK);
        SetDlgItemText(kDomain, DomainText(oldOwner));
        stereotype->SetOwner(oldOwner);
        // The filter has no entry for kind 13: it shows every kind then.
        m_filter.SetCurSel(oldKind >= 0 && oldKind < m_filter.GetCount() ? oldKind : 0);
        stereotype->SetKind(oldKind);
        if (CWnd* edit = GetDlgItem(kName))
            edit->SetFocus();
    }
    ForgetShown();
    FillList();
    // The refill keeps the index; the committed stereotype stays selected.
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (reinterpret_cast<Stereotype*>(m_list.GetItemData(i)) == stereotype)
            m_list.SetCurSel(i);
    CSheetStereo* sheet = Sheet();
    if (CStereoEntityPage* kindPage = sheet != nullptr ? sheet->GetShownKindPage() : nullptr)
    {
        // Brings in a colour picked since the last timer message before the page's values are
        // stored.
        kindPage->TakeChosenColours();
        kindPage->SaveTo(stereotype);
    }

    StereotypeManager* manager = StereotypeManager::GetInstance();
    // A change of kind gives the manager no replacement and leaves without the domain check;
    // otherwise the stereotype is passed as its own replacement.
    if (oldKind != newKind)
    {
        manager->Replace(stereotype, nullptr);
        return named;
    }
    QLMProjectEntity* newOwner = stereotype->GetOwner();
    // Users can fall outside only if a local stereotype's domain moves other than outwards. Going
    // from an inner owner to one that owns it keeps them all inside, so nothing is asked.
    const bool contained = !stereotype->IsLocal() || oldOwner == newOwner ||
                           (oldOwner != nullptr && newOwner != nullptr && oldOwner->IsOwnedBy(newOwner));
    if (!contained)
    {
        std::unique_ptr<CObList> users(manager->GetUsers(stereotype));
        if (!users->IsEmpty())
        {
            CString text = "Following entityes are curently out of the new domain : \n";
            for (POSITION pos = users->GetHeadPosition(); pos != nullptr;)
                text += "\t" + static_cast<QLMProjectEntity*>(users->GetNext(pos))->GetName() + "\n";
            text += "Pressing YES will automaticaly remove the stereotype.";
            if (AfxMessageBox(text, MB_YESNO) == IDNO)
                stereotype->SetOwner(oldOwner);
        }
    }
    manager->Replace(stereotype, stereotype);
    return named;
}

// GetWindowRect gives screen coordinates while MoveWindow expects the parent's, hence the
// conversion. FALSE puts off repainting, so that OnSize can repaint once after moving everything.
void CStereoGeneralPage::Reshape(int id, int dx, int dy, int dw, int dh)
{
    CWnd* control = GetDlgItem(id);
    if (control == nullptr)
        return;
    CRect r;
    control->GetWindowRect(&r);
    ScreenToClient(&r);
    control->MoveWindow(r.left + dx, r.top + dy, r.Width() + dw, r.Height() + dh, FALSE);
}

void CStereoGeneralPage::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    // A size that arrives before any has been recorded becomes the starting point and moves
    // nothing.
    if (m_firstSize.cx == 0 && m_firstSize.cy == 0)
    {
        m_firstSize = m_currentSize = CSize(cx, cy);
        return;
    }
    // Differences are taken from the last size, not the first, since the controls have already
    // moved. Going from 400x300 to 450x320 gives dx 50 and dy 20: the list gets 20 taller, the
    // description 50 wider and 20 taller, and the picture moves 50 right and 20 down.
    const int dx = cx - m_currentSize.cx;
    const int dy = cy - m_currentSize.cy;
    if (dx == 0 && dy == 0)
        return;
    m_currentSize = CSize(cx, cy);
    Reshape(kList, 0, 0, 0, dy);
    // The description takes the new height, so its group grows with it.
    Reshape(kPropertiesGroup, 0, 0, dx, dy);
    Reshape(kName, 0, 0, dx, 0);
    Reshape(kDomain, 0, 0, dx, 0);
    Reshape(kDomainButton, dx, 0, 0, 0);
    Reshape(kDescription, 0, 0, dx, dy);
    Reshape(kGraphicGroup, 0, dy, dx, 0);
    Reshape(kFontLabel, 0, dy, 0, 0);
    Reshape(kIconLabel, 0, dy, 0, 0);
    Reshape(kLabel, 0, dy, dx, 0);
    Reshape(kIcon, 0, dy, dx, 0);
    Reshape(kFontButton, dx, dy, 0, 0);
    Reshape(kIconButton, dx, dy, 0, 0);
    Reshape(kPicture, dx, dy, 0, 0);
    Invalidate();
}

void CStereoGeneralPage::OnDestroy()
{
    CPropertyPage::OnDestroy();
    m_picture.m_icon = nullptr;
    m_previewFont.reset();
    // The properties pages are refreshed only if there is a controller; the update of the entity
    // documents runs either way.
    if (CPropertiesObject* controller = PropertyPages::Controller())
        PropertyPages::Refresh(controller->GetShownObject());
    PropertyPages::UpdateEntityDocuments(0);
}
