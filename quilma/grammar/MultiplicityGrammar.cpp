/*
 * Turns a multiplicity text into a sorted list of ranges by giving the table-driven scanner and
 * parser their token and reduction actions. ParseMultiplicity puts the text in a memory file, runs
 * one parse over it and hands the list to the caller. Numbers pass from scanner to parser through
 * one process-wide slot and the finished list leaves through another, so two parses must not
 * overlap. The actions that merge or discard lists delete the ones they consume.
 */
#include "quilma/grammar/MultiplicityGrammar.h"

#include "framework/core/CFile.h"
#include "quilma/grammar/MultiplicityTables.h"

#include <cstdint>
#include <cstring>

namespace {

int g_nNumber = 0;
MultiplicityRangeList* g_pResult = nullptr;

// Positions count from 1 as in the rule: with top 7 and length 3, position 1 is slot 5. This holds
// only while the action runs, before the parser pops the right-hand side.
ParserValue Arg(LalrParser* parser, int length, int position)
{
    ParserValue v;
    std::memcpy(&v, ParserValueAt(parser, parser->top - length + position), sizeof v);
    return v;
}

ParserValue Result(LalrParser* parser)
{
    ParserValue v;
    std::memcpy(&v, parser->resultValue, sizeof v);
    return v;
}

void SetResultNumber(LalrParser* parser, std::int32_t n)
{
    ParserValue v{};
    v.number = n;
    std::memcpy(parser->resultValue, &v, sizeof v);
}

// A new list holding one range (empty when the range is refused) becomes the
// value and the result slot.
void SetResultList(LalrParser* parser, MultiplicityRangeList* list)
{
    ParserValue v{};
    v.pointer = list;
    std::memcpy(parser->resultValue, &v, sizeof v);
    g_pResult = list;
}

// A refused range does not stop the parse: "4..2" simply gives an empty list.
MultiplicityRangeList* NewRange(int low, int high)
{
    auto* list = new MultiplicityRangeList;
    list->AddRange(low, high);
    return list;
}

MultiplicityRangeList* AsList(const ParserValue& v)
{
    return static_cast<MultiplicityRangeList*>(v.pointer);
}

// 32-bit arithmetic that wraps around instead of overflowing.
std::int32_t Wrap(std::uint32_t v)
{
    return static_cast<std::int32_t>(v);
}

} // namespace

int GetMultiplicityNumber()
{
    return g_nNumber;
}

MultiplicityRangeList* GetMultiplicityResult()
{
    return g_pResult;
}

void SetMultiplicityResult(MultiplicityRangeList* pList)
{
    // The list named before is not deleted, since the slot does not own it.
    g_pResult = pList;
}

void ResetMultiplicitySlots()
{
    g_nNumber = 0;
    g_pResult = nullptr;
}

int RangeLexerAction(TableLexer* lexer, int nRule)
{
    if (nRule == 11) // blanks and tabs
        return 0;
    lexer->returnToken = 1;
    if (nRule == 9) {
        g_nNumber = MULTIPLICITY_UNBOUNDED_NUMBER;
    } else if (nRule == 10) {
        // Unsigned arithmetic lets a long number wrap around: 4294967297 becomes 1.
        std::uint32_t value = 0;
        for (int i = 0; i < lexer->textLength; ++i)
            value = value * 10u + static_cast<std::uint32_t>(lexer->text[i] - '0');
        g_nNumber = Wrap(value);
    }
    // The token table is indexed by rule number, so a number outside it gets the catch-all token
    // instead.
    if (nRule < 1 || nRule > MultiplicityLexerRuleCount)
        return RANGE_OTHER;
    return MultiplicityLexerRuleTokens[nRule];
}

// The parser has already copied the first symbol's value into the result cell, so a rule that only
// passes it on, such as action 0, needs no code.
void RangeParserAction(LalrParser* parser, int nAction)
{
    switch (nAction) {
    case 0: // range_list : range
        break;
    case 1: { // range_list : range_list "," range
        MultiplicityRangeList* left = AsList(Arg(parser, 3, 1));
        MultiplicityRangeList* right = AsList(Arg(parser, 3, 3));
        auto* list = new MultiplicityRangeList;
        // AddRanges copies the entries, so both operands can be deleted afterwards. The result
        // slot may still name one of them until SetResultList replaces it.
        list->AddRanges(left);
        list->AddRanges(right);
        delete left;
        delete right;
        SetResultList(parser, list);
        break;
    }
    case 2: // range : bound_expression ".." bound_expression
        SetResultList(parser, NewRange(Arg(parser, 3, 1).number, Arg(parser, 3, 3).number));
        break;
    case 3: // range : bound_expression ".." UNBOUNDED
        SetResultList(parser, NewRange(Arg(parser, 3, 1).number, MULTIPLICITY_UNBOUNDED));
        break;
    case 4: // range : bound_expression
        SetResultList(parser, NewRange(Arg(parser, 1, 1).number, Arg(parser, 1, 1).number));
        break;
    case 5: // range : UNBOUNDED
        SetResultList(parser, NewRange(MULTIPLICITY_UNBOUNDED, MULTIPLICITY_UNBOUNDED));
        break;
    case 6:
    case 7:
    case 8:
    case 9: { // bound_expression : bound_expression op bound_expression
        const std::int32_t a = Arg(parser, 3, 1).number;
        const std::int32_t b = Arg(parser, 3, 3).number;
        const auto ua = static_cast<std::uint32_t>(a);
        const auto ub = static_cast<std::uint32_t>(b);
        std::int32_t r = 0;
        if (nAction == 6) {
            r = Wrap(ua + ub);
        } else if (nAction == 7) {
            r = Wrap(ua - ub);
        } else if (nAction == 8) {
            r = Wrap(ua * ub);
        } else if (b == 0) {
            // The parser's own "syntax error" can only follow this text, so the first line, which
            // the caller receives, names the division.
            if (parser->errorStream) {
                try {
                    parser->errorStream->Write("Division by zero\n", 17);
                } catch (...) {
                }
            }
            parser->actionError = 1;
            return;
        } else if (a == INT32_MIN && b == -1) {
            r = INT32_MIN; // the quotient 2^31 wraps around
        } else {
            // The quotient is cut towards zero, so 7/2 gives 3.
            r = a / b;
        }
        SetResultNumber(parser, r);
        break;
    }
    case 10: // bound_expression : "(" bound_expression ")"
        SetResultNumber(parser, Arg(parser, 3, 2).number);
        break;
    case 11: // bound_expression : NUMBER
        // The value comes from the scanner's slot and not from the stack, so this must run before
        // another number or unbounded token is scanned.
        SetResultNumber(parser, g_nNumber);
        break;
    case 12: { // discard of a range or a range list
        // The parser puts a dropped value in the result cell, not at a rule position. Emptying the
        // slot keeps ParseMultiplicity from deleting the same list twice, and the null stored
        // below is copied back over the stack entry.
        MultiplicityRangeList* list = AsList(Result(parser));
        if (list == g_pResult)
            g_pResult = nullptr;
        delete list;
        ParserValue none{};
        std::memcpy(parser->resultValue, &none, sizeof none);
        break;
    }
    default:
        break;
    }
}

const TableLexer& RangeLexerTemplate()
{
    // Built once, on the first call; each parse works on its own copy.
    static const TableLexer templ = MakeLexerTemplate(MultiplicityLexerTableSet, RangeLexerAction);
    return templ;
}

const LalrParser& RangeParserTemplate()
{
    static const LalrParser templ = MakeParserTemplate(MultiplicityParserTableSet, RangeParserAction);
    return templ;
}

int ParseMultiplicity(LPCTSTR pszText, MultiplicityRangeList** ppList, CString* pMessage)
{
    *ppList = nullptr;
    if (pMessage)
        pMessage->Empty();
    g_pResult = nullptr;

    const size_t length = pszText ? std::strlen(pszText) : 0;
    CMemFile text(1024);
    CMemFile messages(1024);
    try {
        text.Write(pszText ? pszText : "", static_cast<UINT>(length));
        // Writing left the position at the end, and the scanner has to start at the first
        // character.
        text.SeekToBegin();
    } catch (...) {
        if (pMessage)
            *pMessage = "out of memory";
        return 1;
    }

    LalrParser parser;
    TableLexer lexer;
    // Both are attempted before either result is tested, so the end of the function destroys
    // exactly those that succeeded.
    const int parserCreated = ParserCreate(&parser, &RangeParserTemplate());
    const int lexerCreated = LexerCreate(&lexer, &RangeLexerTemplate());
    int result = 1;
    if (parserCreated && lexerCreated) {
        // Attached only now, because ParserCreate overwrites the whole record with the template.
        parser.lexer = &lexer;
        lexer.inputStream = &text;
        lexer.errorStream = &messages;
        parser.errorStream = &messages;
        result = ParserParse(&parser);
    } else {
        try {
            messages.Write("out of memory\n", 14);
        } catch (...) {
        }
    }

    if (result == 0) {
        *ppList = g_pResult;
    } else {
        // Recovery deleted every list it dropped and emptied the slot; a list
        // still named here is live and nobody else owns it.
        delete g_pResult;
    }
    // The list now belongs to the caller or is deleted, so the slot must not go on naming it.
    g_pResult = nullptr;

    if (pMessage) {
        const BYTE* data = messages.GetBufferPtr();
        size_t n = static_cast<size_t>(messages.GetLength());
        // At most 1000 bytes are searched for the end of the first line; later messages are left
        // out.
        if (n > 1000)
            n = 1000;
        size_t end = 0;
        while (end < n && data[end] != '\n')
            ++end;
        if (data)
            *pMessage = CString(reinterpret_cast<const char*>(data), static_cast<int>(end));
    }
    if (parserCreated)
        ParserDestroy(&parser);
    if (lexerCreated)
        LexerDestroy(&lexer);
    return result;
}
