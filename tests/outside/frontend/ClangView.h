// clang's own view of a source through libclang: the classes, structs and
// unions it defines and the methods declared inside them, as the analyser's
// browse tree should hold them. Files in system folders count only when they
// lie in the source's own folder or below (the front end takes the others as
// well, as library entities). Function
// bodies are not entered: the browse tree has no place for local classes.
#pragma once

#include <clang-c/Index.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

struct ClangEntity {
    std::vector<std::string> scope;   // enclosing namespaces and classes, outermost first
    std::string name;
    bool method = false;
    // Only the name before its template arguments is known: clang printed
    // them canonically ("type-parameter-0-0"), not as the source writes them.
    bool prefix = false;
};

namespace clangview {

inline std::string Str(CXString s)
{
    const char* c = clang_getCString(s);
    std::string out = c ? c : "";
    clang_disposeString(s);
    return out;
}

// Names compared without blanks and qualifiers: "operator ==" and
// "operator==" are one name, and so are "P<testing::Any>" and "P<Any>"
// (clang prints a specialisation's arguments fully qualified).
inline std::string Tight(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        out += c;
        if (out.size() >= 2 && out.compare(out.size() - 2, 2, "::") == 0) {
            out.resize(out.size() - 2);
            while (!out.empty() && (std::isalnum(static_cast<unsigned char>(out.back())) || out.back() == '_'))
                out.pop_back();
        }
    }
    return out;
}

struct Walk {
    std::string folder;
    std::vector<std::string> scope;
    std::vector<ClangEntity> found;

    bool Analysed(CXCursor c) const
    {
        CXSourceLocation at = clang_getCursorLocation(c);
        if (!clang_Location_isInSystemHeader(at))
            return true;
        CXFile file = nullptr;
        clang_getExpansionLocation(at, &file, nullptr, nullptr, nullptr);
        return file != nullptr && Str(clang_getFileName(file)).rfind(folder, 0) == 0;
    }

    static std::string ClassName(CXCursor c)
    {
        if (clang_getCursorKind(c) != CXCursor_ClassTemplate)
            return Str(clang_getCursorDisplayName(c));
        std::string params;
        clang_visitChildren(
            c,
            [](CXCursor p, CXCursor, CXClientData data) {
                CXCursorKind k = clang_getCursorKind(p);
                if (k == CXCursor_TemplateTypeParameter || k == CXCursor_NonTypeTemplateParameter ||
                    k == CXCursor_TemplateTemplateParameter) {
                    auto* out = static_cast<std::string*>(data);
                    *out += (out->empty() ? "" : ",") + Str(clang_getCursorSpelling(p));
                }
                return CXChildVisit_Continue;
            },
            &params);
        return Str(clang_getCursorSpelling(c)) + "<" + params + ">";
    }

    // A conversion's spelling names its type canonically; the tree keeps it as written.
    static std::string MethodName(CXCursor c)
    {
        if (clang_getCursorKind(c) == CXCursor_ConversionFunction ||
            (clang_getCursorKind(c) == CXCursor_FunctionTemplate &&
             clang_getTemplateCursorKind(c) == CXCursor_ConversionFunction))
            return "operator " + Str(clang_getTypeSpelling(clang_getCursorResultType(c)));
        return Str(clang_getCursorSpelling(c));
    }

    void Visit(CXCursor parent)
    {
        clang_visitChildren(
            parent,
            [](CXCursor c, CXCursor parentCursor, CXClientData data) {
                static_cast<Walk*>(data)->One(c, parentCursor);
                return CXChildVisit_Continue;
            },
            this);
    }

    void One(CXCursor c, CXCursor parent)
    {
        if (!Analysed(c))
            return;
        CXCursorKind k = clang_getCursorKind(c);
        if (k == CXCursor_Namespace) {
            std::string name = Str(clang_getCursorSpelling(c));
            scope.push_back(name.empty() ? "{anonymous}" : name);
            Visit(c);
            scope.pop_back();
        } else if (k == CXCursor_LinkageSpec) {
            Visit(c);
        } else if ((k == CXCursor_ClassDecl || k == CXCursor_StructDecl || k == CXCursor_UnionDecl ||
                    k == CXCursor_ClassTemplate || k == CXCursor_ClassTemplatePartialSpecialization) &&
                   clang_isCursorDefinition(c) && !clang_Cursor_isAnonymous(c) &&
                   !Str(clang_getCursorSpelling(c)).empty()) {
            std::string name = ClassName(c);
            found.push_back({scope, name, false});
            scope.push_back(name);
            Visit(c);
            scope.pop_back();
        } else if ((k == CXCursor_CXXMethod || k == CXCursor_Constructor || k == CXCursor_Destructor ||
                    k == CXCursor_ConversionFunction || k == CXCursor_FunctionTemplate) &&
                   clang_equalCursors(clang_getCursorSemanticParent(c), parent) &&
                   clang_equalCursors(clang_getCursorLexicalParent(c), parent)) {
            CXCursorKind p = clang_getCursorKind(parent);
            if (p == CXCursor_Namespace || p == CXCursor_TranslationUnit || p == CXCursor_LinkageSpec)
                return;
            std::string name = MethodName(c);
            const bool canonical = name.find("type-parameter-") != std::string::npos;
            if (canonical)
                name = name.substr(0, name.find('<'));
            found.push_back({scope, name, true, canonical});
        }
    }
};

} // namespace clangview

// Parses `source` with `args` (the compiler arguments besides the file name).
inline std::vector<ClangEntity> ClangEntities(const std::string& source, const std::vector<std::string>& args)
{
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    CXIndex index = clang_createIndex(0, 0);
    CXTranslationUnit unit = nullptr;
    clang_parseTranslationUnit2(index, source.c_str(), argv.data(), int(argv.size()), nullptr, 0,
                                CXTranslationUnit_KeepGoing | CXTranslationUnit_SkipFunctionBodies, &unit);
    clangview::Walk walk;
    walk.folder = source.substr(0, source.find_last_of('/') + 1);
    if (unit != nullptr) {
        walk.Visit(clang_getTranslationUnitCursor(unit));
        clang_disposeTranslationUnit(unit);
    }
    clang_disposeIndex(index);
    return walk.found;
}
