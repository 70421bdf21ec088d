// Reader of the grammar files.
//
// A grammar file is a list of lines; "#" at the start of a line begins a
// comment. Directives start with "%":
//   %condition NAME          exclusive start condition (value 2, 4, ...)
//   %lexer                   following lines: PATTERN TOKEN (or %skip)
//   %tokens                  following lines: CODE NAME ("literal" or identifier)
//   %left / %right / %nonassoc SYMBOLS   one precedence level, lowest first
//   %start NAME
//   %rules                   following lines: LHS : SYMBOLS [%prec SYMBOL]
//   %discard ACTION SYMBOLS  discard action run when recovery pops these symbols

#include "tools/tablegen/TableGen.h"

#include <cctype>
#include <sstream>

namespace tablegen {
namespace {

// Tells how a line that is no directive is read. It holds until the next section directive;
// others, such as %left, may stand inside a section without ending it.
enum class Section { None, Lexer, Tokens, Rules };

// The casts matter: isspace is undefined for a negative char, which bytes above 127 can be.
std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// Splits a line into words; a quoted literal stays one word with its quotes.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error)
{
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        size_t start = i;
        // A quote counts only at the start of a word, and the closing quote ends the word even
        // with no blank after it: "a"b gives the two words "a" and b.
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                // The escaped character is stepped over, so an escaped quote does not close the
                // literal. A backslash at the line's end moves past it and is caught below as
                // unterminated.
                if (line[i] == '\\')
                    ++i;
                ++i;
            }
            if (i >= line.size()) {
                error = "unterminated literal";
                return false;
            }
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                ++i;
        }
        words.push_back(line.substr(start, i - start));
    }
    return true;
}

// The pattern of a lexer line ends at the first blank outside quotes and classes.
bool SplitPattern(const std::string& line, std::string& pattern, std::string& rest, std::string& error)
{
    // For the line [ \t]+ %skip the blank inside the brackets is passed over, so the pattern is [
    // \t]+ and the rest %skip.
    size_t i = 0;
    bool inClass = false, inQuote = false;
    for (; i < line.size(); ++i) {
        char c = line[i];
        // Tested before quotes and classes so that it works in both: an escaped quote or bracket
        // neither opens nor closes anything, and an escaped blank does not end the pattern.
        if (c == '\\') {
            ++i;
            continue;
        }
        if (inQuote) {
            if (c == '"')
                inQuote = false;
            continue;
        }
        if (inClass) {
            if (c == ']')
                inClass = false;
            continue;
        }
        if (c == '"')
            inQuote = true;
        else if (c == '[')
            inClass = true;
        else if (std::isspace(static_cast<unsigned char>(c)))
            break;
    }
    if (inQuote || inClass) {
        error = "unterminated pattern";
        return false;
    }
    pattern = line.substr(0, i);
    rest = Trim(line.substr(i));
    return true;
}

// Takes an optional minus and decimal digits, with a magnitude up to 1000000. On failure the value
// is left untouched.
bool ParseInt(const std::string& s, int& value)
{
    if (s.empty())
        return false;
    size_t i = 0;
    bool neg = false;
    if (s[0] == '-') {
        neg = true;
        i = 1;
    }
    // A lone minus is no number.
    if (i >= s.size())
        return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
        v = v * 10 + (s[i] - '0');
        // Tested after each digit, so v is at most 10000009 before the refusal and cannot
        // overflow, however long the text is.
        if (v > 1000000)
            return false;
    }
    value = static_cast<int>(neg ? -v : v);
    return true;
}

} // namespace

// Reads line by line and appends to the result without clearing it, so the caller passes an empty
// one. It stops at the first error, and what was read until then stays in the result.
bool ReadGrammarSource(const std::string& text, GrammarSource& out, std::string& error)
{
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    Section section = Section::None;
    // Answers false so that a caller can report and leave in one statement.
    auto fail = [&](const std::string& msg) {
        error = "line " + std::to_string(lineNo) + ": " + msg;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        // In a section too, a line starting with a percent sign is a directive unless it starts
        // with %skip, so a lexer pattern for that character has to be quoted or escaped.
        if (line[0] == '%' && line.rfind("%skip", 0) != 0) {
            std::vector<std::string> words;
            std::string werr;
            if (!SplitWords(line, words, werr))
                return fail(werr);
            // There is at least one word, as the trimmed line is not empty.
            const std::string& d = words[0];
            if (d == "%lexer") {
                section = Section::Lexer;
            } else if (d == "%tokens") {
                section = Section::Tokens;
            } else if (d == "%rules") {
                section = Section::Rules;
            } else if (d == "%condition") {
                if (words.size() != 2)
                    return fail("%condition takes one name");
                out.conditions.push_back(words[1]);
            } else if (d == "%left" || d == "%right" || d == "%nonassoc") {
                if (words.size() < 2)
                    return fail(d + " needs symbols");
                PrecLevel level;
                level.assoc = d == "%left" ? Assoc::Left : d == "%right" ? Assoc::Right : Assoc::Nonassoc;
                level.symbols.assign(words.begin() + 1, words.end());
                // Each directive makes a level of its own, and the order is kept: BuildParser
                // ranks a later level higher.
                out.precedence.push_back(level);
            } else if (d == "%start") {
                if (words.size() != 2)
                    return fail("%start takes one name");
                // A second %start replaces the first.
                out.start = words[1];
            } else if (d == "%discard") {
                DiscardDecl decl;
                // ParseInt lets a minus through, so negative actions are refused here.
                if (words.size() < 3 || !ParseInt(words[1], decl.action) || decl.action < 0)
                    return fail("%discard takes an action number and symbols");
                decl.symbols.assign(words.begin() + 2, words.end());
                out.discards.push_back(decl);
            } else {
                return fail("unknown directive " + d);
            }
            continue;
        }
        switch (section) {
        case Section::None:
            return fail("text outside a section");
        case Section::Lexer: {
            LexRuleDecl rule;
            rule.line = lineNo;
            std::string pattern = line;
            // A line <A,B>^"x" T is taken apart from the left: conditions A and B, then the
            // line-start mark, then the pattern "x", then the token T. A pattern that itself
            // starts with "<" must therefore be quoted or escaped.
            if (pattern[0] == '<') {
                size_t close = pattern.find('>');
                if (close == std::string::npos)
                    return fail("unterminated start condition list");
                std::string list = pattern.substr(1, close - 1);
                std::string name;
                // The added comma closes the last name, so one branch stores them all. Both <> and
                // <A,> fail on an empty name, and blanks are not removed from names.
                for (char c : list + ",") {
                    if (c == ',') {
                        if (name.empty())
                            return fail("empty start condition name");
                        rule.conditions.push_back(name);
                        name.clear();
                    } else {
                        name += c;
                    }
                }
                pattern = pattern.substr(close + 1);
            }
            // Only a leading "^" is the line-start mark; further on it is left in the pattern.
            if (!pattern.empty() && pattern[0] == '^') {
                rule.bol = true;
                pattern = pattern.substr(1);
            }
            std::string rest, perr;
            if (!SplitPattern(pattern, rule.pattern, rest, perr))
                return fail(perr);
            if (rule.pattern.empty() || rest.empty())
                return fail("a lexer line is a pattern and a token");
            // Checked here, while the line number is at hand for the message.
            if (!CheckPattern(rule.pattern, perr))
                return fail(perr);
            std::vector<std::string> words;
            if (!SplitWords(rest, words, perr))
                return fail(perr);
            if (words.size() != 1)
                return fail("a lexer line names one token");
            // A %skip rule is stored with its token left unset.
            if (words[0] != "%skip")
                rule.token = words[0];
            out.lexRules.push_back(rule);
            break;
        }
        case Section::Tokens: {
            std::vector<std::string> words;
            std::string werr;
            if (!SplitWords(line, words, werr))
                return fail(werr);
            TokenDecl tok;
            // BuildParser gives code 0 to the end of input and 256 to the error token, so declared
            // codes start above them.
            if (words.size() != 2 || !ParseInt(words[0], tok.code) || tok.code < 257 || tok.code > 32767)
                return fail("a token line is a code from 257 and a name");
            tok.name = words[1];
            // Both must be unique: BuildParser finds a terminal by its name and keys the action
            // rows by its code.
            for (const TokenDecl& t : out.tokens)
                if (t.code == tok.code || t.name == tok.name)
                    return fail("token declared twice: " + tok.name);
            out.tokens.push_back(tok);
            break;
        }
        case Section::Rules: {
            std::vector<std::string> words;
            std::string werr;
            if (!SplitWords(line, words, werr))
                return fail(werr);
            // The colon must be a word of its own: "a : b" is a rule, "a: b" is refused.
            if (words.size() < 3 || words[1] != ":")
                return fail("a rule line is LHS : SYMBOLS");
            RuleDecl rule;
            rule.line = lineNo;
            rule.lhs = words[0];
            for (size_t i = 2; i < words.size(); ++i) {
                if (words[i] == "%prec") {
                    // In "a : b %prec C" the five words have %prec at index 3, and 3 + 2 = 5; a
                    // word more or less after it fails.
                    if (i + 2 != words.size())
                        return fail("%prec ends a rule and names one symbol");
                    rule.prec = words[i + 1];
                    break;
                }
                rule.rhs.push_back(words[i]);
            }
            // Reached by "a : %prec C", which has enough words but no symbol.
            if (rule.rhs.empty())
                return fail("empty rules are not supported");
            out.rules.push_back(rule);
            break;
        }
        }
    }
    // Without %start the left side of the first rule is the start symbol. With no rules it stays
    // empty, and BuildParser reports the missing rules.
    if (!out.rules.empty() && out.start.empty())
        out.start = out.rules.front().lhs;
    return true;
}

} // namespace tablegen
