#pragma once
// Resource ids of the output-window control library.

#define IDS_OSTREL 1
#define IDS_OSTREL_PPG 2
#define IDB_OSTREL 1
#define IDD_PROPPAGE_OSTREL 200
#define IDS_OSTREL_PPG_CAPTION 200
#define IDB_ERROR 201
#define IDB_WARNING 202
#define IDB_INFORMATION 203
#define IDB_TEXT 204
#define IDR_OUTPUT_MENU 206

#define ID_OUTPUT_HIDE_TEXT 32769
#define ID_OUTPUT_HIDE_INFORMATIONS 32770
#define ID_OUTPUT_HIDE_WARNNINGS 32771
#define ID_OUTPUT_HIDE_ERRORS 32772
#define ID_OUTPUT_CLEAR 32773
#define ID_OUTPUT_CONTEXT 32775
// The Help command is the framework's ID_HELP (57670).
#define ID_OUTPUT_HELP 57670
