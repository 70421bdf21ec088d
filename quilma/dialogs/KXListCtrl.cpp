/*
 * Supplies the run-time class data of a list control without behaviour of its own.
 */
#include "quilma/dialogs/KXListCtrl.h"

IMPLEMENT_DYNAMIC(KXListCtrl, CListCtrl)
