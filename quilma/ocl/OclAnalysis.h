#pragma once
// One analysis of an OCL constraint, from text to C++: parse the text, then
// check and translate the tree in the context of a class (and a method for
// the conditions of methods). The model's constraint members run it.

#include "framework/core/CString.h"
#include "quilma/ocl/OclMark.h"

class CppTranslation;
class QLMMethod;
class QLMProjectEntity;
class QLMType;

struct OclAnalysisResult
{
    enum : int
    {
        Translated = 0,
        SyntaxError = 1,
        CheckFailed = 2,
    };
    int nStatus = SyntaxError;
    // The parser's first message line after a syntax error.
    CString strParseError;
    // The report: the header, then every error; and the warnings.
    CString strMessages;
    CString strWarnings;
    // After a translation: the expression's type and its C++ texts (the
    // statements in code and the value in value when split).
    QLMType* pType = nullptr;
    CString strCode;
    CString strValue;
    int nSplit = 0;
};

class OclAnalysis
{
public:
    // Parses and checks the text as a constraint of the kind (the kinds of
    // TranslationContext) written in the context class; the auxiliary
    // numbers restart at 0. With a translation record of its own (an
    // alternative path) the caller reads what the check left there.
    static void Run(const CString& text, int nKind, QLMType* pContextClass, QLMProjectEntity* pEntity,
                    QLMMethod* pMethod, const CString& header, OclMarkList* pMarks, OclAnalysisResult& result,
                    CppTranslation* pTranslation = nullptr);
    // Parses only: TRUE when the text is a constraint, else FALSE with the
    // parser's first message line.
    static BOOL Parse(const CString& text, CString& error);
    // The C++ check of a Boolean result, "Boolean <flag> = FALSE;" with the
    // assignment in a block (a translation with let definitions has its
    // own).
    static CString BuildCheck(const OclAnalysisResult& result, const char* pszFlag);
};
