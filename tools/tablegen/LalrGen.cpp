// Parser tables: LR(0) automaton, LALR(1) look-aheads by propagation,
// yacc-style conflict resolution, default reductions, comb packing.
//
// Terminal index 0 is the end of input (code 0), index 1 the error token
// (code 256), then the declared tokens. The accepting rule "$accept : start
// $end" comes last; its state accepts on the end of input without shifting it.

#include "tools/tablegen/TableGen.h"

#include <algorithm>
#include <set>

namespace tablegen {
namespace {

using Lookahead = std::bitset<512>;
// Shares the bit set with the terminal indices, so no terminal may reach it; BuildParser refuses a
// grammar with 511 terminals or more.
constexpr size_t kPropagate = 511; // the "#" marker of the propagation method

using Item = std::pair<int, int>; // rule, dot

// What the closure needs to know of the grammar. A symbol is one int: a terminal is its index from
// 0, nonterminal n is -(n + 1), so nonterminal 0 is -1 and nonterminal 2 is -3. The rules are
// borrowed and must outlive this.
struct Grammar {
    std::vector<ParserResult::Rule>* rules = nullptr;
    int terminals = 0;
    int nonterminals = 0;
    std::vector<std::vector<int>> rulesOf;  // per nonterminal
    std::vector<Lookahead> first;           // per nonterminal
    std::vector<bool> nullable;

    int SymbolAfterDot(const Item& it) const
    {
        const auto& rhs = (*rules)[static_cast<size_t>(it.first)].rhs;
        // INT32_MIN means the dot is at the end. No symbol has that value, as the number of
        // nonterminals is limited to 32767.
        return it.second < static_cast<int>(rhs.size()) ? rhs[static_cast<size_t>(it.second)] : INT32_MIN;
    }

    // FIRST of rhs[from..], and whether it is nullable.
    Lookahead FirstOf(const std::vector<int>& rhs, size_t from, bool& allNullable) const
    {
        // Collects symbol by symbol and stops at the first that cannot be empty. With nothing
        // after "from" the set is empty and allNullable true, which tells Closure to pass on the
        // item's own look-ahead.
        Lookahead set;
        allNullable = true;
        for (size_t i = from; i < rhs.size(); ++i) {
            int sym = rhs[i];
            if (sym >= 0) {
                set.set(static_cast<size_t>(sym));
                allNullable = false;
                return set;
            }
            size_t nt = static_cast<size_t>(-sym - 1);
            set |= first[nt];
            if (!nullable[nt]) {
                allNullable = false;
                return set;
            }
        }
        return set;
    }

    // Repeats over all rules until a pass changes nothing, because a rule may use a nonterminal
    // whose set is still growing. The sets only grow and are finite, so this ends.
    void ComputeFirst()
    {
        first.assign(static_cast<size_t>(nonterminals), {});
        nullable.assign(static_cast<size_t>(nonterminals), false);
        for (bool changed = true; changed;) {
            changed = false;
            for (const auto& r : *rules) {
                bool all = false;
                Lookahead f = FirstOf(r.rhs, 0, all);
                size_t lhs = static_cast<size_t>(r.lhs);
                if ((first[lhs] | f) != first[lhs]) {
                    first[lhs] |= f;
                    changed = true;
                }
                if (all && !nullable[lhs]) {
                    nullable[lhs] = true;
                    changed = true;
                }
            }
        }
    }

    // LR(1) closure of items with look-ahead sets.
    std::map<Item, Lookahead> Closure(const std::map<Item, Lookahead>& kernel) const
    {
        // Works from a list of items still to expand. Called with empty look-aheads it yields the
        // same items, which is how the LR(0) automaton uses it.
        std::map<Item, Lookahead> items = kernel;
        std::vector<Item> work;
        for (const auto& kv : items)
            work.push_back(kv.first);
        while (!work.empty()) {
            Item it = work.back();
            work.pop_back();
            int sym = SymbolAfterDot(it);
            // Only a nonterminal after the dot brings in further rules.
            if (sym == INT32_MIN || sym >= 0)
                continue;
            const auto& rhs = (*rules)[static_cast<size_t>(it.first)].rhs;
            bool all = false;
            Lookahead la = FirstOf(rhs, static_cast<size_t>(it.second) + 1, all);
            // With look-ahead x, the item "A : b . C" gives the rules of C the look-ahead x, since
            // nothing follows C; "A : b . C d" gives them d instead.
            if (all)
                la |= items[it];
            for (int r : rulesOf[static_cast<size_t>(-sym - 1)]) {
                Item ni{r, 0};
                auto found = items.find(ni);
                if (found == items.end()) {
                    items.emplace(ni, la);
                    work.push_back(ni);
                } else if ((found->second | la) != found->second) {
                    // An item whose set grew is queued again, since the items it brought in may
                    // inherit the new look-aheads.
                    found->second |= la;
                    work.push_back(ni);
                }
            }
        }
        return items;
    }
};

struct PrecInfo {
    int level = 0; // 0: none
    Assoc assoc = Assoc::Left;
};

} // namespace

// Finds the lowest base from firstBase on at which each column falls on a free slot, and marks
// those slots. The columns must be in ascending order and not empty, as the last is taken for the
// highest. With slots 0 and 2 used and columns 0 and 1, bases 0, 1 and 2 collide; base 3 takes
// slots 3 and 4.
int FitCombRow(std::vector<char>& used, const std::vector<int>& cols, int firstBase)
{
    for (int base = firstBase;; ++base) {
        bool fits = true;
        for (int c : cols) {
            // Slots past the end are free, so the search always ends.
            size_t i = static_cast<size_t>(base + c);
            if (i < used.size() && used[i]) {
                fits = false;
                break;
            }
        }
        if (!fits)
            continue;
        size_t need = static_cast<size_t>(base + cols.back()) + 1;
        if (used.size() < need)
            used.resize(need, 0);
        for (int c : cols)
            used[static_cast<size_t>(base + c)] = 1;
        return base;
    }
}

// Builds the tables in stages that each rest on the one before: symbols, rules, states,
// look-aheads, actions, then packed tables. After an error the result is only partly filled and
// must not be used.
bool BuildParser(const GrammarSource& g, ParserResult& out, std::string& error)
{
    out = ParserResult{};
    if (g.rules.empty()) {
        error = "no grammar rules";
        return false;
    }
    // Terminals.
    out.terminalNames = {"$end", "error"};
    // Runs parallel to the names: the index is used in sets and rules, the code in the finished
    // action rows.
    out.terminalCodes = {0, 256};
    std::map<std::string, int> terminalIndex{{"$end", 0}, {"error", 1}};
    for (const TokenDecl& t : g.tokens) {
        terminalIndex[t.name] = static_cast<int>(out.terminalNames.size());
        out.terminalNames.push_back(t.name);
        out.terminalCodes.push_back(t.code);
    }
    out.terminalCount = static_cast<int>(out.terminalNames.size());
    if (out.terminalCount >= static_cast<int>(kPropagate)) {
        error = "too many tokens";
        return false;
    }
    // Nonterminals in the order of their first rule.
    std::map<std::string, int> ntIndex;
    // All left sides are numbered before any right side is read, so a rule may use a nonterminal
    // defined further down.
    for (const RuleDecl& r : g.rules) {
        if (terminalIndex.count(r.lhs)) {
            error = "line " + std::to_string(r.line) + ": token " + r.lhs + " on the left of a rule";
            return false;
        }
        if (!ntIndex.count(r.lhs)) {
            ntIndex[r.lhs] = static_cast<int>(out.nonterminals.size());
            out.nonterminals.push_back(r.lhs);
        }
    }
    if (!ntIndex.count(g.start)) {
        error = "start symbol " + g.start + " has no rule";
        return false;
    }
    // Takes the number after the grammar's own nonterminals and is left out of ntIndex, so this
    // addition does not make it a name that rules can use.
    const int acceptSymbol = static_cast<int>(out.nonterminals.size());
    out.nonterminals.push_back("$accept");

    // Precedence levels.
    std::map<std::string, PrecInfo> prec;
    for (size_t k = 0; k < g.precedence.size(); ++k)
        for (const std::string& s : g.precedence[k].symbols) {
            // Only nonterminals are refused. A name that is no token either is accepted, so that a
            // level can exist just for %prec to name.
            if (ntIndex.count(s)) {
                error = "precedence given to nonterminal " + s;
                return false;
            }
            // Levels count from 1, as 0 means no precedence. A symbol listed twice keeps the later
            // level.
            prec[s] = PrecInfo{static_cast<int>(k) + 1, g.precedence[k].assoc};
        }

    // Rules.
    std::vector<PrecInfo> rulePrec;
    for (size_t i = 0; i < g.rules.size(); ++i) {
        const RuleDecl& d = g.rules[i];
        ParserResult::Rule r;
        r.lhs = ntIndex[d.lhs];
        // The action number is the rule's position in the grammar, which the discard actions below
        // must not reuse.
        r.action = static_cast<int>(i);
        r.text = d.lhs + " :";
        PrecInfo p;
        for (const std::string& s : d.rhs) {
            r.text += " " + s;
            auto t = terminalIndex.find(s);
            if (t != terminalIndex.end()) {
                r.rhs.push_back(t->second);
                auto pi = prec.find(s);
                // The last terminal that has a precedence gives it to the rule; terminals without
                // one are passed over.
                if (pi != prec.end())
                    p = pi->second;
                continue;
            }
            auto n = ntIndex.find(s);
            if (n == ntIndex.end()) {
                error = "line " + std::to_string(d.line) + ": undefined symbol " + s;
                return false;
            }
            r.rhs.push_back(-(n->second + 1));
        }
        // %prec overrides what the terminals gave, and needs a name listed in some precedence
        // level.
        if (!d.prec.empty()) {
            auto pi = prec.find(d.prec);
            if (pi == prec.end()) {
                error = "line " + std::to_string(d.line) + ": %prec names " + d.prec + " without precedence";
                return false;
            }
            p = pi->second;
            r.text += " %prec " + d.prec;
        }
        out.rules.push_back(r);
        rulePrec.push_back(p);
    }
    {
        ParserResult::Rule acc;
        acc.lhs = acceptSymbol;
        // The right side is the start symbol and then terminal 0, the end of input.
        acc.rhs = {-(ntIndex[g.start] + 1), 0};
        acc.action = -1;
        acc.text = "$accept : " + g.start + " $end";
        // Added last, so that the grammar's rules keep their indices equal to their action
        // numbers.
        out.rules.push_back(acc);
        rulePrec.push_back(PrecInfo{});
    }
    const int acceptRule = static_cast<int>(out.rules.size()) - 1;
    // Rule and nonterminal numbers are stored in 16-bit table entries.
    if (out.rules.size() > 32767 || out.nonterminals.size() > 32767) {
        error = "grammar too large";
        return false;
    }

    // Holds a pointer to the rules and sets derived from them, so the rules must not change from
    // here on.
    Grammar gr;
    gr.rules = &out.rules;
    gr.terminals = out.terminalCount;
    gr.nonterminals = static_cast<int>(out.nonterminals.size());
    gr.rulesOf.assign(out.nonterminals.size(), {});
    for (size_t r = 0; r < out.rules.size(); ++r)
        gr.rulesOf[static_cast<size_t>(out.rules[r].lhs)].push_back(static_cast<int>(r));
    gr.ComputeFirst();

    // LR(0) automaton.
    std::vector<std::vector<Item>> kernels;
    // A state is identified by its sorted kernel, so reaching the same items again leads back to
    // the same state.
    std::map<std::vector<Item>, int> stateOf;
    std::vector<std::map<int, int>> transitions; // symbol -> state
    kernels.push_back({{acceptRule, 0}});
    stateOf[kernels[0]] = 0;
    // State 0 is entered by no symbol; its 0 only keeps the list in step with the states.
    out.accessingSymbol.push_back(0);
    // The list grows while it is walked: new states are appended and get their turn later. An
    // index is used because a reference into the list would not survive the growth.
    for (size_t s = 0; s < kernels.size(); ++s) {
        std::map<Item, Lookahead> k;
        for (const Item& it : kernels[s])
            k[it] = {};
        auto closure = gr.Closure(k);
        std::map<int, std::vector<Item>> next; // ordered: nonterminals (negative) first
        for (const auto& kv : closure) {
            int sym = gr.SymbolAfterDot(kv.first);
            if (sym == INT32_MIN)
                continue;
            // So no state exists past the end of input; the state with the dot before it gets its
            // accept action further down.
            if (kv.first.first == acceptRule && sym == 0)
                continue; // accept, not a shift
            next[sym].push_back({kv.first.first, kv.first.second + 1});
        }
        transitions.emplace_back();
        // Terminals first in code order, then nonterminals in order.
        std::vector<int> order;
        for (const auto& kv : next)
            if (kv.first >= 0)
                order.push_back(kv.first);
        // Nonterminals have negative keys, so the map runs from the highest number down (-3, -2,
        // -1); walking it backwards starts with nonterminal 0.
        for (auto it = next.rbegin(); it != next.rend(); ++it)
            if (it->first < 0)
                order.push_back(it->first);
        for (int sym : order) {
            std::vector<Item> kernel = next[sym];
            // The order makes equal kernels compare equal, and kernelIndex needs it for its binary
            // search.
            std::sort(kernel.begin(), kernel.end());
            auto found = stateOf.find(kernel);
            int target;
            if (found == stateOf.end()) {
                target = static_cast<int>(kernels.size());
                stateOf.emplace(kernel, target);
                kernels.push_back(kernel);
                // One symbol per state is enough, as the items of a kernel all have the same
                // symbol just before the dot. It is kept as a terminal's code or a nonterminal's
                // negative number.
                out.accessingSymbol.push_back(sym >= 0 ? out.terminalCodes[static_cast<size_t>(sym)] : sym);
            } else {
                target = found->second;
            }
            transitions[s][sym] = target;
        }
        // State numbers go into 16-bit entries too.
        if (kernels.size() > 32767) {
            error = "parser automaton too large";
            return false;
        }
    }
    const size_t stateCount = kernels.size();

    // LALR(1) look-aheads by spontaneous generation and propagation.
    std::vector<std::vector<Lookahead>> la(stateCount);
    // For each state and kernel item, the kernel items (state, index) that receive its
    // look-aheads.
    std::vector<std::vector<std::vector<std::pair<int, int>>>> links(stateCount);
    // The item must be in the kernel, as the search gives a position even for a missing one. The
    // calls below keep to this by following transitions built from the same items.
    auto kernelIndex = [&](size_t state, const Item& it) {
        const auto& k = kernels[state];
        return static_cast<int>(std::lower_bound(k.begin(), k.end(), it) - k.begin());
    };
    for (size_t s = 0; s < stateCount; ++s) {
        la[s].assign(kernels[s].size(), {});
        links[s].assign(kernels[s].size(), {});
    }
    for (size_t s = 0; s < stateCount; ++s) {
        for (size_t ki = 0; ki < kernels[s].size(); ++ki) {
            Lookahead mark;
            mark.set(kPropagate);
            // Each kernel item is closed alone with the marker as its look-ahead. Real terminals
            // that come out arise here whatever precedes; where the marker comes out, the item's
            // own look-aheads will flow too.
            auto closure = gr.Closure({{kernels[s][ki], mark}});
            for (const auto& kv : closure) {
                int sym = gr.SymbolAfterDot(kv.first);
                if (sym == INT32_MIN)
                    continue;
                // The accept item has no transition on the end of input and is passed over.
                auto t = transitions[s].find(sym);
                if (t == transitions[s].end())
                    continue;
                size_t target = static_cast<size_t>(t->second);
                int ti = kernelIndex(target, {kv.first.first, kv.first.second + 1});
                Lookahead spont = kv.second;
                // The marker is not a terminal and must not get into the real sets.
                spont.reset(kPropagate);
                la[target][static_cast<size_t>(ti)] |= spont;
                if (kv.second.test(kPropagate))
                    links[s][ki].push_back({static_cast<int>(target), ti});
            }
        }
    }
    // Passes sets along the links until nothing grows. No starting value is needed: the accepting
    // rule has the end of input behind the start symbol, so it already arose as a look-ahead in
    // the step above.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t s = 0; s < stateCount; ++s)
            for (size_t ki = 0; ki < kernels[s].size(); ++ki)
                for (const auto& link : links[s][ki]) {
                    Lookahead& dst = la[static_cast<size_t>(link.first)][static_cast<size_t>(link.second)];
                    if ((dst | la[s][ki]) != dst) {
                        dst |= la[s][ki];
                        changed = true;
                    }
                }
    }

    // Actions, with yacc's conflict resolution.
    out.actions.assign(stateCount, {});
    out.gotos.assign(stateCount, {});
    out.defaults.assign(stateCount, ParserAction{});
    out.needsLookahead.assign(stateCount, true);
    for (size_t s = 0; s < stateCount; ++s) {
        auto& row = out.actions[s];
        std::map<int, int> shiftedBy; // code -> terminal index
        // Shifts are entered first, so that a reduction on the same token finds them and is
        // settled as a conflict. Rows are keyed by token code, not terminal index.
        for (const auto& kv : transitions[s]) {
            if (kv.first >= 0) {
                int code = out.terminalCodes[static_cast<size_t>(kv.first)];
                row[code] = ParserAction{Shift, kv.second};
                shiftedBy[code] = kv.first;
            } else {
                // Turns the negative symbol back into its number: -1 is nonterminal 0.
                out.gotos[s][-kv.first - 1] = kv.second;
            }
        }
        std::map<Item, Lookahead> kernel;
        for (size_t ki = 0; ki < kernels[s].size(); ++ki) {
            kernel[kernels[s][ki]] = la[s][ki];
            if (kernels[s][ki] == Item{acceptRule, 1})
                row[0] = ParserAction{Accept, 0};
        }
        // Closed again with the final look-aheads, so that complete items outside the kernel get
        // theirs as well.
        auto closure = gr.Closure(kernel);
        for (const auto& kv : closure) {
            if (gr.SymbolAfterDot(kv.first) != INT32_MIN)
                continue;
            int rule = kv.first.first;
            for (int t = 0; t < out.terminalCount; ++t) {
                if (!kv.second.test(static_cast<size_t>(t)))
                    continue;
                int code = out.terminalCodes[static_cast<size_t>(t)];
                auto existing = row.find(code);
                if (existing == row.end()) {
                    row[code] = ParserAction{Reduce, rule};
                    continue;
                }
                ParserAction& a = existing->second;
                std::string where = "state " + std::to_string(s) + " on " + out.terminalNames[static_cast<size_t>(t)];
                if (a.type == Reduce) {
                    ++out.reduceReduceConflicts;
                    out.conflictReport.push_back(where + ": reduce/reduce between rules " +
                                                 std::to_string(a.value) + " and " + std::to_string(rule));
                    // The rule written earlier in the grammar wins.
                    a.value = std::min(a.value, rule);
                } else if (a.type == Shift) {
                    PrecInfo rp = rulePrec[static_cast<size_t>(rule)];
                    auto tp = prec.find(out.terminalNames[static_cast<size_t>(t)]);
                    // Without a precedence on both sides the shift stays and the conflict is
                    // counted; those settled by precedence below are not reported.
                    if (rp.level == 0 || tp == prec.end()) {
                        ++out.shiftReduceConflicts;
                        out.conflictReport.push_back(where + ": shift/reduce with rule " + std::to_string(rule) +
                                                     ", shift taken");
                    } else if (rp.level > tp->second.level) {
                        a = ParserAction{Reduce, rule};
                    } else if (rp.level == tp->second.level) {
                        // At equal level associativity decides. With "e : e + e" complete and "+"
                        // next, %left reduces, %nonassoc makes the token an error, and %right
                        // matches neither branch and keeps the shift.
                        if (tp->second.assoc == Assoc::Left)
                            a = ParserAction{Reduce, rule};
                        else if (tp->second.assoc == Assoc::Nonassoc)
                            a = ParserAction{Error, 0};
                    }
                }
            }
        }
        // Default reduction: the rule that reduces on most tokens.
        std::map<int, int> count;
        for (const auto& kv : row)
            if (kv.second.type == Reduce)
                ++count[kv.second.value];
        int best = -1, bestCount = 0;
        // The strict comparison leaves a tie with the lowest rule number: counts of 2 for rules 3
        // and 5 choose rule 3.
        for (const auto& kv : count)
            if (kv.second > bestCount) {
                best = kv.first;
                bestCount = kv.second;
            }
        // Only entries of the chosen rule are dropped. Error entries from %nonassoc must stay, or
        // the default would reduce where the token is forbidden.
        if (best >= 0) {
            out.defaults[s] = ParserAction{Reduce, best};
            for (auto it = row.begin(); it != row.end();)
                if (it->second.type == Reduce && it->second.value == best)
                    it = row.erase(it);
                else
                    ++it;
            // The reduction needs no look-ahead when nothing else can happen.
            out.needsLookahead[s] = !row.empty();
        } else {
            // With no reduction in the row, a token without an entry is an error.
            out.defaults[s] = ParserAction{Error, 0};
        }
    }

    // Packed state and token action tables.
    std::vector<char> used;
    out.stateTable.assign(stateCount, {});
    for (size_t s = 0; s < stateCount; ++s) {
        auto& e = out.stateTable[s];
        e.needsLookahead = out.needsLookahead[s] ? 1 : 0;
        e.type = static_cast<std::uint8_t>(out.defaults[s].type);
        e.value = static_cast<std::int16_t>(out.defaults[s].value);
        // A state without entries keeps base 0. That may point into another state's slots, which
        // is why each slot names its owner.
        e.tokenBase = 0;
        if (out.actions[s].empty())
            continue;
        // Taken from a map and so ascending, as FitCombRow requires.
        std::vector<int> cols;
        for (const auto& kv : out.actions[s])
            cols.push_back(kv.first);
        int base = FitCombRow(used, cols, 0);
        // Bases are stored in 16 bits, so the highest slot of the row is kept within that range.
        if (static_cast<size_t>(base + cols.back()) >= 32767) {
            error = "token action table too large";
            return false;
        }
        e.tokenBase = static_cast<std::int16_t>(base);
        // Slots no row has claimed hold state -1, which matches no state. A row with base 10 puts
        // its action on code 260 into slot 270, marked with its state number.
        if (out.tokenTable.size() < used.size())
            out.tokenTable.resize(used.size(), ParserResult::TokenEntry{-1, Error, 0});
        for (const auto& kv : out.actions[s])
            out.tokenTable[static_cast<size_t>(base + kv.first)] =
                ParserResult::TokenEntry{static_cast<std::int16_t>(s), kv.second.type,
                                         static_cast<std::int16_t>(kv.second.value)};
    }

    // Goto tables: the most frequent target is the default.
    used.clear();
    out.nonterminalTable.assign(out.nonterminals.size(), {0, 0});
    for (size_t nt = 0; nt < out.nonterminals.size(); ++nt) {
        // Here a row belongs to a nonterminal and its columns are the states, the other way round
        // from the actions.
        std::map<int, int> targets; // from -> to
        for (size_t s = 0; s < stateCount; ++s) {
            auto it = out.gotos[s].find(static_cast<int>(nt));
            if (it != out.gotos[s].end())
                targets[static_cast<int>(s)] = it->second;
        }
        if (targets.empty())
            continue;
        std::map<int, int> freq;
        for (const auto& kv : targets)
            ++freq[kv.second];
        // With gotos 0 to 4, 3 to 4 and 7 to 9, target 4 becomes the default and only state 7
        // needs a slot. States without a goto need no error entry, as a parser looks up a goto
        // only where one exists.
        int def = -1, defCount = 0;
        for (const auto& kv : freq)
            if (kv.second > defCount) {
                def = kv.first;
                defCount = kv.second;
            }
        out.nonterminalTable[nt][1] = static_cast<std::int16_t>(def);
        std::vector<int> cols;
        for (const auto& kv : targets)
            if (kv.second != def)
                cols.push_back(kv.first);
        if (cols.empty())
            continue;
        int base = FitCombRow(used, cols, 0);
        if (static_cast<size_t>(base + cols.back()) >= 32767) {
            error = "goto table too large";
            return false;
        }
        out.nonterminalTable[nt][0] = static_cast<std::int16_t>(base);
        if (out.gotoTable.size() < used.size())
            out.gotoTable.resize(used.size(), {-1, 0});
        // The nonterminal is stored beside the target to tell its slots from those of other rows.
        for (int from : cols)
            out.gotoTable[static_cast<size_t>(base + from)] = {static_cast<std::int16_t>(nt),
                                                              static_cast<std::int16_t>(targets[from])};
    }

    // Rule and discard tables.
    for (const auto& r : out.rules)
        out.ruleTable.push_back({static_cast<std::int16_t>(r.lhs), static_cast<std::int16_t>(r.rhs.size()),
                                 static_cast<std::int16_t>(r.action)});
    std::map<int, int> discardOf; // accessing symbol (code or -(nt+1)) -> action
    std::set<int> actionNumbers;
    // Leaves out the accepting rule, which comes last and has no action of its own.
    for (size_t r = 0; r + 1 < out.rules.size(); ++r)
        actionNumbers.insert(out.rules[r].action);
    for (const DiscardDecl& d : g.discards) {
        // Rule and discard actions share one range of numbers: with 40 grammar rules, 0 to 39 are
        // taken and discards start at 40.
        if (actionNumbers.count(d.action) || d.action > 32767) {
            error = "discard action " + std::to_string(d.action) + " is a rule's action number";
            return false;
        }
        for (const std::string& s : d.symbols) {
            // Has the same form as the accessing symbols, a code or a negative number, so that a
            // state's symbol can be looked up directly.
            int key;
            if (ntIndex.count(s))
                key = -(ntIndex[s] + 1);
            else if (terminalIndex.count(s))
                key = out.terminalCodes[static_cast<size_t>(terminalIndex[s])];
            else {
                error = "discard for undefined symbol " + s;
                return false;
            }
            // A symbol can have one discard action only, even if both declarations name the same
            // number.
            if (discardOf.count(key)) {
                error = "two discard actions for " + s;
                return false;
            }
            discardOf[key] = d.action;
        }
    }
    out.discardTable.assign(stateCount, -1);
    // State 0 is left out: its accessing symbol is a mere placeholder and equals the code of the
    // end of input. States whose symbol has no discard action keep -1.
    for (size_t s = 1; s < stateCount; ++s) {
        auto it = discardOf.find(out.accessingSymbol[s]);
        if (it != discardOf.end())
            out.discardTable[s] = static_cast<std::int16_t>(it->second);
    }
    return true;
}

} // namespace tablegen
