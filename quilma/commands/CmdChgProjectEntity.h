#pragma once
// Changes the name (code 0), the description (1) or the stereotype (2, the
// value a stereotype pointer or null) of any entity.
//
// Renaming a method to its class's name makes it a constructor; renaming an
// association class renames its association too. Undo gives back all of it:
// the old names, and the method among the methods at its old place with its
// type. A refused rename changes nothing. Attaching a stereotype copies its
// drawing attributes onto the entity's symbol; undo gives the symbol back
// the attributes it had.

#include "quilma/commands/CmdChange.h"

#include <memory>

class CGraphicalInfo;
class QLMAssociation;
class QLMClass;
class QLMProjectEntity;
class QLMType;
class Stereotype;

class CmdChgProjectEntity : public CmdChange
{
public:
    CmdChgProjectEntity(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgProjectEntity(QLMProjectEntity* entity, int code, const CString& text);
    ~CmdChgProjectEntity() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    void Save();
    int ExecuteRename();
    int UnexecuteRename();
    // The redraws and the browser item after a rename (either way).
    void ShowRename();
    // Attaches the stereotype only while the manager lists it and it fits
    // the entity; otherwise the entity gets none.
    void SetStereotypeOf(void* value);
    bool FitsEntity(Stereotype* stereotype) const;
    // The symbol's attributes before a stereotype changes them, and back.
    void KeepSymbolAttributes();
    void RestoreSymbolAttributes();

    QLMProjectEntity* m_projectEntity = nullptr;
    // What the last rename did besides the name.
    QLMAssociation* m_renamedAssociation = nullptr;
    CString m_associationOldName;
    QLMClass* m_constructorClass = nullptr;
    int m_methodIndex = -1;
    bool m_wasConstructor = false;
    bool m_wasDestructor = false;
    QLMType* m_methodType = nullptr;
    // What the entity's symbol looked like before the stereotype came.
    std::unique_ptr<CGraphicalInfo> m_symbolAttributes;
    int m_symbolChangeCode = 0;
};
