// Storing a method body edited in its text window: the body and its end
// change, and the methods after it in the same file move with the text.
#include "KernelTestSupport.h"

#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMMethodBodyEdit.h"
#include "quilma/kernel/QLMSemanticInfo.h"

namespace
{

struct Row
{
    const char* name;
    const char* file;
    int start, end;
    bool conditions;    // pre- and post-condition texts exist
    int expectedStart;  // after the edit
};

// The edited method's body is bytes 10-20 of "a.cpp" and becomes 25 bytes long.
const Row kRows[] = {
    {"later", "a.cpp", 30, 40, true, 45},
    {"just after", "a.cpp", 25, 28, false, 40}, // starts fewer than 15 bytes after the old end
    {"earlier", "a.cpp", 0, 5, true, 0},
    {"other file", "b.cpp", 30, 40, true, 30},
};

} // namespace

using MethodBodyEdit = KernelTest;

TEST_F(MethodBodyEdit, ABodyMadeFifteenBytesLongerMovesOnlyTheLaterMethodsOfItsFile)
{
    QLMProject* project = MakeCurrentProject();
    auto make = [&](const char* name, const char* file, int start, int end, bool conditions) {
        auto* method = new QLMMethod(name, "", project);
        project->RegisterEntity(method);
        method->SetBodyFile(file);
        method->SetBodyStart(start);
        method->SetBodyEnd(end);
        method->SetPreconditionStart(start - 3);
        method->SetPreconditionEnd(start - 1);
        method->SetPostconditionStart(end + 1);
        method->SetPostconditionEnd(end + 3);
        if (conditions)
        {
            method->GetPrecondition()->SetTranslation("pre");
            method->GetPostcondition()->SetTranslation("post");
        }
        return method;
    };
    QLMMethod* edited = make("edited", "a.cpp", 10, 20, true);
    std::vector<QLMMethod*> others;
    for (const Row& row : kRows)
        others.push_back(make(row.name, row.file, row.start, row.end, row.conditions));

    const CString text = CString("0123456789") + "{ 23 bytes of body  }\n" + "" + CString(std::string(40, '-').c_str());
    QLMStoreEditedBody(edited, text, 35);

    EXPECT_EQ(edited->GetBodyEnd(), 35);
    EXPECT_STREQ(edited->GetBody()->GetExpression().GetString(), std::string(text.GetString() + 10, 25).c_str());
    EXPECT_EQ(edited->GetPostconditionStart(), 36);
    EXPECT_EQ(edited->GetPreconditionStart(), 7); // before the body: stays
    for (std::size_t i = 0; i < others.size(); ++i)
    {
        const Row& row = kRows[i];
        SCOPED_TRACE(row.name);
        const int shift = row.expectedStart - row.start;
        EXPECT_EQ(others[i]->GetBodyStart(), row.expectedStart);
        EXPECT_EQ(others[i]->GetBodyEnd(), row.end + shift);
        // The condition ranges move only when their texts exist.
        const int conditionShift = row.conditions ? shift : 0;
        EXPECT_EQ(others[i]->GetPreconditionStart(), row.start - 3 + conditionShift);
        EXPECT_EQ(others[i]->GetPostconditionEnd(), row.end + 3 + conditionShift);
    }
}
