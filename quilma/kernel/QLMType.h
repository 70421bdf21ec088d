#pragma once
// The abstract root of everything that can type an attribute, a parameter, a
// role or a formal template argument: renaming and deletion of types, their
// clients, their labels and the tests on the predefined type names.

#include "quilma/kernel/QLMDiagramEntity.h"

class QLMType;
using QLMTypeArray = CArray<QLMType*, QLMType*>;

// String resources naming the kind of a client of a type ("Clients of" dialog).
enum : DWORD
{
    IDS_CLIENT_CLASS = 61225,
    IDS_CLIENT_OBJECT = 61226,
    IDS_CLIENT_PROPERTY = 61227
};

class QLMType : public QLMDiagramEntity
{
    DECLARE_DYNAMIC(QLMType)
public:
    explicit QLMType(const CString& name = CString(), const CString& description = CString(),
                     QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // Keeps the project's and the modules' indexes of types by name in step.
    void SetName(const CString& name) override;
    // Refuses the owner's name, a name that is no C++ identifier and the name
    // of another type of the project; a class's top state must accept it too.
    BOOL Rename(const CString& name) override;
    int GetImage() override { return 3; }
    int GetSelectedImage() override { return 3; }
    // Properties (attributes, parameters ...) typed with this type; always TRUE.
    BOOL GetClients(QLMEntityArray& clients, CDWordArray& kinds) override;
    // A library class bound into the open project (simple or template class delegate).
    BOOL IsBoundLibraryClass();
    // The relation's client of this type, when it has one: the target of a
    // relation from this type that is an association with a navigable client
    // role, the source of one towards it.
    void AppendRelationClient(QLMRelation* relation, QLMEntityArray& clients, CDWordArray& kinds);
    // Hands the undoable type deletion to the command manager: 1, or 0 and no
    // change without one.
    BOOL Delete() override;

    virtual BOOL IsCompatibleWith(QLMType* type);
    // Whether the type may stand where the other type is expected.
    virtual BOOL ConformsTo(QLMType* type) = 0;
    virtual BOOL Involves(QLMType* type);
    virtual CString GetLabel() = 0;
    virtual CString GetCppLabel() = 0;
    virtual CString GetQualifiedLabel() = 0;
    // A new array (the caller deletes it) of the formal arguments left unbound.
    virtual QLMDummyTypeArray* GetUnboundFormalArguments() = 0;
    // A new array (the caller deletes it): this type and what it involves.
    virtual QLMTypeArray* GetInvolvedTypes();
    virtual BOOL IsNumeric();
    virtual BOOL IsBoolean();
    virtual BOOL IsString();
    virtual BOOL IsChar();
    virtual BOOL IsEnumerated() { return FALSE; }
    virtual BOOL IsVoid();
    virtual void RegisterUse(QLMProjectEntity* /*user*/) {}
    virtual void ReleaseUse(QLMProjectEntity* /*user*/) {}

protected:
    // The class-specific step of a rename once the name is free (classes
    // rename their top state first).
    virtual BOOL AcceptNewName(const CString& /*name*/) { return TRUE; }
};
