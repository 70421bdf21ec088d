// What the front end reads of a declaration in clang's tree: its kind as the
// browse tree sorts it, the declarations below it, its names, places,
// extent, relatives and types, each as libclang's cursors gave them, so that
// the texts built from them read as they always have.
#pragma once

#include <clang/AST/DeclarationName.h>
#include <clang/AST/Type.h>
#include <llvm/ADT/DenseSet.h>
#include <clang/Basic/SourceLocation.h>

#include <string>
#include <string_view>
#include <vector>

namespace clang {
class ASTContext;
class Decl;
class FileEntry;
class SourceManager;
} // namespace clang

namespace frontend {

enum class DeclKind {
    Other,
    Unexposed,   // a declaration of no kind of its own (a linkage block, a deduction guide, ...)
    Namespace,
    Class,
    Struct,
    Union,
    ClassTemplate,
    PartialSpecialization,
    Enum,
    Field,
    Var,
    Method,
    Constructor,
    Destructor,
    Conversion,
    Function,
    FunctionTemplate,
    Typedef,
    TypeAlias,
    TypeAliasTemplate,
    TemplateParameter,
};

DeclKind KindOf(const clang::Decl* decl);
bool IsClassKind(DeclKind kind);
bool IsMethodKind(DeclKind kind);
// The kind of the declaration a template stands for (a function template's
// function, a class template's class); Other for none.
DeclKind TemplatedKind(const clang::Decl* decl);

// The declarations below a declaration, in the order written, as a walk of
// its children meets them: those of a namespace, a linkage block, a class
// (a template's, a specialisation written out), none of an instantiation.
// They replace what `out` held: a caller that keeps its list reuses its room.
void ChildDecls(const clang::Decl* decl, std::vector<const clang::Decl*>& out);

// The name as clang prints it ("operator==", "~Box", "Box<T>" for a
// template's constructor); empty for no name.
std::string Spelling(const clang::Decl* decl);
// Spelling without a copy, where the name is a plain identifier (or none):
// false for every other name, which Spelling prints.
bool IdentifierSpelling(const clang::Decl* decl, std::string_view* spelling);
// A specialisation's name with its arguments as written; else the spelling.
std::string DisplayName(const clang::Decl* decl, const clang::ASTContext& context);

// Whether the declaration is the definition its kind has (a class's body, a
// class template's); a declaration with no definition anywhere has none.
bool IsDefinition(const clang::Decl* decl);
bool HasDefinition(const clang::Decl* decl);
bool IsFirstDeclaration(const clang::Decl* decl);
// An unnamed namespace or class (one no typedef names either).
bool IsAnonymous(const clang::Decl* decl);
// The template a specialisation specialises; null for none.
const clang::Decl* SpecializedTemplate(const clang::Decl* decl);

// Public 0, private 1, protected 2.
unsigned char AccessOf(const clang::Decl* decl);
// With `declaredVirtual` (the names the unit's methods are declared virtual
// with, as the parser noted them in a unit without errors), a method that is
// neither declared virtual nor a destructor is looked for among the
// overriding methods only when its name is one of them.
bool IsVirtualMethod(const clang::ASTContext& context, const clang::Decl* decl,
                     const llvm::DenseSet<clang::DeclarationName>* declaredVirtual = nullptr);
bool IsStaticMethod(const clang::Decl* decl);
bool IsConstMethod(const clang::Decl* decl);

// Types as libclang handed them: attributes, parentheses and decay seen through.
clang::QualType TypeOf(const clang::Decl* decl);
clang::QualType ResultTypeOf(const clang::Decl* decl);
clang::QualType TypedefUnderlying(const clang::Decl* decl);
clang::QualType CanonicalOf(const clang::ASTContext& context, clang::QualType type);
std::string TypeSpelling(const clang::ASTContext& context, clang::QualType type);
// The declaration a type names (a class, a typedef, ...); null for none.
const clang::Decl* TypeDeclaration(clang::QualType type);
// Whether the type is one of the compiler's basic types.
bool IsBasicType(clang::QualType type);
// A function's parameters; none for a function template.
std::vector<const clang::Decl*> ParametersOf(const clang::Decl* decl);

} // namespace frontend
