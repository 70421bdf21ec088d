//{{NO_DEPENDENCIES}}
// Microsoft Developer Studio generated include file.
// Used by Ledger.rc
//
#define IDD_LEDGER_DIALOG               102
#define IDD_ENTRY                       129
#define IDC_ACCOUNT                     1000
#define IDC_ENTRIES                     1001
#define IDC_ADD                         1002
#define IDC_AMOUNT                      1003
#define IDC_CLEARED                     1004
#define IDC_DEBIT                       1005
#define IDC_CREDIT                      1006

// Next default values for new objects
// 
#ifdef APSTUDIO_INVOKED
#ifndef APSTUDIO_READONLY_SYMBOLS
#define _APS_NEXT_RESOURCE_VALUE        130
#define _APS_NEXT_COMMAND_VALUE         32771
#define _APS_NEXT_CONTROL_VALUE         1007
#define _APS_NEXT_SYMED_VALUE           101
#endif
#endif
