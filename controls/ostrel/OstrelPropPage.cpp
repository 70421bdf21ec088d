/*
 * Builds the property page from the library's own dialog template and caption string, and holds a
 * lock on the library while the page exists.
 */
#include "controls/ostrel/OstrelPropPage.h"

#include "controls/ostrel/OstrelCtrl.h"
#include "controls/ostrel/resources/OstrelResources.h"
#include "controls/ostrel/resources/resource.h"

IMPLEMENT_DYNAMIC(COstrelPropPage, COlePropertyPage)

COstrelPropPage::COstrelPropPage()
    : COlePropertyPage(IDD_PROPPAGE_OSTREL, IDS_OSTREL_PPG_CAPTION),
      m_lock(std::make_unique<CComModuleLock>(OstrelModule()))
{
}

CResourceModule* COstrelPropPage::GetResourceModule() const { return &OstrelResources(); }
