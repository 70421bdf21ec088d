/*
 * Turns the host's layout text into pages of rows in two cuts: at # into tokens, then each row
 * token at the backslash into fields.
 */
#include "outside/praxtel/PraxtelLayout.h"

#include <cstddef>

namespace
{

// Neighbouring separators give empty parts and empty text gives one empty part, so the result
// never lacks a first element: "a#b#" becomes "a", "b", "".
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
    {
        if (i == text.size() || text[i] == separator)
        {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

} // namespace

std::vector<PraxtelPage> ParsePraxtelLayout(const std::string& text)
{
    std::vector<PraxtelPage> pages;
    const std::vector<std::string> tokens = Split(text, '#');
    std::size_t i = 0;
    // A page: its name, "{", rows, "}"; the text ends with "#", so the last token is empty.
    while (i + 1 < tokens.size() && tokens[i + 1] == "{")
    {
        PraxtelPage page;
        page.name = tokens[i];
        i += 2;
        bool closed = false;
        for (; i < tokens.size(); ++i)
        {
            if (tokens[i] == "}")
            {
                closed = true;
                ++i;
                break;
            }
            const std::vector<std::string> fields = Split(tokens[i], '\\');
            PraxtelRow row;
            // Safe on an empty token too, since Split returns at least one field; "Size" alone
            // becomes an enabled Edit row.
            row.name = fields[0];
            row.kind = fields.size() > 1 ? fields[1] : "Edit";
            row.state = fields.size() > 2 ? fields[2] : "Enable";
            page.rows.push_back(std::move(row));
        }
        // A page without its "}" is dropped whole, rows included.
        if (!closed)
            break;
        pages.push_back(std::move(page));
    }
    return pages;
}
