/*
 * Declares a property sheet that owns its two pages and lends them out by reference.
 */
#pragma once
// "SubdomainType": the general page, then the bounds page.

#include "framework/ui/CDialog.h"
#include "quilma/dialogs/DLGGeneralPage.h"
#include "quilma/dialogs/DLGSubdomainPage.h"

class DLGSubdomainSheet : public CPropertySheet
{
    DECLARE_DYNAMIC(DLGSubdomainSheet)
public:
    explicit DLGSubdomainSheet(QLMSubdomainType* type, CWnd* parent = nullptr);

    DLGSubdomainGeneralPage& GetGeneralPage() { return m_general; }
    DLGSubdomainPage& GetBoundsPage() { return m_bounds; }

private:
    // Held by value, so a reference from the getters is valid only while the sheet exists.
    DLGSubdomainGeneralPage m_general;
    DLGSubdomainPage m_bounds;
};
