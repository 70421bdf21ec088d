/*
 * Supplies the run-time class record through which the framework recognises this sheet.
 */
#include "quilma/properties/ui/QLMPropertySheet.h"

IMPLEMENT_DYNAMIC(QLMPropertySheet, CXPropertySheet)
