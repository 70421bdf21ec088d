// Declaration keys, display forms and the attachment of bodies to the tree.
#include "vexalor/engine/MethodBodyFinder.h"

#include "browsefile/vxliterator.h"

#include <cstring>

// Reduces method declarations to keys in which spelling variants, parameter names, default
// arguments and template arguments no longer count, and uses the keys to attach scanned bodies to
// the tree. AttachToTree qualifies each method's name with its class, runs ClearVariableNames and
// then NormalizeDeclaration, and looks the result up in the body tree. On a hit the node receives
// a display text and the place of its body. The clearing steps overwrite with blanks instead of
// erasing, so that positions stay valid, and they throw the integer 1 when the parentheses do not
// fit. A "~" counts as part of a word, which keeps a destructor's name whole.
bool IsIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '~';
}

bool IsBlankChar(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool IsQuoteChar(char c)
{
    return c == '\'' || c == '"';
}

// Replaces the word where it does not continue a longer identifier. An end of the word that is no
// identifier character needs no boundary, so "public:" is also found in "public:int". The search
// resumes at the replacement itself, so a replacement must not contain the word as a whole word,
// or the loop would not end.
void ReplaceWholeWord(std::string& text, const std::string& word, const std::string& replacement)
{
    const size_t length = word.size();
    if (length == 0)
        return;
    size_t pos = 0;
    while ((pos = text.find(word, pos)) != std::string::npos) {
        bool before = pos > 0 && IsIdentifierChar(text[pos - 1]) && IsIdentifierChar(word.front());
        bool after = pos + length < text.size() && IsIdentifierChar(text[pos + length]) &&
                     IsIdentifierChar(word.back());
        if (before || after) {
            ++pos;
            continue;
        }
        text.replace(pos, length, replacement);
    }
}

namespace {

struct WordRow {
    const char* word;
    const char* replacement;
};

// The canonical spellings; the marker row moves for the display form.
const WordRow kCanonical[] = {
    {"long signed int", "long"}, {"signed long int", "long"}, {"long signed", "long"},
    {"signed long", "long"}, {"long int", "long"}, {"unsigned short int", "unsigned short"},
    {"short unsigned int", "unsigned short"}, {"long unsigned int", "unsigned long"},
    {"unsigned long int", "unsigned long"}, {"long unsigned", "unsigned long"}, {"unsigned int", "unsigned"},
    {"signed int", "int"}, {"short signed int", "short"}, {"signed short int", "short"},
    {"signed short", "short"}, {"short signed", "short"}, {"short int", "short"},
};
// Words dropped from both the key and the display form, so "struct S" and "S" compare equal.
// "const" is not among them and goes on telling parameters apart.
const WordRow kRemoved[] = {
    {"static", ""}, {"struct", ""}, {"enum", ""}, {"class", ""}, {"inline", ""}, {"public:", ""},
    {"private:", ""}, {"protected:", ""}, {"volatile", ""}, {"virtual", ""},
};
// Its length of 12 is relied on by ClearVariableNames, which swaps it for 12 hashes and back.
const char* const kUnparsed = "= {unparsed}";

// Placeholders of ClearVariableNames: multi-word types become one word of the same length.
const WordRow kPlaceholders[] = {
    {"long signed int", "long"}, {"long int signed", "long"}, {"int signed long", "long"},
    {"int long signed", "long"}, {"signed int long", "long"}, {"signed long int", "long"},
    {"long signed", "long"}, {"signed long", "long"},
    {"long unsigned", "unsigned"}, {"unsigned long", "unsigned"},
    {"long unsigned int", "long"}, {"long int unsigned", "long"}, {"int unsigned long", "long"},
    {"int long unsigned", "long"}, {"unsigned int long", "long"}, {"unsigned long int", "long"},
    {"signed int", "signed"}, {"int signed", "signed"},
    {"unsigned int", "unsigned"}, {"int unsigned", "unsigned"},
    {"long int", "long"}, {"int long", "long"},
    {"short signed int", "short"}, {"short int signed", "short"}, {"int signed short", "short"},
    {"int short signed", "short"}, {"signed short int", "short"}, {"signed int short", "short"},
    {"unsigned short", "short"}, {"short unsigned", "short"},
    {"signed short", "short"}, {"short signed", "short"},
    {"short int", "short"}, {"int short", "short"},
    {"char unsigned", "unsigned"}, {"unsigned char", "unsigned"},
    {"char signed", "signed"}, {"signed char", "signed"},
    {"const", ""}, {"class", ""}, {"struct", ""}, {"enum", ""}, {"union", ""}, {"= {unparsed}", ""},
};

// Fills up with blanks to the length of the word replaced, so offsets in the copy still match the
// text; the replacement must not be longer than the word.
std::string Padded(const char* word, size_t length)
{
    std::string s = word;
    s.resize(length, ' ');
    return s;
}

// Throws when there is no ")" or when the last one stands before the first "("; a text with only a
// ")" passes.
void FirstParenthesisCheck(const std::string& text)
{
    size_t open = text.find('(');
    size_t close = text.rfind(')');
    if (close == std::string::npos || (open != std::string::npos && close < open))
        throw 1;
}

// Steps 1 and 5 of the key: the template head and template arguments blanked.
void BlankTemplates(std::string& text, bool head)
{
    if (head) {
        if (text.find("template") != std::string::npos) {
            size_t lt = text.find('<');
            size_t gtAfter = lt == std::string::npos ? text.find('>') : text.find('>', lt);
            if (gtAfter != std::string::npos) {
                size_t first = text.find('>');
                // In "template<class T> void f(T)" the first 17 characters become blanks.
                for (size_t i = 0; i <= first; ++i)
                    text[i] = ' ';
            }
        }
        return;
    }
    // The brackets go with what they enclose, at any nesting: "A<int>::f(B<C<int>>)" is left as
    // "A::f(B)" once the blanks are removed.
    int depth = 0;
    for (char& c : text) {
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            c = ' ';
            --depth;
            continue;
        }
        if (depth > 0)
            c = ' ';
    }
}

} // namespace

void MethodBodyFinder::ExpandMacros(std::string& text) const
{
    size_t pos = 0;
    while (pos < text.size() && !IsIdentifierChar(text[pos]))
        ++pos;
    // The limit counts every word looked at, replaced or not. It also ends a macro that expands to
    // itself, since a replacement is scanned again from its start.
    for (int words = 0; pos < text.size() && words < 100; ++words) {
        size_t end = pos;
        while (end < text.size() && IsIdentifierChar(text[end]))
            ++end;
        std::string word = text.substr(pos, end - pos);
        // Tested before the replacements, so a macro parameter is never expanded, even when a
        // macro has the same name.
        if (m_macroParameters.count(word) != 0) {
            pos = end;
        } else if (auto found = m_replacements.find(word); found != m_replacements.end()) {
            if (text.size() + found->second.size() > MAX_EXPANSION)
                break;   // hostile definitions cannot grow a text without bound
            text.replace(pos, end - pos, found->second);
        } else {
            pos = end;
        }
        while (pos < text.size() && !IsIdentifierChar(text[pos]))
            ++pos;
    }
}

void MethodBodyFinder::ApplyCanonicalWords(std::string& text, bool forDisplay) const
{
    // Each row runs over the whole text and sees what earlier rows left: "short signed int"
    // becomes "short int" by the "signed int" row, and "short" by the last.
    for (const WordRow& row : kCanonical)
        ReplaceWholeWord(text, row.word, row.replacement);
    if (!forDisplay)
        ReplaceWholeWord(text, kUnparsed, "");
    for (const WordRow& row : kRemoved) {
        ReplaceWholeWord(text, row.word, row.replacement);
        if (forDisplay && std::strcmp(row.word, "class") == 0)
            ReplaceWholeWord(text, kUnparsed, "");
    }
}

// Builds the lookup key. Words are replaced while blanks still separate them, and only then do the
// blanks go: "static long int A::get(const B<int>& , unsigned int) const" gives
// "longA::get(constB&,unsigned)".
void MethodBodyFinder::NormalizeDeclaration(std::string& text) const
{
    BlankTemplates(text, true);
    ExpandMacros(text);
    ApplyCanonicalWords(text, false);
    // What follows the first ")" is cut, so a method and its const overload with the same
    // parameters share a key.
    size_t close = text.find(')');
    if (close != std::string::npos)
        text.resize(close + 1);
    BlankTemplates(text, false);
    std::string out;
    for (char c : text) {
        if (!IsBlankChar(c))
            out += c;
    }
    text = out;
}

// Takes the steps of the key, but shrinks each run of blanks to one space, so at most one is left
// to trim at either end.
void MethodBodyFinder::NormalizeForDisplay(std::string& text) const
{
    BlankTemplates(text, true);
    ExpandMacros(text);
    ApplyCanonicalWords(text, true);
    size_t close = text.find(')');
    if (close != std::string::npos)
        text.resize(close + 1);
    BlankTemplates(text, false);
    std::string out;
    for (char c : text) {
        if (IsBlankChar(c)) {
            if (out.empty() || out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.front() == ' ')
        out.erase(0, 1);
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    text = out;
}

void MethodBodyFinder::RemoveDefaultArguments(std::string& text)
{
    FirstParenthesisCheck(text);
    // Both values stay valid throughout, because characters are only overwritten: "f(int a = 5,
    // int b)" keeps its length and merely loses "= 5".
    const size_t last = text.rfind(')');
    const size_t size = text.size();
    size_t eq;
    while ((eq = text.find('=')) != std::string::npos) {
        text[eq] = ' ';
        size_t pos = eq;
        while (pos < size && text[pos] != ',' && text[pos] != ')') {
            ++pos;
            while (pos < size && (text[pos] == ' ' || text[pos] == '\t'))
                ++pos;
            while (pos < size && IsIdentifierChar(text[pos]))
                text[pos++] = ' ';
            if (pos >= size)
                throw 1;
            while (pos < size && std::strchr(",)(\"'", text[pos]) == nullptr)
                text[pos++] = ' ';
            if (pos >= size)
                throw 1;
            if (IsQuoteChar(text[pos])) {
                const char quote = text[pos];
                text[pos++] = ' ';
                while (pos < size && text[pos] != quote) {
                    // An escaped character is blanked together with its backslash, so an escaped
                    // quote does not end the literal.
                    if (text[pos] == '\\' && pos + 1 < size)
                        text[pos++] = ' ';
                    text[pos++] = ' ';
                }
                if (pos < size)
                    text[pos] = ' ';
            } else if (text[pos] == '(') {
                text[pos++] = ' ';
                int depth = 1;
                while (pos < size) {
                    char c = text[pos];
                    if (c == ',')
                        break;
                    if (c == '(') {
                        ++depth;
                    } else if (c == ')') {
                        // The last ")" belongs to the parameter list. Reaching it inside the
                        // default's own parentheses means that one is missing, as in "f(int a =
                        // g(1)".
                        if (pos == last)
                            throw 1;
                        if (--depth == 0) {
                            text[pos] = ' ';
                            break;
                        }
                    }
                    text[pos++] = ' ';
                }
            }
        }
    }
}

void MethodBodyFinder::ClearVariableNames(std::string& text)
{
    FirstParenthesisCheck(text);
    // The marker's "=" would otherwise be taken for the start of a default argument.
    const std::string hashes(12, '#');
    ReplaceWholeWord(text, kUnparsed, hashes);
    RemoveDefaultArguments(text);
    for (size_t pos = 0; (pos = text.find(hashes, pos)) != std::string::npos; pos += 12)
        text.replace(pos, 12, kUnparsed);

    // The copy is read and the text is written, at the same offsets. In "f(unsigned int count)"
    // the copy shows the single type word "unsigned" followed by blanks, so "count" is recognised
    // as the name while the text keeps "unsigned int".
    std::string copy = text;
    for (const WordRow& row : kPlaceholders)
        ReplaceWholeWord(copy, row.word, Padded(row.replacement, std::strlen(row.word)));

    const size_t size = text.size();
    size_t pos = text.find('(') + 1;   // npos + 1 is 0: no "(" starts at the front
    if (pos >= size)
        throw 1;
    bool typeRead = false;
    while (pos < size && copy[pos] != ')') {
        if (copy[pos] == '.') {
            // The comma before an ellipsis is blanked, so "f(int a, ...)" leads to the key
            // "f(int...)", as "f(int a...)" does.
            size_t j = pos;
            while (j > 0 && copy[j] != ',')
                --j;
            if (j > 0)
                text[j] = ' ';
            while (pos < size && (copy[pos] == '.' || IsBlankChar(copy[pos])))
                ++pos;
            if (pos >= size)
                break;
        }
        if (IsIdentifierChar(copy[pos]) && !typeRead) {
            size_t start = pos;
            while (pos < size && IsIdentifierChar(copy[pos]))
                ++pos;
            // A word before a colon is a qualifier, not yet the type: it is blanked with its
            // colons and the search goes on, so "std::string s" leaves only "string".
            if (pos < size && copy[pos] == ':') {
                text[pos] = ' ';
                if (pos + 1 < size && copy[pos + 1] == ':') {
                    ++pos;
                    text[pos] = ' ';
                }
                for (size_t i = start; i < pos && IsIdentifierChar(copy[i]); ++i)
                    text[i] = ' ';
            } else {
                typeRead = true;
            }
        }
        // Once the type is read, further words up to the next comma are names. A "const" is not
        // touched here, because the copy shows blanks in its place.
        if (pos < size && typeRead && IsIdentifierChar(copy[pos])) {
            while (pos < size && IsIdentifierChar(copy[pos]))
                text[pos++] = ' ';
        }
        if (pos >= size)
            break;
        if (copy[pos] == ',')
            typeRead = false;
        ++pos;
    }
}

void MethodBodyFinder::AttachToTree(VxlNode* node)
{
    if (node == nullptr)
        return;
    SetStatus("Attaching...");
    for (VxlNode* n = node->GetNextInTree(node); n != nullptr; n = node->GetNextInTree(n)) {
        if (std::strcmp(n->GetTag(), "met") != 0)
            continue;
        VxlNode* parent = n->GetParent();
        if (!m_libraryAnalysis && parent != nullptr && parent->IsInProjectDirectory())
            continue;
        auto* method = dynamic_cast<VxlPrivMethod*>(n);
        if (method == nullptr)
            continue;
        std::string className = parent != nullptr && parent->GetName() ? parent->GetName() : "";
        // The leading blank gives the backward walk a place to stop when nothing precedes the
        // name. Without it "Box(int)" would be split after its first letter, as "BBox::ox(int)".
        std::string text = std::string(" ") + (n->GetFullName() ? n->GetFullName() : "");
        size_t open = text.find('(');
        if (open == std::string::npos)
            continue;
        size_t stop = open;
        bool seen = false;
        // Walks back over the name. Blanks or operator signs between the name and the "(" are
        // passed over, since the walk may stop only after it has met an identifier character.
        while (stop > 0) {
            --stop;
            if (IsIdentifierChar(text[stop]))
                seen = true;
            else if (seen)
                break;
        }
        SetStatus("class: " + className);
        // The class name goes in front of the method's name, as the scanner
        // qualifies inline bodies; a "*" or "&" against the name stays in the key.
        std::string qualified = text.substr(0, stop + 1) + className + "::" + text.substr(stop + 1);
        try {
            ClearVariableNames(qualified);
        } catch (int) {
            Trace("AttachToTree: ClearVariableNames() - " + qualified);
        }
        // Also reached after a throw: the lookup then uses the text as the failed call left it.
        NormalizeDeclaration(qualified);
        MethodBodyRecord* record = m_pBodyTree ? m_pBodyTree->Find(qualified.c_str()) : nullptr;
        if (record == nullptr)
            continue;
        std::string display = text.substr(1);
        NormalizeForDisplay(display);
        const std::string& definition = record->GetDefinition();
        // The declaration's parameter list gives way to the definition's, which shows the names
        // used there: "int get(int)" with the definition "int A::get(int index)" becomes "int
        // get(int index)". If either text lacks a "(" followed by a ")", the declaration's own
        // list stays.
        size_t dOpen = definition.find('('), dClose = definition.find(')');
        size_t tOpen = display.find('('), tClose = display.find(')');
        if (dOpen != std::string::npos && dClose != std::string::npos && dOpen < dClose &&
            tOpen != std::string::npos && tClose != std::string::npos && tOpen < tClose)
            display = display.substr(0, tOpen + 1) + definition.substr(dOpen + 1, dClose - dOpen - 1) +
                      display.substr(tClose);
        n->SetFullName(display.c_str());
        method->SetBodyStart(record->GetStart());
        method->SetBodyEnd(record->GetEnd());
        method->SetBodyFile(record->GetFile().c_str());
        method->SetBodyLine(record->GetLine());
    }
    SetStatus("");
}
