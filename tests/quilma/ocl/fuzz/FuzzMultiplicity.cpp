// Raw bytes through the multiplicity scanner and parser. The first byte picks
// small, non-growing buffers now and then, so the failure paths run too.

#include "framework/core/CFile.h"
#include "quilma/grammar/MultiplicityGrammar.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const std::uint8_t config = size > 0 ? data[0] : 0;
    ResetMultiplicitySlots();
    CMemFile in(1024), messages(1024);
    in.Write(data, static_cast<UINT>(size));
    in.SeekToBegin();

    TableLexer lexerTemplate = RangeLexerTemplate();
    LalrParser parserTemplate = RangeParserTemplate();
    if (config & 0x80) {
        lexerTemplate.baseTextSize = config & 7;
        lexerTemplate.textGrowthAllowed = (config & 8) ? 1 : 0;
        lexerTemplate.baseUnputSize = (config >> 4) & 3;
        lexerTemplate.unputGrowthAllowed = (config & 8) ? 1 : 0;
        parserTemplate.baseStackSize = (config >> 2) & 7;
        parserTemplate.stackGrowthAllowed = (config & 0x40) ? 1 : 0;
    }
    LalrParser parser;
    TableLexer lexer;
    if (!ParserCreate(&parser, &parserTemplate))
        return 0;
    if (!LexerCreate(&lexer, &lexerTemplate)) {
        ParserDestroy(&parser);
        return 0;
    }
    parser.lexer = &lexer;
    lexer.inputStream = &in;
    lexer.errorStream = &messages;
    lexer.outputStream = nullptr;
    parser.errorStream = &messages;

    const int result = ParserParse(&parser);
    MultiplicityRangeList* list = GetMultiplicityResult();
    if (result == 0) {
        if (!list)
            std::abort(); // an accepted text always built a list
        (void)list->Format();
        (void)list->IsDisjoint();
        (void)list->IsSingle();
        delete list;
    } else if (list) {
        std::abort(); // a failed parse leaves no list behind
    }
    ResetMultiplicitySlots();
    ParserDestroy(&parser);
    LexerDestroy(&lexer);
    return 0;
}
