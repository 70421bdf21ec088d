// Where a method's body lies in a text meant to hold its generated
// definition: found by the definition's comment, signature and body marker,
// wherever the file put it, and refused when the text holds another
// signature or no definition of the method at all.

#include "CodeGenTestSupport.h"

#include "quilma/kernel/QLMMethodBodyPlace.h"

TEST_F(CodeGenTest, ABodyIsFoundByItsOwnDefinitionOnly)
{
    QLMMethod* add = Method(kernel->AddMethod("add", intType, pointId));
    kernel->AddParameter("a", intType, add->GetId());
    QLMMethod* run = Method(kernel->AddMethod("run", voidType, pointId));
    Class(pointId)->SetSourceFileName("CodeGen/Shapes/Point.cpp");
    add->GetBody()->SetExpression("if (a > 0) { return '}' + a; } // }\n\treturn \"}\" [0];\n");
    CString scratch;
    const std::string addText = add->GenerateDefinition(scratch, 0).str();
    const std::string runText = run->GenerateDefinition(scratch, 0).str();
    const std::string body = "if (a > 0) { return '}' + a; } // }\n\treturn \"}\" [0];\n";
    ASSERT_NE(addText.find(body), std::string::npos) << addText;
    const std::string file = "#include \"Point.h\"\n\n" + runText + addText;
    const int bodyAt = int(file.rfind(body));
    ASSERT_TRUE(IsCheckedBodyPlace(add));
    const int recordedStart = add->GetBodyStart();
    const int recordedEnd = add->GetBodyEnd();

    struct Row
    {
        const char* what;
        std::string text;
        int recordedStart; // the place the method recorded, however stale
        bool found;
        int start; // expected, when found
    } const rows[] = {
        {"as generated", file, bodyAt, true, bodyAt},
        {"a stale place", file, 3, true, bodyAt},
        {"lines put before it", "// notes\n// more\n" + file, bodyAt, true, bodyAt + 17},
        {"another signature", "#include \"Point.h\"\n\n" + runText, bodyAt, false, 0},
        {"its definition cut short", file.substr(0, std::size_t(bodyAt) + 5), bodyAt, false, 0},
        {"another class's file", "/* \nImplementation of add operation*/\nint Line::_internaladd(int a)\n{\n"
                                 "\n\t// body:\nreturn a;\n}\n",
         bodyAt, false, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        int start = row.recordedStart;
        int end = -1;
        ASSERT_EQ(FindBodyPlace(add, row.text, start, end), row.found);
        if (!row.found)
        {
            EXPECT_EQ(start, row.recordedStart);
            continue;
        }
        EXPECT_EQ(start, row.start);
        ASSERT_GT(end, start);
        EXPECT_EQ(row.text.substr(std::size_t(start), std::size_t(end - start)), body);
        EXPECT_EQ(row.text[std::size_t(end)], '}');
    }
    // Looking changed nothing the method recorded.
    EXPECT_EQ(add->GetBodyStart(), recordedStart);
    EXPECT_EQ(add->GetBodyEnd(), recordedEnd);
    EXPECT_EQ(add->GetBodyTextState(), 1);
}
