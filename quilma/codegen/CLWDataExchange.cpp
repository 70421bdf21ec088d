/*
 * Rules on texts that turn a variable's type and its control's kind into a declared type, an
 * exchange function and a start value. CLWModelTypeOf reduces the spelling of a type through the
 * type map of CLWManager, and CLWIsValueType uses the result to tell values from control classes.
 * The start value depends on the exchange function, so that one is chosen first.
 */
#include "quilma/codegen/CLWDataExchange.h"

#include "quilma/codegen/CLWManager.h"

namespace
{
// Value classes of the framework that DDX_Text exchanges.
constexpr const char* kValueClasses[] = {"CString", "COleDateTime", "CTime", "COleCurrency"};
constexpr const char* kModelValueTypes[] = {"Integer", "Real", "Boolean", "String"};

bool IsKind(const CString& kind, const char* keyword, const char* windowClass)
{
    return kind == keyword || kind.CompareNoCase(windowClass) == 0;
}
} // namespace

CString CLWModelTypeOf(const CString& type)
{
    CString model;
    if (CLWManager::GetInstance()->GetTypeMap()->Lookup(type, model))
        return model;
    // Reached only when the type map has no entry for the text, so an entry for "CString" would
    // win.
    if (type == "CString")
        return "String";
    return type;
}

bool CLWIsValueType(const CString& type)
{
    const CString model = CLWModelTypeOf(type);
    for (const char* value : kModelValueTypes)
        if (model == value)
            return true;
    for (const char* value : kValueClasses)
        if (type == value)
            return true;
    return false;
}

CString CLWDeclaredType(const CString& type)
{
    if (type == "Boolean")
        return "BOOL";
    if (type == "Integer")
        return "int";
    if (type == "Real")
        return "double";
    if (type == "String")
        return "CString";
    if (type == "Char")
        return "char";
    if (type == "Void")
        return "void";
    return type;
}

CString CLWExchangeFunction(const CString& kind, const CString& type)
{
    if (!CLWIsValueType(type))
        return "DDX_Control";
    // Only whole numbers exchange the selected index: for a COMBOBOX, "Integer" gives DDX_CBIndex,
    // while "Real" gives DDX_CBString.
    const bool index = CLWModelTypeOf(type) == "Integer";
    if (kind == "RADIO")
        return "DDX_Radio";
    if (kind == "CHECK")
        return "DDX_Check";
    if (IsKind(kind, "COMBOBOX", "ComboBox"))
        return index ? "DDX_CBIndex" : "DDX_CBString";
    if (IsKind(kind, "LISTBOX", "ListBox"))
        return index ? "DDX_LBIndex" : "DDX_LBString";
    // A slider's value is its position.
    if (kind.CompareNoCase("msctls_trackbar32") == 0)
        return "DDX_Slider";
    return "DDX_Text";
}

bool CLWSameExchangeKind(const CString& first, const CString& second)
{
    auto family = [](CString function) {
        // "DDX_CBStringExact" has 17 characters; cutting the last 5 leaves "DDX_CBString", which
        // then compares equal to the plain form.
        if (function.Right(5) == "Exact")
            function = function.Left(function.GetLength() - 5);
        return function;
    };
    return family(first) == family(second);
}

CString CLWStartValue(const CString& type, const CString& exchange)
{
    if (!CLWIsValueType(type))
        return CString();
    // Must come before the tests on the type: an Integer would otherwise start at "0", which
    // selects the first entry.
    if (exchange == "DDX_Radio" || exchange == "DDX_CBIndex" || exchange == "DDX_LBIndex")
        return "-1";
    const CString model = CLWModelTypeOf(type);
    // The C++ spelling is tested before the model type, because a bool mapped to "Boolean" would
    // otherwise get "FALSE"; "float" precedes "Real" likewise.
    if (type == "bool")
        return "false";
    if (model == "Boolean")
        return "FALSE";
    if (model == "Integer")
        return "0";
    if (type == "float")
        return "0.0f";
    if (model == "Real")
        return "0.0";
    if (model == "String")
        return "_T(\"\")";
    if (type == "COleDateTime")
        return "COleDateTime::GetCurrentTime()";
    if (type == "COleCurrency")
        return "COleCurrency(0, 0)";
    // CTime
    return "0";
}
