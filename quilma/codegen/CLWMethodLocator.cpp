// The method body locator: a small C++ scanner (comments, literals, braces,
// class and namespace bodies, preprocessor lines) that finds where the body
// of Class::Method lies in a source file.

#include "quilma/codegen/CLWAnaliser.h"

#include <array>

namespace
{
constexpr int MaxClassNames = 10; // names of class bodies at depth 1 to 9

// Scan feeds code lines to ExamineLine, which leaves out comments and literals and passes the
// other characters to ExamineCode, where braces and the pending declaration decide what opens or
// closes. The state lives in members so that a comment, a declaration or a body can span lines;
// one object serves one scan.
class MethodLocator
{
public:
    MethodLocator(const CString& className, const CString& methodName)
        : m_className(className), m_methodName(methodName)
    {
    }

    // Returns the offsets of the last matching body, as a later match overwrites an earlier one,
    // or {0, 0} when none matches. Each path that skips a line must still add consumed to
    // m_lineStart, or the offsets found after it would be too small.
    std::pair<int, int> Scan(const CString& file)
    {
        int position = 0;
        const int length = file.GetLength();
        while (position < length)
        {
            int next = 0;
            CString line = CAnaliser::ReadLine(file, position, next);
            int consumed = next - position;
            position = next;
            if (line == "New item in macro file:")
            {
                m_depth = 0;
                m_decl.Empty();
                m_lineStart += consumed;
                continue;
            }
            if (!m_inComment)
            {
                const std::string& text = line.str();
                if (text.starts_with("#include ") && text.find('"', 9) != std::string::npos)
                {
                    m_lineStart += consumed;
                    continue;
                }
                if (text.starts_with("typedef "))
                {
                    m_lineStart += consumed;
                    continue;
                }
                if (text.starts_with("#define "))
                {
                    // The continued lines of a definition count before its last one.
                    while (!line.IsEmpty() && line[line.GetLength() - 1] == '\\')
                    {
                        m_lineStart += consumed;
                        if (position >= length)
                        {
                            line.Empty();
                            consumed = 0;
                            break;
                        }
                        line = CAnaliser::ReadLine(file, position, next);
                        consumed = next - position;
                        position = next;
                    }
                }
            }
            ExamineLine(line);
            m_lineStart += consumed;
        }
        return m_result;
    }

private:
    // Counts the open braces that belong to neither a class nor a namespace. In "namespace N {
    // class C { void F() {" the depth is 3, less one class and one namespace: 1, a function body.
    int Level() const { return m_depth - m_classDepth - m_namespaceDepth; }
    bool AtDeclarationLevel() const { return Level() == 0; }

    void ResetDecl(bool clearParen)
    {
        m_decl.Empty();
        m_collect = true;
        if (clearParen)
            m_seenParen = false;
    }

    CString ClassName(int depth) const
    {
        return depth > 0 && depth < MaxClassNames ? m_classNames[std::size_t(depth)] : CString();
    }

    // Puts the open class's name before the method name of an inline definition.
    void QualifyDecl()
    {
        // In class A, "int B(int x)" has its parenthesis at 5; the walk back meets B at 4 and
        // stops at the blank at 3, so "A::" goes in at 4 and gives "int A::B(int x)".
        const int paren = m_decl.Find('(');
        if (paren <= 0)
            return;
        int i = paren - 1;
        bool seenIdentifier = false;
        for (; i >= 0; --i)
        {
            const bool identifier = CAnaliser::IsIdentifierChar(m_decl[i]);
            if (identifier)
                seenIdentifier = true;
            else if (seenIdentifier)
                break;
        }
        m_decl.Insert(i + 1, ClassName(m_classDepth) + "::");
    }

    void OpenBody()
    {
        m_inBody = true;
        // Measured before QualifyDecl, because the class name inserted there is not in the file.
        const int length = m_decl.GetLength();
        if (m_classDepth > 0)
            QualifyDecl();
        const std::vector<CString> words = SplitWords(m_decl, " :(;");
        // The words are compared by position: in "void A::B(int x)" A is the second and B the
        // third. Adding the length moves m_declStart past the collected text, but not beyond the
        // opening brace.
        if (int(words.size()) > 2 && words[1] == m_className && words[2] == m_methodName)
            m_declStart += length;
        else
        {
            m_inBody = false;
            m_decl.Empty();
            m_collect = true;
        }
    }

    void OpenClass()
    {
        const int colon = m_decl.Find(':');
        if (colon >= 0)
            m_decl = m_decl.Left(colon);
        // Moves the template parameters behind the name: "template <class T> class A" becomes ">
        // class A<class T>". Otherwise the search for "class" below would stop at the one in the
        // parameter list and take "T> class A" for the name.
        const int open = m_decl.Find('<');
        const int close = open >= 0 ? m_decl.Find('>', open) : -1;
        if (open >= 0 && close >= 0)
            m_decl = m_decl.Mid(close) + m_decl.Mid(open, close - open + 1);
        // ExamineCode raises m_depth for the same brace, so Level() is 0 again inside the class
        // and its inline methods are collected as declarations.
        ++m_classDepth;
        const int keyword = m_decl.Find("class");
        if (m_classDepth < MaxClassNames)
            m_classNames[std::size_t(m_classDepth)] = keyword >= 0 ? m_decl.Mid(keyword + 6) : CString();
        m_decl.Empty();
    }

    void ExamineLine(const CString& line)
    {
        const std::string& text = line.str();
        const int size = int(text.size());
        for (int i = 0; i < size; ++i)
        {
            const char c = text[std::size_t(i)];
            const char next = i + 1 < size ? text[std::size_t(i + 1)] : '\0';
            const char prev = i > 0 ? text[std::size_t(i - 1)] : '\0';
            const char prev2 = i > 1 ? text[std::size_t(i - 2)] : '\0';
            const bool inLiteral = m_inChar || m_inString;
            if (c == '/' && next == '*' && !inLiteral)
                m_inComment = true;
            // A quote after a backslash does not end the literal, unless that backslash is itself
            // escaped: in "a\\" the last quote has two backslashes before it and closes the
            // string.
            if (!m_inComment && (prev != '\\' || prev2 == '\\'))
            {
                if (c == '\'' && !m_inString)
                    m_inChar = !m_inChar;
                else if (c == '"' && !m_inChar)
                    m_inString = !m_inString;
            }
            if (m_inComment || m_inChar || m_inString)
            {
                if (c == '*' && next == '/')
                {
                    m_inComment = false;
                    ++i;
                }
                continue;
            }
            if (!ExamineCode(line, i, c, next))
                return;
        }
    }

    // False ends the line's examination.
    bool ExamineCode(const CString& line, int i, char c, char next)
    {
        // The tests for a closing brace run before m_depth drops, so the brace is judged at the
        // level it closes: 1 for a function body, 0 for a class.
        bool bodyOpened = false;
        if (c == '{' && AtDeclarationLevel() && !m_decl.IsEmpty() && m_seenParen)
        {
            OpenBody();
            bodyOpened = true;
        }
        if (c == '}' && Level() == 1 && m_inBody)
        {
            // The end lies two past the closing brace: a brace at offset 40 gives 42. It can
            // therefore exceed the file's size by one when the brace is the last character.
            m_result = {m_declStart, m_lineStart + i + 2};
            m_inBody = false;
            ResetDecl(false);
        }
        if (c == '}' && m_depth != 0 && m_classDepth != 0 && AtDeclarationLevel())
        {
            if (m_classDepth < MaxClassNames)
                m_classNames[std::size_t(m_classDepth)].Empty();
            --m_classDepth;
            ResetDecl(true);
        }
        if (c == '}' && m_depth != 0 && m_classDepth == 0 && m_namespaceDepth != 0 && m_depth == m_namespaceDepth)
        {
            --m_namespaceDepth;
            ResetDecl(true);
        }
        if (c == '}' && Level() == 1 && m_classDepth != 0)
            ResetDecl(true);
        if (c == '{' && !bodyOpened && AtDeclarationLevel() && m_decl.Find("class") >= 0)
            OpenClass();
        else if (c == '{' && !bodyOpened && AtDeclarationLevel() && m_decl.Find("namespace") >= 0)
        {
            ++m_namespaceDepth;
            m_decl.Empty();
        }
        if (c == '{')
            ++m_depth;
        else if (c == '}')
            --m_depth;
        // Set again for each character until one is collected, so a comment line before the
        // declaration does not count as its start.
        if (c != '}' && c != ' ' && c != '\t' && AtDeclarationLevel() && m_decl.IsEmpty())
            m_declStart = m_lineStart;
        // After the closing parenthesis m_collect is off, so "const" or an initialiser list does
        // not get into the declaration.
        if (AtDeclarationLevel() && c != ' ' && c != '{' && c != '}' && c != '/' && c != '\t' && m_collect)
            m_decl += c;
        if (AtDeclarationLevel() && c == ' ' && !m_decl.IsEmpty())
            m_decl += c;
        if (c == ')')
        {
            m_collect = false;
            m_inParens = false;
            m_seenParen = true;
        }
        else if (c == '(')
            m_inParens = true;
        // An assignment means a variable, not a function; inside parentheses it is a default
        // argument and the declaration goes on.
        if (c == '=' && !m_inParens)
            ResetDecl(true);
        // A statement's end ends the pending declaration (an object defined
        // at file scope before a definition).
        if (c == ';' && !m_inParens)
            ResetDecl(true);
        if (c == '#')
        {
            ResetDecl(true);
            return false;
        }
        // The macro stands without a semicolon, so nothing else would end it. Its text, and that
        // of the map entries before it, would be put in front of the next definition and shift the
        // words OpenBody compares.
        if (line.str().starts_with("END_MESSAGE_MAP"))
        {
            ResetDecl(false);
            return false;
        }
        return !(c == '/' && next == '/');
    }

    CString m_className;
    CString m_methodName;
    int m_depth = 0;
    int m_classDepth = 0;
    int m_namespaceDepth = 0;
    std::array<CString, MaxClassNames> m_classNames;
    CString m_decl;
    bool m_collect = true;
    bool m_seenParen = false;
    bool m_inParens = false;
    bool m_inBody = false;
    bool m_inComment = false;
    bool m_inChar = false;
    bool m_inString = false;
    int m_lineStart = 0;
    int m_declStart = 0;
    std::pair<int, int> m_result{0, 0};
};
} // namespace

std::pair<int, int> CLWAnaliser::LocateMethodBody(const CString& file, const CString& className,
                                                  const CString& methodName)
{
    return MethodLocator(className, methodName).Scan(file);
}
