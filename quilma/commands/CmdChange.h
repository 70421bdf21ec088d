#pragma once
// The base of the commands that change one property of a model entity. The
// property is named by a code (0 to 30); the command saves the property's old
// value when it is built, applies the new one in Execute and puts the old one
// back in Unexecute. Two forms: (entity, code, value), where the value is a
// number, a flag or an object pointer as the code needs, and (entity, code,
// text). A code a class does not know saves nothing and changes nothing.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"
#include "quilma/commands/CmdCommand.h"

class CmdChange : public CmdCommand
{
public:
    ~CmdChange() override;

    int GetPropertyCode() const { return m_code; }

protected:
    CmdChange(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChange(QLMProjectEntity* entity, int code, const CString& text);

    // "changing " followed directly by the word.
    static CString Changing(const char* word);

    int m_code = 0;
    INT_PTR m_oldValue = 0;
    CString m_oldText;
    INT_PTR m_newValue = 0;
    CString m_newText;
    void* m_oldObject = nullptr;
    void* m_newObject = nullptr;
};
