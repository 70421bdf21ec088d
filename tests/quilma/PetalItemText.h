#pragma once
// A Petal file's class "Item" of two operations as Rose writes it (tabs of
// eight columns, spaces between them) beside a class "Shelf", read by the
// reader's tests and imported by the program's; and the edit that damages it.

#include <gtest/gtest.h>

#include <string>

namespace petal_text
{
inline const std::string kItem = "(object Design \"Logical View\"\n"
                                 "    root_category \t(object Class_Category \"Logical View\"\n"
                                 "\tlogical_models \t(list unit_reference_list\n"
                                 "\t    (object Class \"Item\"\n"
                                 "\t\toperations \t(list Operations\n"
                                 "\t\t    (object Operation \"GetPrice\"\n"
                                 "\t\t\tresult     \t\"Real\"\n"
                                 "\t\t\tuid        \t0)\n"
                                 "\t\t    (object Operation \"SetPrice\"\n"
                                 "\t\t\tparameters \t(list Parameters\n"
                                 "\t\t\t    (object Parameter \"price\"\n"
                                 "\t\t\t\ttype       \t\"Real\"))\n"
                                 "\t\t\tresult     \t\"void\"\n"
                                 "\t\t\tuid        \t0)))\n"
                                 "\t    (object Class \"Shelf\"\n"
                                 "\t\tquid       \t\"35A24B7A0004\"))))\n";

// The text with the first `from` in it replaced; a test fails where `from`
// is not found.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to = "")
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}
} // namespace petal_text
