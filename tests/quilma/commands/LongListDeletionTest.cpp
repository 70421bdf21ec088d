// A deletion step that takes many entities out of the middle of long lists
// (the diagram's drawing order, the module's classes and relations, the
// project's identifiers): the rest keep their order, and undo and redo
// give back each list's exact order and the project's exact bytes, twice.
// The lists are long enough that the step's list files are used.

#include "DeletionTestSupport.h"

#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/QLMAssociation.h"

#include <algorithm>
#include <functional>
#include <string>

namespace
{

// The predicates in kRows write their bounds as plain numbers for this count: i >= 75 is the
// newest quarter only while there are 100 classes. Change both together.
constexpr int kClasses = 100;

// Copies the pointers, so the result is a snapshot that later edits of the list leave alone. An
// empty list gives an empty vector, because both ends of the range are then the same.
template <class T> std::vector<T*> Items(CArray<T*, T*>& list)
{
    return std::vector<T*>(list.GetData(), list.GetData() + list.GetSize());
}

std::vector<QLMKERNELID> Ids(QLMIdArray& ids)
{
    return std::vector<QLMKERNELID>(ids.GetData(), ids.GetData() + ids.GetSize());
}

// What a table row selects: class i's box, and the line from class i - 1 to class i.
struct Row
{
    const char* name;
    std::function<bool(int)> box;
    // Asked only for i > 0, because class 0 has no line to a class before it.
    std::function<bool(int)> line;
};

bool None(int)
{
    return false;
}

const Row kRows[] = {
    {"EveryThirdClassOfTheMiddle", [](int i) { return i >= 30 && i < 70 && i % 3 == 0; }, None},
    {"ABlockOfClassesWithTheLinesAmongThem", [](int i) { return i >= 40 && i < 60; },
     [](int i) { return i > 40 && i < 60; }},
    {"ScatteredLinesAlone", None, [](int i) { return i % 4 == 1; }},
    {"TheNewestQuarter", [](int i) { return i >= 75; }, None},
    {"TheOldestQuarter", [](int i) { return i < 25; }, None},
    {"Everything", [](int) { return true; }, [](int i) { return i > 0; }},
};

} // namespace

// Builds a chain in which each class after the first is associated with the one before it. The
// test parameter is an index into kRows, not the row itself.
class LongListDeletionTest : public DeletionTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        DeletionTest::SetUp();
        for (int i = 0; i < kClasses; ++i)
        {
            classIds.push_back(kernel->AddClass(shopId, 0, ("C" + std::to_string(i)).c_str()));
            auto* box = new COMTClass;
            box->SetEntityId(classIds.back());
            doc.AddObject(box);
            // Ten boxes to a row: class 37 goes to x = 100 + 7 * 200 = 1500 and y = -100 - 3 * 150
            // = -550.
            box->Place(100 + (i % 10) * 200, -100 - (i / 10) * 150);
            boxes.push_back(box);
            if (i == 0)
            {
                // The null entry keeps lines, boxes and classIds on the same index, so lines[i] is
                // the line that ends at class i.
                lines.push_back(nullptr);
                continue;
            }
            auto* line = new COMTAssociation;
            line->SetEntityId(kernel->AddAssociation(classIds[i - 1], classIds[i]).first);
            line->SetSource(boxes[i - 1]);
            line->SetTarget(box);
            // Both end boxes are told of the line, besides the line knowing its two ends.
            boxes[i - 1]->AddLine(line);
            box->AddLine(line);
            // The line is added after both its boxes, so boxes and lines alternate in the order of
            // adding. The document gets 100 boxes and 99 lines, and a block of classes is spread
            // among lines in its list.
            doc.AddObject(line);
            lines.push_back(line);
        }
        doc.SetModifiedFlag(FALSE);
    }

    // Each list the step edits, as it stands.
    struct Lists
    {
        std::vector<CObiectGrafic*> objects;
        std::vector<QLMClass*> classes;
        std::vector<QLMTypeRelation*> relations;
        // One entry for each element of classIds, in that order.
        std::vector<std::vector<QLMRelation*>> classRelations;
        std::vector<QLMKERNELID> ids;
        std::vector<BYTE> bytes;
    };
    Lists Take()
    {
        Lists lists;
        lists.objects = doc.GetObjectArray();
        lists.classes = Items(Shop()->GetClasses());
        lists.relations = Items(Shop()->GetTypeRelations());
        for (QLMKERNELID id : classIds)
        {
            auto* cls = Get<QLMClass>(id);
            // A class that is deleted at this moment gets an empty entry, so that entry i still
            // belongs to class i when two snapshots are compared.
            lists.classRelations.push_back(cls != nullptr ? Items(cls->GetRelations())
                                                          : std::vector<QLMRelation*>());
        }
        lists.ids = Ids(Project()->GetIdList());
        lists.bytes = Store();
        return lists;
    }
    // Compares pointers, so undo has to bring back the same objects and not equal copies. The
    // identifiers are left out on purpose: undo may return them at other positions, and the test
    // checks their order itself.
    void ExpectSame(const Lists& now, const Lists& expected, const std::string& step)
    {
        EXPECT_EQ(now.objects, expected.objects) << step;
        EXPECT_EQ(now.classes, expected.classes) << step;
        EXPECT_EQ(now.relations, expected.relations) << step;
        EXPECT_EQ(now.classRelations, expected.classRelations) << step;
        // A plain truth check, so that a failure prints the text from Difference and not two whole
        // byte vectors.
        EXPECT_TRUE(now.bytes == expected.bytes) << step << ": " << Difference(now.bytes, expected.bytes);
    }

    CClassDiagDoc doc;
    RecordingView view;
    std::vector<QLMKERNELID> classIds;
    std::vector<COMTClass*> boxes;
    std::vector<COMTAssociation*> lines;
};

TEST_P(LongListDeletionTest, ManyFromTheMiddleGoInOrderAndComeBackInPlace)
{
    const Row& row = kRows[GetParam()];
    std::vector<QLMKERNELID> goingClasses;
    for (int i = 0; i < kClasses; ++i)
    {
        if (row.box(i))
        {
            doc.SelectObject(nullptr, nullptr, boxes[i], FALSE);
            goingClasses.push_back(classIds[i]);
        }
        if (i > 0 && row.line(i))
            doc.SelectObject(nullptr, nullptr, lines[i], FALSE);
    }
    // Taken before the step runs, because undo is expected to restore the selection too, in this
    // order.
    const std::vector<CObiectGrafic*> selection = doc.GetSelectionList();
    const Lists before = Take();

    ASSERT_TRUE(Run(DeletionCommands::MakeDeleteSelection(&doc, &view, 1, *manager)));
    const Lists after = Take();
    // What stays keeps its order: each list is the one before less what went.
    auto kept = [](auto all, auto stays)
    {
        // remove_if keeps the survivors in their relative order, which is the order expected of
        // the edited list. The lambda works on its own copy, so the snapshot stays whole for the
        // comparisons after undo.
        all.erase(std::remove_if(all.begin(), all.end(), [&](auto item) { return !stays(item); }), all.end());
        return all;
    };
    EXPECT_EQ(after.objects,
              kept(before.objects, [this](CObiectGrafic* object) { return doc.IndexOf(object) >= 0; }));
    // The predicate also reads GetId() of classes that were just deleted. This relies on the step
    // keeping the removed objects alive for undo.
    EXPECT_EQ(after.classes,
              kept(before.classes, [this](QLMClass* cls) { return IsRegistered(cls->GetId()); }));
    // The registry decides what should be left, not the selection, since the rows that select
    // boxes alone do not name the relations of those classes.
    EXPECT_EQ(after.relations, kept(before.relations, [this](QLMTypeRelation* relation)
                                    { return IsRegistered(relation->GetId()); }));
    EXPECT_EQ(after.ids, kept(before.ids, [this](QLMKERNELID id) { return IsRegistered(id); }));
    for (QLMKERNELID id : goingClasses)
        EXPECT_FALSE(IsRegistered(id)) << id;
    // No class goes that was not selected: the first row must leave exactly 14 fewer, and the row
    // of lines alone the same number.
    EXPECT_EQ(after.classes.size(), before.classes.size() - goingClasses.size());
    EXPECT_LT(after.objects.size(), before.objects.size());

    // The second round undoes a state that a redo made, not the first run, so what redo records
    // for the next undo is tested as well.
    for (int round = 0; round < 2; ++round)
    {
        const std::string step = "round " + std::to_string(round);
        ASSERT_TRUE(manager->Undo()) << step;
        const Lists undone = Take();
        ExpectSame(undone, before, step + " undo");
        EXPECT_EQ(doc.GetSelectionList(), selection) << step;
        // Every identifier is back; those that stayed keep their order.
        std::vector<QLMKERNELID> sortedNow = undone.ids;
        std::vector<QLMKERNELID> sortedBefore = before.ids;
        std::sort(sortedNow.begin(), sortedNow.end());
        std::sort(sortedBefore.begin(), sortedBefore.end());
        EXPECT_EQ(sortedNow, sortedBefore) << step;
        // The identifiers that stayed must fill the front of the list in their old order, so those
        // that came back can only follow them.
        EXPECT_EQ(std::vector<QLMKERNELID>(undone.ids.begin(),
                                           undone.ids.begin() + std::ptrdiff_t(after.ids.size())),
                  after.ids)
            << step;

        ASSERT_TRUE(manager->Redo()) << step;
        const Lists redone = Take();
        ExpectSame(redone, after, step + " redo");
        EXPECT_EQ(redone.ids, after.ids) << step;
    }
}

// The end of the range is exclusive, so the indexes are 0 to 5 and a new row is picked up by
// itself. Row names become test names and must therefore be unique and made of characters that
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Selections, LongListDeletionTest, ::testing::Range(0, int(std::size(kRows))),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return std::string(kRows[info.param].name); });
