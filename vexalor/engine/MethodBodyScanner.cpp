// The source scanner of the method-body finder: reads one C++ file line by
// line, follows its includes, and records the bodies defined at declaration
// level. Offsets count the bytes of the file, each line end as it is.
#include "vexalor/engine/MethodBodyFinder.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace {

// The signed cast makes bytes from 0x80 up negative, so the bytes of non-ASCII characters count as
// blanks here, just like spaces and control characters.
bool IsLow(char c)
{
    return static_cast<signed char>(c) <= 32;
}

// Reads one line; `eol` gets the bytes of its end (2, 1 or 0). False at the end.
bool ReadLine(std::istream& in, std::string& line, int& eol)
{
    line.clear();
    eol = 0;
    if (!std::getline(in, line)) {
        return false;
    }
    // getline sets eof only when it ran out of input before finding a newline, so a last line
    // without one counts no newline byte. "ab\r\n" gives "ab" with eol 2, and a final "ab" gives
    // eol 0.
    if (!in.eof())
        eol = 1;
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
        eol += 1;
    }
    return true;
}

bool AtEnd(std::istream& in)
{
    // Peeking consumes nothing, but at the end it sets the stream's eof state, so the next
    // ReadLine returns false.
    return in.peek() == std::char_traits<char>::eof();
}

// Replaces a macro parameter by its argument in the expansion.
void Substitute(std::string& expansion, const std::string& name, const std::string& argument)
{
    // With `whole` set, a match touching another identifier character is skipped, so parameter T
    // leaves the T in Type alone.
    auto pass = [&](const std::string& pattern, bool whole) {
        size_t p = 0;
        while ((p = expansion.find(pattern, p)) != std::string::npos) {
            size_t end = p + pattern.size();
            if (whole && ((p > 0 && IsIdentifierChar(expansion[p - 1])) ||
                          (end < expansion.size() && IsIdentifierChar(expansion[end])))) {
                ++p;
                continue;
            }
            // The sum ignores the pattern about to be removed, so the limit is kept with a little
            // to spare; the remaining occurrences then stay as they are.
            if (expansion.size() + argument.size() > MethodBodyFinder::MAX_EXPANSION)
                return;   // hostile macros cannot grow an item without bound
            expansion.replace(p, pattern.size(), argument);
            // The search resumes behind the inserted text. An argument that contains the
            // parameter's own name, such as T* for T, would otherwise be replaced again and again.
            p += argument.size() + 1;
        }
    };
    // The form with "##" on both sides must go first. For N and Foo, Get##N##Id becomes GetFooId
    // at once, while the second pattern run first would leave GetFoo##Id.
    pass("##" + name + "##", false);
    pass("##" + name, false);
    pass(name + "##", false);
    pass(name, true);
}

// Where a declaration's name starts: back from its first "(" over the name.
size_t NameStart(const std::string& text)
{
    // Blanks between name and parenthesis are stepped over before the name itself: "void Run (int
    // a)" gives 5. Without a parenthesis, or with nothing in front of the name, the result is 0.
    size_t open = text.find('(');
    if (open == std::string::npos)
        return 0;
    size_t i = open;
    bool seen = false;
    while (i > 0) {
        --i;
        if (IsIdentifierChar(text[i]))
            seen = true;
        else if (seen)
            return i + 1;
    }
    return 0;
}

// A class scope's name ends at a blank, a single ":" or "{" outside "<>".
std::string ClassNameOf(const std::string& text)
{
    // Angle depth keeps template arguments in the name: "Map<K, V> : public Base" gives "Map<K,
    // V>", and "A::B {" gives "A::B" because a double colon is stepped over.
    int angle = 0;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '<')
            ++angle;
        else if (c == '>' && angle > 0)
            --angle;
        if (angle > 0)
            continue;
        if (IsBlankChar(c) || c == '{')
            break;
        if (c == ':') {
            if (i + 1 < text.size() && text[i + 1] == ':') {
                ++i;
                continue;
            }
            break;
        }
    }
    return text.substr(0, i);
}

} // namespace

// Holds the scan state of one file. Run feeds it line by line, and the state outlives each line
// because declarations, comments and bodies may span several. Nested files get a Scanner of their
// own through ParseFile, sharing only the finder and the macro stream.
class MethodBodyFinder::Scanner {
public:
    Scanner(MethodBodyFinder& finder, const std::string& path, const std::string& folder, std::ostream* macroFile,
            bool write)
        : f(finder), fullPath(path), folder(folder), macroFile(macroFile), write(write)
    {
    }

    int Run(std::istream& in);

private:
    // braceDepth counts class and namespace braces too, so equality means no other brace is open.
    // In a class within a namespace it is 2 == 1 + 1; inside a method body there it is 3 against
    // 2.
    bool AtDeclarationLevel() const { return braceDepth == classDepth + namespaceDepth; }
    void Reset()
    {
        accumulator.clear();
        collecting = true;
        parametersDone = false;
    }
    void Append(char c)
    {
        // Text beyond the limit is dropped silently; the scan itself continues.
        if (accumulator.size() < MAX_ACCUMULATOR)
            accumulator += c;
    }
    const std::string& CurrentClass() const
    {
        // Returning a reference needs an object that outlives the call, hence the static. Classes
        // nested beyond MAX_CLASS_DEPTH are counted but have no name, so they yield the empty
        // string too.
        static const std::string none;
        return classDepth > 0 && classDepth <= MAX_CLASS_DEPTH ? classNames[classDepth] : none;
    }
    void Nested(const std::string& path);
    void MacroInvocation(std::string& line);
    void ScanCharacters(const std::string& line);
    void BodyStart(size_t k);

    MethodBodyFinder& f;
    const std::string fullPath;
    const std::string folder;
    std::ostream* macroFile;
    const bool write;

    // Byte offset in the file of the line being scanned; adding a column to it gives a body's
    // offsets.
    long lineStart = 0;
    // Text of the declaration being read, emptied whenever a declaration ends or turns out to have
    // no body to record.
    std::string accumulator;
    // Cleared once the parameter list has closed, so that what follows the list stays out of the
    // declaration.
    bool collecting = true;
    bool parametersDone = false;
    bool inParentheses = false;
    int parenthesisDepth = 0;
    int braceDepth = 0;
    int classDepth = 0;
    int namespaceDepth = 0;
    // Indexed by classDepth, so slot 0 stays unused.
    std::string classNames[MAX_CLASS_DEPTH + 1];
    bool inBlockComment = false;
    bool inString = false;
    bool inCharacter = false;
    bool bodyOpen = false;
    // Owned here from the opening brace of a body to its closing one, where it is released to
    // InsertRecord.
    std::unique_ptr<MethodBodyRecord> record;
    long bodyStart = 0;
};

int MethodBodyFinder::ParseFile(const std::string& name, std::ostream* macroFile, bool write)
{
    // The depth limit bounds the recursion through includes and through headers that pull in their
    // implementation files.
    if (m_stop || m_includeDepth >= MAX_INCLUDE_DEPTH || name.empty())
        return -1;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(name, ec);
    if (ec)
        return -2;
    const std::string fullPath = absolute.lexically_normal().string();
    if (fullPath.size() > 1000)
        return -2;
    // Only regular files are opened: a named pipe or a device would block or never end.
    struct stat st {};
    if (stat(fullPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<unsigned long long>(st.st_size) > MAX_SOURCE_SIZE)
        return -1;
    std::ifstream in(fullPath, std::ios::binary);
    if (!in.is_open())
        return -1;
    // Keeps the trailing slash, so names can be appended directly: "/a/b/Foo.h" gives "/a/b/".
    const std::string folder = fullPath.substr(0, fullPath.rfind('/') + 1);

    // A header brings its implementation file into the run first.
    const std::string fileName = fullPath.substr(folder.size());
    // The first ".h" is cut along with all that follows it, so Foo.h and Foo.hpp both lead to
    // Foo.cpp, Foo.c and Foo.cc. Results are ignored, since a candidate that does not exist merely
    // returns -1.
    if (size_t h = fileName.find(".h"); h != std::string::npos) {
        const std::string base = folder + fileName.substr(0, h);
        ++m_includeDepth;
        for (const char* extension : {".cpp", ".c", ".cc"})
            ParseFile(base + extension, macroFile, true);
        --m_includeDepth;
    }

    if (IsSourceFileUnchanged(fullPath, st.st_mtime))
        return -3;
    // Registered before the scan rather than after it, so that the check above can already see
    // this file when an include leads back to it.
    AddSourceFile(fullPath, st.st_mtime);

    m_line = 0;
    SetStatus(fullPath);
    Scanner scanner(*this, fullPath, folder, macroFile, write);
    return scanner.Run(in);
}

void MethodBodyFinder::Scanner::Nested(const std::string& path)
{
    // ParseFile overwrites the finder's status text and line number; both are put back so that the
    // including file carries on with its own.
    std::string status = f.GetStatus();
    int line = f.m_line;
    ++f.m_includeDepth;
    f.ParseFile(path, macroFile, true);
    --f.m_includeDepth;
    f.SetStatus(status);
    f.m_line = line;
}

int MethodBodyFinder::Scanner::Run(std::istream& in)
{
    std::string line;
    int eol = 0;
    while (ReadLine(in, line, eol)) {
        if (f.m_stop)
            return 0;
        // Taken before the line is cleared below, because lineStart must advance by the bytes in
        // the file and not by what is left to scan.
        long lineLength = long(line.size());
        try {
            // MacroInvocation writes this separator behind each expansion. Brace count and
            // collected text start afresh here, so an item with unbalanced braces does not shift
            // the brace count of the next.
            if (line == "New item in macro file:") {
                braceDepth = 0;
                accumulator.clear();
                collecting = true;
                line.clear();
            }
            // Matches only at column 0 with a single blank after the word; the size test makes
            // line[9] readable. Other directives fall through to ScanCharacters, which stops at
            // the "#".
            const bool include = !inBlockComment && line.compare(0, 9, "#include ") == 0 && line.size() > 9;
            if (include && line[9] == '"') {
                size_t end = line.find('"', 10);
                // A quoted name is resolved against this file's own folder only. Without a closing
                // quote the rest of the line is taken as the name.
                Nested(folder + line.substr(10, end == std::string::npos ? std::string::npos : end - 10));
                line.clear();
            } else if (include && line[9] == '<' && f.m_libraryAnalysis) {
                size_t end = line.find('>', 10);
                std::string resolved =
                    f.FindIncludeFile(line.substr(10, end == std::string::npos ? std::string::npos : end - 10));
                if (!resolved.empty())
                    Nested(resolved);
                line.clear();
            }
            if (!inBlockComment && line.compare(0, 8, "#define ") == 0) {
                while (!AtEnd(in) && !line.empty() && line.back() == '\\') {
                    std::string next;
                    int nextEol = 0;
                    if (!ReadLine(in, next, nextEol))
                        break;
                    ++f.m_line;
                    line.pop_back();
                    line += next;
                    // Joining drops these bytes from the line, so they are added here. "#define A
                    // \" (11 bytes) and "b", both ending in \n, add 2 here and 11 + 1 below, which
                    // makes the 14 bytes of the file.
                    lineStart += 1 + eol;   // the backslash and the joined line's end
                    eol = nextEol;
                }
                if (AtEnd(in))
                    line.clear();
                lineLength = long(line.size());
            }
            // An empty accumulator means a declaration could begin here, so a macro name in the
            // middle of a declaration or in a body is not expanded.
            if (!inBlockComment && AtDeclarationLevel() && accumulator.empty() && !line.empty())
                MacroInvocation(line);
            ScanCharacters(line);
        } catch (...) {
            // The rest of this line is abandoned; the scan goes on.
        }
        lineStart += lineLength + eol;
        ++f.m_line;
    }
    if (in.bad())
        return -2;
    return 0;
}

// Writes the expansion of a known macro that starts the line to the macro file, inside the current
// class. Parameters are bound to the arguments found on this one line. A function-like invocation
// is then cleared from `line`, so the caller does not scan it as a declaration.
void MethodBodyFinder::Scanner::MacroInvocation(std::string& line)
{
    const size_t length = line.size();
    size_t w = 0;
    while (w < length && (line[w] == ' ' || line[w] == '\t'))
        ++w;
    size_t wordEnd = w;
    while (wordEnd < length && IsIdentifierChar(line[wordEnd]))
        ++wordEnd;
    const std::string word = line.substr(w, wordEnd - w);
    auto replacement = f.m_replacements.find(word);
    if (word.empty() || replacement == f.m_replacements.end())
        return;
    std::string expansion = replacement->second;
    bool invocation = true;
    std::string parameterText;
    if (auto p = f.m_macroParameters.find(word); p != f.m_macroParameters.end())
        parameterText = word + p->second;
    std::string parameters;
    size_t open = parameterText.find('(');
    // A macro without a parameter list skips the binding below, and its line stays in place for
    // the scan.
    if (open == std::string::npos) {
        invocation = false;
        parameters = ")";
    } else {
        parameters = parameterText.substr(open);
    }
    size_t pos = wordEnd;
    while (pos < length && IsLow(line[pos]))
        ++pos;
    if (pos < length && line[pos] == '(' && parameters[0] != ')') {
        parameters.erase(0, 1);
        while (!parameters.empty() && IsBlankChar(parameters[0]))
            parameters.erase(0, 1);
        ++pos;
        while (pos < length && IsLow(line[pos]))
            ++pos;
        // Each round takes one name off the parameter list and one argument off the line. For
        // "(cls, base)" and "M(CFoo, CBar)", cls becomes CFoo, then base becomes CBar, and the ")"
        // left in the list ends the loop.
        do {
            size_t n = 0;
            while (n < parameters.size() && IsIdentifierChar(parameters[n]))
                ++n;
            std::string name = parameters.substr(0, n);
            parameters.erase(0, n);
            while (!parameters.empty() && std::strchr(" \t,", parameters[0]) != nullptr)
                parameters.erase(0, 1);
            size_t a = pos;
            // An argument consists of identifier characters, ":" and "*"; the first other
            // character ends it and is skipped.
            while (a < length && (IsIdentifierChar(line[a]) || line[a] == ':' || line[a] == '*'))
                ++a;
            std::string argument = line.substr(pos, a - pos);
            pos = a + 1;
            while (pos < length && std::strchr(" \t,", line[pos]) != nullptr)
                ++pos;
            if (name.empty() || argument.empty())
                break;
            Substitute(expansion, name, argument);
        } while (pos < length && !parameters.empty() && parameters[0] != ')');
    }
    if (write && macroFile != nullptr) {
        // The class wrapper lets a scan of the macro file qualify the methods in the expansion
        // with the class they were invoked in.
        if (classDepth > 0)
            *macroFile << "class " << CurrentClass() << " {\n";
        *macroFile << expansion;
        if (classDepth > 0)
            *macroFile << "\n }; \n";
        *macroFile << "\nNew item in macro file:\n";
        if (invocation)
            line.clear();
    }
}

// Called at the "{" in column k, with the accumulator holding the declaration. Prepares the record
// with key, line and display text; its offsets are set when the closing brace is met.
void MethodBodyFinder::Scanner::BodyStart(size_t k)
{
    bodyOpen = classDepth <= MAX_CLASS_DEPTH;
    if (bodyOpen) {
        // Inside class Foo, "void Run(int a)" becomes "void Foo::Run(int a)", the form a
        // definition outside the class has.
        if (classDepth > 0)
            accumulator.insert(NameStart(accumulator), CurrentClass() + "::");
        // Copied before the variable names are cleared: the key loses them, while the display text
        // keeps them and loses the default arguments.
        std::string definition = accumulator;
        try {
            ClearVariableNames(accumulator);
            f.NormalizeDeclaration(accumulator);
            record = std::make_unique<MethodBodyRecord>(accumulator.c_str(), fullPath.c_str(), 0, 0);
            record->SetLine(f.m_line);
            RemoveDefaultArguments(definition);
            f.NormalizeForDisplay(definition);
            record->SetDefinition(definition);
        } catch (...) {
            // A declaration that cannot be normalized loses only its own record; with bodyOpen
            // false the closing brace stores nothing.
            bodyOpen = false;
            record.reset();
        }
    }
    bodyStart = lineStart + long(k);
}

// Runs one line through the scan state. The order of the steps matters: the tests for "{" and "}"
// see braceDepth as it was before the brace, and only then is it changed. A scope's own counter
// moves in the same step, which keeps AtDeclarationLevel true on both sides of a class or
// namespace brace.
void MethodBodyFinder::Scanner::ScanCharacters(const std::string& line)
{
    const size_t length = line.size();
    for (size_t k = 0; k < length; ++k) {
        const char c = line[k];
        const char next = k + 1 < length ? line[k + 1] : 0;
        const char before = k > 0 ? line[k - 1] : 0;
        const char before2 = k > 1 ? line[k - 2] : 0;

        if (c == '/' && next == '*')
            inBlockComment = true;
        if (!inBlockComment) {
            // A quote after a single backslash is escaped, but after two the backslash itself was,
            // so the last quote of "\\" does close the string.
            const bool unescaped = before != '\\' || before2 == '\\';
            if (!inString && c == '\'' && unescaped)
                inCharacter = !inCharacter;
            if (!inCharacter && c == '"' && unescaped)
                inString = !inString;
        }
        if (inBlockComment || inString || inCharacter) {
            if (c == '*' && next == '/') {
                inBlockComment = false;
                ++k;
            } else if (inString || inCharacter) {
                // Literals are kept since they may be default arguments; comment text is dropped.
                Append(c);
            }
            continue;
        }

        if (c == '{' && AtDeclarationLevel() && !accumulator.empty() && parametersDone)
            BodyStart(k);
        // A difference of 1 means this brace closes the outermost brace of the body; inner blocks
        // have a larger one. For "void F() { }" at the start of a file the record gets 9 and 11,
        // the offsets of the two braces themselves.
        if (c == '}' && braceDepth - classDepth - namespaceDepth == 1 && bodyOpen) {
            if (record) {
                record->SetStart(uint32_t(bodyStart));
                record->SetEnd(uint32_t(lineStart + long(k)));
                f.InsertRecord(record.release());
            }
            bodyOpen = false;
            accumulator.clear();
            collecting = true;
        }
        if (c == '}' && braceDepth > 0 && classDepth > 0 && AtDeclarationLevel()) {
            if (classDepth <= MAX_CLASS_DEPTH)
                classNames[classDepth].clear();
            // Lowering the count makes AtDeclarationLevel false until braceDepth follows below, so
            // the same brace cannot close a namespace as well.
            --classDepth;
            Reset();
        }
        if (c == '}' && braceDepth > 0 && classDepth == 0 && namespaceDepth > 0 && AtDeclarationLevel()) {
            --namespaceDepth;
            Reset();
        }
        if (c == '}' && braceDepth - classDepth - namespaceDepth == 1 && classDepth > 0 && !bodyOpen)
            Reset();
        if (c == '{' && AtDeclarationLevel() && accumulator.find("class") != std::string::npos) {
            f.ExpandMacros(accumulator);
            size_t lt = accumulator.find('<');
            size_t gt = accumulator.find('>');
            size_t key = accumulator.find("class");
            // A template head moves behind the name.
            if (lt != std::string::npos && gt != std::string::npos && lt < gt && lt < key) {
                accumulator += accumulator.substr(lt, gt - lt + 1);
                accumulator.erase(0, gt + 1);
                key = accumulator.find("class");
            }
            // Counted even beyond MAX_CLASS_DEPTH, where no name is stored, so that the closing
            // braces still match.
            ++classDepth;
            if (classDepth <= MAX_CLASS_DEPTH)
                classNames[classDepth] =
                    key == std::string::npos ? std::string() : ClassNameOf(accumulator.substr(std::min(key + 6, accumulator.size())));
            accumulator.clear();
        }
        if (c == '{' && AtDeclarationLevel() && accumulator.find("namespace") != std::string::npos) {
            // Only the depth is kept: namespace names do not become part of a record's key here.
            ++namespaceDepth;
            accumulator.clear();
        }
        if (c == '{')
            ++braceDepth;
        else if (c == '}')
            --braceDepth;
        if (AtDeclarationLevel()) {
            if (!IsLow(c) && c != '{' && c != '}' && c != '/') {
                if (collecting)
                    Append(c);
            } else if (IsLow(c) && !accumulator.empty()) {
                Append(' ');
            }
        }
        if (c == ')') {
            if (--parenthesisDepth == 0) {
                // The ")" itself was appended above. A trailing const or a constructor's
                // initializers are no longer collected.
                collecting = false;
                inParentheses = false;
                parametersDone = true;
            }
        } else if (c == '(') {
            ++parenthesisDepth;
            inParentheses = true;
        }
        // An "=" outside parentheses belongs to an initializer, so the text is no method; default
        // arguments sit inside parentheses and survive.
        if (c == '=' && !inParentheses)
            Reset();
        if (c == '#') {
            Reset();
            return;
        }
        if (c == '/' && next == '/')
            return;
        // A declaration that ends without a body is discarded, so a prototype does not run into
        // the next definition.
        if (c == ';' && AtDeclarationLevel())
            Reset();
    }
}
