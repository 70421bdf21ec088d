// The entity tree of a translation unit.
#include "outside/frontend/ResultBuilder.h"

#include "browsefile/vxlpriv.h"
#include "outside/frontend/FrontEndState.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>

namespace frontend {

namespace {

const Token kBraces{0, CXToken_Punctuation, "{...}"};

std::string Str(CXString s)
{
    const char* c = clang_getCString(s);
    std::string out = c ? c : "";
    clang_disposeString(s);
    return out;
}

bool Is(const TokenList& t, size_t i, const char* text)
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
std::vector<std::pair<size_t, size_t>> SplitCommas(const TokenList& t, size_t from, size_t to)
{
    std::vector<std::pair<size_t, size_t>> parts;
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

bool IsClassKind(CXCursorKind k)
{
    return k == CXCursor_ClassDecl || k == CXCursor_StructDecl || k == CXCursor_UnionDecl ||
           k == CXCursor_ClassTemplate || k == CXCursor_ClassTemplatePartialSpecialization;
}

bool IsUnnamedRecordToken(std::string_view s)
{
    return s == "class" || s == "struct" || s == "union";
}

bool IsMethodKind(CXCursorKind k)
{
    return k == CXCursor_CXXMethod || k == CXCursor_Constructor || k == CXCursor_Destructor ||
           k == CXCursor_ConversionFunction || k == CXCursor_FunctionDecl || k == CXCursor_FunctionTemplate;
}

// The kinds of cursor AddCursor may add something for; the others (enums,
// template parameters, base classes, access labels, ...) need no position.
bool MayAdd(CXCursorKind k)
{
    return k == CXCursor_Namespace || k == CXCursor_LinkageSpec || k == CXCursor_UnexposedDecl || IsClassKind(k) ||
           k == CXCursor_FieldDecl || k == CXCursor_VarDecl || IsMethodKind(k) || k == CXCursor_TypedefDecl ||
           k == CXCursor_TypeAliasDecl || k == CXCursor_TypeAliasTemplateDecl;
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

std::vector<CXCursor> Children(CXCursor parent)
{
    // Room for a class's usual members at once, not a list grown four times over.
    std::vector<CXCursor> out;
    out.reserve(16);
    clang_visitChildren(
        parent,
        [](CXCursor c, CXCursor, CXClientData data) {
            static_cast<std::vector<CXCursor>*>(data)->push_back(c);
            return CXChildVisit_Continue;
        },
        &out);
    return out;
}

} // namespace

ResultBuilder::ResultBuilder(CXTranslationUnit unit, FrontEndState& state)
    : m_unit(unit), m_state(state), m_tokens(unit)
{
    const std::string main = AbsolutePath(Str(clang_getTranslationUnitSpelling(unit)));
    m_mainFolder = main.substr(0, main.find_last_of('/') + 1);
    // Each file once; the main file is among them at depth 0.
    struct Scan {
        CXTranslationUnit unit;
        bool comments = false;
    } scan{unit};
    clang_getInclusions(
        unit,
        [](CXFile file, CXSourceLocation*, unsigned, CXClientData data) {
            auto* s = static_cast<Scan*>(data);
            size_t size = 0;
            const char* text = s->comments ? nullptr : clang_getFileContents(s->unit, file, &size);
            if (text != nullptr && OpensComment(text, size))
                s->comments = true;
        },
        &scan);
    m_unitHoldsComments = scan.comments;
}

const ResultBuilder::FileFacts& ResultBuilder::Facts(CXFile file)
{
    auto found = m_files.find(file);
    if (found == m_files.end()) {
        FileFacts facts;
        facts.name = Str(clang_getFileName(file));
        const std::string path = AbsolutePath(facts.name);
        facts.inMainFolder = !m_mainFolder.empty() && path.rfind(m_mainFolder, 0) == 0;
        facts.path = Cut(path);
        // No file holds a comment when the unit's scan found none in any.
        if (m_unitHoldsComments) {
            size_t size = 0;
            const char* text = clang_getFileContents(m_unit, file, &size);
            facts.mayHoldComments = text != nullptr && OpensComment(text, size);
        }
        found = m_files.emplace(file, std::move(facts)).first;
    }
    return found->second;
}

bool ResultBuilder::IsSystemLibrary(CXSourceLocation location, CXFile file)
{
    return file != nullptr && clang_Location_isInSystemHeader(location) && !Facts(file).inMainFolder;
}

void ResultBuilder::MarkLibrary(VxlNode* node)
{
    // Whatever folders the project lists: the browser's Library Entities
    // option hides these as it hides those of the project's include folders.
    for (VxlNode* n = node; n != nullptr; n = node->GetNextInTree(n)) {
        if (n->GetKind() & VXL_KIND_POSITION) {
            n->m_flags |= VXL_F_INPROJECT;
            n->m_inProject = 1;
        }
    }
}

VxlNode* ResultBuilder::Append(VxlNode* into, std::unique_ptr<VxlNode> node)
{
    m_state.CountEntity();
    return into->AppendChild(node.release());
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

bool ResultBuilder::Build(VxlNode* root, std::function<void(VxlNode*)> written)
{
    m_written = std::move(written);
    CXCursor unit = clang_getTranslationUnitCursor(m_unit);
    AddChildren(unit, root, "", 0);
    return !m_stopped;
}

void ResultBuilder::AddChildren(CXCursor parent, VxlNode* into, const std::string& scope, int depth)
{
    std::vector<CXCursor> children = Children(parent);
    for (size_t i = 0; i < children.size() && !m_stopped; ++i) {
        CXCursor c = children[i];
        if (depth == 0 && m_state.AbortRequested()) {
            m_stopped = true;
            return;
        }
        if (!MayAdd(clang_getCursorKind(c)))
            continue;
        CXSourceLocation location = clang_getCursorLocation(c);
        CXFile file = nullptr;
        unsigned line = 0, offset = 0;
        clang_getExpansionLocation(location, &file, &line, nullptr, &offset);
        if (file == nullptr)
            continue;
        m_placed = Placed{c, file, line, offset};
        const bool library = IsSystemLibrary(location, file);
        if (depth == 0) {
            if (file == m_published) {
                m_state.PublishLine(line);
            } else {
                m_state.Publish(Facts(file).name, line);
                m_published = file;
            }
        }
        CXCursor next = i + 1 < children.size() ? children[i + 1] : clang_getNullCursor();
        VxlNode* before = into->GetLastChild();
        AddCursor(c, next, into, scope, depth);
        if (library)
            for (VxlNode* n = before ? before->GetNextSibling() : into->GetFirstChild(); n; n = n->GetNextSibling())
                MarkLibrary(n);
        if (depth == 0) {
            // Between two entities of the outermost level no token list is in use.
            m_tokens.Trim();
            if (m_written)
                m_written(into);
        }
    }
}

// Only for the kinds MayAdd names.
void ResultBuilder::AddCursor(CXCursor c, CXCursor next, VxlNode* into, const std::string& scope, int depth)
{
    if (depth >= MAX_DEPTH)
        return;
    CXCursorKind kind = clang_getCursorKind(c);
    if (kind == CXCursor_Namespace) {
        AddNamespace(c, into, scope, depth);
    } else if (kind == CXCursor_LinkageSpec || kind == CXCursor_UnexposedDecl) {
        // A linkage block (extern "C" { ... }, extern "C++" { ... }) declares
        // into the scope around it. libclang 14 shows it as an unexposed
        // declaration; the other unexposed ones hold nothing added here.
        AddChildren(c, into, scope, depth);
    } else if (IsClassKind(kind)) {
        // An unnamed record named by the typedef that follows it belongs to that alias.
        if (IsUnnamed(c) && clang_getCursorKind(next) == CXCursor_TypedefDecl) {
            CXCursor named = clang_getTypeDeclaration(clang_getCanonicalType(clang_getTypedefDeclUnderlyingType(next)));
            if (clang_equalCursors(clang_getCanonicalCursor(named), clang_getCanonicalCursor(c)))
                return;
        }
        AddClass(c, into, scope, depth);
    } else if (kind == CXCursor_FieldDecl || (kind == CXCursor_VarDecl && IsClassKind(clang_getCursorKind(
                                                                             clang_getCursorSemanticParent(c))))) {
        AddAttribute(c, into);
    } else if (IsMethodKind(kind)) {
        AddMethod(c, into);
    } else if (kind == CXCursor_TypedefDecl || kind == CXCursor_TypeAliasDecl ||
               kind == CXCursor_TypeAliasTemplateDecl) {
        CXCursor record = clang_getNullCursor();
        if (kind == CXCursor_TypedefDecl) {
            CXCursor named = clang_getTypeDeclaration(clang_getCanonicalType(clang_getTypedefDeclUnderlyingType(c)));
            if (IsClassKind(clang_getCursorKind(named)) && IsUnnamed(named) &&
                clang_isCursorDefinition(named))
                record = named;
        }
        AddAlias(c, into, record, depth);
    }
}

bool ResultBuilder::IsUnnamed(CXCursor c)
{
    if (clang_Cursor_isAnonymous(c))
        return true;
    CXFile file = nullptr;
    unsigned offset = NameOffset(c, &file);
    TokenList t = m_tokens.Slice(file, offset, offset + 1);
    return !t.empty() && IsUnnamedRecordToken(t[0]->text);
}

void ResultBuilder::SetPosition(VxlNode* node, CXCursor cursor)
{
    CXFile file = m_placed.file;
    unsigned line = m_placed.line;
    if (!clang_equalCursors(cursor, m_placed.cursor))
        clang_getExpansionLocation(clang_getCursorLocation(cursor), &file, &line, nullptr, nullptr);
    node->m_line = line;
    if (file != nullptr)
        node->SetFileName(Facts(file).path.c_str());
    if (!MayHaveComment(cursor, file))
        return;
    std::string comment = StripComment(Str(clang_Cursor_getRawCommentText(cursor)));
    if (!comment.empty())
        node->SetString(node->m_comment, Cut(comment).c_str());
}

unsigned ResultBuilder::NameOffset(CXCursor cursor, CXFile* file)
{
    if (!clang_equalCursors(cursor, m_placed.cursor))
        return OffsetOf(clang_getCursorLocation(cursor), file);
    if (file != nullptr)
        *file = m_placed.file;
    return m_placed.offset;
}

bool ResultBuilder::MayHaveComment(CXCursor cursor, CXFile file)
{
    if (!m_unitHoldsComments)
        return false;
    // clang looks for a declaration's comment in the file of each of its
    // declarations, which may lie in other files; a member variable has one.
    return clang_getCursorKind(cursor) != CXCursor_FieldDecl || file == nullptr || Facts(file).mayHoldComments;
}

uint8_t ResultBuilder::Access(CXCursor cursor)
{
    switch (clang_getCXXAccessSpecifier(cursor)) {
    case CX_CXXProtected:
        return 2;
    case CX_CXXPrivate:
        return 1;
    default:
        return 0;
    }
}

void ResultBuilder::AddNamespace(CXCursor c, VxlNode* into, const std::string& scope, int depth)
{
    std::string name = Str(clang_getCursorSpelling(c));
    if (name.empty())
        name = "{anonymous}";
    std::string full = scope.empty() ? name : scope + "::" + name;
    auto node = std::make_unique<VxlNameSpace>();
    node->SetString(node->m_name, Cut(name).c_str());
    node->SetFullName(Cut(full).c_str());
    SetPosition(node.get(), c);
    VxlNode* added = Append(into, std::move(node));
    AddChildren(c, added, full, depth + 1);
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
bool NameTokenMatches(CXCursor c, const TokenList& t, size_t nameIndex)
{
    if (nameIndex >= t.size())
        return false;
    const std::string spelling = Str(clang_getCursorSpelling(c));
    const std::string_view token = t[nameIndex]->text;
    if (token == spelling)
        return true;
    if (token == "operator")
        return spelling.rfind("operator", 0) == 0;
    if (token == "~")
        return spelling.size() > 1 && spelling[0] == '~' && Is(t, nameIndex + 1, spelling.c_str() + 1);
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

std::string ResultBuilder::KnownType(CXType type)
{
    if (type.kind == CXType_Invalid)
        return "";
    std::string spelled = Str(clang_getTypeSpelling(type));
    if (!SpellsDeducedType(spelled))
        return spelled;
    spelled = Str(clang_getTypeSpelling(clang_getCanonicalType(type)));
    return SpellsDeducedType(spelled) ? "" : spelled;
}

CXCursor ResultBuilder::MacroNamed(std::string_view name)
{
    if (!m_macrosListed) {
        m_macrosListed = true;
        for (CXCursor c : Children(clang_getTranslationUnitCursor(m_unit))) {
            if (clang_getCursorKind(c) == CXCursor_MacroDefinition)
                m_macros[Str(clang_getCursorSpelling(c))] = c;
        }
    }
    auto found = m_macros.find(name);
    return found != m_macros.end() ? found->second : clang_getNullCursor();
}

// A macro expands to no type when what its definition stands for is
// nothing but specifiers and attributes, or other such macros.
bool ResultBuilder::ExpandsToNoType(CXCursor definition, int depth)
{
    if (depth > 8 || clang_getCursorKind(definition) != CXCursor_MacroDefinition)
        return false;
    CXSourceRange range = clang_getCursorExtent(definition);
    CXFile file = nullptr, endFile = nullptr;
    unsigned begin = OffsetOf(clang_getRangeStart(range), &file);
    unsigned end = OffsetOf(clang_getRangeEnd(range), &endFile);
    if (file == nullptr || file != endFile || end < begin)
        return false;
    TokenList t = m_tokens.Slice(file, begin, end + 1);
    size_t body = 1;   // past the name
    if (clang_Cursor_isMacroFunctionLike(definition) && Is(t, 1, "("))
        body = SkipGroup(t, 1);
    for (const Token* token : CleanHead(t, body, t.size())) {
        if (token->kind != CXToken_Identifier)
            return false;
        CXCursor inner = MacroNamed(token->text);
        if (clang_Cursor_isNull(inner) || !ExpandsToNoType(inner, depth + 1))
            return false;
    }
    return true;
}

TokenList ResultBuilder::WithoutEmptyMacros(const TokenList& head, CXCursor cursor)
{
    // The file is asked for only when some name of the head is a macro's.
    CXFile file = nullptr;
    bool fileKnown = false;
    TokenList out;
    out.reserve(head.size());
    for (size_t i = 0; i < head.size(); ++i) {
        const Token* token = head[i];
        // Only a name that some macro carries is looked up where it stands.
        if (token->kind == CXToken_Identifier && !clang_Cursor_isNull(MacroNamed(token->text))) {
            if (!fileKnown) {
                OffsetOf(clang_getRangeStart(clang_getCursorExtent(cursor)), &file);
                fileKnown = true;
            }
            if (file == nullptr)
                return head;
            CXCursor at = clang_getCursor(m_unit, clang_getLocationForOffset(m_unit, file, token->offset));
            if (clang_getCursorKind(at) == CXCursor_MacroExpansion) {
                CXCursor definition = clang_getCursorReferenced(at);
                if (ExpandsToNoType(definition, 0)) {
                    if (clang_Cursor_isMacroFunctionLike(definition) && Is(head, i + 1, "("))
                        i = SkipGroup(head, i + 1) - 1;
                    continue;
                }
            }
        }
        out.push_back(token);
    }
    return out;
}

std::string ResultBuilder::ClassName(CXCursor c, const TokenList& t, size_t nameIndex)
{
    std::string name = Str(clang_getCursorSpelling(c));
    if (IsUnnamed(c) || name.empty() || name.find(' ') != std::string::npos)
        return "{anonymous}";
    // A specialisation: its arguments as clang spells the types, macros
    // expanded (the source's tokens would keep a macro such as
    // QT_PREPEND_NAMESPACE(QVector4D) unexpanded).
    if (clang_getCursorKind(c) != CXCursor_ClassTemplate && !clang_Cursor_isNull(clang_getSpecializedCursorTemplate(c)))
        return TightText(Str(clang_getCursorDisplayName(c)));
    if (nameIndex < t.size() && t[nameIndex]->text == name && Is(t, nameIndex + 1, "<"))
        return name + TokenText::JoinTight(t, nameIndex + 1, SkipGroup(t, nameIndex + 1));
    if (clang_getCursorKind(c) == CXCursor_ClassTemplate) {
        std::string params;
        for (CXCursor p : Children(c)) {
            CXCursorKind k = clang_getCursorKind(p);
            if (k == CXCursor_TemplateTypeParameter || k == CXCursor_NonTypeTemplateParameter ||
                k == CXCursor_TemplateTemplateParameter)
            {
                if (!params.empty())
                    params += ',';
                params += Str(clang_getCursorSpelling(p));
            }
        }
        return name + "<" + params + ">";
    }
    return name;
}

void ResultBuilder::AddClass(CXCursor c, VxlNode* into, const std::string& scope, int depth)
{
    const bool definition = clang_isCursorDefinition(c);
    if (!definition) {
        // A class only declared appears once, at its first declaration.
        if (!clang_Cursor_isNull(clang_getCursorDefinition(c)) ||
            !clang_equalCursors(c, clang_getCanonicalCursor(c)))
            return;
    }
    TokenList t = m_tokens.Extent(c);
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
        CXCursorKind k = clang_getCursorKind(c) == CXCursor_ClassTemplate ? clang_getTemplateCursorKind(c)
                                                                          : clang_getCursorKind(c);
        key = k == CXCursor_StructDecl ? "struct" : k == CXCursor_UnionDecl ? "union" : "class";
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

    auto node = std::make_unique<VxlClass>();
    node->SetString(node->m_name, Cut(name).c_str());
    node->SetFullName(Cut(second).c_str());
    SetPosition(node.get(), c);
    if (!definition)
        node->m_flags &= ~VXL_F_CHILDREN;
    VxlNode* added = Append(into, std::move(node));
    if (definition)
        AddChildren(c, added, scope.empty() ? name : scope + "::" + name, depth + 1);
}

std::string ResultBuilder::DeclaratorText(CXCursor c, const TokenList& t, bool asTypedef)
{
    size_t nameIndex = IndexAt(t, NameOffset(c));
    if (nameIndex >= t.size())
        return Str(clang_getTypeSpelling(clang_getCursorType(c))) + " " + Str(clang_getCursorSpelling(c));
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
        const std::string known = plain ? KnownType(clang_getCursorType(c)) : "";
        if (!known.empty())
            return TypeAndName(known, TokenText::Join(all, nameAt));
    }
    return TokenText::Join(all);
}

void ResultBuilder::AddAttribute(CXCursor c, VxlNode* into)
{
    TokenList t = m_tokens.Extent(c);
    size_t nameIndex = IndexAt(t, NameOffset(c));
    std::string text = nameIndex < t.size() && !NameTokenMatches(c, t, nameIndex)
                           ? Str(clang_getTypeSpelling(clang_getCursorType(c))) + " " +
                                 Str(clang_getCursorSpelling(c))
                           : DeclaratorText(c, t, false);
    if (clang_getCursorKind(c) == CXCursor_VarDecl)
        text = "static " + text;
    auto node = std::make_unique<VxlAttribute>();
    node->SetString(node->m_name, Cut(Str(clang_getCursorSpelling(c))).c_str());
    node->SetFullName(Cut(text).c_str());
    node->m_attribute = Access(c);
    SetPosition(node.get(), c);
    Append(into, std::move(node));
}

std::string ResultBuilder::MethodTextFromTypes(CXCursor c, std::string* name)
{
    *name = OperatorName(Str(clang_getCursorSpelling(c)));
    CXCursorKind kind = clang_getCursorKind(c);
    if (kind == CXCursor_FunctionTemplate)
        kind = clang_getTemplateCursorKind(c);
    std::string text;
    if (clang_CXXMethod_isVirtual(c))
        text += "virtual ";
    if (clang_CXXMethod_isStatic(c))
        text += "static ";
    if (kind != CXCursor_Constructor && kind != CXCursor_Destructor && kind != CXCursor_ConversionFunction)
        text += Str(clang_getTypeSpelling(clang_getCursorResultType(c))) + " ";
    std::string params;
    const int count = clang_Cursor_getNumArguments(c);
    for (int i = 0; i < count; ++i) {
        CXCursor p = clang_Cursor_getArgument(c, unsigned(i));
        std::string param = Str(clang_getTypeSpelling(clang_getCursorType(p)));
        std::string pname = Str(clang_getCursorSpelling(p));
        params += (params.empty() ? "" : ", ") + param + (pname.empty() ? "" : " " + pname);
    }
    text += *name + "(" + params + ")";
    if (clang_CXXMethod_isConst(c))
        text += " const";
    return text;
}

std::string ResultBuilder::MethodText(CXCursor c, std::string* name)
{
    TokenList t = m_tokens.Extent(c);
    size_t nameIndex = IndexAt(t, NameOffset(c));
    if (nameIndex < t.size() && !NameTokenMatches(c, t, nameIndex))
        return MethodTextFromTypes(c, name);
    // clang's extent of a function whose result type is a trailing decltype
    // ends at its name when it has no body (or its body was skipped): the
    // declaration is read on from there to the end of its parameters.
    size_t open = ParametersAt(t, nameIndex);
    if (nameIndex + 1 == t.size() || (open + 1 == t.size() && nameIndex < open)) {
        for (unsigned more = 256; more <= (64u << 10) && (open >= t.size() || !Closes(t, open)); more *= 4) {
            t = m_tokens.Extent(c, more);
            open = ParametersAt(t, nameIndex);
        }
        if (open < t.size() && !Closes(t, open))
            open = t.size();
    }
    if (nameIndex >= t.size() || open >= t.size()) {
        *name = Str(clang_getCursorSpelling(c));
        return Str(clang_getCursorDisplayName(c));
    }
    *name = TokenText::Join(t, nameIndex, open);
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
    std::string params;
    for (auto [from, to] : SplitCommas(t, open + 1, close > 0 ? close - 1 : close)) {
        size_t eq = from;
        while (eq < to && t[eq]->text != "=") {
            std::string_view s = t[eq]->text;
            eq = (s == "(" || s == "[" || s == "{" || s == "<") ? std::min(SkipGroup(t, eq), to) : eq + 1;
        }
        std::string p = TokenText::Join(WithoutEmptyMacros(CleanHead(t, from, eq), c));
        // A default value as the source spells it.
        if (eq < to)
            p += " = " + TokenText::Join(t, eq + 1, to);
        params += (params.empty() ? "" : ", ") + p;
    }
    std::string text;
    if (clang_CXXMethod_isVirtual(c))
        text += "virtual ";
    if (clang_CXXMethod_isStatic(c))
        text += "static ";
    const std::string known = HoldsDeducedType(head, 0, head.size()) ? KnownType(clang_getCursorResultType(c)) : "";
    if (!known.empty()) {
        text += TypeAndName(known, TokenText::Join(t, nameIndex, open));
    } else {
        for (size_t i = nameIndex; i < open; ++i)
            head.push_back(t[i]);
        text += TokenText::Join(head);
    }
    text += "(" + params + ")";
    if (clang_CXXMethod_isConst(c))
        text += " const";
    return text;
}

void ResultBuilder::AddMethod(CXCursor c, VxlNode* into)
{
    if (!clang_equalCursors(c, clang_getCanonicalCursor(c)))
        return;   // only the first declaration
    if (!clang_equalCursors(clang_getCursorSemanticParent(c), clang_getCursorLexicalParent(c)))
        return;   // a definition outside its class or namespace
    if (clang_getCursorKind(c) == CXCursor_FunctionTemplate) {
        CXCursorKind k = clang_getTemplateCursorKind(c);
        if (k == CXCursor_NoDeclFound)
            return;
    }
    // A deduction guide only tells the compiler how to deduce a template's
    // arguments: it is no function a class or namespace has.
    const CXCursorKind kind = clang_getCursorKind(c);
    const bool member = kind == CXCursor_CXXMethod || kind == CXCursor_Constructor || kind == CXCursor_Destructor ||
                        kind == CXCursor_ConversionFunction;
    if (!member && Str(clang_getCursorSpelling(c)).rfind("<deduction guide for ", 0) == 0)
        return;
    std::string name;
    std::string text = MethodText(c, &name);
    auto node = std::make_unique<VxlMethod>();
    node->SetString(node->m_name, Cut(name).c_str());
    node->SetFullName(Cut(text).c_str());
    node->m_attribute = Access(c);
    SetPosition(node.get(), c);
    Append(into, std::move(node));
}

bool ResultBuilder::IsBuiltinOfSystemHeader(CXCursor typedefCursor)
{
    CXType underlying = clang_getCanonicalType(clang_getTypedefDeclUnderlyingType(typedefCursor));
    if (underlying.kind < CXType_FirstBuiltin || underlying.kind > CXType_LastBuiltin)
        return false;
    CXSourceLocation location = clang_getCursorLocation(typedefCursor);
    CXFile file = nullptr;
    clang_getExpansionLocation(location, &file, nullptr, nullptr, nullptr);
    return IsSystemLibrary(location, file);
}

void ResultBuilder::AddAlias(CXCursor c, VxlNode* into, CXCursor record, int depth)
{
    TokenList t = m_tokens.Extent(c);
    std::string name = Str(clang_getCursorSpelling(c));
    std::string text;
    if (clang_getCursorKind(c) == CXCursor_TypedefDecl && IsBuiltinOfSystemHeader(c)) {
        // A system header spells its basic typedefs through the compiler's
        // own macros (`typedef __SIZE_TYPE__ size_t;`); what the user's code
        // means is the type they stand for.
        text = "typedef " + Str(clang_getTypeSpelling(clang_getTypedefDeclUnderlyingType(c))) + " " + name;
    } else if (clang_getCursorKind(c) == CXCursor_TypedefDecl) {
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
    auto node = std::make_unique<VxlAlias>();
    node->SetString(node->m_name, Cut(name).c_str());
    node->SetFullName(Cut(text).c_str());
    node->m_attribute = Access(c);
    SetPosition(node.get(), c);
    VxlNode* added = Append(into, std::move(node));
    if (!clang_Cursor_isNull(record)) {
        added->m_flags |= VXL_F_CHILDREN;
        AddChildren(record, added, name, depth + 1);
    }
}

} // namespace frontend
