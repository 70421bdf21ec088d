// The binder over tiny libraries that export chosen entries.
#include "vexalor/engine/ToolBinding.h"

#include <gtest/gtest.h>

#include <string>
#include "tests/TestPaths.h"

namespace {

std::string Stub(const char* name)
{
    return std::string(QLM_STUB_DIR) + "/" + name + ".so";
}

TEST(ToolBinding, SizeDecidesTheOptionalEntries)
{
    struct Row {
        uint32_t size;
        int bound;
        uint32_t stored;
        bool lineno, filename, preprocess;
    };
    // Each step in size admits one more entry: 52 reaches get_lineno, 56 get_input_filename and 60
    // preprocess, while 50 binds with none of them. A size of 48 is refused and kept as it is; 64
    // binds but is stored as 60.
    const Row rows[] = {
        {48, 0, 48, false, false, false},  {50, 1, 50, false, false, false}, {52, 1, 52, true, false, false},
        {56, 1, 56, true, true, false},    {60, 1, 60, true, true, true},    {64, 1, 60, true, true, true},
    };
    for (const Row& r : rows) {
        ToolBinding b;
        b.size = r.size;
        EXPECT_EQ(BindToolDll(Stub("full48").c_str(), &b), r.bound) << r.size;
        EXPECT_EQ(b.size, r.stored) << r.size;
        EXPECT_EQ(b.get_lineno != nullptr, r.lineno) << r.size;
        EXPECT_EQ(b.get_input_filename != nullptr, r.filename) << r.size;
        EXPECT_EQ(b.preprocess != nullptr, r.preprocess) << r.size;
        if (r.bound) {
            EXPECT_EQ(b.kind, 0u);
            EXPECT_NE(b.exec, nullptr);
            EXPECT_NE(b.set_error_file, nullptr);
            // The full48 stub exports no get_language_string, so the entry stays null and the bind
            // still succeeds.
            EXPECT_EQ(b.get_language_string, nullptr);
        } else {
            EXPECT_EQ(b.handle, nullptr);
        }
        // Unbinding returns 1 only where a library was bound, so the row with the refused size of
        // 48 expects 0 here as well.
        EXPECT_EQ(UnbindToolDll(&b), r.bound);
        EXPECT_EQ(b.handle, nullptr);
    }
}

TEST(ToolBinding, KindIsTheFirstCompleteTriple)
{
    ToolBinding b;
    b.size = 60;
    // The stub has no preprocessor entry, so the compiler triple decides and the kind is 1. Its
    // missing set_output_file is left null without failing the bind.
    ASSERT_EQ(BindToolDll(Stub("compiler_only").c_str(), &b), 1);
    EXPECT_EQ(b.kind, 1u);
    EXPECT_NE(b.execl, nullptr);
    EXPECT_EQ(b.set_output_file, nullptr);
    UnbindToolDll(&b);

    // exec_preprocessor without execl_preprocessor fails although a compiler triple is there.
    ToolBinding broken;
    broken.size = 60;
    EXPECT_EQ(BindToolDll(Stub("preprocessor_broken").c_str(), &broken), 0);
    EXPECT_EQ(broken.handle, nullptr);
    EXPECT_EQ(broken.kind, 0u);
    // A failed bind leaves nothing to release, so unbinding returns 0, the second time as well.
    EXPECT_EQ(UnbindToolDll(&broken), 0);
    EXPECT_EQ(UnbindToolDll(&broken), 0);
}

TEST(ToolBinding, RefusedArguments)
{
    ToolBinding b;
    b.size = 60;
    EXPECT_EQ(BindToolDll(nullptr, &b), 0);
    EXPECT_EQ(BindToolDll(Stub("full48").c_str(), nullptr), 0);
    EXPECT_EQ(BindToolDll(Stub("missing").c_str(), &b), 0);
    EXPECT_EQ(b.handle, nullptr);
    EXPECT_EQ(UnbindToolDll(nullptr), 0);
    // A size of 48 or less leaves the record untouched.
    ToolBinding small;
    small.size = 40;
    // Differs from the kinds 0 and 1 that a bind gives in these tests, so a write to the record
    // before the refusal would show.
    small.kind = 3;
    EXPECT_EQ(BindToolDll(Stub("full48").c_str(), &small), 0);
    EXPECT_EQ(small.kind, 3u);
}

TEST(ToolBinding, TheFrontEndLibrariesBindAsTheirKinds)
{
    ToolBinding cpp, cc1;
    // Each library has a record of its own, because both are held open at once.
    cpp.size = cc1.size = 60;
    ASSERT_EQ(BindToolDll((QlmBinaryDir() + "/vexalor/cpp.so").c_str(), &cpp), 1);
    ASSERT_EQ(BindToolDll((QlmBinaryDir() + "/vexalor/cc1plus.so").c_str(), &cc1), 1);
    EXPECT_EQ(cpp.kind, 0u);
    EXPECT_EQ(cc1.kind, 1u);
    EXPECT_NE(cpp.preprocess, nullptr);
    EXPECT_NE(cc1.get_input_filename, nullptr);
    UnbindToolDll(&cpp);
    UnbindToolDll(&cc1);
}

} // namespace
