//{{NO_DEPENDENCIES}}
// Microsoft Developer Studio generated include file.
// Used by Boiler.rc
//
#define IDM_ABOUTBOX                    0x0010
#define IDD_ABOUTBOX                    100
#define IDS_ABOUTBOX                    101
#define IDD_BOILER_DIALOG               102
#define IDR_MAINFRAME                   128
#define IDD_SCHEDULE                    129
#define IDC_MODE_OFF                    1000
#define IDC_MODE_HEAT                   1001
#define IDC_MODE_ECO                    1002
#define IDC_FAN_AUTO                    1003
#define IDC_FAN_ON                      1004
#define IDC_AWAY                        1005
#define IDC_TEMPERATURE                 1006
#define IDC_DELAY                       1007
#define IDC_SPIN_DELAY                  1008
#define IDC_HEATING                     1009
#define IDC_SCHEDULE                    1010
#define IDC_START                       1011
#define IDC_PERIODS                     1012

// Next default values for new objects
// 
#ifdef APSTUDIO_INVOKED
#ifndef APSTUDIO_READONLY_SYMBOLS
#define _APS_NEXT_RESOURCE_VALUE        130
#define _APS_NEXT_COMMAND_VALUE         32771
#define _APS_NEXT_CONTROL_VALUE         1013
#define _APS_NEXT_SYMED_VALUE           101
#endif
#endif
