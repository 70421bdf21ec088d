#pragma once
// The Petal import: the reader of Petal files (the lexer Stream and the parse
// nodes Ptl*, nested here) and, later, the converter of their tree into the model.

class ImportExport
{
public:
    class Stream;
    class Ptl;
    class PtlData;
    class PtlNumeric;
    class PtlInt;
    class PtlReal;
    class PtlString;
    class PtlReference;
    class PtlBool;
    class PtlIdentifier;
    class PtlObject;
    class PtlValue;
    class PtlList;
    class PtlSequence;
    class PtlAttribute;
    class PtlFile;

    // Forms nested deeper than this end the read, as the end of input does.
    static constexpr int kMaxDepth = 256;
};
