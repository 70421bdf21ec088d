// Mixes a class, token pasting (M(x, y) defines xy) and a default string holding a comma and
// bracket.
class CFoo {
  int Get() const { return 1; }
};
#define M(a, b) void a##b() {}
M(x, y)
void CFoo::Bar(int a = 3, const char* s = "x,)") {
}
