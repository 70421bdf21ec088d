#pragma once
// Resource numbers of Vexalor (windows, dialogs, bitmaps, strings, commands).

// ---- bitmaps -------------------------------------------------------------------------------
#define IDR_MAINFRAME 256
#define IDB_ENTITIES 259
#define IDB_BARBUTTONS 260
#define IDB_MACROTOOLS 261
#define IDB_DIRTOOLS 262
// The folder tree's own images (closed and open folder, home).
#define IDB_FOLDERS 263

// ---- dialogs and their controls ----------------------------------------------------------
#define IDD_FILEDLG 101
#define IDD_FOLDERDLG 102
#define IDD_ANALYZE 272
#define IDD_FINDENTITY 273

#define IDC_OPEN_EDITOR 1000
#define IDC_ADD_PROJECT 1001
#define IDC_FOLDER_NAME 1002
#define IDC_FOLDER_TREE 1003
#define IDC_FOLDER_ADD 1004
#define IDC_FILE_PATH 1020
#define IDC_OPTIONS_LABEL 1021
#define IDC_METHOD_BODIES_LABEL 1022
#define IDC_LIBRARY_LABEL 1023
#define IDC_METHOD_BODIES 1024
#define IDC_LIBRARY 1025
#define IDC_FIND_RESULTS 1029
#define IDC_FIND_CLASS 1030
#define IDC_FIND_ATTRIBUTE 1031
#define IDC_FIND_METHOD 1032
#define IDC_FIND_MODULE 1033
#define IDC_FIND_SEARCH 1034
#define IDC_FIND_NAME 1035
#define IDC_FIND_CLOSE 1036
#define IDC_FIND_RESULT_TEXT 1037
#define IDC_FIND_MATCH_CASE 1038
#define IDC_FIND_WHOLE_NAME 1039
// The file dialog's placeholder for its standard controls.
#define IDC_FILEDLG_STANDARD 1119

// ---- bars and their child windows --------------------------------------------------------
#define IDW_MACRO_BAR 103
#define IDW_DIR_BAR 104
#define IDW_BROWSER_BAR 105
#define IDC_MACRO_TOOLBAR 106
#define IDC_DIR_TOOLBAR 107
#define IDC_MACRO_LIST 108
#define IDC_DIR_LIST 109
#define IDC_BROWSER_TREE 110

// ---- commands -------------------------------------------------------------------------------
#define ID_MACRO_INSERT 61447
#define ID_MACRO_DELETE 61448
#define ID_MACRO_MOVE_UP 61449
#define ID_MACRO_MOVE_DOWN 61450
#define ID_DIR_NEW 61451
#define ID_DIR_DELETE 61452
#define ID_DIR_MOVE_UP 61453
#define ID_DIR_MOVE_DOWN 61454
#define ID_HIDE_DOCKED 61455
#define ID_FIND_NEXT 33003

// ---- strings --------------------------------------------------------------------------------
#define IDS_APP_NAME 57344
