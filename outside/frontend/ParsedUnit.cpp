// A parse by clang's own compiler, kept in the process with its notes.
#include "outside/frontend/ParsedUnit.h"

#include "outside/frontend/FrontEndState.h"

#include <clang/AST/ASTConsumer.h>
#include <clang/AST/ASTContext.h>
#include <clang/AST/Decl.h>
#include <clang/AST/DeclCXX.h>
#include <clang/Basic/Diagnostic.h>
#include <clang/Basic/DiagnosticIDs.h>
#include <clang/Basic/DiagnosticOptions.h>
#include <clang/Basic/SourceManager.h>
#include <clang/Frontend/CompilerInstance.h>
#include <clang/Frontend/CompilerInvocation.h>
#include <clang/Frontend/FrontendAction.h>
#include <clang/Frontend/Utils.h>
#include <clang/Lex/MacroInfo.h>
#include <clang/Lex/PPCallbacks.h>
#include <clang/Lex/Preprocessor.h>

#include <unordered_set>

namespace frontend {

namespace {

// The errors as "file:line:column: error: text [-Woption]", the form clang
// prints them in; warnings and notes stay out.
class ErrorLines final : public clang::DiagnosticConsumer {
public:
    explicit ErrorLines(std::vector<std::string>& lines) : m_lines(lines) {}

    void HandleDiagnostic(clang::DiagnosticsEngine::Level level, const clang::Diagnostic& info) override
    {
        clang::DiagnosticConsumer::HandleDiagnostic(level, info);
        if (level != clang::DiagnosticsEngine::Error && level != clang::DiagnosticsEngine::Fatal)
            return;
        std::string line;
        if (info.getLocation().isValid() && info.hasSourceManager()) {
            const clang::SourceManager& sources = info.getSourceManager();
            const std::pair<clang::FileID, unsigned> at = sources.getDecomposedLoc(sources.getFileLoc(info.getLocation()));
            if (at.first.isValid()) {
                if (const clang::FileEntry* file = sources.getFileEntryForID(at.first))
                    line = file->getName().str() + ":" + std::to_string(sources.getLineNumber(at.first, at.second)) +
                           ":" + std::to_string(sources.getColumnNumber(at.first, at.second)) + ": ";
            }
        }
        line += level == clang::DiagnosticsEngine::Fatal ? "fatal error: " : "error: ";
        llvm::SmallString<256> text;
        info.FormatDiagnostic(text);
        line += text.str();
        const llvm::StringRef option = clang::DiagnosticIDs::getWarningOptionForDiag(info.getID());
        if (!option.empty())
            line += " [-W" + option.str() + "]";
        else if (info.getID() == clang::diag::fatal_too_many_errors)
            line += " [-ferror-limit=]";
        m_lines.push_back(std::move(line));
    }

private:
    std::vector<std::string>& m_lines;
};

// The position of the parse, for a reader on another thread: clang keeps
// it to itself, so the parse publishes the place of the callback it is in
// (a comment, a macro, a directive, a class finished, a file entered or left),
// and only once a reader has asked for it since the last time. Until then a
// callback costs one relaxed load.
class PositionSampler {
public:
    explicit PositionSampler(const ParseRequest& request) : m_state(request.position), m_left(request.left) {}

    // From the start of the parse to its end; nothing is published outside it.
    void Start(clang::SourceManager& sources) { m_sources = &sources; }
    void Stop() { m_sources = nullptr; }

    void At(clang::SourceLocation location)
    {
        if (m_state != nullptr && m_sources != nullptr && m_state->PositionWanted())
            Publish(location);
    }

private:
    void Publish(clang::SourceLocation location)
    {
        if (location.isInvalid() || (m_left && m_left->load(std::memory_order_relaxed)))
            return;
        const std::pair<clang::FileID, unsigned> at = m_sources->getDecomposedExpansionLoc(location);
        const clang::FileEntry* file = at.first.isValid() ? m_sources->getFileEntryForID(at.first) : nullptr;
        if (file == nullptr)
            return;
        m_state->Publish(file->getName().str(), m_sources->getLineNumber(at.first, at.second));
    }

    clang::SourceManager* m_sources = nullptr;
    FrontEndState* m_state;
    std::shared_ptr<std::atomic<bool>> m_left;
};

// Comments come all through a file, also where it declares nothing else.
class CommentPlaces final : public clang::CommentHandler {
public:
    explicit CommentPlaces(PositionSampler& position) : m_position(position) {}
    bool HandleComment(clang::Preprocessor&, clang::SourceRange comment) override
    {
        m_position.At(comment.getBegin());
        return false;
    }

private:
    PositionSampler& m_position;
};

// What the preprocessor does on the way that the front end reads afterwards.
class Recorder final : public clang::PPCallbacks {
public:
    Recorder(PreprocessorNotes& notes, clang::SourceManager& sources, const ParseRequest& request,
             std::shared_ptr<PositionSampler> position)
        : m_notes(notes), m_sources(sources), m_filesRead(request.filesRead), m_left(request.left),
          m_position(std::move(position))
    {
    }

    void MacroDefined(const clang::Token& name, const clang::MacroDirective* directive) override
    {
        m_position->At(name.getLocation());
        const clang::MacroInfo* info = directive != nullptr ? directive->getMacroInfo() : nullptr;
        m_notes.definitionOf[info] = m_notes.definitions.size();
        m_notes.definitions.push_back(MacroDefinition{name.getIdentifierInfo(), info, name.getLocation()});
    }

    void MacroExpands(const clang::Token& name, const clang::MacroDefinition& definition, clang::SourceRange,
                      const clang::MacroArgs*) override
    {
        // An expansion inside another macro's is not one a file writes.
        if (name.getLocation().isMacroID())
            return;
        m_position->At(name.getLocation());
        m_notes.expansions[name.getLocation().getRawEncoding()] = definition.getMacroInfo();
    }

    // A defined macro a directive asks for counts as expanded where it is named.
    void Ifdef(clang::SourceLocation, const clang::Token& name, const clang::MacroDefinition& definition) override
    {
        Referenced(name, definition);
    }
    void Ifndef(clang::SourceLocation, const clang::Token& name, const clang::MacroDefinition& definition) override
    {
        Referenced(name, definition);
    }
    void Defined(const clang::Token& name, const clang::MacroDefinition& definition, clang::SourceRange) override
    {
        Referenced(name, definition);
    }

    void FileChanged(clang::SourceLocation location, FileChangeReason reason, clang::SrcMgr::CharacteristicKind,
                     clang::FileID) override
    {
        m_position->At(location);
        if (reason != EnterFile || m_filesRead == nullptr)
            return;
        const clang::FileID id = m_sources.getFileID(location);
        const clang::FileEntry* file = m_sources.getFileEntryForID(id);
        if (file == nullptr || id == m_sources.getMainFileID() || !m_headers.insert(file).second)
            return;
        if (!(m_left && m_left->load(std::memory_order_relaxed)))
            m_filesRead->store(unsigned(1 + m_headers.size()), std::memory_order_relaxed);
    }

private:
    void Referenced(const clang::Token& name, const clang::MacroDefinition& definition)
    {
        m_position->At(name.getLocation());
        if (definition && !name.getLocation().isMacroID())
            m_notes.expansions[name.getLocation().getRawEncoding()] = definition.getMacroInfo();
    }

    PreprocessorNotes& m_notes;
    clang::SourceManager& m_sources;
    std::atomic<unsigned>* m_filesRead;
    std::shared_ptr<std::atomic<bool>> m_left;
    std::shared_ptr<PositionSampler> m_position;
    std::unordered_set<const clang::FileEntry*> m_headers;
};

// Gives up at the next declaration of the outermost level once the caller
// has left the parse; the classes finished (inside namespaces too) tell
// where the parse is, and each class defined notes the names of the methods
// it declares virtual.
class LeavableConsumer final : public clang::ASTConsumer {
public:
    LeavableConsumer(std::shared_ptr<std::atomic<bool>> left, std::shared_ptr<PositionSampler> position,
                     PreprocessorNotes& notes)
        : m_left(std::move(left)), m_position(std::move(position)), m_notes(notes)
    {
    }
    bool HandleTopLevelDecl(clang::DeclGroupRef group) override
    {
        if (!group.isNull())
            m_position->At((*group.begin())->getLocation());
        return !(m_left && m_left->load());
    }
    void HandleTagDeclDefinition(clang::TagDecl* tag) override
    {
        m_position->At(tag->getLocation());
        const auto* record = clang::dyn_cast<clang::CXXRecordDecl>(tag);
        if (record == nullptr)
            return;
        for (const clang::CXXMethodDecl* method : record->methods())
            if (method->isVirtualAsWritten() || method->isPure())
                m_notes.declaredVirtual.insert(method->getDeclName());
    }

private:
    std::shared_ptr<std::atomic<bool>> m_left;
    std::shared_ptr<PositionSampler> m_position;
    PreprocessorNotes& m_notes;
};

// A syntax check whose tree outlives it, for the front end to walk.
class KeepingAction final : public clang::ASTFrontendAction {
public:
    KeepingAction(std::shared_ptr<std::atomic<bool>> left, std::shared_ptr<PositionSampler> position,
                  PreprocessorNotes& notes)
        : m_left(std::move(left)), m_position(std::move(position)), m_notes(notes)
    {
    }

protected:
    std::unique_ptr<clang::ASTConsumer> CreateASTConsumer(clang::CompilerInstance&, llvm::StringRef) override
    {
        return std::make_unique<LeavableConsumer>(m_left, m_position, m_notes);
    }
    clang::TranslationUnitKind getTranslationUnitKind() override { return clang::TU_Prefix; }

private:
    std::shared_ptr<std::atomic<bool>> m_left;
    std::shared_ptr<PositionSampler> m_position;
    PreprocessorNotes& m_notes;
};

} // namespace

ParsedUnit::ParsedUnit(std::unique_ptr<clang::CompilerInstance> compiler, std::unique_ptr<clang::FrontendAction> action,
                       std::unique_ptr<PreprocessorNotes> notes)
    : m_compiler(std::move(compiler)), m_action(std::move(action)), m_notes(std::move(notes))
{
}

ParsedUnit::~ParsedUnit()
{
    // The tree, the preprocessor and the files go with the action's end.
    if (m_action)
        m_action->EndSourceFile();
    m_action.reset();
    m_compiler.reset();
}

clang::ASTContext& ParsedUnit::Context() const { return m_compiler->getASTContext(); }
clang::SourceManager& ParsedUnit::Sources() const { return m_compiler->getSourceManager(); }
clang::Preprocessor& ParsedUnit::Preprocessor() const { return m_compiler->getPreprocessor(); }
clang::TranslationUnitDecl* ParsedUnit::Unit() const { return Context().getTranslationUnitDecl(); }

std::string ParsedUnit::MainFileName() const
{
    const auto& inputs = m_compiler->getFrontendOpts().Inputs;
    return inputs.empty() ? std::string() : inputs.front().getFile().str();
}

unsigned ParsedUnit::CountFiles() const
{
    const clang::SourceManager& sources = Sources();
    std::unordered_set<const clang::FileEntry*> headers;
    for (unsigned i = 0, n = sources.local_sloc_entry_size(); i < n; ++i) {
        const clang::SrcMgr::SLocEntry& entry = sources.getLocalSLocEntry(i);
        if (!entry.isFile())
            continue;
        const clang::SrcMgr::FileInfo& file = entry.getFile();
        if (file.getContentCache().OrigEntry != nullptr && file.getIncludeLoc().isValid())
            headers.insert(file.getContentCache().OrigEntry);
    }
    return unsigned(1 + headers.size());
}

ParseOutcome Parse(const ParseRequest& request)
{
    ParseOutcome outcome;
    std::vector<const char*> argv;
    argv.reserve(request.arguments.size());
    for (const std::string& a : request.arguments)
        argv.push_back(a.c_str());
    // What the driver itself may say of the arguments stays quiet.
    llvm::IntrusiveRefCntPtr<clang::DiagnosticsEngine> driverDiagnostics =
        clang::CompilerInstance::createDiagnostics(new clang::DiagnosticOptions, new clang::IgnoringDiagConsumer);
    std::shared_ptr<clang::CompilerInvocation> invocation =
        clang::createInvocationFromCommandLine(argv, driverDiagnostics);
    if (!invocation || invocation->getFrontendOpts().Inputs.empty())
        return outcome;
    // The tree is freed when the unit goes; the front end wants no bodies.
    invocation->getFrontendOpts().DisableFree = false;
    invocation->getFrontendOpts().SkipFunctionBodies = true;
    auto compiler = std::make_unique<clang::CompilerInstance>();
    compiler->setInvocation(invocation);
    auto notes = std::make_unique<PreprocessorNotes>();
    compiler->createDiagnostics(new ErrorLines(notes->errors), true);
    if (!compiler->createTarget())
        return outcome;
    auto position = std::make_shared<PositionSampler>(request);
    auto action = std::make_unique<KeepingAction>(request.left, position, *notes);
    const clang::FrontendInputFile input = compiler->getFrontendOpts().Inputs.front();
    if (!action->BeginSourceFile(*compiler, input))
        return outcome;
    compiler->getPreprocessor().addPPCallbacks(
        std::make_unique<Recorder>(*notes, compiler->getSourceManager(), request, position));
    CommentPlaces comments(*position);
    compiler->getPreprocessor().addCommentHandler(&comments);
    position->Start(compiler->getSourceManager());
    if (llvm::Error error = action->Execute())
        llvm::consumeError(std::move(error));
    // The unit outlives the sampler: its callbacks publish nothing from here on.
    position->Stop();
    compiler->getPreprocessor().removeCommentHandler(&comments);
    outcome.unit = std::make_unique<ParsedUnit>(std::move(compiler), std::move(action), std::move(notes));
    return outcome;
}

} // namespace frontend
