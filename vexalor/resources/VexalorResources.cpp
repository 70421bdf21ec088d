/*
 * Draws the toolbar, list and tree images in code and hands them, with strings, the toolbar layout
 * and dialog templates, to the resource module. Each drawing function paints palette characters
 * onto a Strip, a row of equal cells, and Strip turns the result into a bitmap table that points
 * at kept copies of the rows. VxlAddResources is the entry point: it first calls the functions
 * that add menus, cursors, icons and further dialogs, then adds what is built here. The program's
 * main function runs it before the application object exists.
 */
#include "vexalor/resources/VexalorResources.h"

#include "framework/ui/CListCtrl.h"
#include "framework/ui/CTreeCtrl.h"
#include "framework/ui/Resources.h"
#include "framework/ui/UiTypes.h"
#include "vexalor/resources/resource.h"

#include <string>
#include <vector>

namespace {

// A strip of images drawn on a character grid; the rows live as long as the program.
class Strip
{
public:
    // The images stand side by side in one grid: 4 images of 16 by 15 make 15 rows of 64
    // characters. height must be at least 1, because Resource reads the first row.
    Strip(int imageWidth, int height, int count, char background)
        : m_w(imageWidth), m_rows(std::size_t(height), std::string(std::size_t(imageWidth * count), background))
    {
    }
    void Fill(int image, int x0, int y0, int x1, int y1, char c)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Put(image, x, y, c);
    }
    // Paints just the one-pixel border, both corners included, so it goes after a Fill of the same
    // box; a Fill afterwards would cover it.
    void Frame(int image, int x0, int y0, int x1, int y1, char c)
    {
        for (int x = x0; x <= x1; ++x) {
            Put(image, x, y0, c);
            Put(image, x, y1, c);
        }
        for (int y = y0; y <= y1; ++y) {
            Put(image, x0, y, c);
            Put(image, x1, y, c);
        }
    }
    // x and y count within one image. Points outside it are dropped, so a shape that runs over its
    // cell does not spill into the neighbour. With width 16, x = 5 of image 2 lands in column 2 *
    // 16 + 5 = 37. The image number must be below the count given to the constructor.
    void Put(int image, int x, int y, char c)
    {
        if (y < 0 || y >= int(m_rows.size()) || x < 0 || x >= m_w) return;
        m_rows[std::size_t(y)][std::size_t(image * m_w + x)] = c;
    }
    BitmapResource Resource(UINT id)
    {
        // The table holds bare pointers into these strings, and the Strip is gone once the drawing
        // function returns. When keep grows, its inner vectors are moved, not copied, so the
        // strings stay where they are and pointers from earlier calls remain valid. That is also
        // why the loop reads keep.back() and not m_rows.
        static std::vector<std::vector<std::string>> keep; // the rows outlive the table
        keep.push_back(m_rows);
        BitmapResource b;
        b.nID = id;
        b.width = int(m_rows.front().size());
        b.height = int(m_rows.size());
        b.palette = StandardPalette();
        for (const std::string& r : keep.back()) b.rows.push_back(r.c_str());
        return b;
    }

private:
    int m_w;
    std::vector<std::string> m_rows;
};

// Insert / New, Delete, Move Up, Move Down on light grey (16 by 15 each).
BitmapResource ListTools(UINT id, bool folderFirst)
{
    Strip s(16, 15, 4, '7');
    if (folderFirst) {
        s.Fill(0, 1, 5, 12, 12, 'B');
        s.Frame(0, 1, 4, 12, 12, '3');
        s.Fill(0, 2, 3, 6, 4, '3');
    } else {
        s.Fill(0, 2, 3, 11, 12, 'F');
        s.Frame(0, 2, 3, 11, 12, '0');
    }
    s.Fill(0, 11, 1, 13, 5, 'B'); // a star for "new"
    // Two diagonals, each two pixels wide, that meet at columns 7 and 8 in row 7 when i is 3.
    for (int i = 0; i < 7; ++i) { // a red cross
        s.Put(1, 4 + i, 4 + i, '9');
        s.Put(1, 5 + i, 4 + i, '9');
        s.Put(1, 10 - i, 4 + i, '9');
        s.Put(1, 11 - i, 4 + i, '9');
    }
    // The up head widens from columns 7 to 8 in row 3 to columns 3 to 12 in row 7; the down head
    // mirrors it, from row 11 up to row 7.
    for (int i = 0; i < 5; ++i) { // arrows up and down
        s.Fill(2, 7 - i, 3 + i, 8 + i, 3 + i, '4');
        s.Fill(3, 7 - i, 11 - i, 8 + i, 11 - i, '4');
    }
    s.Fill(2, 6, 8, 9, 12, '4');
    s.Fill(3, 6, 2, 9, 6, '4');
    return s.Resource(id);
}

// The entity images of the browser (16 by 16 on green): 0 text, 4/5 module,
// 7-10 class (with and without children, template), 11 attribute, 12 method,
// 14 alias, 15 version.
BitmapResource Entities()
{
    Strip s(16, 16, 16, 'A');
    for (int i = 0; i < 16; ++i) {
        // Images 13 and 15 have no case and get the small default square. An image number is a
        // position in the strip, so a picture inserted between others would renumber those after
        // it.
        switch (i) {
        case 0: s.Fill(i, 3, 2, 12, 13, 'F'); s.Frame(i, 3, 2, 12, 13, '8'); break;
        case 1: case 2: case 3: s.Fill(i, 2, 4, 13, 12, 'B'); s.Frame(i, 2, 4, 13, 12, '3'); break;
        case 4: case 5:
            s.Fill(i, 3, 2, 12, 13, 'F');
            s.Frame(i, 3, 2, 12, 13, i == 4 ? '4' : '9');
            for (int y = 5; y < 12; y += 2) s.Fill(i, 5, y, 10, y, '8');
            break;
        case 6: s.Fill(i, 2, 2, 13, 13, 'E'); break;
        case 7: case 8: case 9: case 10:
            // The fill tells 7 and 8 from 9 and 10; the corner block marks 8 and 10. The block
            // comes last because it paints over the border.
            s.Fill(i, 2, 3, 13, 12, i >= 9 ? 'D' : 'B');
            s.Frame(i, 2, 3, 13, 12, '0');
            s.Fill(i, 2, 6, 13, 6, '0');
            if (i == 8 || i == 10) s.Fill(i, 11, 9, 13, 12, '4');
            break;
        case 11: s.Fill(i, 5, 5, 10, 10, 'E'); s.Frame(i, 5, 5, 10, 10, '6'); break;
        case 12: s.Fill(i, 4, 4, 11, 11, 'D'); s.Frame(i, 4, 4, 11, 11, '5'); break;
        case 14:
            s.Fill(i, 2, 5, 13, 10, 'F');
            s.Frame(i, 2, 5, 13, 10, '0');
            s.Fill(i, 5, 7, 10, 8, '4');
            break;
        default: s.Fill(i, 6, 6, 9, 9, '8'); break;
        }
    }
    return s.Resource(IDB_ENTITIES);
}

// The close glyph of the sizing bars (7 by 7, white transparent) and spares.
BitmapResource BarButtons()
{
    // Image 0 alone is drawn; the other eight stay background.
    Strip s(7, 7, 9, 'F');
    for (int i = 0; i < 7; ++i) {
        s.Put(0, i, i, '0');
        s.Put(0, 6 - i, i, '0');
    }
    return s.Resource(IDB_BARBUTTONS);
}

// The folder tree: 0 closed folder, 1 open folder, 2 home (16 by 16 on green).
BitmapResource Folders()
{
    Strip s(16, 16, 3, 'A');
    s.Fill(0, 1, 4, 14, 13, 'B');
    s.Frame(0, 1, 4, 14, 13, '3');
    s.Fill(0, 1, 2, 6, 3, '3');
    s.Fill(1, 1, 4, 14, 13, 'B');
    s.Frame(1, 1, 4, 14, 13, '3');
    s.Fill(1, 3, 7, 15, 13, 'F');
    s.Frame(1, 3, 7, 15, 13, '3');
    for (int i = 0; i < 7; ++i) s.Fill(2, 7 - i, 1 + i, 8 + i, 1 + i, '9');
    s.Fill(2, 3, 8, 12, 14, 'F');
    s.Frame(2, 3, 8, 12, 14, '0');
    s.Fill(2, 7, 11, 8, 14, '1');
    return s.Resource(IDB_FOLDERS);
}

// The main toolbar's 14 glyphs (16 by 15 on light grey), in button order:
// New Project, Open, Save Project, Cut, Copy, Paste, Project Browser,
// Predefined Macros, Include Directories, Analyze Module, Stop Analysis,
// Export, About, context help.
BitmapResource MainToolBar()
{
    Strip s(16, 15, 14, '7');
    auto page = [&](int i, int x0, int y0, int x1, int y1) {
        s.Fill(i, x0, y0, x1, y1, 'F');
        s.Frame(i, x0, y0, x1, y1, '0');
    };
    auto folder = [&](int i) {
        s.Fill(i, 1, 5, 13, 13, 'B');
        s.Frame(i, 1, 5, 13, 13, '3');
        s.Fill(i, 2, 3, 6, 4, '3');
    };
    page(0, 3, 1, 12, 13); // new project: a sheet with a star
    s.Fill(0, 10, 0, 13, 3, 'B');
    folder(1); // open
    s.Fill(2, 1, 1, 13, 13, '4'); // save: a disk
    s.Fill(2, 4, 1, 10, 5, 'F');
    s.Fill(2, 4, 9, 10, 13, '8');
    for (int k = 0; k < 6; ++k) { // cut: scissors
        s.Put(3, 4 + k, 1 + k, '0');
        s.Put(3, 11 - k, 1 + k, '0');
    }
    s.Frame(3, 2, 8, 6, 12, '4');
    s.Frame(3, 9, 8, 13, 12, '4');
    page(4, 1, 1, 8, 9); // copy: two sheets
    page(4, 6, 5, 13, 13);
    s.Fill(5, 2, 2, 11, 13, '3'); // paste: a board and a sheet
    page(5, 6, 5, 14, 14);
    s.Fill(6, 1, 1, 13, 13, 'F'); // project browser: a small tree
    s.Frame(6, 1, 1, 13, 13, '0');
    s.Fill(6, 3, 3, 5, 4, '4');
    s.Fill(6, 4, 5, 4, 10, '8');
    s.Fill(6, 5, 7, 9, 7, '8');
    s.Fill(6, 5, 10, 9, 10, '8');
    page(7, 1, 2, 14, 12); // predefined macros: "#"
    // Each k draws one upright and one bar: column 5 with row 4, then column 9 with row 8.
    for (int k : {5, 9}) {
        s.Fill(7, k, 4, k, 10, '0');
        s.Fill(7, 3, k - 1, 12, k - 1, '0');
    }
    folder(8); // include directories: a folder with a plus
    s.Fill(8, 9, 7, 9, 11, '9');
    s.Fill(8, 7, 9, 11, 9, '9');
    // The first pass fills column 3 from row 1 to 13; the last reaches column 8 from row 6 to 8,
    // so the shape narrows to the right.
    for (int k = 0; k < 6; ++k) s.Fill(9, 3, 1 + k, 3 + k, 13 - k, '2'); // analyze: a green arrow
    s.Fill(10, 3, 2, 12, 11, '9'); // stop: a red square
    for (int k = 0; k < 5; ++k) s.Fill(11, 8 - k, 2 + k, 8 + k, 2 + k, 'C'); // export: an arrow up
    s.Fill(11, 6, 7, 10, 13, 'C');
    s.Fill(12, 6, 2, 8, 4, '4'); // about: "i"
    s.Fill(12, 6, 6, 8, 13, '4');
    s.Fill(13, 2, 2, 3, 10, '0'); // context help: a pointer and "?"
    for (int k = 0; k < 6; ++k) s.Put(13, 3 + k, 3 + k, '0');
    s.Frame(13, 9, 2, 13, 6, '4');
    s.Fill(13, 11, 8, 11, 9, '4');
    s.Fill(13, 11, 12, 11, 13, '4');
    return s.Resource(IDR_MAINFRAME);
}

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

} // namespace

void VxlAddResources(CResourceModule& m)
{
    m.AddStrings({
        {IDS_APP_NAME, "Vexalor"},
        {ID_MACRO_INSERT, "\nInsert"},
        {ID_MACRO_DELETE, "\nDelete"},
        {ID_MACRO_MOVE_UP, "\nMove Up"},
        {ID_MACRO_MOVE_DOWN, "\nMove Down"},
        {ID_DIR_NEW, "\nNew..."},
        {ID_DIR_DELETE, "\nDelete"},
        {ID_DIR_MOVE_UP, "\nMove Up"},
        {ID_DIR_MOVE_DOWN, "\nMove Down"},
        {ID_HIDE_DOCKED, "Hides the docked window\nHide docked window"},
    });

    // Cursors and icons are registered through global framework functions, so those two calls take
    // no module.
    VxlAddMenus(m);
    VxlAddCursors();
    VxlAddIcons();
    VxlAddDialogs(m);
    m.AddBitmap(MainToolBar());
    // Glyphs go to commands in order and a 0 takes none: leaving the zeros out gives 14 commands
    // for the 14 images of MainToolBar. For example 57635, the fourth command, gets image 3, the
    // scissors, and equals 0xE123, the id of Cut in the menus. Adding or moving a button therefore
    // means changing both lists together.
    m.AddToolBar({IDR_MAINFRAME, 16, 15,
                  {32778, 57601, 32775, 0, 57635, 57634, 57637, 0, 32783, 32774, 32776, 0, 32910, 32912, 32782, 0,
                   57664, 57669}});
    m.AddBitmap(Entities());
    m.AddBitmap(BarButtons());
    m.AddBitmap(ListTools(IDB_MACROTOOLS, false));
    m.AddBitmap(ListTools(IDB_DIRTOOLS, true));
    m.AddBitmap(Folders());

    // A child dialog without a caption, made to sit inside another one (DS_CONTROL). WS_GROUP on
    // the first radio button starts a group that the second one joins, so choosing one clears the
    // other; the two must stay together in this order.
    DialogResource child;
    child.nID = IDD_FILEDLG;
    child.style = WS_CHILD | WS_CLIPSIBLINGS | DS_CONTROL;
    child.cx = 280;
    child.cy = 23;
    child.fontName = "MS Shell Dlg";
    child.items = {
        {"STATIC", "", IDC_FILEDLG_STANDARD, 0, 0, 280, 8, WS_CHILD, 0},
        {"BUTTON", "Open in &editor", IDC_OPEN_EDITOR, 67, 10, 80, 10,
         kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0},
        {"BUTTON", "Add to &project", IDC_ADD_PROJECT, 155, 10, 80, 10, kChild | BS_AUTORADIOBUTTON, 0},
    };
    m.AddDialog(child);

    DialogResource folder;
    folder.nID = IDD_FOLDERDLG;
    folder.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    folder.cx = 195;
    folder.cy = 212;
    folder.caption = "Choose Folder";
    // Add starts disabled. Close is the default button and has the id IDOK, so Enter arrives as
    // IDOK.
    folder.items = {
        {"STATIC", "&Folder name:", 0xFFFF, 7, 7, 181, 8, kChild, 0},
        {"EDIT", "", IDC_FOLDER_NAME, 7, 17, 181, 14, kChild | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 0},
        {"SysTreeView32", "Folders", IDC_FOLDER_TREE, 7, 36, 181, 148,
         kChild | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP, 0},
        {"BUTTON", "&Add", IDC_FOLDER_ADD, 84, 191, 50, 14, kChild | WS_DISABLED | WS_TABSTOP, 0},
        {"BUTTON", "&Close", IDOK, 138, 191, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
    };
    m.AddDialog(folder);

    DialogResource analyze;
    analyze.nID = IDD_ANALYZE;
    analyze.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    analyze.cx = 238;
    analyze.cy = 122;
    analyze.caption = "Analyze file";
    // The check boxes are 10 units wide, so their own texts have no room; the words the user reads
    // are the separate labels at x = 30, which have ids of their own.
    analyze.items = {
        {"STATIC", "File:", 0xFFFF, 7, 7, 30, 8, kChild, 0},
        {"STATIC", "", IDC_FILE_PATH, 40, 7, 191, 24, kChild, 0},
        {"STATIC", "Options:", IDC_OPTIONS_LABEL, 7, 38, 60, 8, kChild, 0},
        {"STATIC", "Analyze method bodies", IDC_METHOD_BODIES_LABEL, 30, 52, 120, 8, kChild, 0},
        {"BUTTON", "Check1", IDC_METHOD_BODIES, 15, 51, 10, 10, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
        {"STATIC", "Library analysis", IDC_LIBRARY_LABEL, 30, 66, 120, 8, kChild, 0},
        {"BUTTON", "Check2", IDC_LIBRARY, 15, 65, 10, 10, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
        {"BUTTON", "Proceed", IDOK, 127, 101, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
        {"BUTTON", "Cancel", IDCANCEL, 181, 101, 50, 14, kChild | WS_TABSTOP, 0},
    };
    m.AddDialog(analyze);

    DialogResource find;
    find.nID = IDD_FINDENTITY;
    // Sizable: long signatures and parents' paths need room; the list and its columns follow.
    find.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    find.cx = 290;
    find.cy = 195;
    find.caption = "Find Entity";
    // Search is the default button but has its own id, so Enter arrives as IDC_FIND_SEARCH and not
    // as the IDOK that ends a dialog by default. The list lets one row be selected at a time. The
    // result text ends at 160 + 28 = 188, 7 above the bottom edge.
    find.items = {
        {"STATIC", "Name of entity to find:", 0xFFFF, 7, 7, 100, 8, kChild, 0},
        {"EDIT", "", IDC_FIND_NAME, 7, 17, 216, 14, kChild | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 0},
        {"BUTTON", "Types of the nodes to search for", 0xFFFF, 7, 36, 140, 36, kChild | BS_GROUPBOX, 0},
        {"BUTTON", "Module", IDC_FIND_MODULE, 13, 47, 60, 10, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
        {"BUTTON", "Class", IDC_FIND_CLASS, 78, 47, 60, 10, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
        {"BUTTON", "Attribute", IDC_FIND_ATTRIBUTE, 13, 58, 60, 10, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
        {"BUTTON", "Method", IDC_FIND_METHOD, 78, 58, 60, 10, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
        {"BUTTON", "Options", 0xFFFF, 153, 36, 70, 36, kChild | BS_GROUPBOX, 0},
        {"BUTTON", "Match case", IDC_FIND_MATCH_CASE, 159, 47, 60, 10, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
        {"BUTTON", "Whole name", IDC_FIND_WHOLE_NAME, 159, 58, 60, 10, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
        {"BUTTON", "&Search", IDC_FIND_SEARCH, 233, 7, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
        {"BUTTON", "&Close", IDC_FIND_CLOSE, 233, 24, 50, 14, kChild | WS_TABSTOP, 0},
        {"SysListView32", "", IDC_FIND_RESULTS, 7, 78, 276, 78,
         kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0},
        // Room for the lines on matches the hide options keep out of sight.
        {"STATIC", "Result", IDC_FIND_RESULT_TEXT, 7, 160, 276, 28, kChild, 0},
    };
    m.AddDialog(find);
}
