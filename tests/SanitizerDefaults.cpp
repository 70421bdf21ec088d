// Linked into every test program, so a test run by hand behaves as under ctest:
// an allocation too large for the machine fails as it would without the
// sanitizer (the out-of-memory paths are tested that way).
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:detect_stack_use_after_return=1:strict_string_checks=1";
}
