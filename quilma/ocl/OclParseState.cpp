/*
 * Keeps one state for the whole process behind the functions of OclParseState. The scanner fills
 * the text stacks, the number slot and the positions, and the parser actions take the texts out
 * and find their positions by key. Begin and End leave the root alone, since it passes from the
 * parser to ParseOcl, which empties it. Two parses must not overlap, as they would share this
 * state.
 */
#include "quilma/ocl/OclParseState.h"

#include "quilma/kernel/IdTriples.h"
#include "quilma/ocl/EAFeatureCall.h"

#include <cstdlib>

namespace
{

struct State
{
    OclTextStack names;
    OclTextStack typeNames;
    OclTextStack strings;
    OclText number;
    DWORD nextKey = 1;
    bool active = false;
    EAExpression* root = nullptr;
};

State& S()
{
    static State state;
    return state;
}

void FreeNumber()
{
    std::free(S().number.text);
    S().number = OclText{};
}

} // namespace

namespace OclParseState
{

OclTextStack& Names()
{
    return S().names;
}

OclTextStack& TypeNames()
{
    return S().typeNames;
}

OclTextStack& Strings()
{
    return S().strings;
}

bool Begin()
{
    End();
    S().nextKey = 1;
    // The chain stops at the first Reset that fails, and End then frees the stacks already set up.
    const bool ok = S().names.Reset("CAR_CONTROL_NAME") && S().typeNames.Reset("CAR_CONTROL_TYPE") &&
                    S().strings.Reset("CAR_CONTROL_STR");
    if (!ok) {
        End();
        return false;
    }
    S().active = true;
    return true;
}

void End()
{
    S().names.Free();
    S().typeNames.Free();
    S().strings.Free();
    FreeNumber();
    IdTriples::Reset();
    S().active = false;
}

bool IsActive()
{
    return S().active;
}

void Reset()
{
    End();
    S().nextKey = 1;
    S().root = nullptr;
    EAFeatureCall::ResetAuxNumber();
}

DWORD NextKey()
{
    DWORD key = S().nextKey++;
    // After 0xFFFFFFFF the counter wraps to 0 and is moved on to 1, which keeps 0 from being
    // handed out.
    if (S().nextKey == 0)
        S().nextKey = 1;
    return key;
}

void RecordPosition(DWORD key, int nLine, int nOffset, int nLength)
{
    IdTriples::Set(key, nLine, nOffset, nLength);
}

void GetPosition(DWORD key, int& nLine, int& nOffset, int& nLength)
{
    IdTriples::Get(key, nLine, nOffset, nLength);
}

void SetNumber(char* pszCopy, DWORD key)
{
    FreeNumber();
    S().number = OclText{pszCopy, key};
}

OclText TakeNumber()
{
    const OclText number = S().number;
    // Emptying the slot keeps a later FreeNumber from freeing the copy its taker now owns.
    S().number = OclText{};
    return number;
}

EAExpression* GetRoot()
{
    return S().root;
}

void SetRoot(EAExpression* pRoot)
{
    S().root = pRoot;
}

} // namespace OclParseState
