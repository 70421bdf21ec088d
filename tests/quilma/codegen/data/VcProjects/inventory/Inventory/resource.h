//{{NO_DEPENDENCIES}}
// Microsoft Developer Studio generated include file.
// Used by Inventory.rc
//
#define IDD_ABOUTBOX                    100
#define IDD_INVENTORY_DIALOG            102
#define IDD_ITEM                        129
#define IDC_ITEMS                       1000
#define IDC_NAME                        1001
#define IDC_COUNT                       1002
#define IDC_TAXED                       1003
#define IDC_SHELF                       1004
#define IDC_RADIO_NEW                   1005
#define IDC_RADIO_USED                  1006
#define IDC_PRICE                       1007
#define IDC_NOTE                        1008
#define IDC_STATIC                      (-1)

// Next default values for new objects
// 
#ifdef APSTUDIO_INVOKED
#ifndef APSTUDIO_READONLY_SYMBOLS
#define _APS_NEXT_RESOURCE_VALUE        130
#define _APS_NEXT_COMMAND_VALUE         32771
#define _APS_NEXT_CONTROL_VALUE         1009
#define _APS_NEXT_SYMED_VALUE           101
#endif
#endif
