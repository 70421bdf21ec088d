// Turns a translation unit into the analyser's entity tree: namespaces,
// classes, attributes, methods and aliases, in source order, with texts built
// from the source tokens. Headers of the system folders count only when they
// lie in the main file's folder or below, so that a library installed there
// is analysed whole while the standard headers it includes are not.
#pragma once

#include "outside/frontend/BuiltEntities.h"
#include "outside/frontend/DeclFacts.h"
#include "outside/frontend/FirstInclusions.h"
#include "outside/frontend/SourcePlaces.h"
#include "outside/frontend/TokenText.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace clang {
class ASTContext;
class Decl;
class SourceManager;
} // namespace clang

namespace frontend {

class FrontEndState;
class ParsedUnit;

class ResultBuilder {
public:
    // Deepest nesting written; the reader refuses files nested past 256.
    static constexpr int MAX_DEPTH = 200;
    // Longest text of one field, so a record stays under the writer's limit.
    static constexpr size_t MAX_TEXT = 7000;

    ResultBuilder(ParsedUnit& unit, FrontEndState& state);

    // Finds the unit's entities; false when stopped by a request. `written`
    // is called after each entity of the outermost level with it and all
    // it holds, to hand them over (they go once it returns).
    bool Build(std::function<void(BuiltEntities&)> written);

    // The text cut to `limit` bytes on a UTF-8 character boundary.
    static std::string Cut(const std::string& text, size_t limit = MAX_TEXT);
    // Sets a text field to the text, cut as Cut cuts it (and, as a node's
    // text, at its first NUL).
    static void SetCut(std::string& field, const std::string& text);
    // Sets an entity's name and second name, each cut as Cut cuts it.
    static void SetNamesCut(BuiltEntities::Entity& entity, const std::string& name, const std::string& secondName);
    // The type as clang prints it.
    const std::string& TypeText(clang::QualType type);
    // A comment without its markers.
    static std::string StripComment(const std::string& raw);

private:
    using Cursor = const clang::Decl*;

    // `depth` is the nesting of the entities added: 0 for the outermost level.
    void AddChildren(Cursor parent, const std::string& scope, int depth);
    void AddCursor(Cursor cursor, Cursor next, const std::string& scope, int depth);
    void AddNamespace(Cursor cursor, const std::string& scope, int depth);
    void AddClass(Cursor cursor, const std::string& scope, int depth);
    void AddAttribute(Cursor cursor, int depth);
    void AddMethod(Cursor cursor, int depth);
    void AddAlias(Cursor cursor, Cursor anonymousRecord, int depth);

    // Appends a found entity and counts it for the progress shown meanwhile;
    // the entity's slot is good until the next one is appended.
    BuiltEntities::Entity& Append(EntityKind kind, int depth);
    // What an entity needs of the file it is declared in, worked out once per file.
    struct FileFacts {
        std::string name;       // as clang gives it
        std::string path;       // absolute and cut as a position's file name
        bool inMainFolder = false;
        bool mayHoldComments = false;   // its bytes open a comment somewhere
    };
    const FileFacts& Facts(const clang::FileEntry* file);
    // A declaration of the compiler's system headers outside the main file's
    // folder: analysed like any other, and marked as a library entity.
    bool IsSystemLibrary(clang::SourceLocation location, const clang::FileEntry* file);
    // A typedef of a system header that names a basic type of the compiler.
    bool IsBuiltinOfSystemHeader(Cursor typedefCursor);
    void SetPosition(BuiltEntities::Entity& entity, Cursor cursor);
    // The byte offset of the cursor's name in the file it expands in (and that file).
    unsigned NameOffset(Cursor cursor, const clang::FileEntry** file = nullptr);
    // The tokens of a cursor's extent, and of the `more` bytes after it.
    TokenList ExtentTokens(Cursor cursor, unsigned more = 0);
    // A class definition's tokens up to the brace that opens its body, where
    // both lie in the file as written; its whole extent otherwise.
    TokenList HeadTokens(Cursor cursor);
    // Whether clang may find a comment for the declaration: none when no
    // file of the unit holds one, nor for a member variable (declared once)
    // in a file that holds none.
    bool MayHaveComment(Cursor cursor, const clang::FileEntry* file);
    bool IsUnnamed(Cursor cursor);
    std::string ClassName(Cursor cursor, const TokenList& tokens, size_t nameIndex);
    // The text lies in a buffer the next call reuses.
    const std::string& MethodText(Cursor cursor, std::string* name);
    // The text of a method that a macro declares, from clang's types, built
    // in the buffer MethodText uses.
    void MethodTextFromTypes(Cursor cursor, std::string* name);
    std::string DeclaratorText(Cursor cursor, const TokenList& tokens, bool dropTypedef);
    // The head without the macros that expand to no type (export and inline
    // markers, attributes), with their argument lists.
    TokenList WithoutEmptyMacros(const TokenList& head, Cursor cursor);
    // Macro definitions by their place in the unit's list; NO_MACRO for none.
    static constexpr size_t NO_MACRO = ~size_t(0);
    bool ExpandsToNoType(size_t definition, int depth);
    size_t MacroNamed(std::string_view name);
    // The definition of the macro expanded at a name the file writes there.
    size_t MacroExpandedAt(const clang::FileEntry* file, unsigned offset);
    // The type as clang knows it when the tokens spell it "auto" or
    // "decltype(...)"; empty when clang knows no more than that either.
    std::string KnownType(clang::QualType type);

    ParsedUnit& m_unit;
    clang::ASTContext& m_context;
    clang::SourceManager& m_sources;
    FrontEndState& m_state;
    FirstInclusions m_inclusions;   // before the tokens, which read files through it
    TokenText m_tokens;
    SourcePlaces m_places;
    // The names the unit's methods are declared virtual with; null when the
    // parse found errors.
    const llvm::DenseSet<clang::DeclarationName>* m_declaredVirtual;
    bool m_stopped = false;
    // The children lists of the scopes being walked, one for each level of nesting.
    std::deque<std::vector<Cursor>> m_childLists;
    size_t m_nesting = 0;
    std::function<void(BuiltEntities&)> m_written;
    BuiltEntities m_built;   // the entity of the outermost level being built
    std::string m_mainFolder;   // with its trailing "/"
    std::unordered_map<const clang::FileEntry*, FileFacts> m_files;
    const clang::FileEntry* m_published = nullptr;   // the file the progress names
    bool m_unitHoldsComments = false;
    // The position of the cursor being added, as its parent's walk found it.
    struct Placed {
        Cursor cursor = nullptr;
        const clang::FileEntry* file = nullptr;
        unsigned line = 0;
        unsigned offset = 0;
    } m_placed;
    std::string m_text;   // a method's text, built anew for each
    std::unordered_map<const void*, std::string> m_typeTexts;   // by the type's pointer and qualifiers
    std::unordered_map<std::string_view, size_t> m_macros;   // the last definition of each name
    bool m_macrosListed = false;
    // For each first byte, the lengths (modulo 64) of the macros' names that
    // start with it: most words of a declaration are no macro's name, and
    // this tells so without hashing them.
    uint64_t m_macroShapes[256] = {};
};

} // namespace frontend
