/*
 * Removes a type from its project and keeps enough notes to rebuild every tie it cut. The
 * constructor only queues member deletions. Execute releases formal arguments, deletes the
 * members, notes who refers to the type, takes it out of the registry and its module's list, lets
 * the project forget it, then trims the notes to the references that really changed. Unexecute
 * relies on the indices and notes left by the latest Execute, so the two must alternate, and the
 * type object must stay alive between them.
 */
#include "quilma/commands/CmdDelType.h"

#include "quilma/kernel/AppFrameworkClassPort.h"
#include "quilma/kernel/KernelPorts.h"

#include "framework/core/Assert.h"
#include "framework/ui/UiTypes.h"
#include "quilma/commands/CmdDelAttribute.h"
#include "quilma/commands/CmdDelMethod.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/commands/DeletionSupport.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <algorithm>

using namespace DeletionSupport;

namespace
{
// The class whose member (or member's parameter) the property is.
QLMProjectEntity* ClassUsing(QLMProperty* property)
{
    // The climb starts at the owner, so a parameter passes through its method before it reaches
    // the class. The result is null when no class stands above the property, and callers must
    // allow for that.
    QLMProjectEntity* user = property->GetOwner();
    while (user != nullptr && !user->IsKindOf(RUNTIME_CLASS(QLMClass)))
        user = user->GetOwner();
    return user;
}
} // namespace

// The member lists are read here and not again: a member added between construction and Execute
// gets no deletion of its own. A refused dummy type leaves the command with an error, which makes
// Execute return 0 before it touches anything.
CmdDelType::CmdDelType(QLMType* type)
{
    SetEntity(type);
    if (type->IsKindOf(RUNTIME_CLASS(QLMDummyType)))
    {
        // The error code carries the identifier of the refused type, so that the caller can tell
        // which one it was.
        SetErrorCode(int(type->GetId()));
        SetError("The dummy types cannot be explicitely deleted.");
        return;
    }
    // Types that are not classes stop here with an empty macro, and running or undoing that macro
    // later changes no members.
    if (!type->IsA("QLMClass"))
        return;
    auto* cls = static_cast<QLMClass*>(type);
    QLMAttributeArray& attributes = cls->GetAttributes();
    for (int i = 0; i < int(attributes.GetSize()); ++i)
        m_members.Add(new CmdDelAttribute(attributes[i]));
    QLMMethodArray& methods = cls->GetMethods();
    for (int i = 0; i < int(methods.GetSize()); ++i)
        m_members.Add(new CmdDelMethod(methods[i]));
    QLMMethodArray& constructors = cls->GetConstructors();
    for (int i = 0; i < int(constructors.GetSize()); ++i)
        m_members.Add(new CmdDelMethod(constructors[i]));
    // A class may have no destructor, and a null must not become a deletion.
    if (QLMMethod* destructor = cls->GetDestructor())
        m_members.Add(new CmdDelMethod(destructor));
}

QLMBasicModule* CmdDelType::Module()
{
    // The owner is looked up on each call and not stored. Callers must handle null: the list steps
    // are then skipped, while the registry and reference steps still run.
    QLMProjectEntity* owner = GetEntity()->GetOwner();
    if (owner == nullptr || !owner->IsKindOf(RUNTIME_CLASS(QLMBasicModule)))
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "a type owned by a basic module");
        return nullptr;
    }
    return static_cast<QLMBasicModule*>(owner);
}

void CmdDelType::ReleaseFormalArguments()
{
    // Starting from empty notes lets a redo record fresh places. With the flag at 0, a type that
    // is not a template makes RestoreFormalArguments return at once.
    m_releasedArguments.clear();
    m_formalsReleased = 0;
    if (!GetEntity()->IsKindOf(RUNTIME_CLASS(QLMTemplateClass)))
        return;
    auto* templateClass = static_cast<QLMTemplateClass*>(GetEntity());
    QLMBasicModule* module = Module();
    QLMProject* project = GetEntity()->GetProject();
    // Every formal argument gives back the use this template made of it.
    QLMDummyTypeArray& arguments = templateClass->GetFormalArguments();
    for (int i = 0; i < int(arguments.GetSize()); ++i)
    {
        QLMDummyType* argument = arguments[i];
        if (argument == nullptr)
            continue;
        // A count going from 2 to 1 means another use remains, so the argument stays listed. Going
        // from 1 to 0 takes it out of both lists below.
        argument->DecrementUseCount();
        if (argument->GetUseCount() != 0)
            continue;
        // An index of -1 stands for "not taken from that list" and stays so when the module or
        // project is missing.
        ReleasedArgument released{argument, -1, -1};
        if (module != nullptr && module->GetDummyTypes() != nullptr)
            released.moduleIndex = TakeOut(*module->GetDummyTypes(), argument);
        if (project != nullptr)
        {
            released.projectIndex = TakeOut(project->GetDummyTypeArray(), argument);
            if (released.projectIndex < 0)
                AfxAssertFailedLine(__FILE__, __LINE__, "the formal argument in the project's list");
        }
        m_releasedArguments.push_back(released);
    }
    // Set even when no argument reached zero, because the counts were lowered all the same and
    // undo has to raise them.
    m_formalsReleased = 1;
}

void CmdDelType::RestoreFormalArguments()
{
    if (!m_formalsReleased)
        return;
    auto* templateClass = static_cast<QLMTemplateClass*>(GetEntity());
    QLMBasicModule* module = Module();
    QLMProject* project = GetEntity()->GetProject();
    QLMDummyTypeArray& arguments = templateClass->GetFormalArguments();
    // Every argument of the template gets its use back, not only those in m_releasedArguments,
    // since Execute lowered the count of each one.
    for (int i = 0; i < int(arguments.GetSize()); ++i)
    {
        if (arguments[i] != nullptr)
            arguments[i]->IncrementUseCount();
    }
    // Back into the lists in the reverse order of their removal.
    for (auto it = m_releasedArguments.rbegin(); it != m_releasedArguments.rend(); ++it)
    {
        // Two neighbours at places 2 and 3 are both removed at index 2, as the second slides down.
        // Putting the second back at 2 and then the first at 2 pushes the second to 3, its old
        // place. Forward order would swap them.
        if (module != nullptr && module->GetDummyTypes() != nullptr)
            PutBack(*module->GetDummyTypes(), it->moduleIndex, it->argument);
        if (project != nullptr)
            PutBack(project->GetDummyTypeArray(), it->projectIndex, it->argument);
    }
    m_releasedArguments.clear();
    m_formalsReleased = 0;
}

void CmdDelType::NoteReferences()
{
    // Notes from an earlier run would name references that may have changed since, so each run
    // gathers them anew.
    m_retyped.clear();
    m_undefinedArguments.clear();
    auto* type = static_cast<QLMType*>(GetEntity());
    QLMProject* project = type->GetProject();
    if (project == nullptr)
        return;
    // The type's own list of its users, in the order of their identifiers so
    // that the uses of "Undefined" come in the same order on every run; the
    // ones the notice leaves as they are drop out after it.
    for (QLMProperty* property : QLMProperty::TypedWith(type))
        m_retyped.push_back({property, property->GetFutureType()});
    std::sort(m_retyped.begin(), m_retyped.end(),
              [](const RetypedProperty& a, const RetypedProperty& b)
              { return a.property->GetId() < b.property->GetId(); });
    // Instantiations are few: those of the modules, which the notice reaches.
    std::vector<QLMModule*> modules;
    if (QLMModule* root = project->GetRootModule())
        modules.push_back(root);
    // Walks the module tree with an explicit stack instead of recursion. Modules that are not
    // basic add their children but are not searched for instantiations.
    while (!modules.empty())
    {
        QLMModule* module = modules.back();
        modules.pop_back();
        if (auto* composed = dynamic_cast<QLMComposedModule*>(module))
        {
            // Children are pushed last to first so that they are popped in list order: for A, B, C
            // the stack receives C, B, A and A is visited next.
            QLMModuleArray& subModules = composed->GetSubModules();
            for (int i = int(subModules.GetSize()) - 1; i >= 0; --i)
            {
                if (subModules[i] != nullptr)
                    modules.push_back(subModules[i]);
            }
        }
        auto* basic = dynamic_cast<QLMBasicModule*>(module);
        if (basic == nullptr)
            continue;
        CArray<QLMInstantiatedClass*, QLMInstantiatedClass*>& instantiations = basic->GetInstantiatedClasses();
        for (int i = 0; i < int(instantiations.GetSize()); ++i)
        {
            QLMTypeArray& actual = instantiations[i]->GetActualArguments();
            for (int k = 0; k < int(actual.GetSize()); ++k)
            {
                // One note per position: an instantiation that passes the type as its first and
                // third arguments is noted twice, with k = 0 and k = 2.
                if (actual[k] == type)
                    m_undefinedArguments.emplace_back(instantiations[i], k);
            }
        }
    }
}

int CmdDelType::Execute()
{
    if (HasFailed())
        return 0;
    auto* type = static_cast<QLMType*>(GetEntity());
    QLMBasicModule* module = Module();
    auto* cls = type->IsKindOf(RUNTIME_CLASS(QLMClass)) ? static_cast<QLMClass*>(type) : nullptr;
    // The class's state diagram, when it has one open, goes out of sight.
    IDiagramShell* shell = GetDiagramShell();
    // The view is hidden, not closed, and only when the class has a top state and the shell, the
    // view and the frame all exist. Undo does not show it again.
    if (cls != nullptr && cls->GetTopState() != nullptr && shell != nullptr)
        if (IGraficView* view = shell->FindDiagramView(cls->GetId()))
            if (ICommandFrame* frame = GetCommandPorts().frame)
            {
                frame->ShowViewFrame(view, SW_HIDE);
                frame->MDINext();
            }
    // These steps have an order that Unexecute mirrors at its end: formal arguments go before the
    // members here, and come back before the members there. The references are noted before
    // ForgetReferences, which makes them stop naming the type.
    ReleaseFormalArguments();
    m_members.Execute();
    NoteReferences();
    QLMProject* project = type->GetProject();
    // The state machine's identifiers leave with the class.
    if (cls != nullptr)
    {
        QLMEntityArray chart;
        cls->CollectStateMachineEntities(chart);
        for (int i = 0; i < int(chart.GetSize()); ++i)
            Unregister(chart[i]);
    }
    Unregister(type);
    // Places from an earlier run are dropped first, so a branch that is not taken below leaves -1
    // or null and not a stale position.
    m_moduleIndex = -1;
    m_link = nullptr;
    m_linkIndex = -1;
    if (module != nullptr)
    {
        if (type->IsA("QLMStandardType"))
            m_moduleIndex = TakeOut(module->GetStandardTypes(), static_cast<QLMStandardType*>(type));
        if (type->IsA("QLMSimpleClass"))
        {
            // The link whose class this is (not one whose association it would be).
            CArray<QLMAssociationClass*, QLMAssociationClass*>& links = module->GetAssociationClasses();
            // The search stops at the first link whose target is this class. Both sides are
            // compared as QLMProjectEntity pointers, to give them a common type.
            for (int i = 0; i < int(links.GetSize()) && m_link == nullptr; ++i)
            {
                if (static_cast<QLMProjectEntity*>(links[i]->GetTarget()) == type)
                {
                    m_link = links[i];
                    m_linkIndex = i;
                }
            }
            // Only the list entry goes. The link object stays in m_link, and its index tells undo
            // where to insert it.
            if (m_link != nullptr)
                module->GetAssociationClasses().RemoveAt(m_linkIndex);
        }
        // The framework test comes first so that such a class leaves the framework list and not
        // the general class list. Unexecute tests in the same order, so each index returns to the
        // list it came from.
        if (type->IsA("QLMAppFrameworkClass"))
            TakeOutFrameworkClass(type, module);
        else if (type->IsA("QLMClass"))
            m_moduleIndex = TakeOut(module->GetClasses(), static_cast<QLMClass*>(type));
        else if (type->IsA("QLMInstantiatedClass"))
            m_moduleIndex = TakeOut(module->GetInstantiatedClasses(), static_cast<QLMInstantiatedClass*>(type));
    }
    // The project lets go of the type: its stereotypes go (kept for undo)
    // and every module forgets it.
    m_stereotypes = StereotypeManager::GetInstance()->RemoveStereotypesOf(type);
    // Noted before the project forgets the type, while the scenarios can still be asked about it.
    m_scenarios.Note(project, type);
    if (project != nullptr)
        project->ForgetReferences(type);
    // Only the references the notice really changed are given back.
    std::erase_if(m_retyped, [type](const RetypedProperty& noted) { return noted.property->GetType() == type; });
    // A member or parameter that lost its type now uses "Undefined", and
    // its class counts that use as it counts every member's type.
    m_undefinedUses.Count(
        [this]
        {
            // The pruning above has already run, so these properties no longer have the deleted
            // type. One with no enclosing class, or with no type at all, adds no use.
            for (const RetypedProperty& noted : m_retyped)
            {
                QLMProjectEntity* user = ClassUsing(noted.property);
                if (user != nullptr && noted.property->GetType() != nullptr)
                    noted.property->GetType()->RegisterUse(user);
            }
        });
    // Their classes' boxes show the longer "Undefined ..." texts.
    FitBoxesOfRetypedMembers();
    // A note survives only if its slot still exists and now holds something else. The size is
    // tested first, so a note for index 1 in a list shrunk to one entry is dropped without reading
    // past the end.
    std::erase_if(m_undefinedArguments,
                  [type](const std::pair<QLMInstantiatedClass*, int>& noted)
                  {
                      QLMTypeArray& actual = noted.first->GetActualArguments();
                      return noted.second >= int(actual.GetSize()) || actual[noted.second] == type;
                  });
    // Matches the exact class name, so derived classes are left out. Only the association's side
    // of the tie is cut: the class keeps its owned association, which is how undo finds it again.
    if (type->GetClassName() == "QLMSimpleClass")
    {
        if (QLMAssociation* association = static_cast<QLMSimpleClass*>(type)->GetOwnedAssociation())
            association->SetAssociationClass(nullptr);
    }
    return SetExecuted();
}

int CmdDelType::Unexecute()
{
    auto* type = static_cast<QLMType*>(GetEntity());
    QLMBasicModule* module = Module();
    // Comes first, while the retyped members still have the replacement type whose uses were
    // counted. After SetType below they would name the restored type.
    m_undefinedUses.Withdraw();
    Register(type);
    if (type->IsKindOf(RUNTIME_CLASS(QLMClass)))
    {
        // The state machine was never detached from the class, so its entities can be collected
        // again here and need no stored list.
        QLMEntityArray chart;
        static_cast<QLMClass*>(type)->CollectStateMachineEntities(chart);
        for (int i = 0; i < int(chart.GetSize()); ++i)
            Register(chart[i]);
    }
    if (module != nullptr)
    {
        // m_moduleIndex serves the standard, class and instantiated lists alike, since one type is
        // taken from only one of them. Framework classes use m_frameworkIndex.
        if (type->IsA("QLMStandardType"))
            PutBack(module->GetStandardTypes(), m_moduleIndex, static_cast<QLMStandardType*>(type));
        if (type->IsA("QLMAppFrameworkClass"))
            PutBackFrameworkClass(type, module);
        else if (type->IsA("QLMClass"))
            PutBack(module->GetClasses(), m_moduleIndex, static_cast<QLMClass*>(type));
        else if (type->IsA("QLMInstantiatedClass"))
            PutBack(module->GetInstantiatedClasses(), m_moduleIndex, static_cast<QLMInstantiatedClass*>(type));
        if (m_link != nullptr)
            PutBack(module->GetAssociationClasses(), m_linkIndex, m_link);
    }
    m_link = nullptr;
    if (type->GetClassName() == "QLMSimpleClass")
    {
        auto* cls = static_cast<QLMSimpleClass*>(type);
        if (QLMAssociation* association = cls->GetOwnedAssociation())
            association->SetAssociationClass(cls);
    }
    m_scenarios.Restore();
    StereotypeManager::GetInstance()->RestoreStereotypes(m_stereotypes);
    m_stereotypes = StereotypeRemoval();
    for (const RetypedProperty& noted : m_retyped)
    {
        // The type is set before the future type, so the saved text is what remains whatever
        // SetType does to it.
        noted.property->SetType(type);
        noted.property->SetFutureType(noted.futureType);
    }
    // Must run before m_retyped is cleared, because it reads the affected classes from there, and
    // after the types are back, so the boxes fit the restored texts.
    FitBoxesOfRetypedMembers();
    m_retyped.clear();
    // The indices can be used directly, since Execute dropped the notes whose position was out of
    // range.
    for (const auto& [instantiation, index] : m_undefinedArguments)
        instantiation->GetActualArguments()[index] = type;
    m_undefinedArguments.clear();
    RestoreFormalArguments();
    m_members.Unexecute();
    return ClearExecuted();
}

void CmdDelType::FitBoxesOfRetypedMembers()
{
    // Each class is listed once, however many of its members were retyped: three attributes of one
    // class give one box fit. The deleted class itself is left out.
    std::vector<QLMKERNELID> classes;
    for (const RetypedProperty& noted : m_retyped)
    {
        QLMProjectEntity* user = ClassUsing(noted.property);
        if (user != nullptr && user != GetEntity() &&
            std::find(classes.begin(), classes.end(), user->GetId()) == classes.end())
            classes.push_back(user->GetId());
    }
    FitClassBoxes(classes);
}

void CmdDelType::TakeOutFrameworkClass(QLMType* type, QLMBasicModule* module)
{
    // Its handlers leave the project with it; the class keeps them for undo.
    if (IAppFrameworkClass* framework = AsAppFrameworkClass(type))
    {
        // The handlers are only unregistered and stay in the class's own list, so
        // PutBackFrameworkClass can walk the same list to register them.
        for (int i = 0; i < framework->GetMsgHandlerCount(); ++i)
            Unregister(framework->GetMsgHandlerAt(i));
    }
    CArray<QLMSimpleClass*, QLMSimpleClass*>& classes = module->GetAppFrameworkClasses();
    m_frameworkIndex = TakeOut(classes, static_cast<QLMSimpleClass*>(type));
    // Reset on each run, so that undo restores the location only if this very run cleared it.
    m_clwCleared = false;
    IClassWizardEngine* engine = GetClassWizardEngine();
    // The size is read after the removal: with one framework class it falls from 1 to 0 and the
    // location is cleared, with two it falls to 1 and the location stays.
    if (classes.GetSize() == 0 && engine != nullptr)
    {
        // The module's last framework class detaches the Visual C++ project.
        engine->GetClwLocation(m_clwPath, m_clwFileName);
        // The old path and file name are read just before this call replaces them, as undo has no
        // other source for them.
        engine->SetClwLocation(CString(), CString());
        m_clwCleared = true;
    }
}

void CmdDelType::PutBackFrameworkClass(QLMType* type, QLMBasicModule* module)
{
    PutBack(module->GetAppFrameworkClasses(), m_frameworkIndex, static_cast<QLMSimpleClass*>(type));
    if (IAppFrameworkClass* framework = AsAppFrameworkClass(type))
    {
        for (int i = 0; i < framework->GetMsgHandlerCount(); ++i)
            Register(framework->GetMsgHandlerAt(i));
    }
    IClassWizardEngine* engine = GetClassWizardEngine();
    // Without the flag, undoing the deletion of one class among several would write over a
    // location that the deletion never changed.
    if (m_clwCleared && engine != nullptr)
        engine->SetClwLocation(m_clwPath, m_clwFileName);
    m_clwCleared = false;
}
