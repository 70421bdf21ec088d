// A parse kept in the process: clang's compiler holding the unit's syntax
// tree, and what the parse noted on the way: each macro definition in
// order, the macros expanded where a file writes their names, the errors,
// the names methods are declared virtual with.
#pragma once

#include <clang/AST/DeclarationName.h>
#include <clang/Basic/SourceLocation.h>
#include <llvm/ADT/DenseSet.h>

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace clang {
class ASTContext;
class CompilerInstance;
class FrontendAction;
class IdentifierInfo;
class MacroInfo;
class Preprocessor;
class SourceManager;
class TranslationUnitDecl;
} // namespace clang

namespace frontend {

struct MacroDefinition {
    const clang::IdentifierInfo* name = nullptr;
    const clang::MacroInfo* info = nullptr;
    clang::SourceLocation location;   // of the name
};

// Noted by the preprocessor's callbacks while the parse runs; read once it has ended.
struct PreprocessorNotes {
    std::vector<MacroDefinition> definitions;   // in the order of the unit
    // Each definition by the macro it defines.
    std::unordered_map<const clang::MacroInfo*, size_t> definitionOf;
    // The macro expanded at each name a file writes (not one inside another
    // macro), by the raw encoding of the name's location.
    std::unordered_map<unsigned, const clang::MacroInfo*> expansions;
    // The errors, one line each, as "file:line:column: error: text".
    std::vector<std::string> errors;
    // The names of the methods the unit's classes declare virtual (or pure),
    // noted by the parser as each class's definition ends, while its members
    // are at hand. A method that overrides another bears the name of one so
    // declared, unless it is a destructor.
    llvm::DenseSet<clang::DeclarationName> declaredVirtual;
};

class ParsedUnit {
public:
    ParsedUnit(std::unique_ptr<clang::CompilerInstance> compiler, std::unique_ptr<clang::FrontendAction> action,
               std::unique_ptr<PreprocessorNotes> notes);
    ~ParsedUnit();
    ParsedUnit(const ParsedUnit&) = delete;
    ParsedUnit& operator=(const ParsedUnit&) = delete;

    clang::ASTContext& Context() const;
    clang::SourceManager& Sources() const;
    clang::Preprocessor& Preprocessor() const;
    clang::TranslationUnitDecl* Unit() const;
    const PreprocessorNotes& Notes() const { return *m_notes; }
    // The main file's name as the parse was given it.
    std::string MainFileName() const;
    // Distinct files the unit read: the main file and each header once.
    unsigned CountFiles() const;

private:
    std::unique_ptr<clang::CompilerInstance> m_compiler;
    std::unique_ptr<clang::FrontendAction> m_action;
    std::unique_ptr<PreprocessorNotes> m_notes;
};

class FrontEndState;

struct ParseRequest {
    std::vector<std::string> arguments;   // the first names the program
    // Published as the parse enters files: the main file and each header once.
    std::atomic<unsigned>* filesRead = nullptr;
    // Where the parse publishes its position (file and line) when a reader
    // wants one (FrontEndState::WantPosition); none when null.
    FrontEndState* position = nullptr;
    // Set when the caller has left the parse: it publishes nothing more, and
    // ends at its next declaration of the outermost level.
    std::shared_ptr<std::atomic<bool>> left;
};

struct ParseOutcome {
    std::unique_ptr<ParsedUnit> unit;   // null when clang made none
    bool crashed = false;
};

// Parses on the calling thread, skipping the bodies of functions; the unit is
// incomplete, so that no template is instantiated at its end.
ParseOutcome Parse(const ParseRequest& request);

} // namespace frontend
