#pragma once
// Deletes a type: a class (its members first, through an embedded macro of
// member deletions), a template class (with the formal arguments no other
// template uses), an instantiated class or a standard type. Undo gives back
// the type at its place in its module, its members, its formal arguments,
// its association-class link, its stereotypes and the type of every member
// that the deletion turned "Undefined".

#include "quilma/commands/ScenarioClassState.h"
#include "quilma/commands/CmdDelete.h"
#include "quilma/commands/CmdMacro.h"
#include "quilma/commands/TypeUseCounting.h"
#include "quilma/kernel/StereotypeManager.h"

#include <utility>
#include <vector>

class QLMAssociationClass;
class QLMBasicModule;
class QLMDummyType;
class QLMInstantiatedClass;
class QLMProperty;
class QLMType;

class CmdDelType : public CmdDelete
{
public:
    // Refused for a formal template argument.
    explicit CmdDelType(QLMType* type);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete entity"; }

    const CmdMacro& GetMemberDeletions() const { return m_members; }

protected:
    // The module that holds the type; null after the report.
    QLMBasicModule* Module();

private:
    // A formal argument the deletion took out of the lists (its use count reached 0).
    struct ReleasedArgument
    {
        QLMDummyType* argument;
        int moduleIndex;
        int projectIndex;
    };
    // A property whose type the deletion made "Undefined".
    struct RetypedProperty
    {
        QLMProperty* property;
        CString futureType;
    };

    void ReleaseFormalArguments();
    void RestoreFormalArguments();
    // Notes every reference to the type that the model's notice will undefine.
    void NoteReferences();
    // The boxes of the classes whose members the deletion retyped fit their texts.
    void FitBoxesOfRetypedMembers();

    CmdMacro m_members;
    std::vector<ReleasedArgument> m_releasedArguments;
    int m_formalsReleased = 0;
    int m_moduleIndex = -1;
    QLMAssociationClass* m_link = nullptr;
    int m_linkIndex = -1;
    StereotypeRemoval m_stereotypes;
    // The scenarios' objects of the class and the messages sent to them.
    ScenarioClassState m_scenarios;
    std::vector<RetypedProperty> m_retyped;
    // The uses of "Undefined" that the retyped members' classes now make.
    TypeUseCounting m_undefinedUses;
    std::vector<std::pair<QLMInstantiatedClass*, int>> m_undefinedArguments;
    // A framework class: its place among the module's framework classes and
    // the CLW location its deletion (the module's last one) cleared.
    int m_frameworkIndex = -1;
    bool m_clwCleared = false;
    CString m_clwPath;
    CString m_clwFileName;

    void TakeOutFrameworkClass(QLMType* type, QLMBasicModule* module);
    void PutBackFrameworkClass(QLMType* type, QLMBasicModule* module);
};
