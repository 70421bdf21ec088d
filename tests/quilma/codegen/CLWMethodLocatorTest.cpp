// Locating a method's body in a C++ source.

#include "quilma/codegen/CLWAnaliser.h"
#include "tests/quilma/codegen/ClwTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// "@" marks where the result's begin lies (the byte after the head) and "$"
// the closing brace; both are taken out of the source before the scan.
struct LocateCase
{
    const char* name;
    std::string source;
    const char* className;
    const char* methodName;
    bool found;
};

std::pair<int, int> Expected(std::string& source)
{
    const std::size_t begin = source.find('@');
    if (begin == std::string::npos)
        return {0, 0};
    source.erase(begin, 1);
    const std::size_t brace = source.find('$');
    source.erase(brace, 1);
    return {int(begin), int(brace) + 2};
}

TEST(CLWMethodLocatorTest, BodiesOfTheTable)
{
    const LocateCase cases[] = {
        {"a ClassWizard handler",
         "#include \"stdafx.h\"\nBEGIN_MESSAGE_MAP(CMyDlg, CDialog)\n\tON_BN_CLICKED(IDC_BUTTON1, OnButton1)\n"
         "END_MESSAGE_MAP()\n\nvoid CMyDlg::OnButton1() @\n{\n\t// TODO: Add your control notification handler "
         "code here\n\tif (a) { b(); }\n$}\n",
         "CMyDlg", "OnButton1", true},
        {"another class's method of that name", "void COther::OnButton1() \n{\n}\n", "CMyDlg", "OnButton1", false},
        // The begin counts the head's length from the line's first byte, indentation included.
        {"a method defined inside its class",
         "class CMyDlg : public CDialog\n{\npublic:\n\tint m_a;\n\tvoid Run(@)\n\t{\n\t\tm_a = 1;\n\t$}\n};\n", "CMyDlg",
         "Run", true},
        {"braces in comments and literals", "/* { */ int f();\nvoid A::M()@\n{\n\tchar c = '{'; const char* s = \"}\\\"{\";\n"
                                           "\t// }\n$}\n",
         "A", "M", true},
        {"a quoted include keeps the pending head", "void A::M()@\n#include \"body.h\"\n{\n$}\n", "A", "M", true},
        {"an angled include ends it", "void A::M()\n#include <body.h>\n{\n}\n", "A", "M", false},
        {"an object at file scope before the definition", "CMyApp theApp;\nBOOL CMyApp::InitInstance()@\n{\n$}\n",
         "CMyApp", "InitInstance", true},
        {"a namespace body", "namespace ns {\nvoid A::M()@\n{\n$}\n}\n", "A", "M", true},
        {"a continued define", "#define X(a) \\\n  { a }\nvoid A::M()@\n{\n$}\n", "A", "M", true},
        {"the last of two definitions", "void A::M()\n{\n}\nvoid A::M()@\n{\n$}\n", "A", "M", true},
        {"no such method", "void A::N()\n{\n}\n", "A", "M", false},
        {"ten nested classes", "class C1 { class C2 { class C3 { class C4 { class C5 { class C6 { class C7 { class "
                               "C8 { class C9 { class C10 { void M() { } }; }; }; }; }; }; }; }; }; };\n",
         "C10", "M", false},
    };
    for (const std::string lineEnd : {"\r\n", "\n"})
        for (const LocateCase& c : cases)
        {
            std::string source = WithEnds(c.source, lineEnd);
            const std::pair<int, int> expected = c.found ? Expected(source) : std::pair<int, int>{0, 0};
            CLWAnaliser analiser;
            EXPECT_EQ(analiser.LocateMethodBody(CString(source), c.className, c.methodName), expected)
                << c.name << (lineEnd.size() == 2 ? " (CR LF)" : " (LF)");
        }
}

TEST(CLWMethodLocatorTest, ATemplateClassNameCarriesItsParameters)
{
    // The recorded name is "Foo<class T>": the head is qualified with it, so
    // the name alone does not match while the qualified words do.
    const std::string source = "template<class T> class Foo\n{\n\tvoid Run()\n\t{\n\t}\n};\n";
    CLWAnaliser analiser;
    EXPECT_EQ(analiser.LocateMethodBody(CString(source), "Foo", "Run"), (std::pair<int, int>{0, 0}));
    EXPECT_NE(analiser.LocateMethodBody(CString(source), "Foo<class", "T>").first, 0);
}
} // namespace
