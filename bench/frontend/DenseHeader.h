#pragma once
// A generated header dense in members: each block eight namespaces deep,
// holding large enums, a chain of classes a macro declares, a class with
// sixty overloads of one name and more than a hundred operators, a class
// template with explicit specialisations of the class and of a function
// template, a C struct, a typedef and an alias. It gives the analyser the
// most entities to build for each byte clang parses.
//
// A second shape, of long parameter lists (LongListBlock): each block eight
// namespaces deep, holding an enum class of 300, a chain of 40 classes a
// macro declares (each derived from the one before, each with a
// constructor, a virtual destructor, three methods and two fields), a class
// with sixty overloads of one name whose parameter lists grow to six
// parameters, sixty getters and 120 operators over six types, and a class
// template with 40 full specialisations.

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

// Eight namespaces deep, each named by `letter`, its depth and the block.
inline void OpenNamespaces(std::ostream& out, char letter, const std::string& n)
{
    for (int d = 0; d < 8; ++d) out << "namespace " << letter << d << "_" << n << " {\n";
}

inline void CloseNamespaces(std::ostream& out)
{
    for (int d = 0; d < 8; ++d) out << "}";
    out << "\n";
}

// `links` classes the macro declares, each derived from the one before, the
// first from `root`; answers the last one's name.
inline std::string Chain(std::ostream& out, const char* macro, const std::string& root, const std::string& n, int links)
{
    std::string previous = root;
    for (int k = 0; k < links; ++k) {
        const std::string link = "Link" + n + "_" + std::to_string(k);
        out << macro << "(" << link << ", " << previous << ")\n";
        previous = link;
    }
    return previous;
}

inline void Block(std::ostream& out, int b)
{
    const std::string n = std::to_string(b);
    OpenNamespaces(out, 'n', n);
    out << "enum Color" << n << " {";
    for (int k = 0; k < 40; ++k) out << (k ? ", " : " ") << "C" << n << "_" << k << " = " << k;
    out << " };\nenum class Flag" << n << " : unsigned {";
    for (int k = 0; k < 24; ++k) out << (k ? ", " : " ") << "F" << k;
    out << " };\nclass Root" << n << " { public: Root" << n << "(); virtual ~Root" << n << "(); virtual Root" << n
        << " *clone() const; };\n";
    const std::string previous = Chain(out, "VX_CHAIN", "Root" + n, n, CHAIN);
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
    CloseNamespaces(out);
}

// The whole header of `blocks` blocks.
inline void WriteDenseHeader(std::ostream& out, int blocks)
{
    out << "#define VX_CHAIN(N, B) class N : public B { public: N(); N(const N &o); virtual ~N(); \\\n"
           "    int get##N() const; void set##N(int v); virtual N *clone() const; static N *make(int k); \\\n"
           "    protected: int m_##N; double m_w##N; };\n";
    for (int b = 0; b < blocks; ++b) Block(out, b);
}

constexpr int LONG_CHAIN = 40;
constexpr int LONG_SPECIALISED = 40;
// Classes each block of long parameter lists defines: the chain's root and
// links, the wide class, the template and its specialisations.
constexpr int LONG_LIST_CLASSES_PER_BLOCK = 1 + LONG_CHAIN + 1 + 1 + LONG_SPECIALISED;

inline void LongListBlock(std::ostream& out, int b)
{
    const std::string n = std::to_string(b);
    // Named apart from the first shape's, so that a project may hold both.
    OpenNamespaces(out, 'w', n);
    out << "enum class Kind" << n << " : unsigned {";
    for (int k = 0; k < 300; ++k) out << (k ? ", " : " ") << "K" << k;
    out << " };\nclass Root" << n << " { public: Root" << n << "(); virtual ~Root" << n << "(); virtual Root" << n
        << " *clone() const; };\n";
    const std::string previous = Chain(out, "VX_LINK", "Root" + n, n, LONG_CHAIN);
    const std::string wide = "Wide" + n;
    out << "class " << wide << " : public " << previous << " {\npublic:\n";
    // Sixty overloads of one name, their lists one to six parameters long.
    for (int i = 0; i < 60; ++i) {
        out << "    " << (i % 3 == 0 ? "void" : "int") << " put(";
        for (int p = 0; p <= i % 6; ++p)
            out << (p ? ", " : "") << kTypes[(i + p * 7) % 20] << " a" << p << (p == 5 ? " = 0" : "");
        out << ")" << (i % 2 ? " const" : "") << ";\n";
    }
    for (int i = 0; i < 60; ++i) out << "    " << kTypes[i % 20] << " value" << i << "() const;\n";
    // Twenty operators over six types.
    for (int o = 0; o < 20; ++o)
        for (int t = 0; t < 6; ++t)
            out << "    " << wide << " &operator" << kOperators[o] << "(const " << kSpecialised[t] << " &v);\n";
    out << "private:\n    int m_a, m_b; double m_c[4]; const char *m_name;\n};\n";
    out << "template <typename T, int N> class Table" << n
        << " { public: T get(int k) const; void set(int k, const T &v); T items[N]; };\n";
    for (int k = 0; k < LONG_SPECIALISED; ++k) {
        const char* t = kSpecialised[k % SPECIALISED];
        out << "template <> class Table" << n << "<" << t << ", " << k << "> { public: " << t
            << " get(int k) const; void set(int k, " << t << " v); void clear(); " << t << " only[" << k + 1
            << "]; };\n";
    }
    CloseNamespaces(out);
}

// The whole header of `blocks` blocks of long parameter lists.
inline void WriteLongListHeader(std::ostream& out, int blocks)
{
    out << "#define VX_LINK(N, B) class N : public B { public: N(); virtual ~N(); \\\n"
           "    int get##N(int k, const char *why) const; void set##N(int v, double w, bool now); \\\n"
           "    virtual N *clone() const; protected: int m_##N; double m_w##N; };\n";
    for (int b = 0; b < blocks; ++b) LongListBlock(out, b);
}

} // namespace densebench
