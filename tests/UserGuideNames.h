#pragma once
// What a user guide calls menus and items, set against the menus the program
// builds: the texts of a menu's items at every depth as the user reads them,
// and the names a part of the guide sets in bold ("File > Save Project" is
// two names).

#include "framework/ui/CMenu.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

// An item's text without its "&" marks, its shortcut after the tab and blanks around.
inline std::string PlainMenuText(const CString& text)
{
    std::string plain;
    for (const char* c = text.GetString(); *c != '\0' && *c != '\t'; ++c)
        if (*c != '&' || c[1] == '&')
            plain += *c == '&' ? *++c : *c;
    const auto first = plain.find_first_not_of(' ');
    const auto last = plain.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : plain.substr(first, last - first + 1);
}

inline void CollectMenuTexts(CMenu* menu, std::set<std::string>& texts)
{
    for (UINT i = 0; menu != nullptr && i < menu->GetMenuItemCount(); ++i)
    {
        CString text;
        menu->GetMenuString(i, text, MF_BYPOSITION);
        if (const std::string plain = PlainMenuText(text); !plain.empty())
            texts.insert(plain);
        CollectMenuTexts(menu->GetSubMenu(int(i)), texts);
    }
}

inline std::string ReadGuide(const std::string& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The bold names of the part of the guide that starts at the heading with the
// id and ends at the next heading of its level or above.
inline std::vector<std::string> BoldNamesOfPart(const std::string& html, const std::string& id)
{
    std::vector<std::string> names;
    const std::regex heading("<h([1-3]) id=\"" + id + "\">");
    std::smatch at;
    if (!std::regex_search(html, at, heading))
        return names;
    const int level = std::stoi(at[1].str());
    const std::size_t start = std::size_t(at.position(0) + at.length(0));
    std::size_t end = html.size();
    for (int upper = 1; upper <= level; ++upper)
        end = std::min(end, html.find("<h" + std::to_string(upper), start));
    const std::string part = html.substr(start, end - start);
    static const std::regex bold("<b>([^<]*)</b>");
    for (auto it = std::sregex_iterator(part.begin(), part.end(), bold); it != std::sregex_iterator(); ++it)
    {
        // A name broken over two lines of the file is one name.
        static const std::regex blanks("\\s+");
        std::string path = std::regex_replace((*it)[1].str(), blanks, " ");
        for (std::size_t arrow; (arrow = path.find(" &gt; ")) != std::string::npos;)
        {
            names.push_back(path.substr(0, arrow));
            path.erase(0, arrow + 6);
        }
        names.push_back(path);
    }
    return names;
}
