/*
 * Holds both pages by value, so they live exactly as long as the sheet. Both keep a pointer to the
 * one type passed in, which must outlive them.
 */
#pragma once
// "Enumarated type": the general page, then the labels page.

#include "framework/ui/CDialog.h"
#include "quilma/dialogs/DLGEnumeratedTypePage.h"
#include "quilma/dialogs/DLGGeneralPage.h"

class DLGEnumeratedTypeSheet : public CPropertySheet
{
    DECLARE_DYNAMIC(DLGEnumeratedTypeSheet)
public:
    explicit DLGEnumeratedTypeSheet(QLMEnumeratedType* type, CWnd* parent = nullptr);

    DLGEnumeratedTypePage& GetLabelsPage() { return m_labels; }
    DLGEnumeratedTypeGeneralPage& GetGeneralPage() { return m_general; }

private:
    DLGEnumeratedTypePage m_labels;
    DLGEnumeratedTypeGeneralPage m_general;
};
