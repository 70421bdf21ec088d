// qlm_tablegen GRAMMAR OUTPUT.h PREFIX ENGINE_INCLUDE [REPORT.txt]
// Writes the scanner and parser tables of one grammar file as a C++ header.

#include "tools/tablegen/TableGen.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Runs one generation pass: the grammar is read whole and parsed, then the scanner and parser
// tables are built from the same parsed source, and only after both succeed is any output written.
// Each stage reports through a shared error string, and the first failure ends the run with status
// 1, so a bad grammar leaves earlier output untouched.
bool WriteFile(const std::string& path, const std::string& text)
{
    // Written beside the target and renamed, so a failed run leaves the old file.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes buffered bytes out before the state is tested; a full disk would otherwise show
        // only in the destructor, where the error is lost.
        out.flush();
        if (!out)
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    // argc counts the program name, so 5 means four arguments and 6 adds the report.
    if (argc != 5 && argc != 6) {
        std::cerr << "usage: qlm_tablegen GRAMMAR OUTPUT.h PREFIX ENGINE_INCLUDE [REPORT.txt]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();

    tablegen::GrammarSource source;
    std::string error;
    if (!tablegen::ReadGrammarSource(buffer.str(), source, error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    tablegen::LexerResult lexer;
    tablegen::ParserResult parser;
    // A grammar may have only one kind of rules; the absent half is skipped and reaches the
    // writers as null.
    const bool hasLexer = !source.lexRules.empty();
    const bool hasParser = !source.rules.empty();
    if (hasLexer && !tablegen::BuildLexer(source, lexer, error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    if (hasParser && !tablegen::BuildParser(source, parser, error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    std::string name = argv[1];
    // Keeps only the file name: "a/b.g" becomes "b.g".
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    const std::string header = tablegen::WriteTablesHeader(argv[3], argv[4], name, hasLexer ? &lexer : nullptr,
                                                           hasParser ? &parser : nullptr);
    if (!WriteFile(argv[2], header)) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    if (argc == 6 && !WriteFile(argv[5], tablegen::WriteReport(hasLexer ? &lexer : nullptr,
                                                                hasParser ? &parser : nullptr))) {
        std::cerr << argv[5] << ": cannot write\n";
        return 1;
    }
    return 0;
}
