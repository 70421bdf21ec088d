/* Tiny tool libraries for the binder: each exports a chosen set of entries. */
#define EXPORT __attribute__((visibility("default")))

#if defined(STUB_FULL48)
/* The complete preprocessor triple, with the setters and the three optional entries the size test
   checks. The exec functions return 1 for a non-null argument and 0 for null. */
EXPORT int exec_preprocessor(const char* c) { return c != 0; }
EXPORT int execl_preprocessor(const char* a, ...) { return a != 0; }
EXPORT int execv_preprocessor(const char* const* v) { return v != 0; }
EXPORT void set_input_file(const char* p) { (void)p; }
EXPORT void set_output_file(const char* p) { (void)p; }
EXPORT void set_error_file(const char* p) { (void)p; }
EXPORT unsigned get_lineno(void) { return 12; }
/* Gives an empty name, and writes nothing when n leaves no room for the terminator. */
EXPORT void get_input_filename(char* b, int n) { if (n > 0) b[0] = 0; }
EXPORT int preprocess(const char* a, const char* b, const char* c, const char* d, const char* e, const char* f,
                      int g, int h, int i, int j, int k, int l)
{
    (void)a; (void)b; (void)c; (void)d; (void)e; (void)f;
    return g + h + i + j + k + l;
}
#elif defined(STUB_COMPILER_ONLY)
/* A compiler triple and nothing else, so a binder finds no setters here. */
EXPORT int exec_compiler(const char* c) { return c != 0; }
EXPORT int execl_compiler(const char* a, ...) { return a != 0; }
EXPORT int execv_compiler(const char* const* v) { return v != 0; }
#elif defined(STUB_PREPROCESSOR_BROKEN)
/* Without execl_preprocessor this triple is incomplete, and the binder test expects a refusal even
   though the compiler triple below is whole. */
EXPORT int exec_preprocessor(const char* c) { return c != 0; }
EXPORT int execv_preprocessor(const char* const* v) { return v != 0; }
EXPORT int exec_compiler(const char* c) { return c != 0; }
EXPORT int execl_compiler(const char* a, ...) { return a != 0; }
EXPORT int execv_compiler(const char* const* v) { return v != 0; }
#endif
