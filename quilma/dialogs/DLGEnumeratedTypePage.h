#pragma once
// The "&Entities" page of an enumerated type: its labels in a list, kept
// in a working copy that goes into the type when the page is left.

#include "framework/core/CArray.h"
#include "quilma/dialogs/DLGPage.h"
#include "quilma/dialogs/KXEnumItemList.h"

class QLMEnumeratedType;

class DLGEnumeratedTypePage : public DLGPage
{
    DECLARE_DYNAMIC(DLGEnumeratedTypePage)
public:
    static constexpr UINT IDD = 142;
    static constexpr UINT IDC_LABELS = 1063;

    explicit DLGEnumeratedTypePage(QLMEnumeratedType* type);

    // Appends "NewItem" and starts editing it.
    void AddLabel();
    void DeleteFocusedLabel();
    // The end of an in-place edit: TRUE when the text became the label.
    BOOL ChangeLabel(int index, const CString& text);
    QLMEnumeratedType* GetType() const { return m_type; }
    const CStringArray& GetWorkingLabels() const { return m_labels; }
    KXEnumItemList& GetList() { return m_list; }

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    bool Clashes(int index, const CString& text);

    KXEnumItemList m_list;
    CStringArray m_labels;
    QLMEnumeratedType* m_type;
    CSize m_lastSize{-1, -1};
};
