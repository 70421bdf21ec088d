// The compiler's search folders read from its verbose output.
#include "vexalor/engine/CompilerFolders.h"

#include <gtest/gtest.h>

// The whole vector is compared, so order counts as much as content. In the gcc case the four ".."
// steps climb from /usr/lib/gcc/x86_64-linux-gnu/12 to /usr, which gives
// /usr/include/x86_64-linux-gnu/c++/12.
TEST(CompilerFolders, TheAngleBracketListInOrderTidiedWithoutThePrivateFolder)
{
    struct Case {
        const char* name;
        std::string verbose, privateFolder;
        std::vector<std::string> folders;
    };
    // The private folder carries a trailing newline and must still match its entry. "/a/" equals
    // "/a" once its slash is gone, so it is dropped as a repeat, and "relative" is dropped for not
    // being absolute.
    const Case cases[] = {
        {"gcc", "ignoring nonexistent directory \"/x\"\n#include \"...\" search starts here:\n #quoted\n"
                "#include <...> search starts here:\n /usr/include/c++/12\n"
                " /usr/lib/gcc/x86_64-linux-gnu/12/../../../../include/x86_64-linux-gnu/c++/12\n"
                " /usr/lib/gcc/x86_64-linux-gnu/12/include\n /usr/local/include/\n /usr/include\n"
                "End of search list.\n /after/the/end\n",
         "/usr/lib/gcc/x86_64-linux-gnu/12/include\n",
         {"/usr/include/c++/12", "/usr/include/x86_64-linux-gnu/c++/12", "/usr/local/include", "/usr/include"}},
        {"frameworks, CR LF, a repeated folder and a blank line",
         "#include <...> search starts here:\r\n /a\r\n /Library/Frameworks (framework directory)\r\n /a/\r\n"
         " relative\r\n   \r\nEnd of search list.\r\n",
         "", {"/a", "/Library/Frameworks"}},
        {"no list", "clang: error: no input files\n", "", {}},
    };
    // The case name tells the failures apart, as they share one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(ParseCompilerFolders(c.verbose, c.privateFolder), c.folders) << c.name;
}
