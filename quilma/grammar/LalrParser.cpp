/*
 * Runs a table-driven shift-reduce parse over a state stack and a parallel value stack, calling
 * back for tokens, rule actions and messages. ParserCreate copies a template made from one
 * grammar's tables and adds the stacks and two value cells; ParserParse then loops until it
 * accepts, fails or is abandoned, and ParserDestroy frees the memory. Pushes go through
 * ParserPushState, which may move both stacks, so a slot address must not be kept across one. A
 * nonzero abortValue, set by a callback or a failed push, is the shared signal to unwind.
 */
#include "quilma/grammar/LalrParser.h"

#include "framework/core/CFile.h"
#include "quilma/grammar/EngineSizes.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

using ocl_engine::ByteCount;
using ocl_engine::GrownSize;
using ocl_engine::kDefaultGrowth;

bool Aborted(const LalrParser* parser)
{
    return parser->abortValue != 0;
}

// A token read through any get-token callback: a scanner that has failed
// (its buffer could not grow) abandons the parse instead of ending the input.
// Makes a look-ahead present (a negative code counts as the end); false when
// the parse was abandoned meanwhile.
bool FetchLookahead(LalrParser* parser)
{
    // The token stays until a shift or recovery clears the flag, so several reductions can look at
    // the same one.
    if (parser->lookaheadPresent)
        return true;
    const int token = parser->getToken(parser);
    // A callback may have chosen its own abort value, so 2 is set only when there is none yet.
    if (parser->abortValue == 0 && parser->lexer && parser->lexer->failed)
        parser->abortValue = 2;
    if (Aborted(parser))
        return false;
    parser->lookahead = token < 0 ? 0 : token;
    parser->lookaheadPresent = 1;
    return true;
}

// Runs the discard action of a state on a value held in the result cell's place.
void DiscardValue(LalrParser* parser, int state, void* value)
{
    const int action = parser->discards[state];
    if (action < 0)
        return;
    // The action works on the result cell, so the value goes in and comes back: a pointer the
    // action sets to null is then null in its slot too.
    std::memcpy(parser->resultValue, value, parser->valueSize);
    parser->action(parser, action);
    std::memcpy(value, parser->resultValue, parser->valueSize);
}

// An abandoned parse still frees what its stack holds.
int Abandon(LalrParser* parser)
{
    for (; parser->top >= 0; --parser->top)
        DiscardValue(parser, parser->stateStack[parser->top], ParserValueAt(parser, parser->top));
    // An abort value of 2 gives 1, a failure; a callback that sets 1 ends the parse with 0, the
    // same result as an accepted input.
    return parser->abortValue - 1;
}

} // namespace

// The template owns no memory: its stack and cell pointers stay null until ParserCreate fills a
// copy. Of the table counts only those of the token actions and gotos are carried over, since
// these two arrays are indexed by a computed sum that may fall outside them.
LalrParser MakeParserTemplate(const ParserTableSet& tables, ParserActionFn action)
{
    LalrParser t{};
    t.stackGrowthAllowed = 1;
    t.top = -1;
    t.stackSize = t.baseStackSize = kDefaultGrowth;
    t.valueSize = sizeof(ParserValue);
    t.stackOverflow = ParserStackOverflow;
    t.error = ParserError;
    t.syntaxError = ParserSyntaxError;
    t.discard = ParserDiscard;
    t.getToken = ParserGetToken;
    t.action = action;
    t.states = tables.states;
    t.tokenActions = tables.tokenActions;
    t.tokenActionCount = tables.tokenActionCount;
    t.nonterminals = tables.nonterminals;
    t.gotos = tables.gotos;
    t.gotoCount = tables.gotoCount;
    t.rules = tables.rules;
    t.discards = tables.discards;
    return t;
}

// Returns 1, or 0 with its allocations freed. The whole record is overwritten, so a stream or
// scanner must be attached after this call, and a record that still holds stacks must be destroyed
// before it.
int ParserCreate(LalrParser* parser, const LalrParser* templ)
{
    *parser = *templ;
    parser->stateStack = parser->baseStateStack = nullptr;
    parser->valueStack = parser->baseValueStack = nullptr;
    parser->resultValue = parser->tokenValue = nullptr;
    parser->top = -1;
    const long long stateBytes = ByteCount(parser->baseStackSize, sizeof(std::int16_t));
    const long long valueBytes = ByteCount(parser->baseStackSize, parser->valueSize);
    // A value size of 0 still gets one-byte cells, because a null cell marks a failed allocation
    // or a record that was not created.
    const long long cellBytes = parser->valueSize == 0 ? 1 : static_cast<long long>(parser->valueSize);
    parser->stackSize = 0;
    if (stateBytes < 0 || valueBytes < 0 || cellBytes > INT_MAX)
        return 0;
    bool ok = true;
    // A base size of 0 allocates no stacks; the first push then grows them from 0 to 100 entries.
    if (parser->baseStackSize != 0) {
        parser->baseStateStack = static_cast<std::int16_t*>(std::malloc(static_cast<size_t>(stateBytes)));
        parser->baseValueStack =
            valueBytes > 0 ? static_cast<unsigned char*>(std::malloc(static_cast<size_t>(valueBytes))) : nullptr;
        ok = parser->baseStateStack && (valueBytes == 0 || parser->baseValueStack);
    }
    if (ok) {
        parser->tokenValue = std::calloc(1, static_cast<size_t>(cellBytes));
        parser->resultValue = std::calloc(1, static_cast<size_t>(cellBytes));
        ok = parser->tokenValue && parser->resultValue;
    }
    if (!ok) {
        ParserDestroy(parser);
        // The cleanup inside ParserDestroy has put baseStackSize back, though the stacks are gone.
        parser->stackSize = 0;
        return 0;
    }
    // The base stacks become the current ones, empty.
    ParserCleanup(parser);
    return 1;
}

// Frees only stacks that have grown away from the base ones, which are kept for reuse. No discard
// action runs here, so values that own memory must be released earlier.
void ParserCleanup(LalrParser* parser)
{
    if (parser->stateStack != parser->baseStateStack)
        std::free(parser->stateStack);
    if (parser->valueStack != parser->baseValueStack)
        std::free(parser->valueStack);
    parser->stateStack = parser->baseStateStack;
    parser->valueStack = parser->baseValueStack;
    parser->stackSize = parser->baseStackSize;
    parser->top = -1;
}

void ParserDestroy(LalrParser* parser)
{
    ParserCleanup(parser);
    std::free(parser->baseStateStack);
    std::free(parser->baseValueStack);
    std::free(parser->tokenValue);
    std::free(parser->resultValue);
    // Null pointers make a second call harmless and let ParserParse refuse the record.
    parser->stateStack = parser->baseStateStack = nullptr;
    parser->valueStack = parser->baseValueStack = nullptr;
    parser->resultValue = parser->tokenValue = nullptr;
}

// Moves both stacks to blocks of nSize entries, or returns 0 and leaves the old ones in place. The
// top entry must still fit, so nSize has to exceed top. Both blocks are allocated before anything
// is freed, which keeps the two stacks the same length.
int ParserSetStackSize(LalrParser* parser, int nSize)
{
    if (nSize == parser->stackSize)
        return 1;
    const long long stateBytes = ByteCount(nSize, sizeof(std::int16_t));
    const long long valueBytes = ByteCount(nSize, parser->valueSize);
    if (nSize <= parser->top || stateBytes < 0 || valueBytes < 0)
        return 0;
    auto* states = stateBytes > 0 ? static_cast<std::int16_t*>(std::malloc(static_cast<size_t>(stateBytes))) : nullptr;
    auto* values =
        valueBytes > 0 ? static_cast<unsigned char*>(std::malloc(static_cast<size_t>(valueBytes))) : nullptr;
    if ((stateBytes > 0 && !states) || (valueBytes > 0 && !values)) {
        std::free(states);
        std::free(values);
        return 0;
    }
    // Entries in use; while a push grows the stacks, the top is already one past them.
    int used = parser->top + 1;
    // When 100 entries grow to 200, top is already 100 and the count would be 101, but only 100
    // entries exist to copy.
    if (used > parser->stackSize)
        used = parser->stackSize;
    if (used > 0) {
        std::memcpy(states, parser->stateStack, static_cast<size_t>(used) * sizeof(std::int16_t));
        if (valueBytes > 0)
            std::memcpy(values, parser->valueStack, static_cast<size_t>(used) * parser->valueSize);
    }
    if (parser->stateStack != parser->baseStateStack)
        std::free(parser->stateStack);
    if (parser->valueStack != parser->baseValueStack)
        std::free(parser->valueStack);
    parser->stateStack = states;
    parser->valueStack = values;
    parser->stackSize = nSize;
    return 1;
}

// Writes only the state; the value slot is the caller's to fill. Full stacks double, for example
// from 100 to 200 to 400.
int ParserPushState(LalrParser* parser, std::int16_t state)
{
    ++parser->top;
    if (parser->top >= parser->stackSize) {
        const int grown = GrownSize(parser->stackSize);
        if (!parser->stackGrowthAllowed || grown < 0 || !ParserSetStackSize(parser, grown)) {
            // Top steps back to the last filled entry, so that Abandon does not discard a slot
            // that was never written.
            --parser->top;
            parser->stackOverflow(parser);
            parser->abortValue = 2;
            return 0;
        }
    }
    parser->stateStack[parser->top] = state;
    return 1;
}

int ParserGetToken(LalrParser* parser)
{
    // Without a scanner the input counts as empty, since 0 is the end token.
    if (!parser->lexer)
        return 0;
    int token = LexerLex(parser->lexer);
    if (parser->lexer->failed)
        parser->abortValue = 2; // the scanner has written why
    return token;
}

void ParserSyntaxError(LalrParser* parser)
{
    parser->error(parser, "syntax error");
}

void ParserError(LalrParser* parser, const char* pszMessage)
{
    if (!parser->errorStream)
        return;
    // An exception must not pass through the parser loop, which has no handler to free the stacked
    // values.
    try {
        parser->errorStream->Write(pszMessage, static_cast<UINT>(std::strlen(pszMessage)));
        parser->errorStream->Write("\n", 1);
    } catch (...) {
        // The parse result still says that it failed.
    }
}

void ParserStackOverflow(LalrParser* parser)
{
    parser->error(parser, "yacc stack overflow");
}

void ParserDiscard(LalrParser*)
{
}

// Returns 0 for an accepted input, 1 for a failed one, or the abort value less 1. Stacks grown by
// an earlier parse stay in use, since only top is reset.
int ParserParse(LalrParser* parser)
{
    if (!parser->resultValue || !parser->tokenValue)
        return 1; // the record was never created
    parser->top = -1;
    parser->lookaheadPresent = 0;
    parser->recoveryCountdown = 0;
    parser->actionError = 0;
    parser->errorCount = 0;
    parser->abortValue = 0;
    if (!ParserPushState(parser, 0))
        return Abandon(parser);

    for (;;) {
        const int state = parser->stateStack[parser->top];
        const ParserStateEntry& entry = parser->states[state];
        int type = entry.defaultType;
        int value = entry.defaultValue;
        if (entry.needsLookahead) {
            if (!FetchLookahead(parser))
                return Abandon(parser);
            // Rows of different states share one array, so an entry counts only if its check names
            // this state; otherwise the default action stands. A tokenBase of -250 and token 265
            // give index 15.
            const long index = static_cast<long>(entry.tokenBase) + parser->lookahead;
            if (index >= 0 && index < parser->tokenActionCount && parser->tokenActions[index].check == state) {
                type = parser->tokenActions[index].type;
                value = parser->tokenActions[index].value;
            }
        }

        bool error = false;
        if (type == ActionShift) {
            // Each token shifted counts the recovery down; at 0 the next error is reported again.
            if (parser->recoveryCountdown > 0)
                --parser->recoveryCountdown;
            if (!ParserPushState(parser, static_cast<std::int16_t>(value)))
                return Abandon(parser);
            std::memcpy(ParserValueAt(parser, parser->top), parser->tokenValue, parser->valueSize);
            parser->lookaheadPresent = 0;
            continue;
        }
        if (type == ActionReduce) {
            const ParserRuleEntry& rule = parser->rules[value];
            const int length = rule.length;
            const bool hasAction = rule.action >= 0;
            if (hasAction) {
                // The action starts with the first symbol's value as its result: with top 7 and
                // length 3 that is slot 5. An empty rule starts from zero.
                if (length > 0)
                    std::memcpy(parser->resultValue, ParserValueAt(parser, parser->top - length + 1),
                                parser->valueSize);
                else
                    std::memset(parser->resultValue, 0, parser->valueSize);
                parser->actionError = 0;
                parser->action(parser, rule.action);
                if (Aborted(parser))
                    return Abandon(parser);
                // A refused reduction pops nothing, so the right-hand side is still stacked when
                // recovery starts.
                error = parser->actionError != 0;
            }
            if (!error) {
                // This is the slot the new state will occupy: with top 7 and length 3, top drops
                // to 4 and the push brings it to 5.
                if (hasAction && length > 0)
                    std::memcpy(ParserValueAt(parser, parser->top - length + 1), parser->resultValue,
                                parser->valueSize);
                parser->top -= length;
                const int exposed = parser->stateStack[parser->top];
                const ParserNonterminalEntry& nt = parser->nonterminals[rule.lhs];
                const long index = static_cast<long>(nt.gotoBase) + exposed;
                int next = nt.defaultGoto;
                if (index >= 0 && index < parser->gotoCount && parser->gotos[index].check == rule.lhs)
                    next = parser->gotos[index].next;
                if (!ParserPushState(parser, static_cast<std::int16_t>(next))) {
                    // The new value is on no stack yet: free it as its state would.
                    void* orphan = length > 0 ? ParserValueAt(parser, parser->top + 1) : parser->resultValue;
                    DiscardValue(parser, next, orphan);
                    return Abandon(parser);
                }
                // The slot above the old top may not have existed before the push, so the value of
                // an empty rule is copied only now.
                if (length == 0)
                    std::memcpy(ParserValueAt(parser, parser->top), parser->resultValue, parser->valueSize);
                continue;
            }
        }
        if (type == ActionError || error) {
            if (parser->recoveryCountdown == 0) {
                ++parser->errorCount;
                parser->syntaxError(parser);
                if (Aborted(parser))
                    return Abandon(parser);
                bool recovered = false;
                // Pops states until one can shift the error token, discarding each value on the
                // way.
                while (parser->top >= 0) {
                    const int s = parser->stateStack[parser->top];
                    const long index = static_cast<long>(parser->states[s].tokenBase) + ParserErrorToken;
                    if (index >= 0 && index < parser->tokenActionCount && parser->tokenActions[index].check == s &&
                        parser->tokenActions[index].type == ActionShift) {
                        if (!ParserPushState(parser, parser->tokenActions[index].value))
                            return Abandon(parser);
                        std::memset(ParserValueAt(parser, parser->top), 0, parser->valueSize);
                        // The error token is pushed here and not by the shift branch, so it does
                        // not count among the three shifts.
                        parser->recoveryCountdown = 3;
                        recovered = true;
                        break;
                    }
                    DiscardValue(parser, s, ParserValueAt(parser, parser->top));
                    if (Aborted(parser))
                        return Abandon(parser);
                    --parser->top;
                }
                if (!recovered)
                    return 1;
                // The look-ahead is kept and tried again in the new state.
                continue;
            }
            // Recovery under way: drop the offending token.
            if (!FetchLookahead(parser))
                return Abandon(parser);
            // Dropping the end of the input would only ask for it again, so the parse fails here.
            if (parser->lookahead == 0)
                return 1;
            parser->discard(parser);
            parser->lookaheadPresent = 0;
            continue;
        }
        // Accept, and any other action type.
        return 0;
    }
}
