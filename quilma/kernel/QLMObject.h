#pragma once
// An object of an object or interaction scenario: an instance of a class
// (or of none yet).

#include "quilma/kernel/QLMDiagramEntity.h"

class QLMInstanceLink;

class QLMObject : public QLMInstance
{
    DECLARE_SERIAL(QLMObject)
public:
    explicit QLMObject(const CString& name = CString(), const CString& description = CString(),
                       QLMProjectEntity* owner = nullptr);

    CString GetPropertiesTitle() override { return "Object properties"; }
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // A C++ identifier that no other instance of the scenario carries.
    BOOL Rename(const CString& name) override;
    int GetImage() override { return 11; }
    int GetSelectedImage() override { return 11; }
    // Its links, then a warning when it has no class yet.
    int Check(SCheckResultArray& results) override;
    void Serialize(CArchive& ar) override;
    QLMInheritableType* GetInstanceClass() override { return m_class; }
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;

    virtual void SetClass(QLMInheritableType* cls) { m_class = cls; }
    virtual QLMInheritableType* GetClass() { return m_class; }
    // The class's name, or "Undefined".
    virtual CString GetClassNameText();

    // The identifier of the first link joining this object and the other, in
    // either direction; 0 when none does.
    QLMKERNELID FindLinkTo(QLMObject* other);
    // A new link from this object to the other (not registered), in both
    // relation lists and the scenario's links; null with a message when the
    // two are linked already.
    QLMInstanceLink* CreateLinkTo(QLMObject* other);

private:
    QLMInheritableType* m_class = nullptr;
};
