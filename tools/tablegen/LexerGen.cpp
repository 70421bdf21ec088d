// Scanner tables: lexical rules -> NFA -> DFA (subset construction) ->
// minimised DFA -> comb-packed tables.
//
// State 0 is the dead state; start condition value c starts in state c + 1,
// or c + 2 at the beginning of a line. Both start states of a condition are
// kept even when they behave alike, since the engine picks them by number.

#include "tools/tablegen/TableGen.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <set>

namespace tablegen {
namespace {

// Nodes are referred to by their index in Nfa::states, not by pointer, because adding a node may
// move the vector's storage. Rule numbers start at 1, so 0 in accept or trail means that the node
// marks no rule.
struct NfaState {
    std::vector<std::pair<CharSet, int>> edges;
    std::vector<int> eps;
    int accept = 0; // rule number
    int trail = 0;  // rule whose main part ends here (trailing context)
};

struct Nfa {
    std::vector<NfaState> states;
    int Add()
    {
        states.emplace_back();
        return static_cast<int>(states.size()) - 1;
    }
};

// A piece of the automaton with one way in and one way out. Larger pieces are built by joining
// these ends with empty moves.
struct Frag {
    int start;
    int end;
};

// Recursive-descent reader of the pattern syntax:
//   alt := concat ('|' concat)* ; concat := repeat+ ; repeat := atom [*+?]*
//   atom := '(' alt ')' | "literal" | [class] | . | \escape | character
class PatternParser {
public:
    // Keeps a reference to text, which must outlive the parser, and starts reading at its
    // beginning, so one parser serves one pattern. With a null nfa the same syntax checks run but
    // no nodes are made.
    PatternParser(const std::string& text, Nfa* nfa) : s_(text), nfa_(nfa) {}

    // A pattern is MAIN or MAIN/TRAIL; marker is the node that ends the main
    // part of a trailing-context pattern (-1 without one).
    bool Parse(Frag& out, int& marker, std::string& error)
    {
        marker = -1;
        if (!Alt(out))
            return Fail(error);
        // Concat stops at an unquoted '/', so it surfaces here at the top level. Inside
        // parentheses it ends the group early and is reported as a missing ')'.
        if (!AtEnd() && s_[pos_] == '/') {
            ++pos_;
            Frag trail;
            if (!Alt(trail))
                return Fail(error);
            // A separate node carries the mark, so it is reached exactly when the main part has
            // been matched. For ab/cd it is entered after "ab", and the fragment's end after
            // "abcd".
            marker = Node();
            Eps(out.end, marker);
            Eps(marker, trail.start);
            out.end = trail.end;
        }
        // What can be left over here is an unmatched ')' or a second '/', since Alt consumes
        // everything else or fails.
        if (pos_ != s_.size()) {
            err_ = "unexpected '" + std::string(1, s_[pos_]) + "'";
            return Fail(error);
        }
        return true;
    }

private:
    bool Fail(std::string& error)
    {
        error = "pattern " + s_ + ": " + (err_.empty() ? "syntax error" : err_);
        return false;
    }

    bool AtEnd() const { return pos_ >= s_.size(); }

    // Appends f to the concatenation acc (which f starts when any is false).
    void Append(Frag& acc, bool& any, const Frag& f)
    {
        // The flag is needed because a Frag cannot show that it is unset: 0 is a valid node
        // number, and in a syntax-only run all node numbers are 0.
        if (!any) {
            acc = f;
            any = true;
        } else {
            Eps(acc.end, f.start);
            acc.end = f.end;
        }
    }

    Frag Edge(const CharSet& set)
    {
        Frag f{Node(), Node()};
        if (nfa_)
            nfa_->states[f.start].edges.push_back({set, f.end});
        return f;
    }
    // Gives 0 without an NFA. Edge and Eps test nfa_ as well, so those dummy numbers are not used
    // as indexes.
    int Node() { return nfa_ ? nfa_->Add() : 0; }
    void Eps(int from, int to)
    {
        if (nfa_)
            nfa_->states[from].eps.push_back(to);
    }

    // Stores the character meant in c, as a value from 0 to 255, and moves past the escape.
    // Callers pass the variable that held the backslash, so it is overwritten with the result.
    bool Escape(int& c)
    {
        // at the character after the backslash
        if (AtEnd()) {
            err_ = "backslash at end";
            return false;
        }
        char e = s_[pos_++];
        switch (e) {
        case 'n': c = '\n'; return true;
        case 't': c = '\t'; return true;
        case 'r': c = '\r'; return true;
        case 'f': c = '\f'; return true;
        case 'v': c = '\v'; return true;
        // Takes a single digit and is not an octal escape: \01 is byte 0 followed by the character
        // '1'.
        case '0': c = 0; return true;
        case 'x': {
            int v = 0;
            // Exactly two digits are read. For \x2f, v becomes 2 and then 2 * 16 + 15 = 47, which
            // is '/'.
            for (int k = 0; k < 2; ++k) {
                if (AtEnd() || !std::isxdigit(static_cast<unsigned char>(s_[pos_]))) {
                    err_ = "\\x needs two hex digits";
                    return false;
                }
                char h = s_[pos_++];
                v = v * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
            }
            c = v;
            return true;
        }
        // Other characters stand for themselves, so \* is a plain star, but \d is just the letter
        // d. The cast keeps bytes above 127 from turning negative and being used as a bad set
        // index.
        default:
            c = static_cast<unsigned char>(e);
            return true;
        }
    }

    // Joins branches from left to right: a|b|c first becomes a fragment for a|b, which is then the
    // left side of the next step. New outer nodes keep the branches from sharing ends, where a
    // later loop could mix them.
    bool Alt(Frag& out)
    {
        Frag left;
        if (!Concat(left))
            return false;
        while (!AtEnd() && s_[pos_] == '|') {
            ++pos_;
            Frag right;
            if (!Concat(right))
                return false;
            Frag f{Node(), Node()};
            Eps(f.start, left.start);
            Eps(f.start, right.start);
            Eps(left.end, f.end);
            Eps(right.end, f.end);
            left = f;
        }
        out = left;
        return true;
    }

    bool Concat(Frag& out)
    {
        bool any = false;
        Frag acc{0, 0};
        // Leaves the stopping character unread for the caller: Alt takes '|', Atom takes ')' and
        // Parse takes '/'.
        while (!AtEnd() && s_[pos_] != '|' && s_[pos_] != ')' && s_[pos_] != '/') {
            Frag f;
            if (!Repeat(f))
                return false;
            Append(acc, any, f);
        }
        // Rejects "()", "a|" and "a/" alike. An optional part has to be written with '?'.
        if (!any) {
            err_ = "empty expression";
            return false;
        }
        out = acc;
        return true;
    }

    // Must be called before the end of the text, which the loop in Concat ensures, because Atom
    // reads its first character unchecked.
    bool Repeat(Frag& out)
    {
        Frag f;
        if (!Atom(f))
            return false;
        // Operators stack outwards, so a+? means (a+)?. Wrapping in two new nodes keeps the skip
        // and loop moves inside this fragment, so they do not affect what is joined to it later.
        while (!AtEnd() && (s_[pos_] == '*' || s_[pos_] == '+' || s_[pos_] == '?')) {
            char op = s_[pos_++];
            Frag g{Node(), Node()};
            Eps(g.start, f.start);
            Eps(f.end, g.end);
            if (op == '*' || op == '?')
                Eps(g.start, g.end);
            if (op == '*' || op == '+')
                Eps(f.end, f.start);
            f = g;
        }
        out = f;
        return true;
    }

    bool Atom(Frag& out)
    {
        char c = s_[pos_];
        if (c == '(') {
            ++pos_;
            if (!Alt(out))
                return false;
            if (AtEnd() || s_[pos_] != ')') {
                err_ = "missing ')'";
                return false;
            }
            ++pos_;
            return true;
        }
        if (c == '"') {
            ++pos_;
            bool any = false;
            Frag acc{0, 0};
            // Operators lose their meaning between quotes, but backslash escapes still work, so \"
            // puts a quote in the literal. The characters are chained one edge at a time.
            while (!AtEnd() && s_[pos_] != '"') {
                int ch = static_cast<unsigned char>(s_[pos_++]);
                if (ch == '\\' && !Escape(ch))
                    return false;
                CharSet set;
                set.set(static_cast<size_t>(ch));
                Append(acc, any, Edge(set));
            }
            if (AtEnd()) {
                err_ = "unterminated literal";
                return false;
            }
            ++pos_;
            if (!any) {
                err_ = "empty literal";
                return false;
            }
            out = acc;
            return true;
        }
        if (c == '[') {
            ++pos_;
            CharSet set;
            bool negate = false;
            if (!AtEnd() && s_[pos_] == '^') {
                negate = true;
                ++pos_;
            }
            // A ']' directly after '[' or '[^' is a member, not the end: []a] holds ']' and 'a'.
            // It follows that "[]" is reported as unterminated, not as empty.
            bool first = true;
            while (!AtEnd() && (s_[pos_] != ']' || first)) {
                first = false;
                int lo = static_cast<unsigned char>(s_[pos_++]);
                if (lo == '\\' && !Escape(lo))
                    return false;
                int hi = lo;
                // A '-' just before the closing bracket is an ordinary member, as in [a-].
                // Otherwise it makes a range whose upper end may be an escape, such as [\0-\x1f],
                // which covers bytes 0 to 31.
                if (pos_ + 1 < s_.size() && s_[pos_] == '-' && s_[pos_ + 1] != ']') {
                    ++pos_;
                    hi = static_cast<unsigned char>(s_[pos_++]);
                    if (hi == '\\' && !Escape(hi))
                        return false;
                    if (hi < lo) {
                        err_ = "reversed range in class";
                        return false;
                    }
                }
                for (int k = lo; k <= hi; ++k)
                    set.set(static_cast<size_t>(k));
            }
            if (AtEnd()) {
                err_ = "unterminated class";
                return false;
            }
            ++pos_;
            // The complement is taken over all byte values, so [^a] matches a newline, whereas '.'
            // does not.
            if (negate)
                set.flip();
            // Reached only through negation, for example by [^\0-\xff], since a class that closes
            // has at least one member. An edge on an empty set could never be followed, so the
            // rule could not match.
            if (set.none()) {
                err_ = "empty class";
                return false;
            }
            out = Edge(set);
            return true;
        }
        if (c == '.') {
            ++pos_;
            CharSet set;
            set.set();
            set.reset('\n');
            out = Edge(set);
            return true;
        }
        // These must be escaped or quoted to be matched literally. '^' and '$' are not anchors
        // here; the beginning of a line is given by the rule's bol flag.
        if (c == '*' || c == '+' || c == '?' || c == ']' || c == '/' || c == '^' || c == '$') {
            err_ = "unexpected '" + std::string(1, c) + "'";
            return false;
        }
        // Everything else matches itself, including a space or a brace, so x{2} is four literal
        // characters and not a repeat count.
        ++pos_;
        int ch = static_cast<unsigned char>(c);
        if (ch == '\\' && !Escape(ch))
            return false;
        CharSet set;
        set.set(static_cast<size_t>(ch));
        out = Edge(set);
        return true;
    }

    const std::string& s_;
    // Not owned; null when a pattern is only being checked.
    Nfa* nfa_;
    size_t pos_ = 0;
    std::string err_;
};

using StateSet = std::vector<int>;

// Extends set with the nodes reachable by empty moves. The input must be free of duplicates, as
// those would stay in the result. Sorting gives equal sets the same form, which the lookup in
// BuildLexer depends on.
void Closure(const Nfa& nfa, StateSet& set)
{
    std::vector<char> in(nfa.states.size(), 0);
    std::vector<int> work(set.begin(), set.end());
    for (int s : set)
        in[static_cast<size_t>(s)] = 1;
    while (!work.empty()) {
        int s = work.back();
        work.pop_back();
        for (int t : nfa.states[static_cast<size_t>(s)].eps)
            if (!in[static_cast<size_t>(t)]) {
                in[static_cast<size_t>(t)] = 1;
                set.push_back(t);
                work.push_back(t);
            }
    }
    std::sort(set.begin(), set.end());
}

// Failure is reported as -1 and the caller tests for a negative value, so declared token codes
// must not be negative.
int TokenCode(const GrammarSource& g, const std::string& name, std::string& error)
{
    for (const TokenDecl& t : g.tokens)
        if (t.name == name)
            return t.code;
    error = "lexer rule returns undeclared token " + name;
    return -1;
}

} // namespace

// Runs the parser without an NFA, so it accepts the same patterns as BuildLexer. The fragment and
// marker hold dummy values and are dropped.
bool CheckPattern(const std::string& pattern, std::string& error)
{
    PatternParser p(pattern, nullptr);
    Frag f;
    int marker = 0;
    return p.Parse(f, marker, error);
}

// Clears out first and fills it step by step, so after a false return it may hold partial tables
// and only error is meaningful.
bool BuildLexer(const GrammarSource& g, LexerResult& out, std::string& error)
{
    out = LexerResult{};
    const int ruleCount = static_cast<int>(g.lexRules.size());
    if (ruleCount == 0) {
        error = "no lexical rules";
        return false;
    }
    // Rule numbers are stored as 16-bit values, both as r and as -r, so they must not exceed
    // 32767.
    if (ruleCount > 32767) {
        error = "too many lexical rules";
        return false;
    }
    out.conditionNames.push_back("INITIAL");
    out.conditionValues.push_back(0);
    for (size_t k = 0; k < g.conditions.size(); ++k) {
        out.conditionNames.push_back(g.conditions[k]);
        // Values go up in twos because a condition owns two start states. The first declared
        // condition has value 2 and so owns states 3 and 4, next to 1 and 2 for INITIAL.
        out.conditionValues.push_back(static_cast<int>(2 * (k + 1)));
    }
    const size_t condCount = out.conditionNames.size();

    // One NFA with one entry state per (condition, beginning of line).
    Nfa nfa;
    std::vector<int> entry(condCount * 2);
    for (int& e : entry)
        e = nfa.Add();
    // One element more than there are rules, because these arrays are indexed by rule number and 0
    // means no rule.
    out.ruleFlags.assign(static_cast<size_t>(ruleCount) + 1, 0);
    out.ruleTokens.assign(static_cast<size_t>(ruleCount) + 1, 0);
    for (int r = 0; r < ruleCount; ++r) {
        const LexRuleDecl& rule = g.lexRules[static_cast<size_t>(r)];
        PatternParser p(rule.pattern, &nfa);
        Frag f;
        int marker = -1;
        if (!p.Parse(f, marker, error))
            return false;
        // The end node belongs to this rule alone, since parsing makes new nodes for it, so no
        // earlier mark is overwritten.
        nfa.states[static_cast<size_t>(f.end)].accept = r + 1;
        if (marker >= 0) {
            nfa.states[static_cast<size_t>(marker)].trail = r + 1;
            out.ruleFlags[static_cast<size_t>(r) + 1] = 1;
        }
        if (!rule.token.empty()) {
            int code = TokenCode(g, rule.token, error);
            if (code < 0)
                return false;
            out.ruleTokens[static_cast<size_t>(r) + 1] = static_cast<std::int16_t>(code);
        }
        std::vector<size_t> conds;
        // A rule that names no condition is active in INITIAL only, not in all conditions. INITIAL
        // may also be named explicitly, as it is in conditionNames.
        if (rule.conditions.empty()) {
            conds.push_back(0);
        } else {
            for (const std::string& name : rule.conditions) {
                auto it = std::find(out.conditionNames.begin(), out.conditionNames.end(), name);
                if (it == out.conditionNames.end()) {
                    error = "undeclared start condition " + name;
                    return false;
                }
                conds.push_back(static_cast<size_t>(it - out.conditionNames.begin()));
            }
        }
        // The even entry is for the middle of a line and the odd one for its beginning. A bol rule
        // is linked to the odd entry alone; other rules are linked to both, so they also match at
        // the start of a line.
        for (size_t c : conds) {
            if (!rule.bol)
                nfa.states[static_cast<size_t>(entry[c * 2])].eps.push_back(f.start);
            nfa.states[static_cast<size_t>(entry[c * 2 + 1])].eps.push_back(f.start);
        }
    }

    // Subset construction. DFA state 0 is the empty set (dead).
    std::vector<StateSet> sets;
    std::map<StateSet, int> index;
    std::vector<std::array<int, 256>> trans;
    // The row of zeros makes the dead state lead back to itself, which is why the main loop can
    // begin at 1.
    sets.push_back({});
    index[{}] = 0;
    trans.push_back({});
    std::vector<int> startStates;
    for (int e : entry) {
        // Start states are never shared, even when their sets are equal.
        StateSet s{e};
        Closure(nfa, s);
        sets.push_back(s);
        trans.push_back({});
        startStates.push_back(static_cast<int>(sets.size()) - 1);
        index.emplace(s, static_cast<int>(sets.size()) - 1);
    }
    // The vector doubles as the work list: new sets are appended while the loop runs, and it ends
    // when no unseen set turns up. Rows are indexed afresh each time because appending may move
    // the storage.
    for (size_t d = 1; d < sets.size(); ++d) {
        for (int c = 0; c < 256; ++c) {
            StateSet next;
            for (int s : sets[d])
                for (const auto& edge : nfa.states[static_cast<size_t>(s)].edges)
                    if (edge.first.test(static_cast<size_t>(c)))
                        next.push_back(edge.second);
            // Several edges can lead to the same node. Duplicates must go before Closure, or equal
            // sets would differ as map keys and become separate states.
            std::sort(next.begin(), next.end());
            next.erase(std::unique(next.begin(), next.end()), next.end());
            if (!next.empty())
                Closure(nfa, next);
            // An empty set finds state 0 here, so bytes that continue no rule lead to the dead
            // state.
            auto it = index.find(next);
            int target;
            if (it == index.end()) {
                target = static_cast<int>(sets.size());
                index.emplace(next, target);
                sets.push_back(next);
                trans.push_back({});
            } else {
                target = it->second;
            }
            trans[d][static_cast<size_t>(c)] = target;
        }
        // Checked once per finished row, so the count can pass the limit by at most 256 states and
        // still fits the 16-bit state numbers used later.
        if (sets.size() > 30000) {
            error = "scanner automaton too large";
            return false;
        }
    }
    std::vector<int> accept(sets.size(), 0);
    std::vector<std::vector<std::int16_t>> matchList(sets.size());
    for (size_t d = 0; d < sets.size(); ++d) {
        std::set<int> trails;
        for (int s : sets[d]) {
            int a = nfa.states[static_cast<size_t>(s)].accept;
            // The lowest rule number wins, so the earlier rule takes precedence. If rule 1 is "if"
            // and rule 2 is [a-z]+, the state after "if" contains both ends and accepts rule 1.
            if (a && (accept[d] == 0 || a < accept[d]))
                accept[d] = a;
            if (nfa.states[static_cast<size_t>(s)].trail)
                trails.insert(nfa.states[static_cast<size_t>(s)].trail);
        }
        // The accepted rule first, then the ends of main parts as -r.
        if (accept[d])
            matchList[d].push_back(static_cast<std::int16_t>(accept[d]));
        // The set yields the rules in rising order without repeats, so states with the same marks
        // get identical lists. A state that accepts rule 1 and ends the main part of rule 2 has
        // {1, -2}.
        for (int r : trails)
            matchList[d].push_back(static_cast<std::int16_t>(-r));
    }

    // Minimisation by partition refinement. The dead state and every start
    // state begin in blocks of their own; the rest by their accepted rule.
    const size_t n = sets.size();
    std::vector<int> block(n, 0);
    {
        std::map<std::vector<std::int16_t>, int> byAccept;
        int next = 1 + static_cast<int>(startStates.size());
        for (size_t k = 0; k < startStates.size(); ++k)
            block[static_cast<size_t>(startStates[k])] = 1 + static_cast<int>(k);
        for (size_t d = 1; d < n; ++d) {
            if (std::find(startStates.begin(), startStates.end(), static_cast<int>(d)) != startStates.end())
                continue;
            // The key is the whole match list, not just the accepted rule. States that differ only
            // in a main-part mark must stay apart, or the end of the main part would be lost.
            auto it = byAccept.find(matchList[d]);
            if (it == byAccept.end())
                it = byAccept.emplace(matchList[d], next++).first;
            block[d] = it->second;
        }
    }
    for (;;) {
        std::map<std::vector<int>, int> sig;
        std::vector<int> nb(n);
        for (size_t d = 0; d < n; ++d) {
            std::vector<int> key;
            key.reserve(257);
            // The old block is part of the key, so a round can split blocks but not merge them.
            // The other 256 values are the blocks reached on each byte.
            key.push_back(block[d]);
            for (int c = 0; c < 256; ++c)
                key.push_back(block[static_cast<size_t>(trans[d][static_cast<size_t>(c)])]);
            auto it = sig.find(key);
            if (it == sig.end())
                it = sig.emplace(key, static_cast<int>(sig.size())).first;
            nb[d] = it->second;
        }
        // As blocks are only ever split, an unchanged count means that no block was split and the
        // partition is stable.
        size_t before = std::set<int>(block.begin(), block.end()).size();
        block = nb;
        if (sig.size() == before)
            break;
    }

    // Number the blocks: dead 0, start states c + 1 / c + 2, the rest in
    // breadth-first order of first reach.
    std::map<int, int> number;
    // Block numbers are arbitrary after refinement, so final numbers are assigned through this
    // map, starting with the dead state.
    number[block[0]] = 0;
    std::deque<int> queue;
    std::vector<int> order; // representative DFA state per final state
    order.push_back(0);
    int nextNumber = 1;
    // Start states sit in separate blocks, so start state k gets exactly number k + 1, as the
    // condition values require.
    for (size_t k = 0; k < startStates.size(); ++k) {
        number[block[static_cast<size_t>(startStates[k])]] = nextNumber++;
        order.push_back(startStates[k]);
        queue.push_back(startStates[k]);
    }
    while (!queue.empty()) {
        int d = queue.front();
        queue.pop_front();
        for (int c = 0; c < 256; ++c) {
            int t = trans[static_cast<size_t>(d)][static_cast<size_t>(c)];
            // emplace does nothing for a block that already has a number, so the first state met
            // represents its block. Any member would do, since all of them lead to the same
            // blocks.
            if (number.emplace(block[static_cast<size_t>(t)], nextNumber).second) {
                ++nextNumber;
                order.push_back(t);
                queue.push_back(t);
            }
        }
    }
    const size_t stateCount = order.size();
    if (stateCount > 32767) {
        error = "scanner automaton too large";
        return false;
    }
    out.dfa.assign(stateCount, {});
    out.accept.assign(stateCount, 0);
    for (size_t s = 0; s < stateCount; ++s) {
        int d = order[s];
        out.accept[s] = accept[static_cast<size_t>(d)];
        for (int c = 0; c < 256; ++c)
            out.dfa[s][static_cast<size_t>(c)] = static_cast<std::int16_t>(
                number[block[static_cast<size_t>(trans[static_cast<size_t>(d)][static_cast<size_t>(c)])]]);
    }
    for (int c = 0; c < 256; ++c)
        out.dfa[0][static_cast<size_t>(c)] = 0;

    // Match lists: index 0 is the empty list; equal lists are shared.
    out.matches.push_back(0);
    std::map<std::vector<std::int16_t>, int> listOf;
    // The three fields are the default state, the base in the transition table and the index of
    // the match list. Zeros stand for no default, no transitions and the empty list.
    out.states.assign(stateCount, {0, 0, 0});
    for (size_t s = 1; s < stateCount; ++s) {
        const std::vector<std::int16_t>& list = matchList[static_cast<size_t>(order[s])];
        if (list.empty())
            continue;
        auto it = listOf.find(list);
        if (it == listOf.end()) {
            it = listOf.emplace(list, static_cast<int>(out.matches.size())).first;
            out.matches.insert(out.matches.end(), list.begin(), list.end());
            // The closing 0 cannot be mistaken for a rule number. If the first list stored is {1},
            // it starts at index 1, its end mark is at 2 and the next list starts at 3.
            out.matches.push_back(0);
        }
        out.states[s][2] = static_cast<std::int16_t>(it->second);
    }

    // Comb packing, first fit. A state takes as its default the packed state
    // whose row differs from its own in fewest bytes (default chains at most
    // two long), and stores only those bytes; without a default, the bytes
    // that do not lead to the dead state. A state with transitions never gets
    // default 0 and base 0 together, which would read as "no transitions".
    std::vector<char> used;
    std::vector<int> depth(stateCount, 0);
    std::vector<char> hasTransitions(stateCount, 0);
    for (size_t s = 1; s < stateCount; ++s)
        for (int c = 0; c < 256 && !hasTransitions[s]; ++c)
            hasTransitions[s] = out.dfa[s][static_cast<size_t>(c)] != 0;
    for (size_t s = 1; s < stateCount; ++s) {
        if (!hasTransitions[s])
            continue;
        // Starts from the cost of having no default, which is the number of bytes that lead to a
        // live state. A default is taken only if it stores strictly fewer entries, and the
        // earliest state wins a tie.
        size_t best = 0;
        int bestDiff = 0;
        for (int c = 0; c < 256; ++c)
            bestDiff += out.dfa[s][static_cast<size_t>(c)] != 0;
        // Only lower-numbered states are candidates, so default chains cannot form a cycle. A
        // state at depth 2 is passed over because its user would be at depth 3.
        for (size_t t = 1; t < s; ++t) {
            if (!hasTransitions[t] || depth[t] >= 2)
                continue;
            int diff = 0;
            for (int c = 0; c < 256 && diff < bestDiff; ++c)
                diff += out.dfa[s][static_cast<size_t>(c)] != out.dfa[t][static_cast<size_t>(c)];
            if (diff < bestDiff) {
                best = t;
                bestDiff = diff;
            }
        }
        std::vector<int> cols;
        for (int c = 0; c < 256; ++c) {
            const std::int16_t fallback = best ? out.dfa[best][static_cast<size_t>(c)] : 0;
            // A byte that is dead here but live in the default state is stored too, with target 0.
            // Otherwise the default's transition would be taken by mistake.
            if (out.dfa[s][static_cast<size_t>(c)] != fallback)
                cols.push_back(c);
        }
        out.states[s][0] = static_cast<std::int16_t>(best);
        depth[s] = best ? depth[best] + 1 : 0;
        // Happens when two rows are equal, as for states 1 and 2 when INITIAL has no
        // beginning-of-line rules. State 2 then has default 1 and base 0, which still differs from
        // "no transitions".
        if (cols.empty())
            continue; // everything comes from the default state
        // Base 0 is kept for states without transitions of their own.
        const int base = FitCombRow(used, cols, 1);
        if (used.size() > 32767) {
            error = "scanner transition table too large";
            return false;
        }
        // Rows interleave in one array, so each entry holds its target and the state that owns it.
        // Unfilled slots have owner -1, which matches no state.
        out.transitions.resize(used.size(), {0, -1});
        for (int c : cols)
            out.transitions[static_cast<size_t>(base + c)] = {out.dfa[s][static_cast<size_t>(c)],
                                                             static_cast<std::int16_t>(s)};
        out.states[s][1] = static_cast<std::int16_t>(base);
    }
    return true;
}

} // namespace tablegen
