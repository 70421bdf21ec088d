#pragma once
// The base of the stereotype sheet's kind pages: each edits a copy of the
// drawing attributes of the selected stereotype's kind (colours, fonts,
// member visibility), loads it from the stereotype's kind record and stores
// it into a new record when the general page applies.

#include "framework/gdi/CFont.h"
#include "framework/ui/CDialog.h"

#include <memory>
#include <vector>

class CColorEdit;
class CColorPickBtn;
class CGraphicalInfo;
class CSheetStereo;
class Stereotype;

// The message the sheet's timer sends to its active page: refresh the
// controls and the Apply button.
constexpr UINT WM_STEREO_UPDATE = 1001;

class CStereoEntityPage : public CPropertyPage
{
    DECLARE_DYNAMIC(CStereoEntityPage)
public:
    CStereoEntityPage() = default;
    CStereoEntityPage(UINT nIDTemplate, CSheetStereo* sheet);
    ~CStereoEntityPage() override;

    // The stereotype's values when its kind record is of the page's record
    // class, else the defaults.
    virtual void LoadFrom(Stereotype* stereotype) { (void)stereotype; }
    // A new kind record of the stereotype takes the page's values.
    virtual void SaveTo(Stereotype* stereotype) { (void)stereotype; }
    virtual void SetTabTitle() {}

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    BOOL IsPageModified() const { return m_modified; }
    // The values shown are no longer edits to apply.
    void DiscardEdits() { m_modified = FALSE; }
    // A colour chosen in a button's dialog becomes the page's value (the
    // timer does it too, within 100 ms).
    void TakeChosenColours();
    CSheetStereo* GetSheet() const { return m_sheet; }

protected:
    // The rows a page registers in its constructor; the values live in the page.
    void AddColour(UINT button, COLORREF* value);
    void AddFont(UINT preview, UINT button, const char* word, LOGFONT* font, COLORREF* colour);
    void AddShown(UINT combo, int* value);

    LRESULT OnUpdateControls(WPARAM wParam, LPARAM lParam);

    CSheetStereo* m_sheet = nullptr;
    BOOL m_modified = FALSE;

private:
    struct ColourRow
    {
        UINT id;
        COLORREF* value;
        std::unique_ptr<CColorPickBtn> button;
    };
    struct FontRow
    {
        UINT preview;
        UINT button;
        const char* word;
        LOGFONT* font;
        COLORREF* colour;
        std::unique_ptr<CColorEdit> edit;
        std::unique_ptr<CFont> previewFont;
    };
    struct ShownRow
    {
        UINT id;
        int* value;
    };
    void ShowPreview(FontRow& row);
    void ChooseFont(FontRow& row);

    std::vector<ColourRow> m_colours;
    std::vector<FontRow> m_fonts;
    std::vector<ShownRow> m_shown;

    DECLARE_MESSAGE_MAP()
};
