// Raw bytes through the OCL scanner alone, through the scanner and the
// parser driver (reductions build nothing), and through the whole parse
// that builds a tree, which is walked and freed. The first byte picks
// small, non-growing buffers for the engine runs now and then, so the
// failure paths run too. An accepted text is also checked against a
// small model in each kind of constraint the model knows.

#include "framework/core/CFile.h"
#include "../OclModelBuilder.h"
#include "quilma/ocl/CppAlternativePath.h"
#include "quilma/ocl/EAExpression.h"
#include "quilma/ocl/OclAnalysis.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/TranslationContext.h"
#include "quilma/ocl/OclGrammar.h"
#include "quilma/ocl/OclParseState.h"
#include "quilma/ocl/OclTreeShape.h"
#include "quilma/ocl/OclTables.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void NoAction(LalrParser*, int)
{
}

void CheckTree(const std::string& text);

// The tree parse: an accepted text gives a tree, a refused one a message
// and nothing else; either way the root slot is left empty.
void ParseTree(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    EAExpression* root = nullptr;
    CString message;
    const int result = ParseOcl(text.c_str(), &root, &message);
    if (OclParseState::GetRoot() != nullptr || OclParseState::IsActive())
        std::abort();
    if (result == 0) {
        if (!root || !message.IsEmpty())
            std::abort();
        if (OclTreeShape(root, TRUE).IsEmpty())
            std::abort();
        if (root->GetNesting() > OclNestingLimit)
            std::abort();
        delete root;
        CheckTree(text);
    } else if (result != 1 || root || message.IsEmpty()) {
        std::abort();
    }
}

// The model every input is checked against, made once.
OclModel::Shop& Model()
{
    static OclModel::Shop* shop = [] {
        RegisterOclMessages();
        auto* kernel = new QLMKernelInterface();
        auto* project = new QLMProject("F");
        kernel->SetCurrentProject(project);
        project->RegisterEntity(project);
        auto* built = new OclModel::Shop;
        built->Build(project);
        return built;
    }();
    return *shop;
}

// Kinds 1 to 5: a report that starts with the header, marks of kind 1,
// and a type for every translation; the method keeps no captures.
void CheckTree(const std::string& text)
{
    OclModel::Shop& shop = Model();
    for (int kind = TranslationContext::ClassInvariant; kind <= TranslationContext::AlternativePath; ++kind)
    {
        OclMarkList marks;
        OclAnalysisResult result;
        CppAlternativePath path;
        QLMMethod* method = kind == TranslationContext::Precondition || kind == TranslationContext::Postcondition
                                ? shop.pay
                                : nullptr;
        OclAnalysis::Run(text.c_str(), kind, shop.order, shop.order, method, "//F\r\n",
                         kind == TranslationContext::AlternativePath ? nullptr : &marks, result,
                         kind == TranslationContext::AlternativePath ? &path : nullptr);
        shop.pay->GetSnapshotDeclarations().RemoveAll();
        if (result.nStatus == OclAnalysisResult::SyntaxError)
            return;
        if (result.strMessages.Find("//F\r\n") != 0)
            std::abort();
        for (const OclMark& mark : marks)
            if (mark.nKind != 1 || mark.strMessage.IsEmpty())
                std::abort();
        if (result.nStatus == OclAnalysisResult::Translated && result.pType == nullptr)
            std::abort();
    }
}

void Configure(std::uint8_t config, TableLexer& lexer, LalrParser& parser)
{
    if (!(config & 0x80))
        return;
    lexer.baseTextSize = config & 7;
    lexer.textGrowthAllowed = (config & 8) ? 1 : 0;
    lexer.baseUnputSize = (config >> 4) & 3;
    lexer.unputGrowthAllowed = (config & 8) ? 1 : 0;
    parser.baseStackSize = (config >> 2) & 7;
    parser.stackGrowthAllowed = (config & 0x40) ? 1 : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    ParseTree(data, size);
    const std::uint8_t config = size > 0 ? data[0] : 0;
    TableLexer lexerTemplate = OclLexerTemplate();
    LalrParser parserTemplate = MakeParserTemplate(OclParserTableSet, NoAction);
    Configure(config, lexerTemplate, parserTemplate);

    // The scanner alone: every call makes progress until the end.
    {
        CMemFile in(1024), messages(1024);
        in.Write(data, static_cast<UINT>(size));
        in.SeekToBegin();
        TableLexer lexer;
        if (LexerCreate(&lexer, &lexerTemplate)) {
            lexer.inputStream = &in;
            lexer.errorStream = &messages;
            lexer.outputStream = nullptr;
            std::size_t tokens = 0;
            while (LexerLex(&lexer) != 0)
                if (++tokens > size)
                    std::abort(); // more tokens than bytes
            if (LexerLex(&lexer) != 0)
                std::abort(); // a fresh scan at the end finds the end again
            LexerDestroy(&lexer);
        }
    }

    // Scanner and parser together.
    CMemFile in(1024), messages(1024);
    in.Write(data, static_cast<UINT>(size));
    in.SeekToBegin();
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
    if (result != 0 && result != 1)
        std::abort();
    ParserDestroy(&parser);
    LexerDestroy(&lexer);
    return 0;
}
