/*
 * Builds the sheet from two pages over one type; the AddPage order sets the tab order.
 */
#include "quilma/dialogs/DLGEnumeratedTypeSheet.h"

IMPLEMENT_DYNAMIC(DLGEnumeratedTypeSheet, CPropertySheet)

DLGEnumeratedTypeSheet::DLGEnumeratedTypeSheet(QLMEnumeratedType* type, CWnd* parent)
    : CPropertySheet("Enumarated type", parent), m_labels(type), m_general(type)
{
    AddPage(&m_general);
    AddPage(&m_labels);
}
