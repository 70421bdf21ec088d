/*
 * Draws the small pictures of the tree items and tabs from seven shared outlines instead of
 * storing a bitmap for each. QlmAddTreeResources walks a table of bitmap id, outline and colour;
 * for each entry the outline is turned into rows of palette digits, which become a bitmap in the
 * module. The generated rows are kept in static storage, because the bitmap data is passed on as
 * bare pointers to text. Three tab titles are added last.
 */
#include "quilma/resources/ui/QuilmaTreeResources.h"

#include "framework/ui/Resources.h"

#include <deque>
#include <string>
#include <vector>

namespace
{

// The outlines the item pictures are made of: '#' is drawn in the kind's
// colour, 'o' in black, the rest stays white (the image list's mask).
enum Shape
{
    // The values index kShapes directly, so both must keep the same order, and a new shape needs
    // its outline at the same position.
    kBox,     // types and classes
    kFolder,  // modules and projects
    kRound,   // states, objects
    kArrow,   // relations
    kSheet,   // diagrams
    kPerson,  // actors
    kDiamond, // everything else
};

// Each outline must have 16 strings of 16 characters. A missing string would be a null pointer,
// from which Rows can't build a std::string.
const char* const kShapes[][16] = {
    {"................", "................", ".oooooooooooooo.", ".o############o.", ".o############o.",
     ".oooooooooooooo.", ".o############o.", ".o############o.", ".oooooooooooooo.", ".o############o.",
     ".o############o.", ".o############o.", ".oooooooooooooo.", "................", "................",
     "................"},
    {"................", "................", ".ooooo..........", ".o###o..........", ".oooooooooooooo.",
     ".o############o.", ".o############o.", ".o############o.", ".o############o.", ".o############o.",
     ".o############o.", ".o############o.", ".oooooooooooooo.", "................", "................",
     "................"},
    {"................", "................", "....oooooooo....", "...o########o...", "..o##########o..",
     ".o############o.", ".o############o.", ".o############o.", ".o############o.", ".o############o.",
     "..o##########o..", "...o########o...", "....oooooooo....", "................", "................",
     "................"},
    {"................", "................", "................", "..........o.....", "..........oo....",
     "..........o#o...", ".ooooooooo##o...", ".o############o.", ".ooooooooo##o...", "..........o#o...",
     "..........oo....", "..........o.....", "................", "................", "................",
     "................"},
    {"................", ".ooooooooooo....", ".o#########oo...", ".o#########o#o..", ".o#########oooo.",
     ".o############o.", ".o#oooo#######o.", ".o#o##o#oooo##o.", ".o#oooo#o##o##o.", ".o######oooo##o.",
     ".o############o.", ".o############o.", ".oooooooooooooo.", "................", "................",
     "................"},
    {"................", "......oooo......", ".....o####o.....", ".....o####o.....", "......oooo......",
     "..oooooooooooo..", ".......##.......", ".......##.......", ".......##.......", "......o##o......",
     ".....o#..#o.....", "....o#....#o....", "...o#......#o...", "................", "................",
     "................"},
    {"................", "................", ".......oo.......", "......o##o......", ".....o####o.....",
     "....o######o....", "...o########o...", "..o##########o..", "...o########o...", "....o######o....",
     ".....o####o.....", "......o##o......", ".......oo.......", "................", "................",
     "................"},
};

// An id must not repeat within the table, nor match the bitmaps 290 to 292, 301 and 337 of the
// tool dialogs if both sets go to one module.
struct Picture
{
    UINT id;
    Shape shape;
    char colour; // an index of the standard palette
};

// The item pictures, by bitmap id (the access marks of members are drawn
// with the class symbols).
const Picture kPictures[] = {
    {128, kDiamond, '7'}, {130, kDiamond, 'B'}, {207, kFolder, 'B'}, {208, kBox, 'E'}, {210, kArrow, '4'},
    {211, kRound, 'A'},   {213, kRound, '6'},   {214, kArrow, '2'},  {215, kSheet, 'D'}, {216, kBox, 'A'},
    {217, kArrow, 'D'},   {229, kFolder, '9'},  {237, kFolder, '3'}, {238, kBox, '7'},   {239, kBox, 'B'},
    {240, kBox, 'D'},     {247, kArrow, '9'},   {285, kPerson, 'C'}, {286, kRound, 'E'}, {287, kArrow, '0'},
    {288, kArrow, 'C'},   {289, kFolder, 'E'},  {299, kArrow, '5'},  {300, kArrow, '1'}, {324, kSheet, 'E'},
    {325, kSheet, 'B'},   {367, kDiamond, '5'},
    // The tab icons: the model tree, the files, the overview.
    {275, kFolder, 'B'},  {277, kSheet, 'F'},   {279, kSheet, 'A'},
};

std::vector<const char*> Rows(const Picture& picture)
{
    // The rows live as long as the resource table.
    static std::deque<std::string> storage;
    // The pointers gathered here point into the strings of the deque. Adding at a deque's end
    // doesn't move its elements, so they stay valid; a vector could move its strings as it grows.
    std::vector<const char*> rows;
    for (const char* line : kShapes[picture.shape])
    {
        std::string row(line);
        // For picture 210, an arrow in colour 4, the row ".o############o." becomes
        // "F04444444444440F". A colour of F, as in picture 277, fills the shape with the mask's
        // white and leaves just the black lines.
        for (char& c : row)
            c = c == '#' ? picture.colour : c == 'o' ? '0' : 'F';
        storage.push_back(row);
        rows.push_back(storage.back().c_str());
    }
    return rows;
}

} // namespace

void QlmAddTreeResources(CResourceModule& m)
{
    // Every run adds 16 strings per picture to the storage and frees none, so this is meant to run
    // once.
    for (const Picture& picture : kPictures)
        m.AddBitmap(StandardBitmap(picture.id, 16, Rows(picture)));
    // The blanks at both ends are part of the titles, so a comparison with them must include the
    // blanks.
    m.AddStrings({{111, " Model "}, {134, " Overview "}, {1341, " Files "}});
}
