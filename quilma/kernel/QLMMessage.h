#pragma once
// A call of an operation sent to an object along an instance link: the called
// method, the receiver, its number in the interaction, a synchronisation kind
// and one argument text per parameter of the method.

#include "framework/core/Collections.h"
#include "quilma/kernel/QLMProjectEntity.h"

class QLMInheritableType;
class QLMMethod;
class QLMObject;
class QLMSemanticInfo;

using QLMSemanticInfoArray = CArray<QLMSemanticInfo*, QLMSemanticInfo*>;

class QLMMessage : public QLMProjectEntity
{
    DECLARE_SERIAL(QLMMessage)
public:
    explicit QLMMessage(const CString& name = CString(), const CString& description = CString(),
                        QLMProjectEntity* owner = nullptr);
    ~QLMMessage() override;

    CString GetPropertiesTitle() override { return "Message properties"; }
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // Any name: 1.
    BOOL Rename(const CString& name) override;
    void Serialize(CArchive& ar) override;

    // Plain accessors; SetOperation is the change that keeps the method's list
    // and the argument records in step.
    virtual void AssignOperation(QLMMethod* operation) { m_operation = operation; }
    virtual QLMMethod* GetOperation() { return m_operation; }
    virtual void SetReceiver(QLMObject* receiver) { m_receiver = receiver; }
    virtual QLMObject* GetReceiver() { return m_receiver; }
    virtual void SetNumber(int number) { m_number = number; }
    virtual int GetNumber() { return m_number; }
    // Detaches, leaves its link and is freed through the reclaimer.
    virtual BOOL Delete();
    // Leaves its method's list; no operation and no argument records.
    virtual void Detach();
    // "3. obj1: move(x,y)"; "Undefined" stands for a missing receiver or operation.
    virtual CString GetLabel();
    // "(" the argument texts separated by "," ")".
    virtual CString GetArgumentsText();
    virtual QLMInheritableType* GetReceiverClass();
    virtual CString GetOperationName();

    // Another method (or none): the message moves to its list and gets one
    // empty argument record per parameter. The same method changes nothing.
    void SetOperation(QLMMethod* operation);
    void SetSynchronization(int kind) { m_synchronization = kind; }
    int GetSynchronization() const { return m_synchronization; }
    QLMSemanticInfoArray& GetArguments() { return m_arguments; }
    // The argument text at the position, empty where a file gave fewer records.
    CString GetArgumentText(int index);
    // All argument records freed; one empty record per parameter of the
    // operation (none without one).
    void ResetArguments();
    // The record at the position, appending empty ones where a file gave
    // fewer; null for a position outside the operation's parameters.
    QLMSemanticInfo* ProvideArgument(int index);
    // Checks the text as the argument of the operation's parameter at the
    // position (its type, in the sending object's class): TRUE, or FALSE
    // with the error.
    BOOL CheckArgument(int index, const CString& text, CString& error);
    // The end of the message's link that sends it (the receiver's other end;
    // a self link's only end), or null.
    QLMObject* GetSender();
    // Whether its owner (a link, a concrete state, a send clause) holds it:
    // a message a page took away at once is held by nothing.
    bool IsHeld();

    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;

private:
    void FreeArguments();

    QLMMethod* m_operation = nullptr;
    QLMObject* m_receiver = nullptr;
    int m_number = 0;
    QLMSemanticInfoArray m_arguments;
    int m_synchronization = 0;
};

using QLMMessageArray = CArray<QLMMessage*, QLMMessage*>;
