#pragma once
// The grid's layout as the host sends it: "Page#{#name\Kind\State#...}#Next#{#}#".

#include <string>
#include <vector>

struct PraxtelRow
{
    std::string name;
    std::string kind;  // "Edit", "BoolComboBox", "ComboBox", ...
    std::string state; // "Enable", "Grayed", "Black", "UserEnable"
};

struct PraxtelPage
{
    std::string name;
    std::vector<PraxtelRow> rows;
};

// Pages in order; a text that breaks off keeps what was complete before it.
std::vector<PraxtelPage> ParsePraxtelLayout(const std::string& text);
