#pragma once
// A generated header dense in members: each block eight namespaces deep,
// holding large enums, a chain of classes a macro declares, a class with
// sixty overloads of one name and more than a hundred operators, a class
// template with explicit specialisations of the class and of a function
// template, a C struct, a typedef and an alias. It gives the analyser the
// most entities to build for each byte clang parses.

#include <ostream>
#include <string>

namespace densebench
{

constexpr int CHAIN = 6;
constexpr int SPECIALISED = 6;
// Classes each block defines: the chain's root and links, the dense class,
// the template, its specialisations and the C struct.
constexpr int CLASSES_PER_BLOCK = 1 + CHAIN + 1 + 1 + SPECIALISED + 1;

inline const char* const kTypes[] = {"int", "long", "short", "char", "unsigned", "unsigned long", "float", "double", "bool",
                              "long long", "const char *", "const int &", "signed char", "unsigned short",
                              "unsigned char", "long double", "wchar_t", "char16_t", "char32_t", "void *"};
inline const char* const kOperators[] = {"+",  "-",  "*",  "/",  "%",  "^",  "&",  "|",  "<<", ">>", "==", "!=", "<",  ">",
                                  "<=", ">=", "&&", "||", "+=", "-=", "*=", "/=", "%=", "^=", "&=", "|=", "<<=", ">>="};
inline const char* const kSpecialised[SPECIALISED] = {"int", "long", "double", "char", "bool", "float"};

inline void Block(std::ostream& out, int b)
{
    const std::string n = std::to_string(b);
    for (int d = 0; d < 8; ++d) out << "namespace n" << d << "_" << n << " {\n";
    out << "enum Color" << n << " {";
    for (int k = 0; k < 40; ++k) out << (k ? ", " : " ") << "C" << n << "_" << k << " = " << k;
    out << " };\nenum class Flag" << n << " : unsigned {";
    for (int k = 0; k < 24; ++k) out << (k ? ", " : " ") << "F" << k;
    out << " };\nclass Root" << n << " { public: Root" << n << "(); virtual ~Root" << n << "(); virtual Root" << n
        << " *clone() const; };\n";
    std::string previous = "Root" + n;
    for (int k = 0; k < CHAIN; ++k) {
        const std::string link = "Link" + n + "_" + std::to_string(k);
        out << "VX_CHAIN(" << link << ", " << previous << ")\n";
        previous = link;
    }
    // Sixty overloads of one name, then four of each operator and the rest.
    out << "class Dense" << n << " : public " << previous << " {\npublic:\n";
    for (int i = 0; i < 60; ++i) {
        const char* type = kTypes[i % 20];
        if (i < 20)
            out << "    int put(" << type << " a);\n";
        else if (i < 40)
            out << "    void put(" << type << " a" << i << ", int tag = " << i << ");\n";
        else
            out << "    int put(" << type << " a) const;\n";
    }
    for (const char* op : kOperators)
        for (int t = 0; t < 4; ++t) out << "    Dense" << n << " &operator" << op << "(" << kTypes[t] << " v);\n";
    out << "    bool operator!() const; Dense" << n << " &operator++(); Dense" << n << " operator++(int);\n"
        << "    int operator[](int i) const; int operator()(int a, int b) const; operator bool() const;\n"
        << "private:\n    int m_a, m_b; double m_c[4]; const char *m_name;\n};\n";
    out << "template <typename T, int N> class Holder" << n
        << " { public: T get(int k) const; void set(const T &v); T items[N]; };\n";
    for (const char* t : kSpecialised)
        out << "template <> class Holder" << n << "<" << t << ", 4> { public: " << t << " get(int k) const; void set("
            << t << " v); void clear(); " << t << " only[4]; };\n";
    out << "template <typename T> T convert" << n << "(const T &v);\n";
    for (const char* t : {"int", "long", "double"})
        out << "template <> " << t << " convert" << n << "<" << t << ">(const " << t << " &v);\n";
    out << "struct Plain" << n << " { int a; int b; double c; };\n"
        << "typedef Holder" << n << "<int, 4> IntHolder" << n << ";\nusing DensePtr" << n << " = Dense" << n
        << " *;\n";
    for (int d = 0; d < 8; ++d) out << "}";
    out << "\n";
}

// The whole header of `blocks` blocks.
inline void WriteDenseHeader(std::ostream& out, int blocks)
{
    out << "#define VX_CHAIN(N, B) class N : public B { public: N(); N(const N &o); virtual ~N(); \\\n"
           "    int get##N() const; void set##N(int v); virtual N *clone() const; static N *make(int k); \\\n"
           "    protected: int m_##N; double m_w##N; };\n";
    for (int b = 0; b < blocks; ++b) Block(out, b);
}

} // namespace densebench
