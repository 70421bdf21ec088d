/*
 * Runs a deterministic automaton over a character stream and hands each longest match to an action
 * callback. MakeLexerTemplate binds the tables and default callbacks, LexerCreate copies that
 * record and gives it buffers, LexerLex then scans, and LexerDestroy releases the memory.
 * Characters come through getChar, which empties the pushback stack before asking input, so text
 * read too far is returned with unput and read again. The text and state buffers run in parallel,
 * which lets the scanner walk back to an earlier accepting state. The failed flag carries errors,
 * because the callbacks that push back characters return nothing.
 */
#include "quilma/grammar/TableLexer.h"

#include "framework/core/CFile.h"
#include "quilma/grammar/EngineSizes.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

using ocl_engine::ByteCount;
using ocl_engine::GrownSize;
using ocl_engine::kDefaultGrowth;

// Without an error stream the text is dropped. Exceptions from the stream stop here, so callers
// need no handler of their own.
void WriteError(TableLexer* lexer, const char* text, UINT length)
{
    if (!lexer->errorStream)
        return;
    try {
        lexer->errorStream->Write(text, length);
    } catch (...) {
        // The message is lost, the failure itself is still reported by the result.
    }
}

// A state with neither a base nor a default cannot move on any character. LexerLex uses this to
// stop at once instead of reading one character too many.
bool HasTransitions(const TableLexer* lexer, int state)
{
    const LexerStateEntry& e = lexer->states[state];
    return e.defaultState != 0 || e.base != 0;
}

// Index 0 means the state accepts nothing. The first list entry may also be negative, a
// trailing-context mark, so callers must test for a value above zero.
int FirstMatch(const TableLexer* lexer, int state)
{
    int index = lexer->states[state].matchIndex;
    return index == 0 ? 0 : lexer->matches[index];
}

// Looks the character up in the shared transition array at base + ch, and the slot counts only if
// its check field names this state. With base 100 and ch 97, slot 197 is tested; if another state
// owns it, the same character is tried from the default state. Returns 0, the dead state, when the
// chain ends.
int NextState(const TableLexer* lexer, int state, int ch)
{
    // Default chains end at the dead state; the bound guards against a cycle.
    for (int steps = 0; state != 0 && steps <= lexer->stateCount; ++steps) {
        long index = static_cast<long>(lexer->states[state].base) + ch;
        if (index >= 0 && index < lexer->transitionCount && lexer->transitions[index].check == state)
            return lexer->transitions[index].next;
        state = lexer->states[state].defaultState;
    }
    return 0;
}

// Pushes a character back; false when the scanner has failed.
bool PushBack(TableLexer* lexer, int ch)
{
    // The unput callback returns void, so its outcome can only be read from the failed flag.
    lexer->unput(lexer, ch);
    return !lexer->failed;
}

} // namespace

TableLexer MakeLexerTemplate(const LexerTableSet& tables, LexerActionFn action)
{
    // Value initialisation leaves the streams and buffers null and the start condition 0. Until a
    // caller sets inputStream, the default input reports end of input.
    TableLexer t{};
    t.textGrowthAllowed = 1;
    t.unputGrowthAllowed = 1;
    t.atBeginningOfLine = 1;
    t.outputStream = stdout;
    t.lineNumber = 1;
    t.textSize = t.baseTextSize = kDefaultGrowth;
    t.unputSize = t.baseUnputSize = kDefaultGrowth;
    t.getChar = LexerGetChar;
    t.echo = LexerOutput;
    t.unput = LexerUnput;
    t.wrap = LexerWrap;
    t.input = LexerInput;
    t.textOverflow = LexerTextOverflow;
    t.unputOverflow = LexerUnputOverflow;
    t.action = action;
    t.transitions = tables.transitions;
    t.transitionCount = tables.transitionCount;
    t.matches = tables.matches;
    t.states = tables.states;
    t.ruleFlags = tables.ruleFlags;
    t.stateCount = tables.stateCount;
    return t;
}

int LexerCreate(TableLexer* lexer, const TableLexer* templ)
{
    *lexer = *templ;
    // The copied pointers are cleared before anything can fail, so this record never frees buffers
    // that belong to the template.
    lexer->text = lexer->baseText = nullptr;
    lexer->stateBuffer = lexer->baseStateBuffer = nullptr;
    lexer->unputBuffer = lexer->baseUnputBuffer = nullptr;
    lexer->failed = 0;
    // The text gets one byte more than its size for the terminator, while the state buffer needs
    // one entry per character. A size of 100 therefore means 101 text bytes and 100 states.
    const long long textBytes = ByteCount(static_cast<long long>(lexer->baseTextSize) + 1, 1);
    const long long stateBytes = ByteCount(lexer->baseTextSize, sizeof(std::int32_t));
    const long long unputBytes = ByteCount(lexer->baseUnputSize, sizeof(std::int32_t));
    if (lexer->baseTextSize < 0 || textBytes < 0 || stateBytes < 0 || unputBytes < 0) {
        lexer->failed = 1;
        return 0;
    }
    lexer->baseText = static_cast<char*>(std::malloc(static_cast<size_t>(textBytes)));
    if (stateBytes > 0)
        lexer->baseStateBuffer = static_cast<std::int32_t*>(std::malloc(static_cast<size_t>(stateBytes)));
    if (unputBytes > 0)
        lexer->baseUnputBuffer = static_cast<std::int32_t*>(std::malloc(static_cast<size_t>(unputBytes)));
    if (!lexer->baseText || (stateBytes > 0 && !lexer->baseStateBuffer) ||
        (unputBytes > 0 && !lexer->baseUnputBuffer)) {
        // Some of the three allocations may have succeeded; destroying the record frees those, and
        // freeing a null pointer does nothing.
        LexerDestroy(lexer);
        lexer->failed = 1; // a scan on this record finds the end at once
        return 0;
    }
    // The base buffers become the current ones, with an empty text.
    LexerCleanup(lexer);
    return 1;
}

// Drops buffers that have grown and goes back to the base ones, telling them apart by pointer
// comparison. The start condition, line number and failed flag are left as they are, so a failed
// record stays failed.
void LexerCleanup(TableLexer* lexer)
{
    if (lexer->text != lexer->baseText)
        std::free(lexer->text);
    if (lexer->stateBuffer != lexer->baseStateBuffer)
        std::free(lexer->stateBuffer);
    if (lexer->unputBuffer != lexer->baseUnputBuffer)
        std::free(lexer->unputBuffer);
    lexer->text = lexer->baseText;
    lexer->stateBuffer = lexer->baseStateBuffer;
    lexer->unputBuffer = lexer->baseUnputBuffer;
    lexer->textSize = lexer->baseTextSize;
    lexer->unputSize = lexer->baseUnputSize;
    lexer->textLength = 0;
    if (lexer->text)
        lexer->text[0] = 0;
    lexer->unputCount = 0;
}

void LexerDestroy(TableLexer* lexer)
{
    // After this the current pointers equal the base pointers, so each block below is freed
    // exactly once.
    LexerCleanup(lexer);
    std::free(lexer->baseText);
    std::free(lexer->baseStateBuffer);
    std::free(lexer->baseUnputBuffer);
    lexer->text = lexer->baseText = nullptr;
    lexer->stateBuffer = lexer->baseStateBuffer = nullptr;
    lexer->unputBuffer = lexer->baseUnputBuffer = nullptr;
}

// Allocates both new buffers before touching the old ones, so a return of 0 leaves the record
// usable at its former size.
int LexerSetTextSize(TableLexer* lexer, int nSize)
{
    if (nSize == lexer->textSize)
        return 1;
    const long long textBytes = ByteCount(static_cast<long long>(nSize) + 1, 1);
    const long long stateBytes = ByteCount(nSize, sizeof(std::int32_t));
    // The size may shrink to the text length but not below it, which also rules out negative
    // sizes.
    if (nSize < lexer->textLength || textBytes < 0 || stateBytes < 0)
        return 0;
    char* text = static_cast<char*>(std::malloc(static_cast<size_t>(textBytes)));
    std::int32_t* states =
        stateBytes > 0 ? static_cast<std::int32_t*>(std::malloc(static_cast<size_t>(stateBytes))) : nullptr;
    if (!text || (stateBytes > 0 && !states)) {
        std::free(text);
        std::free(states);
        return 0;
    }
    // A positive length implies a positive size here, so the state buffer cannot be null in this
    // branch.
    if (lexer->textLength > 0) {
        std::memcpy(text, lexer->text, static_cast<size_t>(lexer->textLength));
        std::memcpy(states, lexer->stateBuffer, static_cast<size_t>(lexer->textLength) * sizeof(std::int32_t));
    }
    text[lexer->textLength] = 0;
    // The base buffer is kept even when it is replaced, because LexerCleanup returns to it.
    if (lexer->text != lexer->baseText)
        std::free(lexer->text);
    if (lexer->stateBuffer != lexer->baseStateBuffer)
        std::free(lexer->stateBuffer);
    lexer->text = text;
    lexer->stateBuffer = states;
    lexer->textSize = nSize;
    return 1;
}

int LexerSetUnputSize(TableLexer* lexer, int nSize)
{
    if (nSize == lexer->unputSize)
        return 1;
    const long long bytes = ByteCount(nSize, sizeof(std::int32_t));
    if (nSize < lexer->unputCount || bytes < 0)
        return 0;
    std::int32_t* buffer = bytes > 0 ? static_cast<std::int32_t*>(std::malloc(static_cast<size_t>(bytes))) : nullptr;
    if (bytes > 0 && !buffer)
        return 0;
    if (lexer->unputCount > 0)
        std::memcpy(buffer, lexer->unputBuffer, static_cast<size_t>(lexer->unputCount) * sizeof(std::int32_t));
    if (lexer->unputBuffer != lexer->baseUnputBuffer)
        std::free(lexer->unputBuffer);
    lexer->unputBuffer = buffer;
    lexer->unputSize = nSize;
    return 1;
}

// The list ends at its first 0, so a search for 0 finds nothing.
int ShortListContains(const std::int16_t* list, int nValue)
{
    for (; *list != 0; ++list)
        if (*list == nValue)
            return 1;
    return 0;
}

int LexerGetChar(TableLexer* lexer)
{
    // The most recently pushed character comes out first. A pushed-back -1 passes through
    // unchanged and is seen again as end of input.
    int ch = lexer->unputCount > 0 ? lexer->unputBuffer[--lexer->unputCount] : lexer->input(lexer);
    if (ch == '\n')
        ++lexer->lineNumber;
    return ch;
}

int LexerInput(TableLexer* lexer)
{
    if (!lexer->inputStream)
        return -1;
    // An unsigned byte keeps the value 0xFF at 255, distinct from the -1 that marks the end.
    unsigned char byte = 0;
    try {
        if (lexer->inputStream->Read(&byte, 1) != 1)
            return -1;
    } catch (...) {
        return -1;
    }
    return byte;
}

void LexerUnput(TableLexer* lexer, int ch)
{
    if (lexer->failed)
        return;
    if (lexer->unputCount >= lexer->unputSize) {
        const int grown = GrownSize(lexer->unputSize);
        if (!lexer->unputGrowthAllowed || grown < 0 || !LexerSetUnputSize(lexer, grown)) {
            lexer->unputOverflow(lexer);
            lexer->failed = 1;
            return;
        }
    }
    // Taking a newline back undoes the count made by LexerGetChar, so rescanned text does not
    // shift the line number.
    lexer->unputBuffer[lexer->unputCount++] = ch;
    if (ch == '\n')
        --lexer->lineNumber;
}

void LexerOutput(TableLexer* lexer, int ch)
{
    if (lexer->outputStream)
        std::fputc(ch, lexer->outputStream);
}

// Nonzero means there is no more input; a replacement that returns 0 makes LexerLex carry on
// scanning.
int LexerWrap(TableLexer*)
{
    return 1;
}

void LexerTextOverflow(TableLexer* lexer)
{
    // The length is counted by hand without the terminator and must follow any change to the text.
    WriteError(lexer, "lex text buffer overflow\n", 25);
}

void LexerUnputOverflow(TableLexer* lexer)
{
    WriteError(lexer, "lex unput buffer overflow\n", 26);
}

// Returns a token only when the action sets returnToken; otherwise it goes on to the next match. 0
// stands for both end of input and failure, and the failed flag tells them apart.
int LexerLex(TableLexer* lexer)
{
    if (lexer->failed)
        return 0;
    for (;;) {
        // Initial state of the start condition, one further at a line start.
        // An action may set any condition: one outside the tables matches nothing.
        long long initial = static_cast<long long>(lexer->startCondition) + 1;
        // The text still holds the previous match here, so its last character decides whether a
        // line starts.
        if (lexer->textLength > 0)
            lexer->atBeginningOfLine = lexer->text[lexer->textLength - 1] == '\n';
        if (lexer->atBeginningOfLine)
            ++initial;
        // Condition 0 starts in state 1, or in state 2 at a line start. The sum is held in a wider
        // type so that a very large condition cannot overflow before this check.
        int state = initial <= 0 || initial >= lexer->stateCount ? 0 : static_cast<int>(initial);
        if (lexer->more)
            lexer->more = 0;
        else
            lexer->textLength = 0;

        // Read while the automaton can go on.
        for (;;) {
            // After a rejected match of five characters the limit is 4, so this pass stops one
            // character shorter.
            if (lexer->reject && lexer->textLength == lexer->rejectLimit)
                break;
            int ch = lexer->getChar(lexer);
            if (ch < 0) {
                // The end marker is pushed back so that the next pass meets it again once the text
                // already read has been dealt with.
                if (lexer->textLength > 0 && !PushBack(lexer, -1))
                    return 0;
                break;
            }
            ch &= 0xFF;
            if (lexer->textLength >= lexer->textSize) {
                const int grown = GrownSize(lexer->textSize);
                if (!lexer->textGrowthAllowed || grown < 0 || !LexerSetTextSize(lexer, grown)) {
                    lexer->textOverflow(lexer);
                    lexer->failed = 1;
                    return 0;
                }
            }
            // The state is stored even when it is 0, keeping one entry per character for the
            // backing up below.
            state = NextState(lexer, state, ch);
            lexer->text[lexer->textLength] = static_cast<char>(ch);
            lexer->stateBuffer[lexer->textLength] = state;
            ++lexer->textLength;
            if (state == 0 || !HasTransitions(lexer, state))
                break;
        }
        lexer->reject = 0;

        if (lexer->textLength == 0) {
            // End of input with nothing read.
            if (lexer->wrap(lexer) == 0)
                continue;
            lexer->atBeginningOfLine = 1;
            lexer->startCondition = 0;
            return 0;
        }

        // Back up to the longest accepted prefix.
        int rule = 0;
        for (;;) {
            // Characters are given back last first, so the stack returns them in reading order.
            // One character is always kept, which guarantees progress.
            rule = FirstMatch(lexer, lexer->stateBuffer[lexer->textLength - 1]);
            if (rule > 0 || lexer->textLength == 1)
                break;
            --lexer->textLength;
            if (!PushBack(lexer, static_cast<unsigned char>(lexer->text[lexer->textLength])))
                return 0;
        }
        if (rule <= 0) {
            // Nothing accepts the first character: echo it and go on.
            lexer->echo(lexer, static_cast<unsigned char>(lexer->text[0]));
            continue;
        }

        // Trailing context: give back what follows the main part.
        if (lexer->ruleFlags[rule] && lexer->textLength > 1) {
            while (lexer->textLength > 1) {
                // The entry -rule marks where the main part may end. If rule 7 is "ab" followed by
                // "cd", then "d" and "c" go back until the state reached after "b" lists -7.
                int index = lexer->states[lexer->stateBuffer[lexer->textLength - 1]].matchIndex;
                if (index != 0 && ShortListContains(lexer->matches + index, -rule))
                    break;
                --lexer->textLength;
                if (!PushBack(lexer, static_cast<unsigned char>(lexer->text[lexer->textLength])))
                    return 0;
            }
        }

        lexer->text[lexer->textLength] = 0;
        lexer->returnToken = 0;
        int token = lexer->action(lexer, rule);
        // The action may itself have pushed characters back and failed, in which case its token is
        // discarded.
        if (lexer->failed)
            return 0;

        if (lexer->reject) {
            // A single character has no shorter match, and a limit of 0 would read nothing and
            // look like end of input.
            if (lexer->textLength == 1) {
                lexer->reject = 0;
            } else {
                for (int i = lexer->textLength - 1; i >= 0; --i)
                    if (!PushBack(lexer, static_cast<unsigned char>(lexer->text[i])))
                        return 0;
                lexer->rejectLimit = lexer->textLength - 1;
            }
        }
        if (lexer->returnToken)
            return token;
    }
}
