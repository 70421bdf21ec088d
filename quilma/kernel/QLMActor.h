#pragma once
// An actor of a use-case model, with its interface: methods it owns.

#include "quilma/kernel/QLMDiagramEntity.h"

class QLMMethod;
class QLMType;
class QLMUseCaseModule;

using QLMMethodArray = CArray<QLMMethod*, QLMMethod*>;

class QLMActor : public QLMDiagramEntity
{
    DECLARE_SERIAL(QLMActor)
public:
    explicit QLMActor(const CString& name = CString(), const CString& description = CString(),
                      QLMProjectEntity* owner = nullptr);
    // Frees the interface methods through the reclaimer.
    ~QLMActor() override;

    CString GetClassName() override;
    CString GetPropertiesTitle() override { return "Actor properties"; }
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // Any name: 1.
    BOOL Rename(const CString& name) override;
    void SetName(const CString& name) override;
    int GetImage() override { return 23; }
    int GetSelectedImage() override { return 23; }
    bool Accept(Visitor* visitor) override;
    // Its relations, then each interface method.
    int Check(SCheckResultArray& results) override;
    QLMIdArray* GetContents() override;
    // Hands the undoable deletion to the command manager; without one it
    // deletes its relations, is forgotten in the scenarios, leaves its model
    // and is freed. The AND of the relation deletions.
    BOOL Delete() override;
    void Serialize(CArchive& ar) override;

    // The interface methods, owned.
    virtual int AddInterfaceMethod(QLMMethod* method);
    virtual void RemoveInterfaceMethod(QLMMethod* method);
    virtual QLMMethod* FindInterfaceMethod(const CString& name);
    // A new array (never null) that the caller deletes.
    virtual QLMMethodArray* FindInterfaceMethods(const CString& name);
    virtual QLMMethodArray& GetInterfaceMethods() { return m_interfaceMethods; }
    // Each interface method forgets the type.
    virtual void TypeDeleted(QLMType* type);

    QLMUseCaseModule* GetUseCaseModule();
    // The owning model's visible types (a new array the caller deletes).
    CArray<QLMType*, QLMType*>* GetVisibleTypes();

    // The name "<New Method>" will give: "m" and the next counter value,
    // past the names the interface has.
    CString GetNewMethodName();
    int GetNewMethodNumber();
    // "<New Method>": a method of the "Undefined" type named as proposed,
    // added to the interface; null when the facade makes none.
    QLMMethod* AddNewInterfaceMethod();
    int GetMethodCounter() const { return m_methodCounter; }
    void SetMethodCounter(int counter) { m_methodCounter = counter; }

private:
    QLMMethodArray m_interfaceMethods;
    int m_methodCounter = 0; // not stored
};

using QLMActorArray = CArray<QLMActor*, QLMActor*>;
