/*
 * Builds the menus, the keyboard shortcuts and the command prompts as data and adds them to a
 * resource module. Small helpers make single entries, shared functions make the popups that
 * several menus have in common, and whole menus are nested from both. The diagram menus come from
 * one function driven by a table of differences, the text menus from another that varies only the
 * identifier. A command identifier ties a menu entry to its shortcut and its prompt, so all three
 * have to use the same one.
 */
#include "quilma/resources/ui/QuilmaMenus.h"

#include "framework/ui/Resources.h"
#include "framework/ui/UiTypes.h"
#include "quilma/resources/QuilmaCommands.h"

#include <vector>

namespace {

using Items = std::vector<MenuItemResource>;

// A leaf entry: its list of children stays empty. In the text, & marks the mnemonic and whatever
// follows a tab is shown at the right as the shortcut. That part is display only; the key works
// through MainAccelerators, so a change of shortcut has to be made in both places.
MenuItemResource Item(UINT id, const char* text, UINT flags = MF_STRING) { return {flags, id, text, {}}; }
// Identifier 0 and an empty text, since a separator can never be chosen.
MenuItemResource Separator() { return {MF_SEPARATOR, 0, "", {}}; }
// The identifier is 0 because opening a popup sends no command; only the leaves below it do. The
// list is taken by value and moved in, so a caller can pass a temporary or give up its own list
// with std::move.
MenuItemResource Popup(const char* text, Items items) { return {MF_POPUP, 0, text, std::move(items)}; }
// A grayed entry that holds the place of the recent files in the File popup. The main window,
// diagram and text menus all take it from here, so the place has the same identifier in each.
MenuItemResource RecentFile() { return Item(ID_QLM_FILE_MRU_FIRST, "Recent File", MF_STRING | MF_GRAYED); }

// The "&View" popup; the module diagram's and the main window's toggle text has a leading blank.
MenuItemResource ViewPopup(bool leadingBlank = true)
{
    // The flag changes nothing but the last text. MainWindowMenu and TextMenu rely on the default,
    // while DiagramMenu passes the value from its shape; the class diagram is the one that turns
    // the blank off.
    return Popup("&View", {Item(ID_VIEW_STANDARD_TOOLBAR, "&Standard toolbar"),
                           Item(ID_QLM_VIEW_EDIT_TOOLBAR, "&Edit toolbar"),
                           Item(ID_VIEW_FORMAT_TOOLBAR, "&Format toolbar"), Item(ID_VIEW_BROWSER, "&Browser"),
                           Item(ID_QLM_VIEW_STATUS_BAR, "&Status Bar"), Item(ID_VIEW_OUTPUT, "&Output"), Separator(),
                           Item(ID_VIEW_FULL_SCREEN, leadingBlank ? " To&ggle Full Screen View"
                                                                  : "To&ggle Full Screen View")});
}

MenuItemResource HelpPopup()
{
    return Popup("&Help", {Item(ID_QLM_HELP_CONTENTS, "&Contents"), Separator(),
                           Item(ID_QLM_APP_ABOUT, "&About Quilma...")});
}

// Used by the diagram and text menus; the main window's menu does without it.
MenuItemResource WindowPopup()
{
    return Popup("&Window", {Item(ID_QLM_WINDOW_CASCADE, "&Cascade"), Item(ID_QLM_WINDOW_TILE, "&Tile"),
                             Item(ID_QLM_WINDOW_ARRANGE, "&Arrange Icons"), Item(ID_WINDOW_CLOSE_ALL, "Close al&l")});
}

// The short menu: no Edit, Project, Options or Window popup, and nothing to save, close or print.
// Its Tools popup holds the options alone, because code generation and model checks need a model
// to work on.
MenuResource MainWindowMenu()
{
    MenuResource menu{IDR_QUILMA_MAINFRAME, {}};
    menu.items.push_back(Popup("&File", {Item(ID_QLM_FILE_NEW, "&New\tCtrl+N"),
                                         Item(ID_QLM_FILE_OPEN, "&Open...\tCtrl+O"),
                                         Item(ID_FILE_OPEN_VEXALOR_PROJECT, "Open Vexalor Project"), Separator(),
                                         Item(ID_QLM_FILE_PRINT_SETUP, "P&rint Setup..."), Separator(), RecentFile(),
                                         Separator(), Item(ID_QLM_APP_EXIT, "E&xit")}));
    menu.items.push_back(ViewPopup());
    menu.items.push_back(Popup("&Tools", {Item(ID_TOOLS_OPTIONS, "&Options...")}));
    menu.items.push_back(HelpPopup());
    return menu;
}

// Shared by the module and class diagrams' Tools popups.
MenuItemResource StereotypesPopup()
{
    return Popup("Stereotypes", {Item(ID_STEREOTYPE_MANAGER, "Stereotype manager ..."),
                                 Item(ID_STEREOTYPES_EXPORT, "Export..."), Item(ID_STEREOTYPES_IMPORT, "Import ...")});
}

// Shared by the class and use case diagrams' Tools popups.
MenuItemResource VcPopup()
{
    return Popup("V&C++", {Item(ID_VC_ATTACH_PROJECT, "&Atach VC project ..."),
                           Item(ID_VC_UPDATE_CODE, "&Update code from model"),
                           Item(ID_VC_RELOAD_PROJECT, "&Reload VC++ project"),
                           Item(ID_VC_CHANGE_PATH, "Change VC++ project path ..."), Separator(),
                           Item(ID_VC_CLASS_WIZARD, "Class &Wizard ...")});
}

// What the diagram menus differ in; the module diagram's menu is the default.
struct DiagramMenuShape
{
    // Defaults describe the module diagram, so a shape sets only what differs. A changed default
    // therefore reaches every diagram that does not override it.
    UINT id = IDR_MODULE_DIAGRAM;
    const char* importText = "Import Project...";
    bool leadingBlankInView = true;
    // False drops undo, redo, both lists and the separator after them from the Edit popup.
    bool undoItems = true;
    // False drops Select, the comment entry and their separator from the Options popup, and with
    // them the insert-dialogs entry.
    bool selectAndComment = true;
    const char* commentText = "Insert &comment";
    // Has an effect only while selectAndComment is true, as it is tested inside that branch.
    bool insertDialogs = false;
    // Becomes the Tools popup as it stands, separators included. It has no default entries, so a
    // shape that leaves it unset gets an empty popup.
    Items tools;
};

// Builds the eight popups in a fixed order: File, Edit, View, Project, Options, Tools, Window,
// Help. The shape can change texts and leave out entries, but not popups. File, View and Project
// are written in one expression, whereas Edit and Options are collected step by step because some
// of their entries are conditional.
MenuResource DiagramMenu(const DiagramMenuShape& shape)
{
    MenuResource menu{shape.id, {}};
    menu.items.push_back(Popup(
        "&File", {Item(ID_QLM_FILE_NEW, "&New Project\tCtrl+N"), Item(ID_FILE_IMPORT_PROJECT, shape.importText),
                  Item(ID_QLM_FILE_OPEN, "&Open Project...\tCtrl+O"),
                  Item(ID_FILE_OPEN_VEXALOR_PROJECT, "Open Vexalor Project"),
                  Item(ID_FILE_SAVE_PROJECT, "&Save Project\tCtrl+S"),
                  Item(ID_FILE_SAVE_PROJECT_AS, "Save Project &As..."), Item(ID_FILE_CLOSE_PROJECT, "Close Project"),
                  Separator(), Item(ID_FILE_IMPORT_PETAL, "Import From Petal File"), Separator(),
                  Item(ID_QLM_FILE_PRINT, "&Print...\tCtrl+P"), Item(ID_QLM_FILE_PRINT_PREVIEW, "Print Pre&view"),
                  Separator(), RecentFile(), Separator(), Item(ID_QLM_APP_EXIT, "E&xit")}));
    Items edit;
    // The undo block has to come first, since the assignment replaces the whole list; placed after
    // the push_back calls it would throw away Copy, Select all and Delete. With it the popup has 8
    // entries, without it 3.
    if (shape.undoItems)
        edit = {Item(ID_QLM_EDIT_UNDO, "&Undo\tCtrl+Z"), Item(ID_QLM_EDIT_REDO, "&Redo\tCtrl+Y"),
                Item(ID_EDIT_UNDO_LIST, "Undo list..."), Item(ID_EDIT_REDO_LIST, "Redo list..."), Separator()};
    edit.push_back(Item(ID_QLM_EDIT_COPY, "&Copy\tCtrl+C"));
    edit.push_back(Item(ID_QLM_EDIT_SELECT_ALL, "Select &all\tCtrl+A"));
    edit.push_back(Item(ID_EDIT_DELETE, "&Delete\tDel"));
    menu.items.push_back(Popup("&Edit", std::move(edit)));
    menu.items.push_back(ViewPopup(shape.leadingBlankInView));
    menu.items.push_back(Popup("&Project", {Item(ID_PROJECT_OPEN_LIBRARY, "Open &Library...")}));
    Items options;
    // The separator belongs to this block, so a diagram without these entries starts its popup
    // with Order objects and not with a stray line. The popup ends up with 5 entries for the class
    // diagram, 8 for the module diagram and 9 for the object diagram, which also has the
    // insert-dialogs entry.
    if (shape.selectAndComment) {
        options.push_back(Item(ID_TOOL_SELECT, "&Select"));
        options.push_back(Item(ID_TOOL_COMMENT, shape.commentText));
        if (shape.insertDialogs) options.push_back(Item(ID_OPTIONS_INSERT_DIALOGS, "Insert dialogs..."));
        options.push_back(Separator());
    }
    // The identifiers name the direction of the move: back to front brings the selection forward,
    // as the prompt in AddPrompts says.
    options.push_back(Popup("&Order objects", {Item(ID_ORDER_BACK_TO_FRONT, "&Back to front"),
                                               Item(ID_ORDER_FRONT_TO_BACK, "&Front to back")}));
    options.push_back(Popup("&Align objects",
                            {Item(ID_ALIGN_LEFT, "Align &left"), Item(ID_ALIGN_CENTER, "Align &center"),
                             Item(ID_ALIGN_RIGHT, "Align &right"), Separator(), Item(ID_ALIGN_TOP, "Align &top"),
                             Item(ID_ALIGN_MIDDLE, "Align &middle"), Item(ID_ALIGN_BOTTOM, "Align &bottom")}));
    options.push_back(Popup("&Distribute objects", {Item(ID_DISTRIBUTE_HORIZONTALLY, "Distribute &horizontally"),
                                                    Item(ID_DISTRIBUTE_VERTICALLY, "Distribute &vertically")}));
    options.push_back(Separator());
    options.push_back(Item(ID_OPTIONS_USER_DIRECTORY, "Change User Directory..."));
    menu.items.push_back(Popup("&Options", std::move(options)));
    // The shape is const, so its list is copied here, unlike the local lists above, which are
    // moved.
    menu.items.push_back(Popup("&Tools", shape.tools));
    menu.items.push_back(WindowPopup());
    menu.items.push_back(HelpPopup());
    return menu;
}

// Fills one shape for each diagram kind and turns the shapes into menus. Each menu carries its own
// identifier, which is what tells the results apart.
std::vector<MenuResource> DiagramMenus()
{
    // Entries that several Tools lists share. They are copied into each list, so one object can
    // appear in many menus. The module and state diagrams spell the code generation entry without
    // a mnemonic and so make their own, with the same command.
    const MenuItemResource options = Item(ID_TOOLS_OPTIONS, "&Options...");
    const MenuItemResource replace = Item(ID_TOOLS_REPLACE_UNDEFINED, "Replace undefined types");
    const MenuItemResource arrange = Item(ID_TOOLS_ARRANGE_DIAGRAM, "Arrange Diagram");
    const MenuItemResource codeGeneration = Item(ID_TOOLS_CODE_GENERATION, "&Automatic code generation");
    const MenuItemResource verify = Item(ID_TOOLS_VERIFY_MODEL, "&Verify model");

    // Keeps every default and sets only the tools. Its verify entry has no mnemonic either, but
    // sends the same command as the shared one.
    DiagramMenuShape module;
    module.tools = {Item(ID_TOOLS_CODE_GENERATION, "Automatic code generation"), replace,
                    Item(ID_TOOLS_VERIFY_MODEL, "Verify model"), Separator(), arrange, Separator(),
                    StereotypesPopup(), Separator(), options};

    // Leaves out Select and the comment entry, and is the only diagram with both the VC++ and the
    // Stereotypes popups.
    DiagramMenuShape classes;
    classes.id = IDR_CLASS_DIAGRAM;
    classes.importText = "&Import Project...";
    classes.leadingBlankInView = false;
    classes.selectAndComment = false;
    classes.tools = {codeGeneration, replace, verify,      Separator(),        arrange,    Separator(),
                     VcPopup(),      Separator(), StereotypesPopup(), Separator(), options};

    // No undo entries here. Verification sends ID_TOOLS_VERIFY_STATE_DIAGRAM in place of the model
    // check, so the shared verify entry must not be used, and the list has no arrange entry.
    DiagramMenuShape states;
    states.id = IDR_STATE_DIAGRAM;
    states.undoItems = false;
    states.commentText = "&Comment";
    states.tools = {Item(ID_TOOLS_CODE_GENERATION, "Automatic code generation"), replace,
                    Item(ID_TOOLS_VERIFY_STATE_DIAGRAM, "Verify state diagram"), Separator(), options};

    // The one shape with insertDialogs set; it works because selectAndComment keeps its default of
    // true.
    DiagramMenuShape objects;
    objects.id = IDR_OBJECT_DIAGRAM;
    objects.undoItems = false;
    objects.insertDialogs = true;
    objects.tools = {codeGeneration, replace, verify, Separator(), arrange, Separator(), options};

    // Like the class diagram it drops Select and the comment entry, but it keeps the blank in the
    // full-screen text and has no Stereotypes popup.
    DiagramMenuShape useCases;
    useCases.id = IDR_USECASE_DIAGRAM;
    useCases.importText = "&Import Project...";
    useCases.selectAndComment = false;
    useCases.tools = {codeGeneration, replace, verify, Separator(), arrange, Separator(), VcPopup(), Separator(),
                      options};

    return {DiagramMenu(module), DiagramMenu(classes), DiagramMenu(states), DiagramMenu(objects),
            DiagramMenu(useCases)};
}

// The same menu for each kind of text file; only the identifier differs. Ctrl+S belongs to saving
// the project here too, matching the shortcut table, so the entries that save the file itself show
// no key.
MenuResource TextMenu(UINT id)
{
    MenuResource menu{id, {}};
    menu.items.push_back(Popup(
        "&File", {Item(ID_QLM_FILE_NEW, "&New\tCtrl+N"), Item(ID_QLM_FILE_OPEN, "&Open...\tCtrl+O"),
                  Item(ID_FILE_OPEN_VEXALOR_PROJECT, "Open Vexalor Project"),
                  Item(ID_FILE_SAVE_PROJECT, "&Save project\tCtrl+S"),
                  Item(ID_FILE_SAVE_PROJECT_AS, "Save Project &As..."), Item(ID_FILE_CLOSE_PROJECT, "Close project"),
                  Separator(), Item(ID_QLM_FILE_SAVE, "Sa&ve File"), Item(ID_QLM_FILE_SAVE_AS, "Save File As..."),
                  Separator(), Item(ID_FILE_IMPORT_PETAL, "Import From Petal File"), Separator(),
                  Item(ID_QLM_FILE_PRINT, "&Print...\tCtrl+P"), Item(ID_QLM_FILE_PRINT_PREVIEW, "Print Pre&view"),
                  Separator(), RecentFile(), Separator(), Item(ID_QLM_APP_EXIT, "E&xit")}));
    menu.items.push_back(Popup("&Edit", {Item(ID_QLM_EDIT_CUT, "Cu&t\tCtrl+X"), Item(ID_QLM_EDIT_COPY, "&Copy\tCtrl+C"),
                                         Item(ID_QLM_EDIT_PASTE, "&Paste\tCtrl+V"), Item(ID_EDIT_DELETE, "&Delete\tDel"),
                                         Separator(), Item(ID_QLM_EDIT_FIND, "&Find...\tAlt+F3"),
                                         Item(ID_QLM_EDIT_REPLACE, "&Replace...")}));
    menu.items.push_back(ViewPopup());
    // Sends the same commands as the diagram menus, so one handler can serve both. Arranging,
    // stereotypes and VC++ are left out.
    menu.items.push_back(Popup("&Tools", {Item(ID_TOOLS_CODE_GENERATION, "&Automatic code generation"),
                                          Item(ID_TOOLS_REPLACE_UNDEFINED, "Replace undefined types"),
                                          Item(ID_TOOLS_VERIFY_MODEL, "&Verify model"), Separator(),
                                          Item(ID_TOOLS_OPTIONS, "&Options...")}));
    menu.items.push_back(WindowPopup());
    menu.items.push_back(HelpPopup());
    return menu;
}

// One menu holds all context popups: each top-level entry is a popup for one kind of item, and its
// title serves as a label. Titles are not unique: counted from 0, Class is at 1 and 18, and
// InstaClass at 9 and 19. A title alone therefore cannot pick a popup, while a lookup by position,
// as with GetSubMenu, depends on the order of the calls below: a popup added in the middle shifts
// all that follow.
MenuResource ContextPopups()
{
    const MenuItemResource properties = Item(ID_SYMBOL_PROPERTIES, "&Properties");
    MenuResource menu{IDR_CONTEXT_POPUPS, {}};
    // Has to be a reference: with a copy the popups would go into a local list and the returned
    // menu would be empty.
    Items& p = menu.items;
    p.push_back(Popup("Project", {Popup("Insert", {Item(ID_PROJECT_INSERT_CLASS_DIAGRAM, "Class Diagram"),
                                                   Item(ID_PROJECT_INSERT_OBJECT_DIAGRAM, "Object Diagram")}),
                                  Item(ID_PROJECT_REMOVE, "Remove"), Item(ID_PROJECT_PROPERTIES, "&Properties"),
                                  Popup("Filters", {Item(ID_PROJECT_FILTER_ALL_SHEETS, "All sheets")})}));
    // The fuller of the two Class popups: it can add members, list clients, manage stereotypes and
    // hide the class. The later one has Set principal instead.
    p.push_back(Popup("Class", {Item(ID_CLASS_NEW_ATTRIBUTE, "New attribute"), Item(ID_CLASS_NEW_METHOD, "New method"),
                                Item(ID_GO_TO_STATE_DIAGRAM, "Go to &state diagram"), Separator(), properties,
                                Item(ID_SELECT_IN_BROWSER, "Select in &browser"), Item(ID_CLASS_CLIENTS, "&Clients"),
                                Item(ID_STEREOTYPES, "Stere&otypes..."),
                                Item(ID_CLASS_STEREOTYPED_MEMBERS, "Stereotyped &members visibility ..."),
                                Item(ID_CLASS_HIDE, "&Hide")}));
    // Code generation starts out grayed and stays so until some code enables it. Properties is
    // written out because its text has no mnemonic here, but it sends the same command as the
    // shared entry.
    p.push_back(Popup("Browser", {Popup("Go to", {Item(ID_BROWSER_GO_TO_DIAGRAM, "&Diagram representation"),
                                                  Separator(), Item(ID_BROWSER_HEADER_FILE, "&Header file"),
                                                  Item(ID_BROWSER_SOURCE_FILE, "&Source file")}),
                                  Item(ID_SYMBOL_PROPERTIES, "Properties"), Separator(),
                                  Item(ID_BROWSER_CLIENTS, "Clients"), Item(ID_BROWSER_BASE_CLASSES, "&Base Classes ..."),
                                  Item(ID_BROWSER_DERIVED_CLASSES, "&Derived Classes ..."), Separator(),
                                  Item(ID_BROWSER_CODE_GENERATION, "Code generation...", MF_STRING | MF_GRAYED),
                                  Item(ID_BROWSER_OPTIONS, "&Options"), Item(ID_BROWSER_FIND, "&Find")}));
    // The entries under New send ID_TOOL_ commands, as Select and the comment entry of the Options
    // popup do, so an element is created through its drawing tool and not through a separate
    // command.
    p.push_back(Popup("StateDiag", {Popup("&New", {Item(ID_TOOL_NORMAL_STATE, "&Normal state"),
                                                   Item(ID_TOOL_INITIAL_STATE, "&Initial state"),
                                                   Item(ID_TOOL_FINAL_STATE, "&Final state"),
                                                   Item(ID_TOOL_TRANSITION, "&Transition"),
                                                   Item(ID_TOOL_HISTORY_STATE, "&History state")}),
                                    Item(ID_STATE_NEST, "N&est"), Item(ID_GO_TO_PARENT, "Go to &parent")}));
    // Hide has its own command for each kind of element: association, class, instantiated class,
    // module, composed module and use relation. Copying a popup for a new kind means changing that
    // identifier as well.
    p.push_back(Popup("Assoc", {Item(ID_ASSOC_REPRESENT_AS_ATTRIBUTE, "Represent as attribute"),
                                Item(ID_ASSOC_VERTICAL_ROLE_NAME, "&Vertical role name"), Separator(), properties,
                                Item(ID_SELECT_IN_BROWSER, "Select in &browser"), Item(ID_ASSOC_HIDE, "&Hide")}));
    p.push_back(Popup("Transition", {properties}));
    // Adding an object diagram and going to the use case diagram send the same commands as in the
    // module diagram's popup, whereas Show/Hide has one command for classes and another for
    // modules.
    p.push_back(Popup("ClassDiag", {Popup("&New", {Item(ID_TOOL_CLASS, "&Class"),
                                                   Item(ID_TOOL_TEMPLATE_CLASS, "&Template class"),
                                                   Item(ID_TOOL_INSTANTIATED_CLASS, "&Instantiated class"),
                                                   Item(ID_TOOL_GENERALIZATION, "&Generalization"),
                                                   Item(ID_TOOL_ASSOCIATION, "&Association"),
                                                   Item(ID_TOOL_ASSOCIATION_CLASS, "A&ssociation class"),
                                                   Item(ID_TOOL_ASSOCIATION_CONSTRAINT, "Ass&ociation constraint"),
                                                   Item(ID_TOOL_ENUMERATED, "&Enumerated..."),
                                                   Item(ID_TOOL_SUBDOMAIN, "&Subdomain...")}),
                                    Item(ID_ADD_OBJECT_DIAGRAM, "&Add object diagram"),
                                    Item(ID_GO_TO_USECASE_DIAGRAM, "Go to Use Case diagram"),
                                    Item(ID_GO_TO_PARENT, "Go to &parent"), Item(ID_STEREOTYPES, "Stere&otypes..."),
                                    Item(ID_CLASS_DIAGRAM_SHOW_HIDE, "Show/Hide entities..."),
                                    Item(ID_DIAGRAM_STEREOTYPED_MEMBERS, "Stereotyped &members visibility ..."),
                                    Item(ID_ADD_DESIGN_PATTERN, "Add &Design Pattern")}));
    // The two entries are a pair: the one marked + adds a region to the state and the one marked -
    // removes one.
    p.push_back(Popup("State", {properties, Item(ID_STATE_ADD_REGION, "&Ortogonal+"),
                                Item(ID_STATE_REMOVE_REGION, "O&rtogonal-")}));
    // This popup and InterDiag send the same ID_GO_TO_OTHER_OBJECT_VIEW: the command switches to
    // the other of the two views, and only the text says which one that is.
    p.push_back(Popup("ObjectDiag", {Popup("&New", {Item(ID_TOOL_OBJECT, "&Object"), Item(ID_TOOL_ACTOR, "&Actor"),
                                                    Item(ID_TOOL_LINK, "&Link")}),
                                     Item(ID_GO_TO_OTHER_OBJECT_VIEW, "&Go to interaction diagram"),
                                     Item(ID_OBJECT_GO_TO_PARENT, "Go to &parent")}));
    p.push_back(Popup("InstaClass", {properties, Item(ID_SELECT_IN_BROWSER, "Select in &browser"),
                                     Item(ID_CLASS_CLIENTS, "&Clients"), Item(ID_INSTANTIATED_CLASS_HIDE, "&Hide")}));
    p.push_back(Popup("InterDiag", {Popup("&New", {Item(ID_TOOL_INTERACTION_OBJECT, "&Object"),
                                                   Item(ID_TOOL_INTERACTION_MESSAGE, "&Message")}),
                                    Item(ID_GO_TO_OTHER_OBJECT_VIEW, "Go to object diagram"),
                                    Item(ID_OBJECT_GO_TO_PARENT, "Go to &parent")}));
    p.push_back(Popup("Object", {properties}));
    p.push_back(Popup("Message", {properties}));
    // Going to the parent uses ID_MODULE_GO_TO_PARENT here. The class and state diagrams share
    // ID_GO_TO_PARENT, the object and interaction diagrams have ID_OBJECT_GO_TO_PARENT, and the
    // use case diagram has its own, so these are not interchangeable.
    p.push_back(Popup("ModuleDiag", {Popup("&New", {Item(ID_TOOL_SIMPLE_MODULE, "&Simple module"),
                                                    Item(ID_TOOL_COMPOSED_MODULE, "&Composed module"),
                                                    Item(ID_TOOL_USE_RELATION, "&Use relation")}),
                                     Item(ID_ADD_OBJECT_DIAGRAM, "&Add new object diagram"),
                                     Item(ID_GO_TO_USECASE_DIAGRAM, "Go to Use Case diagram"),
                                     Item(ID_MODULE_GO_TO_PARENT, "&Go to parent"),
                                     Item(ID_STEREOTYPES, "Stere&otypes..."),
                                     Item(ID_MODULE_DIAGRAM_SHOW_HIDE, "Show/Hide entities...")}));
    // A simple module leads to a class diagram, while a composed one leads to another module
    // diagram; that is the main difference between the two popups. Both select in the browser with
    // the module's own command, not with the one that classes and relations use.
    p.push_back(Popup("Module", {properties, Item(ID_MODULE_SELECT_IN_BROWSER, "Select in &browser"),
                                 Item(ID_GO_TO_CLASS_DIAGRAM, "&Go to class diagram"),
                                 Item(ID_STEREOTYPES, "Stere&otypes..."), Item(ID_MODULE_HIDE, "&Hide")}));
    p.push_back(Popup("Use relation", {properties, Item(ID_SELECT_IN_BROWSER, "Select in &bowser"),
                                       Item(ID_USE_RELATION_HIDE, "&Hide")}));
    p.push_back(Popup("Composed module", {properties, Item(ID_MODULE_SELECT_IN_BROWSER, "Select in &browser"),
                                          Item(ID_GO_TO_MODULE_DIAGRAM, "&Go to module diagram"),
                                          Item(ID_ADD_OBJECT_DIAGRAM, "&Add new object diagram"),
                                          Item(ID_COMPOSED_MODULE_HIDE, "&Hide")}));
    p.push_back(Popup("TextBox", {Item(ID_TEXT_FONT, "&Font...")}));
    // The second Class popup, with Set principal and without the entries that add members, list
    // clients or hide the class. InstaClass below is likewise the second of its title.
    p.push_back(Popup("Class", {properties, Item(ID_SELECT_IN_BROWSER, "Select in browser"),
                                Item(ID_GO_TO_STATE_DIAGRAM, "Go to &state diagram"),
                                Item(ID_SET_PRINCIPAL, "Set principal")}));
    p.push_back(Popup("InstaClass", {properties, Item(ID_SET_PRINCIPAL, "Set principal"),
                                     Item(ID_CLASS_CLIENTS, "&Clients")}));
    p.push_back(Popup("UseCaseDiag", {Popup("New", {Item(ID_TOOL_USECASE_ACTOR, "Actor"), Item(ID_TOOL_USE_CASE, "Use Case"),
                                                    Item(ID_TOOL_COMMUNICATES, "Communicates"),
                                                    Item(ID_TOOL_INCLUDE, "Include"), Item(ID_TOOL_EXTENDS, "Extends")}),
                                      Item(ID_USECASE_GO_TO_PARENT, "Go to parent")}));
    p.push_back(Popup("Use Case", {Item(ID_USECASE_GO_TO_OBJECT_DIAGRAM, "Go to object diagram"),
                                   Item(ID_USECASE_NEW_SCENARIO, "Create new scenario"),
                                   Item(ID_USECASE_EXTENSION_POINTS, "Extension points")}));
    p.push_back(Popup("Actor", {Item(ID_ACTOR_INTERFACE, "Interface")}));
    // A popup for each end of the relation. The Actor part sends the same command as the Actor
    // popup itself.
    p.push_back(Popup("Communicates", {Popup("Use Case", {Item(ID_COMMUNICATES_GO_TO_INTERFACE, "Go to interface object"),
                                                          Item(ID_COMMUNICATES_NEW_INTERFACE, "New interface object")}),
                                       Popup("Actor", {Item(ID_ACTOR_INTERFACE, "Interface")})}));
    p.push_back(Popup("Library", {Item(ID_LIBRARY_OPEN_GRAPHICS, "Open &Graphics"),
                                  Item(ID_LIBRARY_CLOSE_GRAPHICS, "Close &Graphics"),
                                  Item(ID_LIBRARY_CLOSE, "&Close Library")}));
    // Repeats Options and Find from the Browser popup with the same commands and adds Refresh,
    // with no entry that needs a selected item.
    p.push_back(Popup("Browser Options", {Item(ID_BROWSER_OPTIONS, "&Options"), Item(ID_BROWSER_FIND, "&Find"),
                                          Item(ID_BROWSER_REFRESH, "&Refresh")}));
    p.push_back(Popup("BrowserDiagrams", {Item(ID_BROWSER_OPEN_DIAGRAM, "&Open")}));
    return menu;
}

// FVIRTKEY is set for every shortcut, so key is a virtual-key code. Letters have to be capitals,
// whose codes match their characters: 'A' is 0x41, while 'a' would be 0x61, the numeric keypad's
// 1. For Ctrl+S the flags come to 1 | 2 | 8 = 0x0B. FNOINVERT keeps the menu bar from flashing.
// The casts cut key and command to 16 bits, so a command above 0xFFFF would not survive.
ACCEL Key(BYTE mods, UINT key, UINT cmd) { return {BYTE(FVIRTKEY | FNOINVERT | mods), WORD(key), WORD(cmd)}; }

// Copy, paste, cut and undo each have two keys, the Ctrl+letter form and the older one, such as
// Ctrl+Insert for copy. The plain Delete key is not in the table, so it reaches the focused window
// as an ordinary key.
AcceleratorResource MainAccelerators()
{
    // Function key codes run on from F1, so F6 is 0x70 + 5 = 0x75.
    constexpr UINT kF1 = 0x70, kF6 = 0x75;
    // The same identifier as the main window's menu; the two do not clash because menus and
    // accelerator tables are separate resource types.
    return {IDR_QUILMA_MAINFRAME,
            {Key(FCONTROL, 'A', ID_QLM_EDIT_SELECT_ALL), Key(FCONTROL, 'C', ID_QLM_EDIT_COPY),
             Key(FCONTROL, VK_INSERT, ID_QLM_EDIT_COPY), Key(FCONTROL, 'F', ID_QLM_EDIT_FIND),
             Key(FCONTROL, 'N', ID_QLM_FILE_NEW), Key(FCONTROL, 'O', ID_QLM_FILE_OPEN),
             Key(FCONTROL, 'P', ID_QLM_FILE_PRINT), Key(FCONTROL, 'S', ID_FILE_SAVE_PROJECT),
             Key(FCONTROL, 'V', ID_QLM_EDIT_PASTE), Key(FSHIFT, VK_INSERT, ID_QLM_EDIT_PASTE),
             Key(FCONTROL, 'X', ID_QLM_EDIT_CUT), Key(FCONTROL, VK_DELETE, ID_QLM_EDIT_CUT),
             Key(FCONTROL, 'Z', ID_QLM_EDIT_UNDO), Key(FALT, VK_BACK, ID_QLM_EDIT_UNDO),
             Key(FCONTROL, 'Y', ID_QLM_EDIT_REDO), Key(0, VK_ESCAPE, ID_TOOL_DROP), Key(0, kF1, ID_QLM_HELP_CONTENTS),
             Key(0, kF6, ID_QLM_NEXT_PANE), Key(FSHIFT, kF6, ID_QLM_PREV_PANE)}};
}

// Each string has the identifier of its command. The usual MFC form applies: the text before the
// line break is the status bar's prompt and the text after it the tooltip, so Save project is the
// tip for saving the project. Entries without a line break, such as the one for the output window,
// have a prompt only.
void AddPrompts(CResourceModule& m)
{
    // Commands that appear only in the context popups, such as ID_CLASS_HIDE, have no string in
    // this list. A new command that needs a prompt or a tooltip gets its line here under the
    // identifier its menu entry uses.
    m.AddStrings({
        {ID_TOOL_SELECT, "Select an item\nSelect"},
        {ID_ORDER_BACK_TO_FRONT, "Move item(s) forward\nForward"},
        {ID_ORDER_FRONT_TO_BACK, "Move item(s) back\nBack"},
        {ID_TOOL_COMMENT, "Insert comment item\nComment"},
        {ID_EDIT_DELETE, "Deletes the  selection\nDelete"},
        {ID_ALIGN_LEFT, "Align left\nAlign left"},
        {ID_ALIGN_RIGHT, "Align right\nAlign right"},
        {ID_ALIGN_TOP, "Align up\nAlign up"},
        {ID_ALIGN_BOTTOM, "Align down\nAlign down"},
        {ID_FILE_SAVE_PROJECT, "Save the active project\nSave project"},
        {ID_VIEW_STANDARD_TOOLBAR, "Shows or hides the standard toolbar"},
        {ID_VIEW_BROWSER, "Shows or hides the project browser and properties window"},
        {ID_TOOLS_CODE_GENERATION, "C++ code generation"},
        {ID_TOOLS_VERIFY_MODEL, "Checks model for inconsistencies"},
        {ID_VIEW_OUTPUT, "Shows or hides the output window"},
        {ID_FILE_CLOSE_PROJECT, "Close the active project\nClose project"},
        {ID_ALIGN_CENTER, "Center the items vertically within diagram\n Center vertical"},
        {ID_ALIGN_MIDDLE, "Center the items horizontally within diagram\n Center horizontal"},
        {ID_DISTRIBUTE_HORIZONTALLY, "Space across\nSpace across"},
        {ID_DISTRIBUTE_VERTICALLY, "Space down\nSpace down"},
        {ID_WINDOW_CLOSE_ALL, "Close all open windows"},
        {ID_VIEW_FORMAT_TOOLBAR, "Shows or hides the document formatting toolbar"},
        {ID_FILE_SAVE_PROJECT_AS, "Save the active project with a new name\nSave As"},
        {ID_TOOLS_ARRANGE_DIAGRAM, "Automatically lays out the diagram, spacing objects and redrawing relations"},
        {ID_OPTIONS_USER_DIRECTORY, "Changes the current user directory"},
        {ID_FILE_IMPORT_PROJECT, "Import from project files..."},
        {ID_FILE_IMPORT_PETAL, "Import from Rational(r) Rose(tm) Petal files..."},
        {ID_TOOLS_OPTIONS, "Changes options"},
        {ID_PROJECT_OPEN_LIBRARY, "Opens an existing library"},
        {ID_TOOLS_REPLACE_UNDEFINED, "Try to replace undefined types with defined types, based on Future type property"},
        {ID_EDIT_UNDO_LIST, "Shows a list of previously executed comands"},
        {ID_EDIT_REDO_LIST, "Shows a list of previously undone comands"},
        {ID_VC_ATTACH_PROJECT, "Inserts in Quilma project GUI classes"},
        {ID_VC_UPDATE_CODE, "Updates VC++ project from Quilma model"},
        {ID_VC_RELOAD_PROJECT, "Updates model with latest code changes"},
        {ID_VC_CLASS_WIZARD, "Class wizard for VC++ project"},
        {ID_VC_CHANGE_PATH, "Changes the location of VC++ project"},
        {ID_VIEW_FULL_SCREEN, "Switch between full screen mode and normal mode\nToggle Full Screen"},
        {ID_QLM_FILE_NEW, "Create a new document\nNew"},
        {ID_QLM_FILE_OPEN, "Open an existing document\nOpen"},
        {ID_QLM_FILE_SAVE, "Save the active document\nSave"},
        {ID_QLM_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
        {ID_QLM_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
        {ID_QLM_FILE_PRINT, "Print the active document\nPrint"},
        {ID_QLM_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
        {ID_QLM_FILE_MRU_FIRST, "Open this document"},
        {ID_QLM_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
        {ID_QLM_EDIT_CUT, "Cuts the selection and moves it to the Clipboard\nCut"},
        {ID_QLM_EDIT_FIND, "Finds the specified text\nFind"},
        {ID_QLM_EDIT_PASTE, "Inserts the Clipboard contents at the insertion point\nPaste"},
        {ID_QLM_EDIT_REPLACE, "Replaces specific text with different text\nReplace"},
        {ID_QLM_EDIT_SELECT_ALL, "Select the entire document\nSelect All"},
        {ID_QLM_EDIT_UNDO, "Undoes the last action\nUndo"},
        {ID_QLM_EDIT_REDO, "Redo the previously undone action\nRedo"},
        {ID_QLM_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
        {ID_QLM_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
        {ID_QLM_WINDOW_TILE, "Arrange windows as non-overlapping tiles\nTile Windows"},
        {ID_QLM_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
        {ID_QLM_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
        {ID_QLM_HELP_CONTENTS, "Displays online documantation for Quilma"},
        {ID_QLM_VIEW_EDIT_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
        {ID_QLM_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    });
}

} // namespace

// Adds 14 menus in all: the main window's, five for diagrams, five for text files, the context
// popups and the two small popups written out below. The shortcuts and prompts follow.
void QlmAddMenus(CResourceModule& m)
{
    m.AddMenu(MainWindowMenu());
    // The vector returned by DiagramMenus lives until the loop ends and nobody else reads it, so
    // each menu can be moved out. The loop variable has to be a non-const reference; from a const
    // one std::move would make a copy.
    for (MenuResource& menu : DiagramMenus()) m.AddMenu(std::move(menu));
    // A further kind of text file needs only its identifier in this list.
    for (UINT id : {IDR_TEXT_CPP, IDR_TEXT_C, IDR_TEXT_H, IDR_TEXT_INL, IDR_TEXT_TMP}) m.AddMenu(TextMenu(id));
    m.AddMenu(ContextPopups());
    // The first three entries of the View popup again, with the same commands; only the mnemonic
    // of the edit toolbar differs, d in place of E.
    m.AddMenu({IDR_TOOLBAR_POPUP,
               {Popup("Toolbar", {Item(ID_VIEW_STANDARD_TOOLBAR, "&Standard toolbar"),
                                  Item(ID_QLM_VIEW_EDIT_TOOLBAR, "E&dit toolbar"),
                                  Item(ID_VIEW_FORMAT_TOOLBAR, "&Format toolbar")})}});
    // Shares its commands with the Edit popup of the text menus but shows no keys. Being a
    // separate menu, it is loaded by its own identifier and does not count among the positions in
    // ContextPopups.
    m.AddMenu({IDR_EDIT_POPUP, {Popup("EDIT_POPUP", {Item(ID_QLM_EDIT_CUT, "Cu&t\t"), Item(ID_QLM_EDIT_COPY, "&Copy"),
                                                     Item(ID_QLM_EDIT_PASTE, "&Paste")})}});
    m.AddAccelerators(MainAccelerators());
    AddPrompts(m);
}
