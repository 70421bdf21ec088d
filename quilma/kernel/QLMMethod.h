#pragma once
// A member function of a class: virtual and pure flags, pre- and
// post-condition beside the body, the places of the three zones in the
// method's text file, and the messages that invoke it.

#include "quilma/kernel/QLMMember.h"

class QLMMessage;
using QLMMessageArray = CArray<QLMMessage*, QLMMessage*>;

class QLMMethod : public QLMMember
{
    DECLARE_SERIAL(QLMMethod)
public:
    explicit QLMMethod(const CString& name = CString(), const CString& description = CString(),
                       QLMProjectEntity* owner = nullptr);

    CString GetPropertiesTitle() override { return "Method properties"; }
    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // A C++ identifier, operator or conversion operator name; no type of the
    // project but the owning class; no method of the class with that name and
    // the same parameter types.
    BOOL Rename(const CString& name) override;
    // Constructors (no name) and the destructor ("~") have no browser item.
    BOOL ShowInTree() override;
    QLMProjectEntity* Clone() override;
    void CopyTo(QLMProjectEntity* other) override;
    int GetImage() override;
    int GetSelectedImage() override { return GetImage(); }
    bool Accept(Visitor* visitor) override;
    void Serialize(CArchive& ar) override;

    virtual void SetBodyStart(int value) { m_bodyStart = value; }
    virtual int GetBodyStart() { return m_bodyStart; }
    virtual void SetBodyEnd(int value) { m_bodyEnd = value; }
    virtual int GetBodyEnd() { return m_bodyEnd; }
    virtual void SetPreconditionStart(int value) { m_preconditionStart = value; }
    virtual int GetPreconditionStart() { return m_preconditionStart; }
    virtual void SetPreconditionEnd(int value) { m_preconditionEnd = value; }
    virtual int GetPreconditionEnd() { return m_preconditionEnd; }
    virtual void SetPostconditionStart(int value) { m_postconditionStart = value; }
    virtual int GetPostconditionStart() { return m_postconditionStart; }
    virtual void SetPostconditionEnd(int value) { m_postconditionEnd = value; }
    virtual int GetPostconditionEnd() { return m_postconditionEnd; }
    virtual void SetBodyTextState(short state) { m_bodyTextState = state; }
    virtual short GetBodyTextState() { return m_bodyTextState; }
    virtual void SetBodyFile(const CString& file) { m_bodyFile = file; }
    virtual CString GetBodyFile() { return m_bodyFile; }
    virtual void SetReservedValue(int value) { m_reservedValue = value; }
    virtual int GetReservedValue() { return m_reservedValue; }
    virtual void SetVirtual(BOOL isVirtual) { m_isVirtual = isVirtual; }
    virtual BOOL IsVirtual() { return m_isVirtual; }
    virtual void SetPure(BOOL isPure) { m_isPure = isPure; }
    virtual BOOL IsPure() { return m_isPure; }
    virtual QLMSemanticInfo* GetPrecondition() { return m_precondition.Get(); }
    virtual QLMSemanticInfo* GetPostcondition() { return m_postcondition.Get(); }
    virtual int AddText(const CString& text) { return int(m_texts.Add(text)); }
    virtual void RemoveText(const CString& text);
    virtual CStringArray& GetTexts() { return m_texts; }
    // name( p1:T1,p2:T2)
    virtual CString GetDeclarationText();
    // name(p1,p2)
    virtual CString GetCallText();
    // Hands the undoable deletion to the command manager and answers its
    // result; 0 and no change without one.
    virtual int Delete();
    // The messages that call the method; not owned (each message keeps itself listed).
    virtual int AddMessage(QLMMessage* message) { return m_messages.Add(message); }
    virtual void RemoveMessage(QLMMessage* message);
    virtual QLMMessage* FindMessage(const CString& name);
    // A new array (never null) that the caller deletes.
    virtual QLMMessageArray* FindMessages(const CString& name);
    virtual QLMMessageArray& GetMessages() { return m_messages; }
    // Takes the first entry equal to the message out of the list.
    void RemoveFirstMessage(QLMMessage* message);
    // The declaration in the generated class section.
    virtual CString GenerateDeclaration();
    // The definition in mode 0 (`_internal` body), 1 (checked wrapper) or 2
    // (plain); the second text is left untouched.
    virtual CString GenerateDefinition(CString& second, int mode);
    // The values a post-condition captures at the entry of the method
    // ("@pre", oclIsNew), as the code generator writes them there: the
    // method's texts, stored with it.
    virtual void AddSnapshotDeclaration(const CString& line) { m_texts.Add(line); }
    virtual CStringArray& GetSnapshotDeclarations() { return m_texts; }
    // The OCL pre- and post-condition: an empty text empties the record;
    // another is stored with its check code when it translates to a Boolean
    // expression, else refused with the error text (FALSE, record emptied).
    // The conditions as the property pages edit them, like QLMClass::AnalyseInvariant.
    int AnalysePrecondition(const CString& text, CString& error, CString& warning, int kind, int flags);
    int AnalysePostcondition(const CString& text, CString& error, CString& warning, int kind, int flags);
    virtual BOOL SetPreconditionText(const CString& text, CString& error, CString& code, int kind,
                                     QLMType** type);
    virtual BOOL SetPostconditionText(const CString& text, CString& error, CString& code, int kind,
                                      QLMType** type);

private:
    // Announces the body file to the files tree: a header when it ends in "h".
    void ReportBodyFile();

    int m_bodyStart = 0;
    int m_bodyEnd = 0;
    int m_preconditionStart = 0;
    int m_preconditionEnd = 0;
    int m_postconditionStart = 0;
    int m_postconditionEnd = 0;
    short m_bodyTextState = 0;
    CString m_bodyFile;
    int m_reservedValue = 0;
    BOOL m_isVirtual = FALSE;
    BOOL m_isPure = FALSE;
    SemanticInfoSlot m_precondition;
    SemanticInfoSlot m_postcondition;
    CStringArray m_texts;
    QLMMessageArray m_messages;
};
