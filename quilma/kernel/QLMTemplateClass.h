#pragma once
// The generic class: an ordered list of formal template arguments (owned by
// the project's and the module's lists) that labels the class and whose
// changes reach its instantiations and the relations that bind them.

#include "quilma/kernel/QLMClass.h"

class QLMDummyType;

class QLMTemplateClass : public QLMClass
{
    DECLARE_SERIAL(QLMTemplateClass)
public:
    explicit QLMTemplateClass(const CString& name = CString(), const CString& description = CString(),
                              QLMProjectEntity* owner = nullptr);

    CString GetPropertiesTitle() override { return "Template class properties"; }
    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // Its part of the model check ("Verify model").
    int Check(SCheckResultArray& results) override;
    void Serialize(CArchive& ar) override;
    // The template-class visit; visitors hand the class on to QLMClass::Accept
    // for its class part.
    bool Accept(Visitor* visitor) override;
    // Name[T,Integer N=10]; the C++ label with "<" and ">".
    CString GetLabel() override;
    CString GetCppLabel() override;
    // Owner::Name[*,*].
    CString GetQualifiedLabel() override;
    QLMDummyTypeArray* GetUnboundFormalArguments() override;
    QLMTypeArray* GetInvolvedTypes() override;

    // The first template to take an argument becomes its owner template.
    virtual int AddFormalArgument(QLMDummyType* argument);
    virtual void RemoveFormalArgument(QLMDummyType* argument);
    virtual QLMDummyType* FindFormalArgumentByName(const CString& name);
    virtual QLMDummyTypeArray* FindFormalArgumentsByName(const CString& name);
    virtual QLMDummyTypeArray& GetFormalArguments() { return m_formalArguments; }
    // Empties the list; the arguments this template owned lose their owner.
    void ReleaseFormalArguments();
    virtual void SetPendingArgumentIndex(int index) { m_pendingIndex = index; }
    virtual int GetPendingArgumentIndex() { return m_pendingIndex; }
    // Brings the instantiations and the bindings of the relations in line.
    virtual void PropagateFormalArguments();
    // A new argument "G", "G1", "G2" ... (the caller propagates).
    virtual QLMDummyType* CreateFormalArgument();
    // Null for a taken name or one the module refuses.
    virtual QLMDummyType* CreateNamedFormalArgument(const CString& name, int isPredefinedType,
                                                    const CString& typeName, const CString& defaultValue);
    // The labels joined by ",".
    virtual CString GetFormalArgumentsText();
    // Lowers the argument's use count, removes it and remembers the index;
    // an index outside the list is reported and changes nothing.
    virtual void RemoveFormalArgumentAt(int index);

    // 0 with the message when the class has one argument only.
    int CanRemoveFormalArgument(int index);
    int OnFormalArgumentsChanged(const CString& /*text*/) { return 1; }
    // Every member's references to the argument become "Undefined"; an index
    // outside the list is reported.
    int ForgetFormalArgument(int index);
    // The first capital letter no argument starts with; with A to Z taken,
    // after the report, the first free of "G", "G1", ...
    CString MakeDefaultFormalName();

    void CopyFrom(QLMTemplateClass& other);
    void ClearContents();

private:
    QLMDummyTypeArray m_formalArguments;
    int m_pendingIndex = -1;
};
