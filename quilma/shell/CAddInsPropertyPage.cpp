/*
 * Runs the options page that lists the add-ins and lets the user load, unload, add and delete them
 * or mark them for start-up. The page keeps no list of its own: a row number is the index into the
 * manager's list, so after a change to that list FillList has to rebuild the rows and
 * UpdateControls the boxes, description and buttons. The manager's errors end here as message
 * boxes. Changes act on the manager's objects at once, and a new add-in passes from the file
 * dialog through registration and type library to a ProgID.
 */
#include "quilma/shell/CAddInsPropertyPage.h"

#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"
#include "framework/com/TypeInfo.h"
#include "framework/core/Assert.h"
#include "framework/gdi/CBitmap.h"
#include "framework/ui/CHeaderCtrl.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/IconResources.h"
#include "framework/ui/ModalHook.h"
#include "quilma/shell/AddInStrings.h"
#include "quilma/shell/CAddInManager.h"

#include <cstdint>
#include <initializer_list>
#include <strings.h>

IMPLEMENT_DYNAMIC(CAddInsPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CAddInsPropertyPage, CPropertyPage)
    ON_NOTIFY(LVN_ITEMCHANGED, CAddInsPropertyPage::kList, OnItemChanged)
    ON_BN_CLICKED(CAddInsPropertyPage::kLoaded, OnLoadedClicked)
    ON_BN_CLICKED(CAddInsPropertyPage::kStartup, OnStartupClicked)
    ON_COMMAND(CAddInsPropertyPage::kNew, OnNewAddIn)
    ON_COMMAND(CAddInsPropertyPage::kDelete, OnDeleteAddIn)
    ON_COMMAND(CAddInsPropertyPage::kUp, OnSelectionUp)
    ON_COMMAND(CAddInsPropertyPage::kDown, OnSelectionDown)
END_MESSAGE_MAP()

namespace
{
constexpr COLORREF kMaskColour = RGB(255, 0, 255);

// The icons as one strip of 16 by 16 images, their transparent pixels in
// the mask colour.
void AddIcons(CImageList& images, std::initializer_list<UINT> ids)
{
    const int count = int(ids.size());
    // The strip starts out filled with the mask colour, so pixels that no icon sets end up
    // transparent.
    std::vector<std::uint32_t> bits(std::size_t(16 * 16 * count), 0x00FF00FFu);
    int slot = 0;
    for (UINT id : ids)
    {
        if (const BitmapResource* icon = AfxFindIconResource(id))
            for (int y = 0; y < 16 && y < icon->height; ++y)
                for (int x = 0; x < 16 && x < icon->width; ++x)
                {
                    const COLORREF c = icon->Pixel(x, y);
                    // The value 0xFFFFFFFF marks a transparent pixel, which keeps the mask colour.
                    // With three icons a strip row has 48 pixels, so x 2, y 3 of the second icon
                    // lands at 3 * 48 + 16 + 2 = 162. Red and blue change places, as COLORREF has
                    // red in its low byte and the bitmap has blue there: 0x0000FF becomes
                    // 0xFF0000.
                    if (c != 0xFFFFFFFFu)
                        bits[std::size_t(y * 16 * count + slot * 16 + x)] =
                            (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
                }
        // Advances for an icon that was not found too, so the later images keep the numbers their
        // users expect.
        ++slot;
    }
    CBitmap strip;
    strip.CreateBitmap(16 * count, 16, 1, 32, bits.data());
    images.Add(&strip, kMaskColour);
}

CAddInManager& Manager()
{
    return *CAddInManager::GetInstance();
}
} // namespace

CAddInsPropertyPage::CAddInsPropertyPage() : CPropertyPage(IDD) {}

void CAddInsPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kList, m_list);
}

BOOL CAddInsPropertyPage::OnInitDialog()
{
    // Comes first because the data exchange it starts attaches m_list to its control, which the
    // code below uses.
    CPropertyPage::OnInitDialog();
    // New, Delete, Up and Down over the placeholder, its top and right kept.
    CRect place;
    if (CWnd* placeholder = GetDlgItem(kPlaceholder))
    {
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    m_toolBar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_TOP, CRect(0, 0, 0, 0), this,
                     kToolBar);
    // The buttons command this page alone.
    m_toolBar.SetOwner(this);
    // In button order: New, Delete, Up, Down. Image, text and command id are all counted from the
    // same i, so kDelete, kUp and kDown have to follow kNew in this order.
    const UINT bitmaps[] = {301, 290, 291, 292};
    // The buttons' texts, shown as their tooltips.
    const int firstText = m_toolBar.AddStrings("New\0Delete\0Up\0Down\0");
    TBBUTTON buttons[4];
    for (int i = 0; i < 4; ++i)
    {
        m_toolBar.AddBitmap(1, bitmaps[i]);
        buttons[i].iBitmap = i;
        buttons[i].iString = firstText + i;
        buttons[i].idCommand = int(kNew) + i;
        buttons[i].fsState = TBSTATE_ENABLED;
    }
    m_toolBar.AddButtons(4, buttons);
    const CSize button = m_toolBar.GetButtonSize();
    // Grows leftwards from the placeholder's right edge: with buttons 23 wide and the edge at 200
    // the bar starts at 200 - 4 * 23 = 108.
    const CRect bar(place.right - 4 * button.cx, place.top, place.right, place.top + button.cy + 2);
    if (CWnd* placeholder = GetDlgItem(kPlaceholder))
        placeholder->MoveWindow(bar);
    m_toolBar.MoveWindow(bar);

    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_rowImages.Create(16, 16, ILC_MASK | ILC_COLOR24, 3, 0);
    // The order gives the image numbers FillList uses: 0 loaded, 1 not loaded, 2 error.
    AddIcons(m_rowImages, {357, 359, 358});
    m_headerImages.Create(16, 16, ILC_MASK | ILC_COLOR24, 2, 0);
    AddIcons(m_headerImages, {360, 361});
    m_list.SetImageList(&m_rowImages, LVSIL_SMALL);
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, "Name", LVCFMT_LEFT, client.Width() / 2);
    m_list.InsertColumn(1, "Startup", LVCFMT_LEFT, client.Width() / 4);
    // The 4 pixels taken off keep the columns narrower than the list: a width of 200 gives 100, 50
    // and 46.
    m_list.InsertColumn(2, "Status", LVCFMT_LEFT, client.Width() / 4 - 4);
    // 360 on "Startup", 361 on "Status".
    CHeaderCtrl* header = m_list.GetHeaderCtrl();
    header->SetImageList(&m_headerImages);
    for (int column = 1; column <= 2; ++column)
    {
        HDITEM item;
        item.mask = HDI_IMAGE | HDI_FORMAT;
        item.fmt = HDF_LEFT | HDF_IMAGE | HDF_STRING;
        item.iImage = column - 1;
        header->SetItem(column, &item);
    }
    FillList();
    Select(0);
    m_list.SetFocus();
    UpdateControls();
    // FALSE tells the dialog manager that the focus has been set here, so it does not move it to
    // the first control.
    return FALSE;
}

void CAddInsPropertyPage::OnDestroy()
{
    // The controls let go of the image lists before these are deleted.
    m_list.SetImageList(nullptr, LVSIL_SMALL);
    m_list.GetHeaderCtrl()->SetImageList(nullptr);
    m_rowImages.DeleteImageList();
    m_headerImages.DeleteImageList();
    CPropertyPage::OnDestroy();
}

int CAddInsPropertyPage::GetSelectedIndex() const
{
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

// Does not clear an earlier selection itself; OnSelectionUp and OnSelectionDown do that first. A
// row outside the list, such as row 0 of an empty one, is ignored.
void CAddInsPropertyPage::Select(int row)
{
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
}

// The selection is kept by row number, not by add-in. When row 1 of three is deleted, the former
// row 2 moves up and is selected; when the last row goes, nothing is.
void CAddInsPropertyPage::FillList()
{
    const int selected = GetSelectedIndex();
    m_list.DeleteAllItems();
    const auto& addIns = Manager().GetAddIns();
    for (std::size_t i = 0; i < addIns.size(); ++i)
    {
        const IQuilmaAddIn* addIn = addIns[i];
        // Starts from the error case, so any state other than loaded and not loaded is shown as
        // "Error".
        int image = 2;
        const char* status = "Error";
        if (addIn->GetState() == IQuilmaAddIn::stateLoaded)
        {
            image = 0;
            status = "Loaded";
        }
        else if (addIn->GetState() == IQuilmaAddIn::stateNotLoaded)
        {
            image = 1;
            status = "Not loaded";
        }
        const int row = m_list.InsertItem(int(i), addIn->GetName(), image);
        m_list.SetItemText(row, 1, addIn->GetLoadAtStartup() ? "Yes" : "");
        m_list.SetItemText(row, 2, status);
        if (row == selected)
            m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

void CAddInsPropertyPage::UpdateControls()
{
    const int selected = GetSelectedIndex();
    CWnd* loaded = GetDlgItem(kLoaded);
    CWnd* startup = GetDlgItem(kStartup);
    const auto& addIns = Manager().GetAddIns();
    // Delete needs a selection; Up and Down a row to move the selection to.
    if (m_toolBar.GetSafeHwnd() != nullptr)
    {
        const int rows = m_list.GetSafeHwnd() != nullptr ? m_list.GetItemCount() : 0;
        // A single row that is already selected leaves nowhere to move; without a selection either
        // button can still pick it.
        const BOOL moves = rows > 1 || (rows == 1 && selected < 0) ? TRUE : FALSE;
        m_toolBar.EnableButton(kDelete, selected >= 0 ? TRUE : FALSE);
        m_toolBar.EnableButton(kUp, moves);
        m_toolBar.EnableButton(kDown, moves);
    }
    // The upper bound matters while the manager's list is already shorter than the rows, as
    // between RemoveAddIn and FillList in OnDeleteAddIn.
    if (selected < 0 || std::size_t(selected) >= addIns.size())
    {
        if (loaded != nullptr)
            loaded->EnableWindow(FALSE);
        if (startup != nullptr)
            startup->EnableWindow(FALSE);
        SetDlgItemText(kDescription, "");
        return;
    }
    const IQuilmaAddIn* addIn = addIns[std::size_t(selected)];
    if (loaded != nullptr)
        loaded->EnableWindow(TRUE);
    if (startup != nullptr)
        startup->EnableWindow(TRUE);
    CheckDlgButton(kLoaded, addIn->GetState() == IQuilmaAddIn::stateLoaded ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kStartup, addIn->GetLoadAtStartup() ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(kDescription, addIn->GetDescription());
}

void CAddInsPropertyPage::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    UpdateControls();
    *pResult = 0;
}

// The box has already changed when the click arrives, so its new state is what the user wants. If
// the manager fails, the refresh at the end sets the box back to the add-in's real state.
void CAddInsPropertyPage::OnLoadedClicked()
{
    // A command that needs a selection does nothing without one.
    const int selected = GetSelectedIndex();
    if (selected < 0)
        return;
    if (IsDlgButtonChecked(kLoaded) == BST_CHECKED)
    {
        try
        {
            // FALSE and an exception are separate outcomes with separate messages: an incomplete
            // registration here, a fatal error in the catch.
            if (!Manager().Connect(selected))
                AfxMessageBox(IDS_ADDIN_REGISTER_INCOMPLETE);
        }
        catch (...)
        {
            AfxMessageBox(IDS_ADDIN_REGISTER_FATAL);
        }
    }
    else
    {
        try
        {
            if (!Manager().Disconnect(selected, TRUE))
                AfxMessageBox(IDS_ADDIN_UNREGISTER_FAILED);
        }
        catch (...)
        {
            AfxMessageBox(IDS_ADDIN_UNLOAD_FAILED);
        }
    }
    SetModified(TRUE);
    FillList();
    UpdateControls();
}

void CAddInsPropertyPage::OnStartupClicked()
{
    // A command that needs a selection does nothing without one.
    const int selected = GetSelectedIndex();
    if (selected < 0)
        return;
    // Changes the manager's object directly; the settings get the new value when SaveAddIns runs.
    Manager().GetAddIns()[std::size_t(selected)]->SetLoadAtStartup(IsDlgButtonChecked(kStartup) == BST_CHECKED);
    SetModified(TRUE);
    FillList();
}

// Ignores case and accepts methods only, so a property called "Register" does not count.
BOOL CAddInsPropertyPage::HasMethod(const DispInterfaceInfo& info, LPCTSTR name)
{
    for (const DispMemberInfo& member : info.members)
        if (member.kind == DispKind::Method && strcasecmp(member.name.c_str(), name) == 0)
            return TRUE;
    return FALSE;
}

// Success with nothing added to classes means that the file has a type library but no add-in in
// it; OnNewAddIn has its own message for that.
HRESULT CAddInsPropertyPage::RegisterAddInServer(LPCTSTR path, std::vector<CLSID>& classes)
{
    if (path == nullptr)
        return E_POINTER;
    // Only a file the component layer would load (absolute, written by its
    // owner alone) runs its registration; the result is not asked.
    ComRegisterServer(path);
    TypeLibInfo lib;
    const HRESULT hr = LoadTypeLibOfFile(path, &lib);
    if (FAILED(hr))
        return hr;
    // A class qualifies when its default interface is found in the library and has both methods;
    // the others are passed over silently.
    for (const CoClassInfo& coclass : lib.coclasses)
        if (const DispInterfaceInfo* itf = lib.FindInterface(coclass.defaultInterface);
            itf != nullptr && HasMethod(*itf, "Register") && HasMethod(*itf, "UnRegister"))
            classes.push_back(coclass.clsid);
    return S_OK;
}

void CAddInsPropertyPage::AddAddIn(LPCTSTR progId)
{
    CString name = progId;
    const int dot = name.Find('.');
    // The part before the first dot becomes the name: "Sample.AddIn.1" gives "Sample". A ProgID
    // without a dot, or with one at the very start, is used whole.
    if (dot > 0)
        name = name.Left(dot);
    Manager().AddAddIn(progId, name);
}

void CAddInsPropertyPage::OnNewAddIn()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Add-Ins (*.so) |*.so||", this);
    if (dialog.DoModal() != IDOK)
    {
        FillList();
        return;
    }
    std::vector<CLSID> classes;
    const CString path = dialog.GetPathName();
    if (FAILED(RegisterAddInServer(path, classes)))
    {
        // Without a type library the file serves no automation class at all;
        // the user learns which file was refused.
        AfxMessageBox(path + " is not an Add-In server.");
        FillList();
        return;
    }
    if (classes.empty())
    {
        AfxMessageBox("The path specified did not contain any valid Add-Ins");
        FillList();
        return;
    }
    for (const CLSID& clsid : classes)
    {
        std::string progId;
        // Classes are handled one by one, so a class without a ProgID brings up the message while
        // the others are still added.
        if (SUCCEEDED(ProgIDFromCLSID(clsid, &progId)) && !progId.empty())
            AddAddIn(progId.c_str());
        else
            AfxMessageBox("Quilma failed to register your Add-In.\nTry to register it yourself, and then try again.");
    }
    FillList();
}

void CAddInsPropertyPage::OnDeleteAddIn()
{
    // A command that needs a selection does nothing without one.
    const int selected = GetSelectedIndex();
    if (selected < 0)
        return;
    // The pointer stays good after RemoveAddIn, since the manager keeps removed objects.
    IQuilmaAddIn* addIn = Manager().GetAddIns()[std::size_t(selected)];
    if (addIn->GetState() == IQuilmaAddIn::stateLoaded)
    {
        // Its commands go with the failed unloading too; the removal goes on.
        try
        {
            Manager().Disconnect(selected, TRUE);
        }
        catch (...)
        {
            AfxMessageBox(IDS_ADDIN_UNLOAD_FAILED);
        }
    }
    // The settings entry is deleted at once, because SaveAddIns would leave it there and the
    // add-in would return at the next LoadAddIns.
    Manager().DeleteAddInEntry(addIn->GetName());
    Manager().RemoveAddIn(selected);
    SetModified(TRUE);
    FillList();
    UpdateControls();
}

// Moves the selection and not the add-in, and wraps round: with three rows, row 2 goes to 1, while
// row 0 or no selection goes to 2.
void CAddInsPropertyPage::OnSelectionUp()
{
    const int count = m_list.GetItemCount();
    if (count == 0)
        return;
    const int selected = GetSelectedIndex();
    int next = count - 1;
    if (selected > 0)
    {
        m_list.SetItemState(selected, 0, LVIS_SELECTED);
        next = selected - 1;
    }
    else
    {
        m_list.SetItemState(0, 0, LVIS_SELECTED);
    }
    Select(next);
}

// The counterpart of OnSelectionUp: with three rows, row 0 goes to 1, while row 2 or no selection
// goes to 0. With a single row it is cleared and selected again.
void CAddInsPropertyPage::OnSelectionDown()
{
    const int count = m_list.GetItemCount();
    if (count == 0)
        return;
    const int selected = GetSelectedIndex();
    int next = 0;
    if (selected >= 0 && selected < count - 1)
    {
        m_list.SetItemState(selected, 0, LVIS_SELECTED);
        next = selected + 1;
    }
    else
    {
        m_list.SetItemState(count - 1, 0, LVIS_SELECTED);
    }
    Select(next);
}
