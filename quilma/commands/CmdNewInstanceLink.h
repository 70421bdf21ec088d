#pragma once
// Links two instances of a scenario (the link "InstanceLink" of the first
// one's scenario, from the first to the second; a link of an instance to
// itself is attached to it once).

#include "quilma/commands/CmdNew.h"

class QLMInstance;
class QLMInstanceLink;

class CmdNewInstanceLink : public CmdNew
{
public:
    CmdNewInstanceLink(QLMInstance* source, QLMInstance* target);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add link"; }
    QLMInstanceLink* GetLink() const;

private:
    QLMInstance* m_source = nullptr;
    QLMInstance* m_target = nullptr;
};
