/*
 * Gives the numbers by which the code and the resources name the same thing: a window passes a
 * number, and the bitmap, template or control registered under it is meant. A number has to be
 * unique only within its kind and scope, so dialogs, child windows and bitmaps are counted apart,
 * and two dialogs may use the same control number. Changing a value here therefore means changing
 * the resource that carries it as well.
 */
#pragma once
// Resource numbers of Vexalor (windows, dialogs, bitmaps, strings, commands).

// ---- bitmaps -------------------------------------------------------------------------------
#define IDR_MAINFRAME 256
// Loaded by the project browser as a strip of images 16 pixels wide. The numbers 257 and 258 just
// before it are taken by IDR_PROJECTTYPE and IDR_TEXTTYPE further down.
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
// The highest command number here. WM_COMMAND carries the command in 16 bits, so a new one must
// stay below 65536.
#define ID_HIDE_DOCKED 61455

// ---- cursors of the dock bars' splitters ----------------------------------------------------
#define IDC_SPLIT_WE 30980
#define IDC_SPLIT_NS 30981
// A menu command, not a cursor: it continues the numbering of ID_PROJECT_FIND_ENTITY (33002).
#define ID_FIND_NEXT 33003

// ---- strings --------------------------------------------------------------------------------
#define IDS_APP_NAME 57344

// ---- the application's menus, templates and commands ---------------------------------------
#define IDR_PROJECTTYPE 257
#define IDR_TEXTTYPE 258
#define IDR_BROWSER_MENU 271
#define IDD_ABOUTBOX 100
#define IDD_EXPORT 270

#define ID_FILE_SAVE_ALL 32771
#define ID_FILE_NEW_TEXT 32772
#define ID_VIEW_MACROS 32774
#define ID_FILE_SAVE_PROJECT 32775
#define ID_VIEW_DIRECTORIES 32776
#define ID_FILE_NEW_PROJECT 32778
#define ID_FILE_SAVE_PROJECT_AS 32780
#define ID_FILE_CLOSE_PROJECT 32781
#define ID_PROJECT_EXPORT 32782
#define ID_VIEW_BROWSER 32783
#define ID_HIDE_DECLARATIONS 32900
#define ID_HIDE_LIBRARY 32901
#define ID_HIDE_C_ENTITIES 32902
#define ID_HIDE_OPERATORS 32903
#define ID_PROJECT_ANALYZE 32910
#define ID_PROJECT_STOP 32912
#define ID_PROJECT_DELETE_NODE 32915
#define ID_PROJECT_RENAME_NODE 32916
#define ID_PROJECT_METHOD_BODIES 32917
#define ID_PROJECT_SEARCH_LIBRARIES 33001
#define ID_PROJECT_FIND_ENTITY 33002
#define ID_SORT_MODULE 33006
#define ID_SORT_CLASS 33007
#define ID_SORT_PROJECT 33008
// Recent projects take four consecutive numbers and recent files the next four; just the ends of
// each run are named. The third project is 57616 + 2 = 57618. The runs touch (57619, 57620), so
// the first cannot grow without moving the second.
#define ID_FILE_MRU_PROJECT1 57616
#define ID_FILE_MRU_PROJECT4 57619
#define ID_FILE_MRU_FILE1 57620
#define ID_FILE_MRU_FILE4 57623
// From here to ID_VIEW_STATUS_BAR the values equal those of MFC's standard ids, for example 57667
// = 0xE143 and 59392 = 0xE800, so they are not free to renumber like the program's own.
#define ID_HELP_INDEX 57667
#define ID_CONTEXT_HELP 57669
#define IDS_IDLE 57345
#define ID_INDICATOR_CAP 59137
#define ID_INDICATOR_NUM 59138
#define ID_INDICATOR_SCRL 59139
#define ID_VIEW_TOOLBAR 59392
#define ID_VIEW_STATUS_BAR 59393

// The same number as IDC_FOLDER_ADD. That works while the two controls sit in different dialogs; a
// handler that serves both could not tell them apart.
#define IDC_EXPORT_ADD 1004
#define IDC_EXPORT_ADD_ALL 1005
#define IDC_EXPORT_REMOVE 1006
#define IDC_EXPORT_REMOVE_ALL 1007
#define IDC_EXPORT_TREE 1008
#define IDC_EXPORT_LIST 1009
#define IDC_EXPORT_MODULE 1010
#define IDC_EXPORT_NEW 1011
