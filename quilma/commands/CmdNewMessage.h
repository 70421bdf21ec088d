#pragma once
// Sends a new message "newMessage" from one instance to another along the
// link that joins them (either way); without one the command makes the link
// too. The message goes to the link's source and is numbered after the
// messages of the whole scenario.

#include "quilma/commands/CmdNew.h"
#include "quilma/commands/CmdNewInstanceLink.h"

#include <memory>

class QLMInstance;
class QLMInstanceLink;
class QLMMessage;
class QLMMethod;
class QLMObject;

class CmdNewMessage : public CmdNew
{
public:
    CmdNewMessage(QLMInstance* source, QLMInstance* target);
    // A message on the link to the receiver (one of its ends) calling the
    // operation (or none), with one empty argument per parameter.
    CmdNewMessage(QLMInstanceLink* link, QLMObject* receiver, QLMMethod* operation);
    ~CmdNewMessage() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add message"; }
    QLMInstanceLink* GetLink() const { return m_link; }
    // The link the command made, or null when it used one that was there.
    CmdNewInstanceLink* GetNewLink() const { return m_newLink.get(); }

private:
    QLMInstanceLink* m_link = nullptr;
    std::unique_ptr<CmdNewInstanceLink> m_newLink;
    int m_number = 0;
    bool m_receiverChosen = false;
};
