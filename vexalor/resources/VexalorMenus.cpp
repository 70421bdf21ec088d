// Vexalor's menus, accelerators, command prompts and document strings.
#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/CTreeCtrl.h"
#include "framework/ui/IconResources.h"
#include "framework/ui/Resources.h"
#include "framework/ui/UiTypes.h"
#include "vexalor/resources/VexalorResources.h"
#include "vexalor/resources/resource.h"

#include <vector>

namespace {

using Items = std::vector<MenuItemResource>;

// A command entry with no children. MF_STRING is 0 in Windows, so passing MF_GRAYED in its place
// still gives a text item, greyed from the start. The shortcut after the tab is just a label: the
// key itself works through the accelerator table in VxlAddMenus, so change the two together.
MenuItemResource Item(UINT id, const char* text, UINT flags = MF_STRING) { return {flags, id, text, {}}; }
MenuItemResource Separator() { return {MF_SEPARATOR, 0, "", {}}; }
// Takes the children by value and moves them in, so a caller can pass a braced list or give up a
// vector with std::move. The id stays 0 because opening a popup is not a command.
MenuItemResource Popup(const char* text, Items items) { return {MF_POPUP, 0, text, std::move(items)}; }

// Returns a new list on every call, since Popup takes its children over. The Project menu and the
// four browser popups use it, so an entry added here shows up in all of them.
Items HideItems()
{
    return {Item(ID_HIDE_DECLARATIONS, "&Declarations"), Item(ID_HIDE_LIBRARY, "&Library Entities"),
            Item(ID_HIDE_C_ENTITIES, "&C Entities"), Item(ID_HIDE_OPERATORS, "C++ &Operators")};
}

// Builds the main menu in two forms. With text set it gains the save commands in File and the Edit
// and Window popups, which shifts positions: Project is at index 2 without text and at index 3
// with it.
MenuResource MainMenu(UINT id, bool text)
{
    Items file = {Popup("&New", {Item(ID_FILE_NEW_PROJECT, "&Project\tCtrl+N"), Item(ID_FILE_NEW_TEXT, "&Text\tCtrl+T")}),
                  Item(0xE101, "&Open...\tCtrl+O"),
                  Separator(),
                  Item(ID_FILE_SAVE_PROJECT, "Save &Project"),
                  Item(ID_FILE_SAVE_PROJECT_AS, "Sa&ve Project As..."),
                  Item(ID_FILE_CLOSE_PROJECT, "Close Pro&ject"),
                  Separator()};
    // The group brings its own closing separator, and the list above already ends with one, so the
    // recent lists follow exactly one separator in both forms.
    if (text) {
        file.push_back(Item(0xE103, "&Save\tCtrl+S"));
        file.push_back(Item(0xE104, "Save &As..."));
        file.push_back(Item(ID_FILE_SAVE_ALL, "Save A&ll"));
        file.push_back(Separator());
    }
    file.push_back(Popup("Recent P&rojects", {Item(ID_FILE_MRU_PROJECT1, "Recent Project List", MF_GRAYED)}));
    file.push_back(Popup("Recent &Files", {Item(ID_FILE_MRU_FILE1, "Recent File List", MF_GRAYED)}));
    file.push_back(Separator());
    file.push_back(Item(0xE141, "E&xit"));

    Items view = {Item(ID_VIEW_TOOLBAR, "&Toolbar"),
                  Item(ID_VIEW_STATUS_BAR, "&Status Bar"),
                  Separator(),
                  Item(ID_VIEW_BROWSER, "Project &Browser\tCtrl+B"),
                  Item(ID_VIEW_MACROS, "Pre&defined Macros\tCtrl+D"),
                  Item(ID_VIEW_DIRECTORIES, "&Include Directories\tCtrl+I")};
    Items project = {Item(ID_PROJECT_DELETE_NODE, "&Delete Node"),
                     Item(ID_PROJECT_RENAME_NODE, "&Rename Node"),
                     Separator(),
                     Item(ID_PROJECT_ANALYZE, "&Analyze Module\tF7"),
                     Item(ID_PROJECT_STOP, "&Stop Analysis", MF_GRAYED),
                     Separator(),
                     Popup("&Hide", HideItems()),
                     Separator(),
                     Item(ID_PROJECT_METHOD_BODIES, "Analyze &Method Bodies"),
                     Item(ID_PROJECT_SEARCH_LIBRARIES, "Search in Libraries"),
                     Separator(),
                     Item(ID_PROJECT_EXPORT, "&Export To Quilma...\tF9")};
    Items help = {Item(ID_HELP_INDEX, "Help Index"), Item(0xE140, "&About Vexalor...")};

    MenuResource menu{id, {}};
    menu.items.push_back(Popup("&File", std::move(file)));
    if (text)
        menu.items.push_back(Popup("&Edit", {Item(0xE12B, "&Undo\tCtrl+Z"), Separator(), Item(0xE123, "Cu&t\tCtrl+X"),
                                             Item(0xE122, "&Copy\tCtrl+C"), Item(0xE125, "&Paste\tCtrl+V"),
                                             Item(0xE12A, "Select A&ll\tCtrl+A"), Separator(),
                                             Item(0xE124, "&Find...\tCtrl+F"), Item(0xE128, "Find &Next\tF3"),
                                             Item(0xE129, "&Replace...\tCtrl+R")}));
    menu.items.push_back(Popup("&View", std::move(view)));
    menu.items.push_back(Popup("&Project", std::move(project)));
    if (text)
        menu.items.push_back(Popup("&Window", {Item(0xE130, "&New Window"), Item(0xE132, "&Cascade"),
                                               Item(0xE133, "&Tile"), Item(0xE131, "&Arrange Icons")}));
    menu.items.push_back(Popup("&Help", std::move(help)));
    return menu;
}

// Four popups gathered under one menu id. Commands shared with the Project menu keep the same ids,
// so they also share prompts and shortcuts. The three sort entries read the same but have
// different ids, one for each of project, module and class, so a sort entry must stay with its own
// popup.
MenuResource BrowserMenu()
{
    MenuResource menu{IDR_BROWSER_MENU, {}};
    menu.items.push_back(Popup("MenuDefault", {Popup("&Hide", HideItems())}));
    menu.items.push_back(Popup("MenuProject", {Item(ID_PROJECT_RENAME_NODE, "&Rename Node"), Popup("&Hide", HideItems()),
                                               Separator(), Item(ID_PROJECT_EXPORT, "&Export To Quilma...\tF9"),
                                               Separator(), Item(ID_PROJECT_FIND_ENTITY, "&Find Entity..."),
                                               Item(ID_SORT_PROJECT, "&Sort Alphabeticaly")}));
    menu.items.push_back(Popup("MenuModule", {Item(ID_PROJECT_DELETE_NODE, "&Delete Node"), Separator(),
                                              Item(ID_PROJECT_ANALYZE, "&Analyse Module\tF7"),
                                              Item(ID_PROJECT_STOP, "&Stop Analysis", MF_GRAYED),
                                              Popup("&Hide", HideItems()), Separator(),
                                              Item(ID_PROJECT_EXPORT, "&Export To Quilma...\tF9"), Separator(),
                                              Item(ID_PROJECT_FIND_ENTITY, "&Find Entity..."),
                                              Item(ID_SORT_MODULE, "&Sort Alphabeticaly")}));
    menu.items.push_back(Popup("MenuClass", {Popup("&Hide", HideItems()), Separator(),
                                             Item(ID_PROJECT_EXPORT, "&Export To Quilma...\tF9"), Separator(),
                                             Item(ID_PROJECT_FIND_ENTITY, "&Find Entity..."),
                                             Item(ID_SORT_CLASS, "&Sort Alphabeticaly")}));
    return menu;
}

// FVIRTKEY is set for each entry, so key is a virtual-key code and not a character. For letters
// the code equals the capital, which is why 'A' works and 'a' would name another key. A mods of 0
// means the bare key. The command is cut to 16 bits, so an id must not exceed 0xFFFF.
ACCEL Key(BYTE mods, UINT key, UINT cmd) { return {BYTE(FVIRTKEY | mods), WORD(key), WORD(cmd)}; }

} // namespace

void VxlAddMenus(CResourceModule& m)
{
    m.AddMenu(MainMenu(IDR_MAINFRAME, false));
    m.AddMenu(MainMenu(IDR_TEXTTYPE, true));
    m.AddMenu(BrowserMenu());
    // One table, filed under IDR_MAINFRAME, also holds the editing keys, though the menu of that
    // id has no Edit popup. Several commands have more than one key: Copy answers to Ctrl+C and
    // Ctrl+Insert, Paste to Ctrl+V and Shift+Insert. Bare numbers are virtual-key codes too: 0x76
    // is the F7 shown beside Analyze Module and 0x72 the F3 beside Find Next.
    m.AddAccelerators({IDR_MAINFRAME,
                       {Key(FCONTROL, 'A', 0xE12A), Key(FCONTROL, 'B', ID_VIEW_BROWSER), Key(FCONTROL, 'C', 0xE122),
                        Key(FCONTROL, 'D', ID_VIEW_MACROS), Key(FCONTROL, 'F', 0xE124),
                        Key(FCONTROL, 'I', ID_VIEW_DIRECTORIES), Key(FCONTROL, 'N', ID_FILE_NEW_PROJECT),
                        Key(FCONTROL, 'O', 0xE101), Key(FCONTROL, 'P', 0xE107), Key(FCONTROL, 'R', 0xE129),
                        Key(FCONTROL, 'S', 0xE103), Key(FCONTROL, 'T', ID_FILE_NEW_TEXT), Key(FCONTROL, 'V', 0xE125),
                        Key(FALT, VK_BACK, 0xE12B), Key(FSHIFT, VK_DELETE, 0xE123), Key(0, 0x70, 57666),
                        Key(FSHIFT, 0x70, ID_CONTEXT_HELP), Key(0, 0x72, 0xE128), Key(0, VK_F4, ID_FIND_NEXT),
                        Key(0, 0x74, ID_PROJECT_ANALYZE), Key(0, 0x74, ID_PROJECT_ANALYZE), Key(0, 0x75, 57680),
                        Key(FSHIFT, 0x75, 57681), Key(0, 0x76, ID_PROJECT_ANALYZE), Key(0, VK_F9, ID_PROJECT_EXPORT),
                        Key(FCONTROL, VK_INSERT, 0xE122), Key(FSHIFT, VK_INSERT, 0xE125), Key(FCONTROL, 'X', 0xE123),
                        Key(FCONTROL, 'Z', 0xE12B)}});
    // Command strings hold a long prompt, a newline and a short name; some leave out a part. The
    // two document strings are instead lists of seven fields told apart by position, so an empty
    // field must keep its newline. In both, the fourth field is the file filter and the fifth the
    // extension: .cpp for text, .vxl for projects.
    m.AddStrings({
        {IDR_MAINFRAME, "Vexalor"},
        {IDR_TEXTTYPE, "\nUntitled\nC++ File\nC++ Files (.c;.cc;.cpp;.cxx;.h;.hh;.hpp;.hxx;.inl)\n.cpp\n\n"},
        {IDR_PROJECTTYPE, "\n\n\nVexalor Projects (*.vxl)\n.vxl\nVexalor.Project\nVexalor Project"},
        {IDS_IDLE, "Ready"},
        {ID_INDICATOR_CAP, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        {ID_FILE_SAVE_ALL, "Saves all opened text documents\nSave All"},
        {ID_FILE_NEW_TEXT, "Creates a new text document\nNew Text"},
        {ID_VIEW_MACROS, "Shows or hides the macro-definition list\nMacros"},
        {ID_FILE_SAVE_PROJECT, "Saves the active project\nSave Project"},
        {ID_VIEW_DIRECTORIES, "Shows or hides the directory list\nDirectories"},
        {ID_FILE_NEW_PROJECT, "Creates a new project\nNew Project"},
        {ID_FILE_SAVE_PROJECT_AS, "Saves the active project with a new name\nSave Project As..."},
        {ID_FILE_CLOSE_PROJECT, "Closes the active project\nClose Project"},
        {ID_PROJECT_EXPORT, "Exports the selection to Quilma\nExport..."},
        {ID_VIEW_BROWSER, "Shows or hides the project browser\nBrowser"},
        {ID_HIDE_DECLARATIONS, "Hides declarations\nHide declarations"},
        {ID_HIDE_LIBRARY, "Hides language entities that are located in library\nHide library entities"},
        {ID_HIDE_C_ENTITIES, "Hides C-specific entities (simple types, structs, unions, etc.)\nHide C-specific entities"},
        {ID_HIDE_OPERATORS, "Hides C++ operators\nHide C++ operators"},
        {ID_PROJECT_ANALYZE, "Analyzes the selected module\nAnalyze Module"},
        {ID_PROJECT_STOP, "Stops the analysis process\nStop Analysis"},
        {ID_PROJECT_DELETE_NODE, "Deletes the selected node\nDelete node"},
        {ID_PROJECT_RENAME_NODE, "Renames the selected node\nRename node"},
        {ID_PROJECT_METHOD_BODIES, "Disables or enables method body finding during analysis\n"},
        {ID_PROJECT_FIND_ENTITY, "Finds an entity in the subproject starting from this node"},
        {ID_SORT_MODULE, "Alphabeticaly sorts the entities from the module"},
        {ID_SORT_CLASS, "Alphabeticaly sorts the contents of the class"},
        {ID_SORT_PROJECT, "Alphabeticaly sorts the files from the project"},
        {0xE101, "Opens an existing project or text document\nOpen..."},
        {57616, "Opens this project"}, {57617, "Opens this project"}, {57618, "Opens this project"},
        {57619, "Opens this project"}, {57620, "Opens this text document"}, {57621, "Opens this text document"},
        {57622, "Opens this text document"}, {57623, "Opens this text document"},
        {0xE103, "Saves the active text document\nSave Text"},
        {0xE140, "Displays program information, version number and copyright\nAbout"},
        {0xE123, "Cut the selection and put it on the Clipboard\nCut"},
        {0xE122, "Copy the selection and put it on the Clipboard\nCopy"},
        {0xE125, "Insert Clipboard contents\nPaste"},
        {ID_CONTEXT_HELP, "Display help for clicked on buttons, menus and windows\nHelp"},
    });
}

// Adds the About and Export dialogs; VxlAddResources builds its own dialogs itself. Positions and
// sizes are in dialog units, which scale with the dialog's font.
void VxlAddDialogs(CResourceModule& m)
{
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    DialogResource about;
    about.nID = IDD_ABOUTBOX;
    about.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    about.cx = 235;
    about.cy = 76;
    about.caption = "About Vexalor";
    // An item gives window class, text, id, x, y, width, height and styles. With SS_ICON the text
    // names an icon, not a caption. The OK button ends at 178 + 50 = 228 and 55 + 14 = 69, which
    // leaves a margin of 7 to the right edge at 235 and to the bottom at 76.
    about.items = {
        {"STATIC", "#256", 0xFFFF, 11, 10, 20, 20, child | SS_ICON, 0},
        {"STATIC", "Vexalor Version 1.0", 0xFFFF, 40, 10, 180, 8, child, 0},
        {"STATIC", "C++ source analyser for Quilma", 0xFFFF, 40, 22, 180, 8, child, 0},
        {"STATIC", "Morvent", 0xFFFF, 40, 34, 180, 8, child, 0},
        {"STATIC", "Linux edition", 0xFFFF, 40, 46, 180, 8, child, 0},
        {"BUTTON", "OK", IDOK, 178, 55, 50, 14, child | BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
    };
    m.AddDialog(about);

    // Three columns: the project tree from 7 to 167, the transfer buttons from 174 to 214, and the
    // module box and list from 221 to 393. Tree and list both end at 193, above the closing
    // buttons, so a change of height must be made to both.
    DialogResource dlg;
    dlg.nID = IDD_EXPORT;
    dlg.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dlg.cx = 400;
    dlg.cy = 220;
    dlg.caption = "Export To Quilma";
    // The order of the items is the tab order, and a label's mnemonic passes the focus to the next
    // control that can take it. That is why &Project stands directly before the tree and Export
    // &Module directly before the combo box. The combo box height of 80 includes its dropped list.
    // SHOWSELALWAYS keeps the selections in tree and list visible while the focus is on a transfer
    // button.
    dlg.items = {
        {"STATIC", "&Project", 0xFFFF, 7, 7, 150, 8, child, 0},
        {"SysTreeView32", "", IDC_EXPORT_TREE, 7, 18, 160, 175,
         child | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0},
        {"BUTTON", ">>", IDC_EXPORT_ADD_ALL, 174, 50, 40, 14, child | WS_TABSTOP, 0},
        {"BUTTON", ">", IDC_EXPORT_ADD, 174, 70, 40, 14, child | WS_TABSTOP, 0},
        {"BUTTON", "<", IDC_EXPORT_REMOVE, 174, 90, 40, 14, child | WS_TABSTOP, 0},
        {"BUTTON", "<<", IDC_EXPORT_REMOVE_ALL, 174, 110, 40, 14, child | WS_TABSTOP, 0},
        {"STATIC", "Export &Module", 0xFFFF, 221, 7, 100, 8, child, 0},
        {"COMBOBOX", "", IDC_EXPORT_MODULE, 221, 18, 120, 80, child | WS_TABSTOP | CBS_DROPDOWN, 0},
        {"BUTTON", "&New...", IDC_EXPORT_NEW, 345, 17, 48, 14, child | WS_TABSTOP, 0},
        {"SysListView32", "", IDC_EXPORT_LIST, 221, 36, 172, 157,
         child | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0},
        {"BUTTON", "&Export", IDOK, 289, 199, 50, 14, child | BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
        {"BUTTON", "&Cancel", IDCANCEL, 343, 199, 50, 14, child | WS_TABSTOP, 0},
    };
    m.AddDialog(dlg);
}
