/*
 * Stores the code and new value for the derived change commands; a number is also kept as a
 * pointer, for codes that mean an object.
 */
#include "quilma/commands/CmdChange.h"

CmdChange::CmdChange(QLMProjectEntity* entity, int code, INT_PTR value)
    : m_code(code), m_newValue(value), m_newObject(reinterpret_cast<void*>(value))
{
    SetEntity(entity);
}

CmdChange::CmdChange(QLMProjectEntity* entity, int code, const CString& text) : m_code(code), m_newText(text)
{
    SetEntity(entity);
}

CmdChange::~CmdChange() = default;

CString CmdChange::Changing(const char* word)
{
    return CString("changing ") + word;
}
