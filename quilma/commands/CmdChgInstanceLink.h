#pragma once
// Changes a link's navigation path text: code 32 the path towards the
// source, 33 the path towards the target. The text was checked by the page;
// undo gives back the whole record.

#include "quilma/commands/ChangeSupport.h"
#include "quilma/commands/CmdChange.h"

class QLMInstanceLink;
class QLMSemanticInfo;

class CmdChgInstanceLink : public CmdChange
{
public:
    CmdChgInstanceLink(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgInstanceLink(QLMProjectEntity* entity, int code, const CString& text);
    ~CmdChgInstanceLink() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    QLMSemanticInfo* Path();
    void Show();

    QLMInstanceLink* m_link = nullptr;
    ChangeSupport::SemanticRecord m_oldRecord;
};
