// Taking elements out of long lists and putting them back while a deletion
// step's list files are open answers exactly as without them: the same
// indexes, the same lists, through repeated elements and edits made around
// the two helpers.

#include "quilma/commands/DeletionSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

struct Item
{
};
using ItemList = CArray<Item*, Item*>;

// Runs the steps on a list of count items (item k at index k, and the
// repeats appended) and answers what each step answered and the list after it.
// Steps: "t k" takes item k out, "p k i" puts it back at i, "a k" appends
// it and "r i" removes index i without the helpers.
std::vector<std::string> RunSteps(std::vector<Item>& items, int count, const std::vector<int>& repeats,
                                  const char* steps)
{
    ItemList list;
    for (int k = 0; k < count; ++k)
        list.Add(&items[std::size_t(k)]);
    for (int k : repeats)
        list.Add(&items[std::size_t(k)]);
    std::vector<std::string> trace;
    std::istringstream in(steps);
    std::string step;
    while (in >> step)
    {
        int k = 0;
        in >> k;
        Item* item = &items[std::size_t(k)];
        std::string answer = step;
        if (step == "t")
            answer += " " + std::to_string(DeletionSupport::TakeOut(list, item));
        else if (step == "p")
        {
            int index = 0;
            in >> index;
            DeletionSupport::PutBack(list, index, item);
        }
        else if (step == "a")
            list.Add(item);
        else if (step == "r")
            list.RemoveAt(k);
        for (int i = 0; i < int(list.GetSize()); ++i)
            answer += " " + std::to_string(list[i] - items.data());
        trace.push_back(answer);
    }
    return trace;
}

} // namespace

TEST(ListEditsTest, TakesAndPutsAnswerAsWithoutTheFiles)
{
    struct Row
    {
        const char* what;
        std::vector<int> repeats;
        const char* steps;
    };
    const Row rows[] = {
        {"many from the middle, back in reverse order",
         {},
         "t 40 t 41 t 50 t 60 t 61 t 62 p 62 56 p 61 56 p 60 56 p 50 48 p 41 40 p 40 40"},
        {"newest first, back oldest first", {}, "t 99 t 98 t 97 p 97 97 p 98 98 p 99 99"},
        {"an element listed twice", {5, 70}, "t 5 t 70 t 5 t 5 p 5 5 p 5 99 p 70 98 p 70 70"},
        {"put back while listed", {}, "t 30 p 30 30 p 30 10 t 31 a 31 p 31 31"},
        {"an edit around the helpers between them", {}, "t 20 r 0 t 21 a 0 p 21 20 p 20 20 r 5 p 5 5"},
        {"absent elements", {}, "t 10 t 10 p 10 200 p 10 3"},
        {"shrinking below a filed length and back",
         {},
         "t 1 t 2 t 3 t 4 t 5 t 6 t 7 t 8 t 9 t 10 p 10 9 p 9 8 p 8 7 p 7 6 p 6 5"},
    };
    for (const Row& row : rows)
    {
        // 70 elements: the list is filed; taking ten makes it too short for a file.
        const int count = std::string(row.what).find("shrinking") == 0 ? 70 : 100;
        std::vector<Item> items(std::size_t(count) + 1);
        const std::vector<std::string> plain = RunSteps(items, count, row.repeats, row.steps);
        std::vector<std::string> filed;
        {
            const DeletionSupport::ListEdits edits;
            filed = RunSteps(items, count, row.repeats, row.steps);
        }
        EXPECT_EQ(filed, plain) << row.what;
    }
}
