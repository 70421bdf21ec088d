/*
 * Ties the dialog to its template number; CDialog does the rest.
 */
#include "vexalor/ui/CAboutDlg.h"

#include "vexalor/resources/resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
