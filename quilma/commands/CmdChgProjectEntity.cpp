/*
 * Applies one change to an entity, picked by code, and takes it back using the value read at
 * construction. Description and stereotype are set directly, whereas a rename goes through
 * ExecuteRename, which notes its side effects (an association renamed, a method turned into a
 * constructor) in member fields. UnexecuteRename reads those fields to reverse just what happened.
 * They describe the latest execution alone, so an undo has to follow the execution it reverses.
 */
#include "quilma/commands/CmdChgProjectEntity.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/commands/UpdateDiagramsShowing.h"
#include "quilma/kernel/QLMType.h"

#include "quilma/commands/ChangeSupport.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/CGraphicalInfo.h"
#include "quilma/kernel/CopyGraphicalInfo.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/kernel/StereotypeManager.h"

#include <memory>

using namespace ChangeSupport;

namespace
{

// Compares addresses and reads nothing through the stereotype pointer, so it can be asked about a
// stereotype deleted since the command was made.
bool Lists(CObList* list, Stereotype* stereotype)
{
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
        if (list->GetNext(pos) == stereotype)
            return true;
    return false;
}

const char* const kNameClash = "There is a name clash. Please choose another name.";

// Without a kernel interface there is no tree and nothing happens. An entity that has no item yet
// is appended, provided ShowInTree allows it.
void UpdateTreeItem(QLMProjectEntity* entity)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr)
        return;
    ProjectTreeLink& tree = kernel->GetTreeLink();
    // An item shown already takes the new name in place, keeping what lies
    // below it.
    if (tree.FindItem(entity->GetId()) != nullptr)
        tree.Update(entity->GetId(), FALSE);
    else if (entity->ShowInTree())
        tree.Append(entity->GetId());
}
} // namespace

CmdChgProjectEntity::CmdChgProjectEntity(QLMProjectEntity* entity, int code, INT_PTR value)
    : CmdChange(entity, code, value), m_projectEntity(entity)
{
    Save();
}

CmdChgProjectEntity::CmdChgProjectEntity(QLMProjectEntity* entity, int code, const CString& text)
    : CmdChange(entity, code, text), m_projectEntity(entity)
{
    Save();
}

CmdChgProjectEntity::~CmdChgProjectEntity() = default;

// Runs from the constructors, so undo goes back to the state at the time the command was made, not
// at the time it was executed.
void CmdChgProjectEntity::Save()
{
    switch (m_code)
    {
    case 0:
        m_oldText = m_projectEntity->GetName();
        break;
    case 1:
        m_oldText = m_projectEntity->GetDescription();
        break;
    case 2:
        m_oldObject = m_projectEntity->GetStereotype();
        break;
    default:
        break;
    }
}

CString CmdChgProjectEntity::GetDescription()
{
    switch (m_code)
    {
    case 0:
        return Changing("name");
    case 1:
        return Changing("description");
    case 2:
        return Changing("stereotype");
    default:
        return Changing("undefined");
    }
}

int CmdChgProjectEntity::Execute()
{
    if (HasFailed())
        return 0;
    switch (m_code)
    {
    case 0:
        if (!ExecuteRename())
            return 0;
        break;
    case 1:
        m_projectEntity->SetDescription(m_newText);
        RefreshWindow(m_projectEntity);
        break;
    case 2:
        // Must come before the stereotype is set: a copy taken afterwards would already hold the
        // stereotype's drawing attributes. It is taken again on each redo.
        KeepSymbolAttributes();
        SetStereotypeOf(m_newObject);
        break;
    default:
        break;
    }
    return SetExecuted();
}

int CmdChgProjectEntity::Unexecute()
{
    // A failed command has nothing to take back, so undo answers 1 here where Execute answers 0.
    if (HasFailed())
        return 1;
    switch (m_code)
    {
    case 0:
        UnexecuteRename();
        break;
    case 1:
        m_projectEntity->SetDescription(m_oldText);
        RefreshWindow(m_projectEntity);
        break;
    case 2:
        // The old stereotype goes back first and the kept attributes after it, so that whatever
        // attaching the stereotype does to the symbol is overwritten by what was there before.
        SetStereotypeOf(m_oldObject);
        RestoreSymbolAttributes();
        break;
    default:
        break;
    }
    return ClearExecuted();
}

void CmdChgProjectEntity::SetStereotypeOf(void* value)
{
    // A stereotype deleted or given another kind since the command was made
    // no longer fits the entity: the entity gets none rather than one the
    // manager no longer lists.
    auto* stereotype = static_cast<Stereotype*>(value);
    if (stereotype != nullptr && !FitsEntity(stereotype))
        stereotype = nullptr;
    m_projectEntity->SetStereotype(stereotype);
    RefreshWindowUnlocked(m_projectEntity);
    RedrawDiagramsOf(m_projectEntity);
}

// An entity without a symbol leaves the change code at 0. The duplicate belongs to this command
// and replaces the one from an earlier execution.
void CmdChgProjectEntity::KeepSymbolAttributes()
{
    CObiectGrafic* symbol = FindSymbol(m_projectEntity->GetId());
    CGraphicalInfo* record = symbol != nullptr ? symbol->GetGraphicalInfo() : nullptr;
    m_symbolAttributes.reset(DuplicateGraphicalInfo(record));
    m_symbolChangeCode = record != nullptr ? record->GetChangeCode() : 0;
}

void CmdChgProjectEntity::RestoreSymbolAttributes()
{
    CObiectGrafic* symbol = FindSymbol(m_projectEntity->GetId());
    CGraphicalInfo* record = symbol != nullptr ? symbol->GetGraphicalInfo() : nullptr;
    // The symbol is looked up afresh, since it may have gone since Execute. With no record, or a
    // copy that does not succeed, the change code and the redraw are skipped.
    if (record == nullptr || !CopyGraphicalInfo(record, m_symbolAttributes.get()))
        return;
    record->SetChangeCode(m_symbolChangeCode);
    RedrawDiagramsOf(m_projectEntity);
}

// Without a manager no stereotype fits, so SetStereotypeOf then leaves the entity with none.
bool CmdChgProjectEntity::FitsEntity(Stereotype* stereotype) const
{
    if (!StereotypeManager::HasInstance())
        return false;
    // The list is handed over to this function and freed on return; the stereotypes it points to
    // are not.
    std::unique_ptr<CObList> fitting(StereotypeManager::GetInstance()->GetStereotypesFor(m_projectEntity, 0));
    return fitting != nullptr && Lists(fitting.get(), stereotype);
}

// Returns 1 when the name was taken and 0 after a refusal. Both side-effect pointers are cleared
// first, so that a redo starts without the traces of an earlier run.
int CmdChgProjectEntity::ExecuteRename()
{
    QLMProjectEntity* entity = m_projectEntity;
    m_renamedAssociation = nullptr;
    m_constructorClass = nullptr;
    // A dummy type takes a short path: no association, constructor or tree item is considered, a
    // refusal is reported as a clash, and the owner's diagrams are redrawn.
    if (entity->IsA("QLMDummyType"))
    {
        if (!entity->Rename(m_newText))
        {
            SetErrorCode(int(entity->GetId()));
            SetError(kNameClash);
            return 0;
        }
        RefreshWindow(entity);
        RedrawDiagramsOf(entity->GetOwner());
        return 1;
    }
    if (entity->IsA("QLMSimpleClass"))
    {
        // The association is renamed ahead of its class, and its old name is read before that. If
        // the class then refuses the name, the association has to be given the old one back.
        if (QLMAssociation* association = static_cast<QLMSimpleClass*>(entity)->GetOwnedAssociation())
        {
            m_renamedAssociation = association;
            m_associationOldName = association->GetName();
            association->Rename(m_newText);
        }
    }
    if (!entity->Rename(m_newText))
    {
        // Nothing of the refused rename stays.
        if (m_renamedAssociation != nullptr)
            m_renamedAssociation->SetName(m_associationOldName);
        m_renamedAssociation = nullptr;
        SetErrorCode(int(entity->GetId()));
        // One reason: the rule a malformed name breaks, else the clash with
        // the name that is taken.
        const bool operatorName = entity->IsA("QLMMethod") && (IsOperatorName(m_newText) ||
                                                               IsConversionOperatorName(m_newText));
        // An operator name is no plain identifier, so for a method the identifier rule would give
        // a misleading reason. Its rule stays empty and the refusal is reported as a clash.
        const CString rule = operatorName ? CString() : WhyNotCppIdentifier(m_newText);
        if (!rule.IsEmpty())
        {
            ShowError(rule, 0, entity->GetId());
            return 0;
        }
        ShowError(kNameClash, 0, entity->GetId());
        QLMProject* project = entity->GetProject();
        // If a type in the project holds the wanted name, the user is also pointed to it by its
        // qualified name. Without a project, or when something other than a type is in the way,
        // the clash message stands alone.
        if (QLMType* type = project != nullptr ? project->FindType(m_newText) : nullptr)
            ShowInformation("See : " + QLMKernelInterface::GetQualifiedName(type, "\\") + ".", 0,
                            type->GetId());
        return 0;
    }
    if (entity->ShowInTree())
    {
        QLMProjectEntity* owner = entity->GetOwner();
        auto* method = dynamic_cast<QLMMethod*>(entity);
        auto* cls = dynamic_cast<QLMClass*>(owner);
        if (method != nullptr && cls != nullptr && cls->GetName() == m_newText)
        {
            // The method becomes a constructor. A constructor stays where it
            // is, and the destructor stops being one: the class lists each
            // member once, as its file must.
            m_constructorClass = cls;
            // The place has to be found before RemoveMethod loses it. Renaming Open, third method
            // of class File, to File keeps index 2, and undo inserts it there again; -1 means the
            // method was not in the ordinary list.
            m_methodIndex = -1;
            for (int i = 0; i < cls->GetMethods().GetSize(); ++i)
            {
                if (cls->GetMethods()[i] == method)
                {
                    m_methodIndex = i;
                    break;
                }
            }
            // The two flags and the type are read before the class is changed, because undo needs
            // to know which of its lists the method came from.
            m_wasConstructor = false;
            for (int i = 0; i < cls->GetConstructors().GetSize() && !m_wasConstructor; ++i)
                m_wasConstructor = cls->GetConstructors()[i] == method;
            m_wasDestructor = cls->GetDestructor() == method;
            m_methodType = method->GetType();
            if (m_wasDestructor)
                cls->SetDestructor(nullptr);
            cls->RemoveMethod(method);
            // A class counts the types of its methods; a constructor's stay counted.
            if (m_methodIndex >= 0)
            {
                LockWindow();
                method->DetachTypeUses(cls);
                UnlockWindow();
            }
            // As a constructor the method carries an empty name and the undefined type. Its
            // earlier name is in m_oldText and its earlier type in m_methodType.
            method->SetName("");
            method->SetType(cls->GetUndefinedType());
            // A method that was a constructor already is still in that list, and adding it again
            // would list it twice.
            if (!m_wasConstructor)
                cls->AddConstructor(method);
        }
    }
    ShowRename();
    if (m_constructorClass != nullptr || entity->IsA("QLMInheritableType"))
        RefreshWindow(entity);
    return 1;
}

// Works back from the constructor change to the name and then the association, and clears each
// side-effect pointer once it is dealt with.
int CmdChgProjectEntity::UnexecuteRename()
{
    QLMProjectEntity* entity = m_projectEntity;
    if (m_constructorClass != nullptr)
    {
        auto* method = static_cast<QLMMethod*>(entity);
        // The type returns before AttachTypeUses runs, so that the uses are counted for the
        // method's real type and not for the undefined one.
        method->SetType(m_methodType);
        if (!m_wasConstructor)
            m_constructorClass->RemoveConstructor(method);
        if (m_wasDestructor)
            m_constructorClass->SetDestructor(method);
        else if (!m_wasConstructor)
        {
            QLMMethodArray& methods = m_constructorClass->GetMethods();
            // The list may have changed length since. With three methods an index of 3 still
            // inserts, at the end; a larger one, or -1, appends.
            if (m_methodIndex >= 0 && m_methodIndex <= methods.GetSize())
                methods.InsertAt(m_methodIndex, method);
            else
                methods.Add(method);
            LockWindow();
            method->AttachTypeUses(m_constructorClass);
            UnlockWindow();
        }
        // Cleared before ShowRename, which tests it: from here the method is shown by its own
        // ShowInTree answer again.
        m_constructorClass = nullptr;
    }
    entity->SetName(m_oldText);
    if (m_renamedAssociation != nullptr)
    {
        m_renamedAssociation->SetName(m_associationOldName);
        m_renamedAssociation = nullptr;
    }
    if (entity->IsA("QLMDummyType"))
        RedrawDiagramsOf(entity->GetOwner());
    else
        ShowRename();
    RefreshWindow(entity);
    return 1;
}

void CmdChgProjectEntity::ShowRename()
{
    QLMProjectEntity* entity = m_projectEntity;
    QLMProjectEntity* owner = entity->GetOwner();
    // A method just made a constructor takes this branch whatever ShowInTree answers, so its
    // diagrams and tree item follow the change too.
    if (entity->ShowInTree() || m_constructorClass != nullptr)
    {
        if (owner != nullptr && (owner->IsA("QLMState") || owner->IsA("QLMAssociation")))
            RedrawDiagramsOf(owner);
        else if (entity->IsKindOf(RUNTIME_CLASS(QLMType)))
        {
            // A type shown in many large diagrams takes a while.
            DeletionSupport::BeginWaitCursor();
            UpdateDiagramsShowingTypeName(static_cast<QLMType*>(entity));
            DeletionSupport::EndWaitCursor();
        }
        else
            RedrawDiagramsOf(entity);
        UpdateTreeItem(entity);
    }
    else
    {
        RedrawDiagramsOf(owner);
    }
}
