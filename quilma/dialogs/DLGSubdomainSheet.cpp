/*
 * Builds a two-page property sheet for one subdomain type; both pages get the same pointer.
 */
#include "quilma/dialogs/DLGSubdomainSheet.h"

IMPLEMENT_DYNAMIC(DLGSubdomainSheet, CPropertySheet)

DLGSubdomainSheet::DLGSubdomainSheet(QLMSubdomainType* type, CWnd* parent)
    : CPropertySheet("SubdomainType", parent), m_general(type), m_bounds(type)
{
    AddPage(&m_general);
    AddPage(&m_bounds);
}
