/*
 * Runs the controls shared by the kind pages from three tables of rows: colour buttons, font
 * previews with their buttons, and Hide/Show combo boxes. A derived page registers its rows before
 * the dialog is created, each with a pointer to the value it edits. Opening the dialog copies the
 * values into the controls, and user input goes straight back through the pointers and sets the
 * modified flag. Storing the values in the stereotype is left to the derived page's SaveTo.
 */
#include "quilma/properties/ui/CStereoEntityPage.h"

#include "framework/ui/CComboBox.h"
#include "framework/ui/CommonDialogs.h"
#include "quilma/dialogs/controls/CColorPickBtn.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/properties/ui/CColorEdit.h"
#include "quilma/properties/ui/CSheetStereo.h"
#include "quilma/properties/ui/CStereoGeneralPage.h"

IMPLEMENT_DYNAMIC(CStereoEntityPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CStereoEntityPage, CPropertyPage)
    ON_MESSAGE(WM_STEREO_UPDATE, OnUpdateControls)
END_MESSAGE_MAP()

CStereoEntityPage::CStereoEntityPage(UINT nIDTemplate, CSheetStereo* sheet)
    : CPropertyPage(nIDTemplate), m_sheet(sheet)
{
}

CStereoEntityPage::~CStereoEntityPage() = default;

void CStereoEntityPage::AddColour(UINT button, COLORREF* value)
{
    // The button is allocated on its own, so its address stays the same when the vector grows and
    // moves its rows.
    m_colours.push_back({button, value, std::make_unique<CColorPickBtn>()});
}

void CStereoEntityPage::AddFont(UINT preview, UINT button, const char* word, LOGFONT* font, COLORREF* colour)
{
    m_fonts.push_back({preview, button, word, font, colour, std::make_unique<CColorEdit>(), nullptr});
}

void CStereoEntityPage::AddShown(UINT combo, int* value)
{
    m_shown.push_back({combo, value});
}

void CStereoEntityPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (ColourRow& row : m_colours)
        DDX_Control(pDX, int(row.id), *row.button);
    for (FontRow& row : m_fonts)
        DDX_Control(pDX, int(row.preview), *row.edit);
}

void CStereoEntityPage::ShowPreview(FontRow& row)
{
    // The edit takes the new font before the old one goes.
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(row.font);
    row.edit->SetTextColor(*row.colour);
    // SetFont does not copy the font, so the row has to own it for as long as the edit uses it.
    row.edit->SetFont(font.get());
    row.previewFont = std::move(font);
    row.edit->SetWindowText(row.word);
    row.edit->Invalidate();
}

BOOL CStereoEntityPage::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the colour buttons and preview edits; the
    // loops below need them attached.
    CPropertyPage::OnInitDialog();
    for (ShownRow& row : m_shown)
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(int(row.id))))
        {
            combo->ResetContent();
            // The order matters: the stored value is the list index, so "Hide" must be 0 and
            // "Show" 1.
            combo->AddString("Hide");
            combo->AddString("Show");
            combo->SetCurSel(*row.value);
        }
    for (ColourRow& row : m_colours)
    {
        row.button->SetColor(*row.value);
        row.button->Invalidate();
    }
    for (FontRow& row : m_fonts)
        ShowPreview(row);
    // Filling the controls is not an edit, so the page starts out unmodified.
    m_modified = FALSE;
    // Editable only for a selected stereotype that is neither predefined nor a library's.
    Stereotype* selected = m_sheet != nullptr ? m_sheet->GetGeneralPage()->GetSelectedStereotype() : nullptr;
    // With no sheet or no selection the controls still show their values but are disabled.
    const BOOL enable = selected != nullptr && !selected->IsReadOnly();
    for (ColourRow& row : m_colours)
        row.button->EnableWindow(enable);
    for (FontRow& row : m_fonts)
    {
        row.edit->EnableWindow(enable);
        if (CWnd* button = GetDlgItem(int(row.button)))
            button->EnableWindow(enable);
    }
    for (ShownRow& row : m_shown)
        if (CWnd* combo = GetDlgItem(int(row.id)))
            combo->EnableWindow(enable);
    return TRUE;
}

void CStereoEntityPage::TakeChosenColours()
{
    // Colour changes are found by comparing, not through a message, so they are noticed at the
    // next update. Buttons without a window are skipped, as the dialog may not have been opened
    // yet.
    for (ColourRow& row : m_colours)
        if (row.button->GetSafeHwnd() != nullptr && row.button->GetColor() != *row.value)
        {
            *row.value = row.button->GetColor();
            m_modified = TRUE;
        }
}

LRESULT CStereoEntityPage::OnUpdateControls(WPARAM, LPARAM)
{
    // Comes before SetModified, so a newly picked colour counts as a change in the same pass.
    TakeChosenColours();
    UpdateDialogControls(this, FALSE);
    SetModified(m_modified);
    return 0;
}

void CStereoEntityPage::ChooseFont(FontRow& row)
{
    CFontDialog dialog(row.font, CF_SCREENFONTS | CF_EFFECTS, nullptr, this);
    // CF_EFFECTS lets the dialog offer a colour too, so it is started with the row's present one.
    dialog.m_cf.rgbColors = *row.colour;
    if (dialog.DoModal() != IDOK)
        return;
    *row.colour = dialog.GetColor();
    dialog.GetCurrentFont(row.font);
    ShowPreview(row);
    m_modified = TRUE;
}

BOOL CStereoEntityPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED)
        for (FontRow& row : m_fonts)
            if (row.button == id)
            {
                ChooseFont(row);
                return TRUE;
            }
    if (code == CBN_SELCHANGE)
        for (ShownRow& row : m_shown)
            if (row.id == id)
            {
                // The selection is written at once, so the value is current without a further
                // exchange when the page is saved.
                if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(int(id))))
                    *row.value = combo->GetCurSel();
                m_modified = TRUE;
                return TRUE;
            }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CStereoEntityPage::OnApply()
{
    // Only the flag is reset here, before the next update would report the page as modified again.
    m_modified = FALSE;
    return CPropertyPage::OnApply();
}
