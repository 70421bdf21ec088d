/*
 * Holds the texts of the OCL errors and warnings and turns an error's printed number into its
 * string id. The table pairs fixed ids with printf-style formats, and RegisterOclMessages hands it
 * to the framework's string table, which must happen before a text can be looked up there by id.
 * OclErrorId works from the number alone without reading the table, so the ids in the table, the
 * constants in the header and the ranges tested here must change together. The two warnings reuse
 * the printed numbers OCL 1 and OCL 2, so they are reached through their own constants and not
 * through OclErrorId.
 */
#include "quilma/ocl/OclMessages.h"

#include "framework/core/StringTable.h"

namespace {

// The texts as the editor and the code generator show them, their spelling
// included.
const StringResource kOclMessages[] = {
    {32992, "OCL 1 - Left operand is not of Boolean type: '%s'.\r\n"},
    {32993, "OCL 2 - Right operand is not of boolean type: '%s'.\r\n"},
    {32994, "OCL 3 - Boolean <not> applied to wrong type: '%s'.\r\n"},
    {32995, "OCL 4 - Left and right operands are not comparable: '%s' and '%s'.\r\n"},
    {32996, "OCL 5 - '%s' has the <Undefined> type.\r\n"},
    {32997, "OCL 6 - Cannot use the given pathname for '%s' as it has no connection with the actual context: '%s'.\r\n"},
    {32998, "OCL 7 - '%d' iterators declarators used for  <Iterate> method. The <Iterate> method must have exactly 2 declarators ( Quilma specific rule).\r\n"},
    {32999, "OCL 8 - '%s' cannot use declarators as they are allowed only for the methods from the collection classes.\r\n"},
    {33000, "OCL 9 - Declarator must have the same type as the collection type: '%s'. Currently it is '%s'.\r\n"},
    {33001, "OCL 10 - '%s' is defined having the type: '%s'. The initial value has an incompatible type: '%s'.\r\n"},
    {33002, "OCL 11 - '%s' is already defined having the type '%s'.\r\n"},
    {33003, "OCL 12 - Cannot use '%s' ('%s') as a function.\r\n"},
    {33004, "OCL 13 - '%s' is not an enumeration value.\r\n"},
    {33005, "OCL 14 - '%s' cannot be qualified. Non-qualified role names can be qualified only if belonging to an auto association.\r\n"},
    {33006, "OCL 15 - Class name ' %s' used for navigating an auto association. To resolve the ambiguity please qualify it using the role name.\r\n"},
    {33007, "OCL 16 - The class name '%s' must be qualified with exactly one role name.\r\n"},
    {33008, "OCL 17 - The qualifier '%s' used for the class name '%s' must be one of the role names.\r\n"},
    {33009, "OCL 18 -  '%s' does not take %d qualifiers.\r\n"},
    {33010, "OCL 19 - Qualifier '%s' used for '%s' must have type '%s'.\r\n"},
    {33011, "OCL 20 - '%s' cannot be qualified.\r\n"},
    {33012, "OCL 21 - The member '%s' is defined in more than 1 base class. Please use the '::' operator.\r\n"},
    {33013, "OCL 22 - '%s' is not a %smember of '%s'. No object with this name was found in the object scenarios.\r\n"},
    {33014, "OCL 23 - '%s' is not a valid environment for calling a feature.\r\n"},
    {33015, "OCL 24 - The condition for the if expression must have the Boolean type. Currently it is: '%s'.\r\n"},
    {33016, "OCL 25 - then and the else braches must have the same type. Currently these types are '%s' and '%s'.\r\n"},
    {33017, "OCL 26 - The bounds of the interval must be numbers. Curently they are '%'s and '%s'.\r\n"},
    {33018, "OCL 27 - '%s' already defined (having the type '%s').\r\n"},
    {33019, "OCL 28 - The elements of the declared collection must all have the same type.\r\n"},
    {33020, "OCL 29 - Left operand is not of numeric type but of type'%s'.\r\n"},
    {33021, "OCL 30 - Right operand is not of numeric type but of type '%s'.\r\n"},
    {33022, "OCL 31 - Operator <@pre> can be used only in post condition.\r\n"},
    {33023, "OCL 32 - Incorrect call for '%s'. Please use '->' instead of '.'.\r\n"},
    {33024, "OCL 33 - Incorrect call for '%s'. Please use '.' instead of '->'.\r\n"},
    {33025, "OCL 34 - A collection can be instantiated only with basic types. Cannot use '%s'.\r\n"},
    {33026, "OCL 35 - Invalid path. '%s' must be a composed module.\r\n"},
    {33027, "OCL 36 - Invalid path. '%s' must be a simple module.\r\n"},
    {33028, "OCL 38 - Invalid path. '%s' must be a type name.\r\n"},
    {33029, "OCL 39 - Invalid path. Module '%s' does not exists .\r\n"},
    {33030, "OCL 40 - Invalid path. Type '%s' does not exists .\r\n"},
    {33031, "OCL 41 - '%s' is not a (visible) type from this context: '%s'.\r\n"},
    {33032, "OCL 42 - Unary minus applied to a wrong type: '%s'.\r\n"},
    {33033, "OCL 43- The type of iterate parameter: '%s', must be compatible with the acumulator type: '%s'.\r\n"},
    {33034, "OCL 44 - The type of sum parameter: '%s', must be numeric.\r\n"},
    {33035, "OCL 45 - oclIsNew can only be used in postconditions.\r\n"},
    {33036, "OCL 46 - The parameter of oclIsNew must be a pointer.\r\n"},
    {33037, "OCL 47 - oclInState applied to wrong object ( type is '%s'). The method can only be used for reactive objects.\r\n"},
    {33038, "OCL 48 - oclInState applied to wrong object. Type is '%s' has no state machine diagrams attached.\r\n"},
    {33039, "OCL 49 - State '%s' was not found among the states of type '%s'.\r\n"},
    {33040, "OCL 50 - '%s' is not a supertype of '%s'.\r\n"},
    {33041, "OCL 51 - Non constant methods('%s') are not allowed in invariants.\r\n"},
    {33042, "OCL 52 - No member with a matching signature ('%s') found in class '%s'.\r\n"},
    {33043, "OCL 1 - An automatic conversion from '%s' to '%s' will be performed.\r\n"},
    {33044, "OCL 2 - The accumulator '%s' should be properly initialised. Quilma will provide a default value.\r\n"},
    {33045, "OCL 53 - An interval can only be an item of a literal collection, as in Sequence{1..5}.\r\n"},
    {33046, "OCL 54 - '%s' needs the OCL members that only test builds generate; the code generation options ask for a "
            "final build.\r\n"},
    {33047, "OCL 55 - '%s' is looked up by %d qualifiers; generated code looks a role's links up by one qualifier "
            "only.\r\n"},
    {33048, "OCL 56 - oclInState cannot be checked in generated code: its classes keep no state. Use it in state "
            "invariants and transition conditions.\r\n"},
    {33049, "OCL 57 - '%s' declares %d iterators; only exists and forAll take more than one.\r\n"},
    {33050, "OCL 58 - '%s@pre' cannot be taken: only self, its members and the parameters have a value when the "
            "method is entered.\r\n"},
    {33051, "OCL 59 - '%s' cannot be written in generated code: %s.\r\n"},
    {33052, "OCL 60 - '%s' is not a label of the enumeration '%s'.\r\n"},
};

} // namespace

// Numbers 53 to 60 are settled first, because their ids lie past the two warnings and the range
// check further down turns away whatever is above 52. The plain offset would also be wrong for
// them: 53 would give 32992 + 51 = 33043, which is the conversion warning, where the right id is
// 33045.
UINT OclErrorId(int nNumber)
{
    if (nNumber == 53)
        return IDS_OCL_INTERVAL_OUTSIDE_LITERAL;
    if (nNumber == 54)
        return IDS_OCL_NEEDS_TEST_BUILD;
    if (nNumber == 55)
        return IDS_OCL_SEVERAL_QUALIFIERS;
    if (nNumber == 56)
        return IDS_OCL_STATE_IN_CODE;
    // The four ids must stay consecutive and in number order: 57 gives 33049, 58 gives 33050 and
    // 60 gives 33052. An id inserted between them would move the later numbers onto the wrong
    // texts.
    if (nNumber >= 57 && nNumber <= 60)
        return IDS_OCL_ONE_ITERATOR + static_cast<UINT>(nNumber - 57);
    // Zero stands for a number without a text: zero and negatives, 37, and 61 upwards. A caller
    // has to test for it before it loads a string.
    if (nNumber < 1 || nNumber > 52 || nNumber == 37)
        return 0;
    // The gap at 37 moves the later numbers down by one: 1 gives 32992 and 36 gives 33027, then 38
    // gives 32992 + 36 = 33028 and 52 gives 33042, the last id before the warnings.
    return IDS_OCL_FIRST_ERROR + static_cast<UINT>(nNumber < 37 ? nNumber - 1 : nNumber - 2);
}

// Formatting is left to the callers, whose arguments must match a text's placeholders in type and
// order: OCL 7 takes one number, OCL 18 a string and then a number.
void RegisterOclMessages()
{
    // The table has static storage, so it stays valid whether the string table copies the entries
    // or keeps pointers to them.
    AfxRegisterStringTable(kOclMessages);
}
