// The entity tree of a translation unit, read from clang's syntax tree.
#include "outside/frontend/ResultBuilder.h"

#include "browsefile/vxlpriv.h"
#include "outside/frontend/FrontEndState.h"
#include "outside/frontend/ParsedUnit.h"

#include <clang/AST/ASTContext.h>
#include <clang/AST/Decl.h>
#include <clang/AST/DeclCXX.h>
#include <clang/AST/DeclTemplate.h>
#include <clang/AST/RawCommentList.h>
#include <clang/Basic/SourceManager.h>
#include <clang/Lex/MacroInfo.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>

namespace frontend {

namespace {

const Token kBraces{0, 0, TokenKind::Punctuation, "{...}"};

bool Is(const TokenList& t, size_t i, std::string_view text)
{
    return i < t.size() && t[i]->text == text;
}

// Index past the bracket that closes the one at `i` ("(", "[" or "{"),
// npos when the tokens end first.
size_t BracketEnd(const TokenList& t, size_t i)
{
    int depth = 0;
    for (; i < t.size(); ++i) {
        std::string_view s = t[i]->text;
        if (s == "(" || s == "[" || s == "{")
            ++depth;
        else if (s == ")" || s == "]" || s == "}")
            --depth;
        if (depth <= 0)
            return i + 1;
    }
    return std::string_view::npos;
}

// Index past the group that opens at `i` ("<", "(", "[", "{", or "[[").
size_t SkipGroup(const TokenList& t, size_t i)
{
    const std::string_view open = t[i]->text;
    if (open == "<") {
        int depth = 0;
        for (; i < t.size(); ++i) {
            std::string_view s = t[i]->text;
            if (s == "<")
                ++depth;
            else if (s == ">")
                --depth;
            else if (s == ">>")
                depth -= 2;
            else if (s == "(" || s == "[" || s == "{") {
                i = SkipGroup(t, i) - 1;
                continue;
            }
            if (depth <= 0)
                return i + 1;
        }
        return i;
    }
    const size_t end = BracketEnd(t, i);
    return end == std::string_view::npos ? t.size() : end;
}

// Whether the group opened at `i` closes within the tokens.
bool Closes(const TokenList& t, size_t i)
{
    return BracketEnd(t, i) != std::string_view::npos;
}

// Where the parameter list of the function named at `nameIndex` opens; the
// end of the tokens when it is not among them.
size_t ParametersAt(const TokenList& t, size_t nameIndex)
{
    size_t open = nameIndex;
    if (nameIndex < t.size() && t[nameIndex]->text == "operator") {
        open = nameIndex + 1;
        if (Is(t, open, "(") && Is(t, open + 1, ")"))
            open += 2;
        else if (Is(t, open, "[") && Is(t, open + 1, "]"))
            open += 2;
        // A conversion's type may hold a function type in its arguments: Action<R(Args...)>.
        while (open < t.size() && t[open]->text != "(") {
            if (t[open]->text == "<" && open > nameIndex + 1)
                open = SkipGroup(t, open);
            else
                ++open;
        }
    } else {
        while (open < t.size() && t[open]->text != "(") {
            if (t[open]->text == "<")
                open = SkipGroup(t, open);
            else
                ++open;
        }
    }
    return std::min(open, t.size());
}

bool IsSpecifier(std::string_view s)
{
    static const char* const words[] = {"inline", "explicit", "virtual", "static", "constexpr", "consteval",
                                        "constinit", "friend", "extern", "mutable", "thread_local",
                                        "register", "__inline", "__forceinline", "typename"};
    for (const char* w : words) {
        if (s == w)
            return true;
    }
    return false;
}

// The tokens of a declaration's head without template heads, attributes and
// specifiers; brace groups become "{...}". "typename" stays inside a type.
TokenList CleanHead(const TokenList& t, size_t from, size_t to)
{
    TokenList out;
    out.reserve(std::min(to, t.size()) - std::min(from, std::min(to, t.size())));
    for (size_t i = from; i < to && i < t.size();) {
        std::string_view s = t[i]->text;
        if (s == "template" && Is(t, i + 1, "<")) {
            i = SkipGroup(t, i + 1);
        } else if (s == "[" && Is(t, i + 1, "[")) {
            i = SkipGroup(t, i);
        } else if ((s == "__attribute__" || s == "__declspec" || s == "alignas") && Is(t, i + 1, "(")) {
            i = SkipGroup(t, i + 1);
        } else if (s == "{") {
            out.push_back(&kBraces);
            i = SkipGroup(t, i);
        } else if (IsSpecifier(s) && !(s == "typename" && !out.empty())) {
            ++i;
        } else {
            out.push_back(t[i]);
            ++i;
        }
    }
    return out;
}

size_t IndexAt(const TokenList& t, unsigned offset)
{
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i]->offset >= offset)
            return t[i]->offset == offset ? i : t.size();
    }
    return t.size();
}

// Splits [from, to) at commas outside brackets.
// A declaration has a few parts at most: held in place, they cost no allocation.
llvm::SmallVector<std::pair<size_t, size_t>, 8> SplitCommas(const TokenList& t, size_t from, size_t to)
{
    llvm::SmallVector<std::pair<size_t, size_t>, 8> parts;
    size_t start = from;
    for (size_t i = from; i < to;) {
        std::string_view s = t[i]->text;
        if (s == "(" || s == "[" || s == "{" || s == "<") {
            i = std::min(SkipGroup(t, i), to);
            continue;
        }
        if (s == ",") {
            parts.emplace_back(start, i);
            start = i + 1;
        }
        ++i;
    }
    if (start < to)
        parts.emplace_back(start, to);
    return parts;
}

std::string AbsolutePath(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec)
        return path;
    return p.lexically_normal().string();
}

bool IsUnnamedRecordToken(std::string_view s)
{
    return s == "class" || s == "struct" || s == "union";
}

// The kinds of declaration AddCursor may add something for; the others
// (enums, template parameters, access labels, ...) need no position.
bool MayAdd(DeclKind k)
{
    return k == DeclKind::Namespace || k == DeclKind::Unexposed || IsClassKind(k) || k == DeclKind::Field ||
           k == DeclKind::Var || IsMethodKind(k) || k == DeclKind::Typedef || k == DeclKind::TypeAlias ||
           k == DeclKind::TypeAliasTemplate;
}

// Whether the bytes open a comment: "//" or "/*", or a "/" that a line
// splice may join to the next line's "/" or "*".
bool OpensComment(const char* text, size_t size)
{
    for (const char* at = text; size > 1;) {
        const void* slash = std::memchr(at, '/', size - 1);
        if (slash == nullptr)
            return false;
        const char* next = static_cast<const char*>(slash) + 1;
        if (*next == '/' || *next == '*' || *next == '\\')
            return true;
        size -= size_t(next - at);
        at = next;
    }
    return false;
}

// The declaration a parent context stands for, as a walk names it: the
// class template a templated class belongs to.
const clang::Decl* ContextDecl(const clang::DeclContext* context)
{
    if (context == nullptr)
        return nullptr;
    const auto* decl = clang::cast<clang::Decl>(context);
    if (const auto* record = clang::dyn_cast<clang::CXXRecordDecl>(decl))
        if (const clang::ClassTemplateDecl* temp = record->getDescribedClassTemplate())
            return temp;
    return decl;
}

// Two declarations that stand for one entity (the first of each's declarations).
bool SameEntity(const clang::Decl* a, const clang::Decl* b)
{
    return a != nullptr && b != nullptr && a->getCanonicalDecl() == b->getCanonicalDecl();
}

} // namespace

ResultBuilder::ResultBuilder(ParsedUnit& unit, FrontEndState& state)
    : m_unit(unit), m_context(unit.Context()), m_sources(unit.Sources()), m_state(state),
      m_inclusions(unit.Sources()), m_tokens(unit.Sources(), unit.Preprocessor(), m_inclusions),
      m_places(unit.Context()),
      // A class the parser found in error is not noted: its virtual methods
      // are then looked up one by one.
      m_declaredVirtual(unit.Notes().errors.empty() ? &unit.Notes().declaredVirtual : nullptr)
{
    const std::string main = AbsolutePath(unit.MainFileName());
    m_mainFolder = main.substr(0, main.find_last_of('/') + 1);
    // Each file the unit read, until one opens a comment.
    for (unsigned i = 0, n = m_sources.local_sloc_entry_size(); i < n && !m_unitHoldsComments; ++i) {
        const clang::SrcMgr::SLocEntry& entry = m_sources.getLocalSLocEntry(i);
        if (!entry.isFile() || entry.getFile().getContentCache().OrigEntry == nullptr)
            continue;
        const clang::FileID id = m_inclusions.Of(entry.getFile().getContentCache().OrigEntry);
        if (llvm::Optional<llvm::MemoryBufferRef> buffer = m_sources.getBufferOrNone(id))
            m_unitHoldsComments = OpensComment(buffer->getBufferStart(), buffer->getBufferSize());
    }
}

const ResultBuilder::FileFacts& ResultBuilder::Facts(const clang::FileEntry* file)
{
    auto found = m_files.find(file);
    if (found == m_files.end()) {
        FileFacts facts;
        facts.name = file->getName().str();
        const std::string path = AbsolutePath(facts.name);
        facts.inMainFolder = !m_mainFolder.empty() && path.rfind(m_mainFolder, 0) == 0;
        facts.path = Cut(path);
        // No file holds a comment when the unit's scan found none in any.
        if (m_unitHoldsComments) {
            if (llvm::Optional<llvm::MemoryBufferRef> buffer = m_sources.getBufferOrNone(m_inclusions.Of(file)))
                facts.mayHoldComments = OpensComment(buffer->getBufferStart(), buffer->getBufferSize());
        }
        found = m_files.emplace(file, std::move(facts)).first;
    }
    return found->second;
}

bool ResultBuilder::IsSystemLibrary(clang::SourceLocation location, const clang::FileEntry* file)
{
    // The folder first: the system's test looks the location's file up again,
    // and most declarations lie beside the main file.
    return file != nullptr && !Facts(file).inMainFolder && m_sources.isInSystemHeader(location);
}

BuiltEntities::Entity& ResultBuilder::Append(EntityKind kind, int depth)
{
    m_state.CountEntity();
    return m_built.Add(kind, uint32_t(depth));
}

std::string ResultBuilder::Cut(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

namespace {

// The text as a node takes it, cut as Cut cuts it. Most texts are far
// shorter than the limit: they are taken as they are, without a cut copy.
size_t CutSize(const std::string& text)
{
    if (text.size() <= ResultBuilder::MAX_TEXT)
        return text.size();
    return ResultBuilder::Cut(text).size();
}

} // namespace

void ResultBuilder::SetCut(std::string& field, const std::string& text)
{
    // As a node's text takes it: up to its first NUL.
    field.assign(text.data(), std::min(CutSize(text), std::strlen(text.c_str())));
}

void ResultBuilder::SetNamesCut(BuiltEntities::Entity& entity, const std::string& name, const std::string& secondName)
{
    SetCut(entity.name, name);
    SetCut(entity.secondName, secondName);
}

const std::string& ResultBuilder::TypeText(clang::QualType type)
{
    // Members of a class share a handful of types: each is printed once.
    auto found = m_typeTexts.find(type.getAsOpaquePtr());
    if (found == m_typeTexts.end())
        found = m_typeTexts.emplace(type.getAsOpaquePtr(), TypeSpelling(m_context, type)).first;
    return found->second;
}

std::string ResultBuilder::StripComment(const std::string& raw)
{
    std::string out;
    size_t pos = 0;
    while (pos <= raw.size()) {
        size_t end = raw.find('\n', pos);
        if (end == std::string::npos)
            end = raw.size();
        std::string line = raw.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t b = line.find_first_not_of(" \t");
        line = b == std::string::npos ? "" : line.substr(b);
        if (line.rfind("///", 0) == 0 || line.rfind("//!", 0) == 0)
            line = line.substr(3);
        else if (line.rfind("//", 0) == 0)
            line = line.substr(2);
        else if (line.rfind("/**", 0) == 0 || line.rfind("/*!", 0) == 0)
            line = line.substr(3);
        else if (line.rfind("/*", 0) == 0)
            line = line.substr(2);
        else if (line.rfind("*/", 0) != 0 && line.rfind("*", 0) == 0)
            line = line.substr(1);
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "*/") == 0)
            line.resize(line.size() - 2);
        size_t first = line.find_first_not_of(" \t");
        size_t last = line.find_last_not_of(" \t");
        line = first == std::string::npos ? "" : line.substr(first, last - first + 1);
        if (!out.empty() || !line.empty())
            out += (out.empty() ? "" : "\n") + line;
        if (end == raw.size())
            break;
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

bool ResultBuilder::Build(std::function<void(BuiltEntities&)> written)
{
    m_written = std::move(written);
    m_built.Clear();
    AddChildren(m_unit.Unit(), "", 0);
    return !m_stopped;
}

void ResultBuilder::AddChildren(Cursor parent, const std::string& scope, int depth)
{
    // A list for each level of nesting, kept from one scope to the next: a
    // class's few hundred members need no new room each time.
    if (m_childLists.size() <= m_nesting)
        m_childLists.emplace_back();
    std::vector<Cursor>& children = m_childLists[m_nesting];
    ChildDecls(parent, children);
    struct Nested {
        size_t& nesting;
        explicit Nested(size_t& n) : nesting(++n) {}
        ~Nested() { --nesting; }
    } nested(m_nesting);
    for (size_t i = 0; i < children.size() && !m_stopped; ++i) {
        Cursor c = children[i];
        // Asked at every level: a namespace may hold the whole unit.
        if (m_state.AbortRequested()) {
            m_stopped = true;
            return;
        }
        if (!MayAdd(KindOf(c)))
            continue;
        const clang::SourceLocation location = c->getLocation();
        const Place place = m_places.Expansion(location, true);
        if (place.file == nullptr)
            continue;
        m_placed = Placed{c, place.file, place.line, place.offset};
        const bool library = IsSystemLibrary(location, place.file);
        if (depth == 0) {
            if (place.file == m_published) {
                m_state.PublishLine(place.line);
            } else {
                m_state.Publish(Facts(place.file).name, place.line);
                m_published = place.file;
            }
        }
        Cursor next = i + 1 < children.size() ? children[i + 1] : nullptr;
        const size_t before = m_built.Size();
        AddCursor(c, next, scope, depth);
        // Whatever folders the project lists: the browser's Library Entities
        // option hides these as it hides those of the project's include folders.
        if (library)
            m_built.MarkLibrary(before);
        if (depth == 0) {
            // Between two entities of the outermost level no token list is in use.
            m_tokens.Trim();
            if (m_written)
                m_written(m_built);
            m_built.Clear();
        }
    }
}

// Only for the kinds MayAdd names.
void ResultBuilder::AddCursor(Cursor c, Cursor next, const std::string& scope, int depth)
{
    if (depth >= MAX_DEPTH)
        return;
    const DeclKind kind = KindOf(c);
    if (kind == DeclKind::Namespace) {
        AddNamespace(c, scope, depth);
    } else if (kind == DeclKind::Unexposed) {
        // A linkage block (extern "C" { ... }, extern "C++" { ... }) declares
        // into the scope around it; the other declarations of no kind of
        // their own hold nothing added here.
        AddChildren(c, scope, depth);
    } else if (IsClassKind(kind)) {
        // An unnamed record named by the typedef that follows it belongs to that alias.
        if (IsUnnamed(c) && next != nullptr && KindOf(next) == DeclKind::Typedef) {
            Cursor named = TypeDeclaration(CanonicalOf(m_context, TypedefUnderlying(next)));
            if (SameEntity(named, c))
                return;
        }
        AddClass(c, scope, depth);
    } else if (kind == DeclKind::Field ||
               (kind == DeclKind::Var && IsClassKind(KindOf(ContextDecl(c->getDeclContext()))))) {
        AddAttribute(c, depth);
    } else if (IsMethodKind(kind)) {
        AddMethod(c, depth);
    } else if (kind == DeclKind::Typedef || kind == DeclKind::TypeAlias || kind == DeclKind::TypeAliasTemplate) {
        Cursor record = nullptr;
        if (kind == DeclKind::Typedef) {
            Cursor named = TypeDeclaration(CanonicalOf(m_context, TypedefUnderlying(c)));
            if (named != nullptr && IsClassKind(KindOf(named)) && IsUnnamed(named) && IsDefinition(named))
                record = named;
        }
        AddAlias(c, record, depth);
    }
}

bool ResultBuilder::IsUnnamed(Cursor c)
{
    if (IsAnonymous(c))
        return true;
    const clang::FileEntry* file = nullptr;
    unsigned offset = NameOffset(c, &file);
    TokenList t = m_tokens.Slice(file, offset, offset + 1);
    return !t.empty() && IsUnnamedRecordToken(t[0]->text);
}

void ResultBuilder::SetPosition(BuiltEntities::Entity& entity, Cursor cursor)
{
    const clang::FileEntry* file = m_placed.file;
    unsigned line = m_placed.line;
    if (cursor != m_placed.cursor) {
        const Place place = m_places.Expansion(cursor->getLocation(), true);
        file = place.file;
        line = place.line;
    }
    entity.line = line;
    if (file != nullptr)
        entity.file = Facts(file).path.c_str();
    if (!MayHaveComment(cursor, file))
        return;
    const clang::RawComment* raw = m_context.getRawCommentForAnyRedecl(cursor);
    if (raw == nullptr)
        return;
    std::string comment = StripComment(raw->getRawText(m_sources).str());
    if (!comment.empty()) {
        entity.hasComment = true;
        SetCut(entity.comment, comment);
    }
}

unsigned ResultBuilder::NameOffset(Cursor cursor, const clang::FileEntry** file)
{
    if (cursor != m_placed.cursor) {
        const Place place = m_places.Expansion(cursor->getLocation(), false);
        if (file != nullptr)
            *file = place.file;
        return place.offset;
    }
    if (file != nullptr)
        *file = m_placed.file;
    return m_placed.offset;
}

TokenList ResultBuilder::ExtentTokens(Cursor cursor, unsigned more)
{
    const clang::SourceRange range = cursor->getSourceRange();
    const Place last = m_places.LastToken(range);
    if (last.valid && last.file != nullptr) {
        // The last token measured by the file's own tokens, as the compiler
        // would measure it there.
        const Place first = m_places.Expansion(range.getBegin(), false);
        if (first.file == last.file && first.offset <= last.offset) {
            const Token* behind = nullptr;
            TokenList t = m_tokens.SliceAndBehind(last.file, first.offset, last.offset + 1, &behind);
            const unsigned length = !t.empty() && t.back()->offset == last.offset ? t.back()->length : 0;
            const unsigned end = last.offset + length;
            if (more == 0) {
                // The token right behind the last one, when nothing lies between.
                if (length > 0 && behind != nullptr)
                    t.push_back(behind);
                return t;
            }
            const unsigned through = end + std::min(more, ~0u - end - 1);
            if (through > last.offset) {
                TokenList after = m_tokens.Slice(last.file, last.offset + 1, through + 1);
                t.insert(t.end(), after.begin(), after.end());
            }
            return t;
        }
    }
    const Extent extent = m_places.ExtentOf(range);
    const clang::FileEntry* file = extent.begin.file;
    const unsigned begin = extent.begin.offset, end = extent.end.offset;
    if (file == nullptr || file != extent.end.file || end < begin)
        return {};
    // The extent ends past its last token; a token right behind it is taken too.
    return m_tokens.Slice(file, begin, end + 1 + std::min(more, ~0u - end - 1));
}

TokenList ResultBuilder::HeadTokens(Cursor cursor)
{
    // The members' tokens come with each member: a large class's body
    // listed whole for its head would cost as much as all of them.
    const clang::TagDecl* tag = clang::dyn_cast<clang::TagDecl>(cursor);
    if (const auto* temp = clang::dyn_cast<clang::ClassTemplateDecl>(cursor))
        tag = temp->getTemplatedDecl();
    const clang::SourceLocation begin = cursor->getSourceRange().getBegin();
    if (tag == nullptr || tag->getBraceRange().isInvalid() || !begin.isFileID() ||
        !tag->getBraceRange().getBegin().isFileID())
        return ExtentTokens(cursor);
    const Place first = m_places.Expansion(begin, false);
    const Place brace = m_places.Expansion(tag->getBraceRange().getBegin(), false);
    if (!first.valid || !brace.valid || first.file == nullptr || first.file != brace.file ||
        brace.offset < first.offset)
        return ExtentTokens(cursor);
    return m_tokens.Slice(first.file, first.offset, brace.offset + 1);
}

bool ResultBuilder::MayHaveComment(Cursor cursor, const clang::FileEntry* file)
{
    if (!m_unitHoldsComments)
        return false;
    // clang looks for a declaration's comment in the file of each of its
    // declarations, which may lie in other files; a member variable has one.
    return KindOf(cursor) != DeclKind::Field || file == nullptr || Facts(file).mayHoldComments;
}

void ResultBuilder::AddNamespace(Cursor c, const std::string& scope, int depth)
{
    std::string name = Spelling(c);
    if (name.empty())
        name = "{anonymous}";
    std::string full = scope.empty() ? name : scope + "::" + name;
    BuiltEntities::Entity& entity = Append(EntityKind::NameSpace, depth);
    SetNamesCut(entity, name, full);
    SetPosition(entity, c);
    AddChildren(c, full, depth + 1);
}

namespace {

// Drops the blanks that do not separate two words.
std::string TightText(const std::string& text)
{
    auto word = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' && !(i + 1 < text.size() && !out.empty() && word(out.back()) && word(text[i + 1])))
            continue;
        out += text[i];
    }
    return out;
}

// Whether the token at the cursor's position is its name: a declaration that a
// macro expands to sits at the macro's name instead.
bool NameTokenMatches(const clang::Decl* c, const TokenList& t, size_t nameIndex)
{
    if (nameIndex >= t.size())
        return false;
    // Most names are plain identifiers, compared without a copy.
    const std::string_view token = t[nameIndex]->text;
    std::string printed;
    std::string_view spelling;
    if (!IdentifierSpelling(c, &spelling)) {
        // An operator's or a conversion's printed name starts with
        // "operator" and is never one token: it matches at that word, with
        // no name printed for it (a dense class declares them by the hundred).
        const clang::DeclarationName::NameKind kind = clang::cast<clang::NamedDecl>(c)->getDeclName().getNameKind();
        if (kind == clang::DeclarationName::CXXOperatorName ||
            kind == clang::DeclarationName::CXXConversionFunctionName)
            return token == "operator";
        printed = Spelling(c);
        spelling = printed;
    }
    if (token == spelling)
        return true;
    if (token == "operator")
        return spelling.rfind("operator", 0) == 0;
    if (token == "~")
        return spelling.size() > 1 && spelling[0] == '~' && Is(t, nameIndex + 1, spelling.substr(1));
    return false;
}

// Whether the tokens spell a type that the compiler deduces or computes.
bool HoldsDeducedType(const TokenList& t, size_t from, size_t to)
{
    for (size_t i = from; i < to && i < t.size(); ++i) {
        std::string_view s = t[i]->text;
        if (s == "auto" || s == "decltype" || s == "typeof" || s == "__typeof__" || s == "__typeof")
            return true;
    }
    return false;
}

bool SpellsDeducedType(const std::string& text)
{
    for (const char* word : {"auto", "decltype", "typeof"}) {
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            auto letter = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
            const size_t end = at + std::strlen(word);
            if ((at == 0 || !letter(text[at - 1])) && (end >= text.size() || !letter(text[end])))
                return true;
        }
    }
    return false;
}

// The type text followed by the name: no blank after a "*" or "&".
std::string TypeAndName(const std::string& type, const std::string& name)
{
    const bool tight = !type.empty() && (type.back() == '*' || type.back() == '&');
    return type + (tight ? "" : " ") + name;
}

// "operator==" as the token texts give it: "operator ==".
std::string OperatorName(const std::string& spelling)
{
    if (spelling.rfind("operator", 0) != 0 || spelling.size() <= 8)
        return spelling;
    const char next = spelling[8];
    if (next == ' ' || std::isalnum(static_cast<unsigned char>(next)) || next == '_')
        return spelling;
    return "operator " + spelling.substr(8);
}

} // namespace

std::string ResultBuilder::KnownType(clang::QualType type)
{
    if (type.isNull())
        return "";
    std::string spelled = TypeText(type);
    if (!SpellsDeducedType(spelled))
        return spelled;
    spelled = TypeText(CanonicalOf(m_context, type));
    return SpellsDeducedType(spelled) ? "" : spelled;
}

size_t ResultBuilder::MacroNamed(std::string_view name)
{
    const PreprocessorNotes& notes = m_unit.Notes();
    if (!m_macrosListed) {
        m_macrosListed = true;
        for (size_t i = 0; i < notes.definitions.size(); ++i)
            if (const clang::IdentifierInfo* id = notes.definitions[i].name) {
                m_macros[std::string_view(id->getNameStart(), id->getLength())] = i;
                if (id->getLength() > 0)
                    m_macroShapes[static_cast<unsigned char>(id->getNameStart()[0])] |= uint64_t(1)
                                                                                     << (id->getLength() % 64);
            }
    }
    if (name.empty() || !(m_macroShapes[static_cast<unsigned char>(name[0])] >> (name.size() % 64) & 1))
        return NO_MACRO;
    auto found = m_macros.find(name);
    return found != m_macros.end() ? found->second : NO_MACRO;
}

size_t ResultBuilder::MacroExpandedAt(const clang::FileEntry* file, unsigned offset)
{
    const PreprocessorNotes& notes = m_unit.Notes();
    // Where the file was read first, as a file and an offset name it.
    const clang::FileID id = m_inclusions.Of(file);
    if (id.isInvalid())
        return NO_MACRO;
    const clang::SourceLocation at = m_sources.getLocForStartOfFile(id).getLocWithOffset(int(offset));
    auto expanded = notes.expansions.find(at.getRawEncoding());
    if (expanded == notes.expansions.end())
        return NO_MACRO;
    auto definition = notes.definitionOf.find(expanded->second);
    return definition != notes.definitionOf.end() ? definition->second : NO_MACRO;
}

// A macro expands to no type when what its definition stands for is
// nothing but specifiers and attributes, or other such macros.
bool ResultBuilder::ExpandsToNoType(size_t definition, int depth)
{
    const PreprocessorNotes& notes = m_unit.Notes();
    if (depth > 8 || definition >= notes.definitions.size() || notes.definitions[definition].info == nullptr)
        return false;
    const MacroDefinition& macro = notes.definitions[definition];
    const Extent extent =
        m_places.ExtentOf(clang::SourceRange(macro.location, macro.info->getDefinitionEndLoc()));
    const clang::FileEntry* file = extent.begin.file;
    const unsigned begin = extent.begin.offset, end = extent.end.offset;
    if (file == nullptr || file != extent.end.file || end < begin)
        return false;
    TokenList t = m_tokens.Slice(file, begin, end + 1);
    size_t body = 1;   // past the name
    if (macro.info->isFunctionLike() && Is(t, 1, "("))
        body = SkipGroup(t, 1);
    for (const Token* token : CleanHead(t, body, t.size())) {
        if (!m_tokens.IsIdentifier(*token))
            return false;
        const size_t inner = MacroNamed(token->text);
        if (inner == NO_MACRO || !ExpandsToNoType(inner, depth + 1))
            return false;
    }
    return true;
}

TokenList ResultBuilder::WithoutEmptyMacros(const TokenList& head, Cursor cursor)
{
    // The file is asked for only when some name of the head is a macro's.
    const clang::FileEntry* file = nullptr;
    bool fileKnown = false;
    TokenList out;
    out.reserve(head.size());
    for (size_t i = 0; i < head.size(); ++i) {
        const Token* token = head[i];
        // Only a name that some macro carries is looked up where it stands.
        if (token->kind == TokenKind::Word && MacroNamed(token->text) != NO_MACRO && m_tokens.IsIdentifier(*token)) {
            if (!fileKnown) {
                file = m_places.ExtentOf(cursor->getSourceRange()).begin.file;
                fileKnown = true;
            }
            if (file == nullptr)
                return head;
            const size_t definition = MacroExpandedAt(file, token->offset);
            if (definition != NO_MACRO && ExpandsToNoType(definition, 0)) {
                if (m_unit.Notes().definitions[definition].info->isFunctionLike() && Is(head, i + 1, "("))
                    i = SkipGroup(head, i + 1) - 1;
                continue;
            }
        }
        out.push_back(token);
    }
    return out;
}

std::string ResultBuilder::ClassName(Cursor c, const TokenList& t, size_t nameIndex)
{
    std::string name = Spelling(c);
    if (IsUnnamed(c) || name.empty() || name.find(' ') != std::string::npos)
        return "{anonymous}";
    // A specialisation: its arguments as clang spells the types, macros
    // expanded (the source's tokens would keep a macro such as
    // QT_PREPEND_NAMESPACE(QVector4D) unexpanded).
    if (KindOf(c) != DeclKind::ClassTemplate && SpecializedTemplate(c) != nullptr)
        return TightText(DisplayName(c, m_context));
    if (nameIndex < t.size() && t[nameIndex]->text == name && Is(t, nameIndex + 1, "<"))
        return name + TokenText::JoinTight(t, nameIndex + 1, SkipGroup(t, nameIndex + 1));
    if (const auto* temp = clang::dyn_cast<clang::ClassTemplateDecl>(c)) {
        std::string params;
        for (const clang::NamedDecl* p : *temp->getTemplateParameters()) {
            if (!params.empty())
                params += ',';
            params += Spelling(p);
        }
        return name + "<" + params + ">";
    }
    return name;
}

void ResultBuilder::AddClass(Cursor c, const std::string& scope, int depth)
{
    const bool definition = IsDefinition(c);
    if (!definition) {
        // A class only declared appears once, at its first declaration.
        if (HasDefinition(c) || !IsFirstDeclaration(c))
            return;
    }
    TokenList t = definition ? HeadTokens(c) : ExtentTokens(c);
    size_t nameIndex = IndexAt(t, NameOffset(c));
    std::string name = ClassName(c, t, nameIndex);

    std::string key;
    for (size_t i = 0; i < nameIndex && i < t.size(); ++i) {
        std::string_view s = t[i]->text;
        if (s == "class" || s == "struct" || s == "union")
            key = s;
        else if (s == "<")
            i = SkipGroup(t, i) - 1;
    }
    if (key.empty()) {
        const DeclKind k = KindOf(c) == DeclKind::ClassTemplate ? TemplatedKind(c) : KindOf(c);
        key = k == DeclKind::Struct ? "struct" : k == DeclKind::Union ? "union" : "class";
    }
    std::string second = key + " " + name;
    if (definition && nameIndex < t.size()) {
        size_t i = nameIndex + 1;
        if (Is(t, i, "<"))
            i = SkipGroup(t, i);
        while (i < t.size() && (t[i]->text == "final" || t[i]->text == "sealed"))
            ++i;
        if (Is(t, i, ":")) {
            size_t end = i + 1;
            while (end < t.size() && t[end]->text != "{")
                ++end;
            std::string bases;
            for (auto [from, to] : SplitCommas(t, i + 1, end))
                bases += (bases.empty() ? "" : ", ") + TokenText::Join(t, from, to);
            second += " : " + bases;
        }
    }

    BuiltEntities::Entity& entity = Append(EntityKind::Class, depth);
    SetNamesCut(entity, name, second);
    SetPosition(entity, c);
    if (!definition)
        entity.flags &= ~VXL_F_CHILDREN;
    // The entity's slot may move as its members are added.
    if (definition)
        AddChildren(c, scope.empty() ? name : scope + "::" + name, depth + 1);
}

std::string ResultBuilder::DeclaratorText(Cursor c, const TokenList& t, bool asTypedef)
{
    size_t nameIndex = IndexAt(t, NameOffset(c));
    if (nameIndex >= t.size())
        return TypeText(TypeOf(c)) + " " + Spelling(c);
    // The declarator: from the name to an initialiser, a bit width or the end.
    size_t end = nameIndex + 1;
    while (end < t.size()) {
        std::string_view s = t[end]->text;
        if (s == "=" || s == "{" || s == ":" || s == ";" || s == ",")
            break;
        end = (s == "(" || s == "[") ? SkipGroup(t, end) : end + 1;
    }
    // With several declarators, the type is the first one's head and this
    // declarator starts after the comma before it.
    auto parts = SplitCommas(t, 0, nameIndex);
    TokenList all;
    size_t headCount = 0;
    if (parts.size() > 1 || (!parts.empty() && parts.back().second < nameIndex)) {
        TokenList head = WithoutEmptyMacros(CleanHead(t, parts.front().first, parts.front().second), c);
        while (!head.empty() && head.back()->text == "]") {
            size_t j = head.size() - 1;
            while (j > 0 && head[j]->text != "[")
                --j;
            head.resize(j);
        }
        if (!head.empty())
            head.pop_back();   // the first declarator's name
        while (!head.empty() && (head.back()->text == "*" || head.back()->text == "&" || head.back()->text == "&&"))
            head.pop_back();
        all = head;
        headCount = all.size();
        size_t from = parts.back().second < nameIndex ? parts.back().second + 1 : parts.back().first;
        for (size_t i = from; i < end; ++i)
            all.push_back(t[i]);
    } else {
        all = WithoutEmptyMacros(CleanHead(t, 0, nameIndex), c);
        headCount = all.size();
        for (size_t i = nameIndex; i < end; ++i)
            all.push_back(t[i]);
    }
    if (!asTypedef && !all.empty() && all.front()->text == "typedef") {
        all.erase(all.begin());
        headCount = headCount > 0 ? headCount - 1 : 0;
    }
    // A deduced or computed type as clang knows it, unless the declarator
    // after the name holds more of the type (an array, a function).
    if (!asTypedef && HoldsDeducedType(all, 0, headCount)) {
        size_t nameAt = headCount;
        while (nameAt < all.size() && all[nameAt] != t[nameIndex])
            ++nameAt;
        bool plain = nameAt < all.size();
        for (size_t i = nameAt; plain && i < all.size(); ++i)
            plain = all[i]->text != "[" && all[i]->text != "(";
        const std::string known = plain ? KnownType(TypeOf(c)) : "";
        if (!known.empty())
            return TypeAndName(known, TokenText::Join(all, nameAt));
    }
    return TokenText::Join(all);
}

void ResultBuilder::AddAttribute(Cursor c, int depth)
{
    TokenList t = ExtentTokens(c);
    size_t nameIndex = IndexAt(t, NameOffset(c));
    std::string text = nameIndex < t.size() && !NameTokenMatches(c, t, nameIndex)
                           ? TypeText(TypeOf(c)) + " " + Spelling(c)
                           : DeclaratorText(c, t, false);
    if (KindOf(c) == DeclKind::Var)
        text = "static " + text;
    BuiltEntities::Entity& entity = Append(EntityKind::Attribute, depth);
    SetNamesCut(entity, Spelling(c), text);
    entity.access = AccessOf(c);
    SetPosition(entity, c);
}

void ResultBuilder::MethodTextFromTypes(Cursor c, std::string* name)
{
    *name = OperatorName(Spelling(c));
    DeclKind kind = KindOf(c);
    if (kind == DeclKind::FunctionTemplate)
        kind = TemplatedKind(c);
    std::string& text = m_text;
    text.clear();
    if (IsVirtualMethod(m_context, c, m_declaredVirtual))
        text += "virtual ";
    if (IsStaticMethod(c))
        text += "static ";
    if (kind != DeclKind::Constructor && kind != DeclKind::Destructor && kind != DeclKind::Conversion) {
        text += TypeText(ResultTypeOf(c));
        text += ' ';
    }
    text += *name;
    text += '(';
    const size_t noParameters = text.size();
    for (Cursor p : ParametersOf(c)) {
        const std::string& type = TypeText(TypeOf(p));
        const std::string parameter = Spelling(p);
        if (text.size() != noParameters)
            text += ", ";
        text += type;
        if (!parameter.empty()) {
            text += ' ';
            text += parameter;
        }
    }
    text += ')';
    if (IsConstMethod(c))
        text += " const";
}

const std::string& ResultBuilder::MethodText(Cursor c, std::string* name)
{
    std::string& text = m_text;
    TokenList t = ExtentTokens(c);
    size_t nameIndex = IndexAt(t, NameOffset(c));
    if (nameIndex < t.size() && !NameTokenMatches(c, t, nameIndex)) {
        MethodTextFromTypes(c, name);
        return text;
    }
    // clang's extent of a function whose result type is a trailing decltype
    // ends at its name when it has no body (or its body was skipped): the
    // declaration is read on from there to the end of its parameters.
    size_t open = ParametersAt(t, nameIndex);
    if (nameIndex + 1 == t.size() || (open + 1 == t.size() && nameIndex < open)) {
        for (unsigned more = 256; more <= (64u << 10) && (open >= t.size() || !Closes(t, open)); more *= 4) {
            t = ExtentTokens(c, more);
            open = ParametersAt(t, nameIndex);
        }
        if (open < t.size() && !Closes(t, open))
            open = t.size();
    }
    if (nameIndex >= t.size() || open >= t.size()) {
        *name = Spelling(c);
        return text = DisplayName(c, m_context);
    }
    name->clear();
    TokenText::JoinTo(*name, t, nameIndex, open);
    size_t close = SkipGroup(t, open);

    TokenList head = WithoutEmptyMacros(CleanHead(t, 0, nameIndex), c);
    // A qualified first declaration: the qualifier is not part of the type.
    while (head.size() >= 2 && head.back()->text == "::") {
        head.pop_back();
        if (head.back()->text == ">") {
            int depth = 0;
            while (!head.empty()) {
                std::string_view s = head.back()->text;
                depth += s == ">" ? 1 : s == "<" ? -1 : 0;
                head.pop_back();
                if (depth == 0)
                    break;
            }
        }
        if (!head.empty())
            head.pop_back();
    }
    // Built in one buffer kept from method to method: a large class has
    // thousands of methods, and each piece made on its own would cost an
    // allocation.
    text.clear();
    if (IsVirtualMethod(m_context, c, m_declaredVirtual))
        text += "virtual ";
    if (IsStaticMethod(c))
        text += "static ";
    const std::string known = HoldsDeducedType(head, 0, head.size()) ? KnownType(ResultTypeOf(c)) : "";
    if (!known.empty()) {
        text += TypeAndName(known, *name);
    } else {
        for (size_t i = nameIndex; i < open; ++i)
            head.push_back(t[i]);
        TokenText::JoinTo(text, head);
    }
    text += '(';
    const size_t noParameters = text.size();
    for (auto [from, to] : SplitCommas(t, open + 1, close > 0 ? close - 1 : close)) {
        size_t eq = from;
        while (eq < to && t[eq]->text != "=") {
            std::string_view s = t[eq]->text;
            eq = (s == "(" || s == "[" || s == "{" || s == "<") ? std::min(SkipGroup(t, eq), to) : eq + 1;
        }
        if (text.size() != noParameters)
            text += ", ";
        TokenText::JoinTo(text, WithoutEmptyMacros(CleanHead(t, from, eq), c));
        // A default value as the source spells it.
        if (eq < to) {
            text += " = ";
            TokenText::JoinTo(text, t, eq + 1, to);
        }
    }
    text += ')';
    if (IsConstMethod(c))
        text += " const";
    return text;
}

void ResultBuilder::AddMethod(Cursor c, int depth)
{
    if (!IsFirstDeclaration(c))
        return;   // only the first declaration
    if (c->getDeclContext() != c->getLexicalDeclContext())
        return;   // a definition outside its class or namespace
    // A deduction guide only tells the compiler how to deduce a template's
    // arguments: it is no function a class or namespace has.
    const DeclKind kind = KindOf(c);
    const bool member = kind == DeclKind::Method || kind == DeclKind::Constructor || kind == DeclKind::Destructor ||
                        kind == DeclKind::Conversion;
    if (!member && Spelling(c).rfind("<deduction guide for ", 0) == 0)
        return;
    std::string name;
    const std::string& text = MethodText(c, &name);
    BuiltEntities::Entity& entity = Append(EntityKind::Method, depth);
    SetNamesCut(entity, name, text);
    entity.access = AccessOf(c);
    SetPosition(entity, c);
}

bool ResultBuilder::IsBuiltinOfSystemHeader(Cursor typedefCursor)
{
    if (!IsBasicType(CanonicalOf(m_context, TypedefUnderlying(typedefCursor))))
        return false;
    const clang::SourceLocation location = typedefCursor->getLocation();
    return IsSystemLibrary(location, m_places.Expansion(location, false).file);
}

void ResultBuilder::AddAlias(Cursor c, Cursor record, int depth)
{
    TokenList t = ExtentTokens(c);
    std::string name = Spelling(c);
    std::string text;
    if (KindOf(c) == DeclKind::Typedef && IsBuiltinOfSystemHeader(c)) {
        // A system header spells its basic typedefs through the compiler's
        // own macros (`typedef __SIZE_TYPE__ size_t;`); what the user's code
        // means is the type they stand for.
        text = "typedef " + TypeText(TypedefUnderlying(c)) + " " + name;
    } else if (KindOf(c) == DeclKind::Typedef) {
        text = DeclaratorText(c, t, true);
        if (text.rfind("typedef", 0) != 0)
            text = "typedef " + text;
    } else {
        size_t eq = 0;
        while (eq < t.size() && t[eq]->text != "=")
            ++eq;
        size_t end = eq + 1;
        while (end < t.size() && t[end]->text != ";")
            end = t[end]->text == "<" || t[end]->text == "(" ? SkipGroup(t, end) : end + 1;
        text = "typedef " + TokenText::Join(CleanHead(t, eq + 1, std::min(end, t.size()))) + " " + name;
    }
    BuiltEntities::Entity& entity = Append(EntityKind::Alias, depth);
    SetNamesCut(entity, name, text);
    entity.access = AccessOf(c);
    SetPosition(entity, c);
    if (record != nullptr) {
        entity.flags |= VXL_F_CHILDREN;
        AddChildren(record, name, depth + 1);
    }
}

} // namespace frontend
