/*
 * Represents a template applied to actual arguments and derives members, labels and conformance
 * from the two. Members are copies of the template's members in which Bound or an in-place step
 * swaps formal for actual arguments; the inherited, visible and named lists keep these copies, and
 * the arrays given to callers merely point at them. Arguments and formals correspond by position,
 * so UpdateActualArguments must follow a change of the template's formals. Changing an argument
 * also recounts the module uses of the classes that have members of this type. Ancestor labels are
 * cached and need the template's and the arguments' labels first.
 */
#include "quilma/kernel/QLMInstantiatedClass.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/NamedMembers.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMGenericDerivation.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMNonTypeActualParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <memory>
#include <vector>
#include <unordered_set>

IMPLEMENT_SERIAL(QLMInstantiatedClass, QLMInheritableType, VERSIONABLE_SCHEMA | 37)

namespace
{
void FreeMembers(QLMMemberArray& members)
{
    GarbageCollector* collector = GarbageCollector::GetInstance();
    // Each member leaves the array before it is freed, so the array at no time holds a pointer
    // that the collector already has. Taking from the end avoids shifting the rest.
    while (members.GetSize() > 0)
    {
        QLMMember* member = members[members.GetSize() - 1];
        members.RemoveAt(members.GetSize() - 1);
        collector->Free(member);
    }
}

IKernelApplication* Application()
{
    // Null without a kernel interface, so callers have to test the answer.
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetApplication() : nullptr;
}
} // namespace

QLMInstantiatedClass::QLMInstantiatedClass(const CString& name, const CString& description,
                                           QLMProjectEntity* owner)
    : QLMInheritableType(name, description, owner)
{
    EnableAutomation();
}

QLMInstantiatedClass::~QLMInstantiatedClass()
{
    // The lists hold this object's own bound copies. The template is only referred to and is left
    // alone. Inside a destructor the call to GetInheritedMembers cannot reach an override of a
    // further derived class.
    FreeMembers(m_namedMembers);
    FreeMembers(m_visibleMembers);
    FreeMembers(GetInheritedMembers());
}

CString QLMInstantiatedClass::GetClassName()
{
    return "QLMInstantiatedClass";
}

BOOL QLMInstantiatedClass::IsA(const CString& className)
{
    return className == "QLMInstantiatedClass" || QLMInheritableType::IsA(className);
}

void QLMInstantiatedClass::Serialize(CArchive& ar)
{
    QLMInheritableType::Serialize(ar);
    if (ar.IsStoring())
    {
        // The number of arguments comes first because loading needs it to know how many objects to
        // read before the template. Null arguments are written too, so each one keeps its
        // position.
        ar << DWORD(m_actualArguments.GetSize());
        for (int i = 0; i < int(m_actualArguments.GetSize()); ++i)
            ar.WriteObject(m_actualArguments[i]);
        ar.WriteObject(m_template);
        return;
    }
    DWORD count = 0;
    ar >> count;
    // Loading into an object that already has arguments must replace them, not append to them.
    m_actualArguments.RemoveAll();
    for (DWORD i = 0; i < count; ++i)
        m_actualArguments.Add(static_cast<QLMType*>(ar.ReadObject(RUNTIME_CLASS(QLMType))));
    m_template = static_cast<QLMTemplateClass*>(ar.ReadObject(RUNTIME_CLASS(QLMTemplateClass)));
}

bool QLMInstantiatedClass::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitInstantiatedClass(this);
}

BOOL QLMInstantiatedClass::Delete()
{
    // The deletion itself is the work of the kernel commands; without a kernel interface or
    // commands the object stays as it is and the answer is 0.
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    if (commands == nullptr)
        return 0;
    commands->DeleteInstantiatedClass(this);
    return 1;
}

CString QLMInstantiatedClass::GetLabel()
{
    // A missing template or argument leaves a gap while brackets and commas remain, so the
    // positions can still be read: Map with String and a null second argument gives
    // "Map[String,]".
    CString label = (m_template != nullptr ? m_template->GetName() : CString()) + "[";
    for (int i = 0; i < int(m_actualArguments.GetSize()); ++i)
    {
        if (i > 0)
            label += ",";
        if (m_actualArguments[i] != nullptr)
            label += m_actualArguments[i]->GetLabel();
    }
    return label + "]";
}

CString QLMInstantiatedClass::GetCppLabel()
{
    QLMProjectEntity* templateModule = m_template != nullptr ? m_template->GetOwner() : nullptr;
    QLMProject* project = GetProject();
    // What decides is the module a type lives in, not the type: either its name is
    // "CollectionTypes" or it is the project's module of predefined types. No module counts as not
    // predefined.
    auto predefined = [project](QLMProjectEntity* module)
    {
        if (module == nullptr)
            return false;
        if (module->GetName() == "CollectionTypes")
            return true;
        return project != nullptr && module == project->GetPredefinedTypesModule();
    };
    const bool collection = predefined(templateModule);
    // For a collection template List and a project class with the C++ label Car the result is
    // "List< Car* >"; a template from an ordinary module gives "List< Car >". The blank before the
    // closing bracket keeps nested templates from ending in ">>", which older C++ reads as a shift
    // operator.
    CString label = (m_template != nullptr ? m_template->GetName() : CString()) + "< ";
    for (int i = 0; i < int(m_actualArguments.GetSize()); ++i)
    {
        QLMType* argument = m_actualArguments[i];
        if (i > 0)
            label += ", ";
        if (argument == nullptr)
            continue;
        label += argument->GetCppLabel();
        // A collection holds objects of classes by their pointers, values
        // (enumerations, standard types) as they are.
        if (collection && !predefined(argument->GetOwner()) && !argument->IsKindOf(RUNTIME_CLASS(QLMStandardType)))
            label += "*";
    }
    return label + " >";
}

CString QLMInstantiatedClass::GetQualifiedLabel()
{
    // Laid out like GetLabel, with the module in front and the arguments qualified in turn, as in
    // "Shop::List[Shop::Car]". DeriveFrom compares these texts through MatchesLabel, which relies
    // on the commas and square brackets; change the punctuation in both places or in neither.
    QLMProjectEntity* module = m_template != nullptr ? m_template->GetOwner() : nullptr;
    CString label = (module != nullptr ? module->GetName() : CString()) + "::" +
                    (m_template != nullptr ? m_template->GetName() : CString()) + "[";
    for (int i = 0; i < int(m_actualArguments.GetSize()); ++i)
    {
        if (i > 0)
            label += ",";
        if (m_actualArguments[i] != nullptr)
            label += m_actualArguments[i]->GetQualifiedLabel();
    }
    return label + "]";
}

QLMDummyTypeArray* QLMInstantiatedClass::GetUnboundFormalArguments()
{
    auto* arguments = new QLMDummyTypeArray;
    for (int i = 0; i < int(m_actualArguments.GetSize()); ++i)
    {
        if (m_actualArguments[i] == nullptr)
            continue;
        // Nested instantiations answer for their own arguments, so the search reaches any depth.
        // Nothing filters duplicates: a formal argument used in two places is listed twice. The
        // temporary array is deleted here, its elements are not.
        std::unique_ptr<QLMDummyTypeArray> unbound(m_actualArguments[i]->GetUnboundFormalArguments());
        arguments->Append(*unbound);
    }
    return arguments;
}

QLMTypeArray* QLMInstantiatedClass::GetInvolvedTypes()
{
    auto* types = new QLMTypeArray;
    // This type stands first, followed by the types of each argument in argument order. The
    // template is not added here, and repeated types stay repeated.
    types->Add(this);
    for (int i = 0; i < int(m_actualArguments.GetSize()); ++i)
    {
        if (m_actualArguments[i] == nullptr)
            continue;
        std::unique_ptr<QLMTypeArray> involved(m_actualArguments[i]->GetInvolvedTypes());
        types->Append(*involved);
    }
    return types;
}

BOOL QLMInstantiatedClass::ContainsByValue(QLMType* type)
{
    return m_template != nullptr && m_template->ContainsByValue(type);
}

QLMInheritableTypeArray* QLMInstantiatedClass::GetSelfAndAncestors()
{
    if (m_template == nullptr)
        return new QLMInheritableTypeArray;
    QLMInheritableTypeArray* types = m_template->GetSelfAndAncestors();
    types->Add(m_template);
    return types;
}

QLMMember* QLMInstantiatedClass::Bound(QLMMember* member)
{
    // Needs a template, which the callers test for beforehand. The member itself stays untouched;
    // the caller has to put the copy into one of the lists that get freed.
    auto* copy = dynamic_cast<QLMMember*>(member->Clone());
    if (copy == nullptr)
        return nullptr;
    QLMDummyTypeArray& formals = m_template->GetFormalArguments();
    // The shorter list sets the limit: with formals K and V and the single actual argument String,
    // K becomes String and V stays as it is.
    for (int j = 0; j < int(m_actualArguments.GetSize()) && j < int(formals.GetSize()); ++j)
        copy->ReplaceType(formals[j], m_actualArguments[j]);
    return copy;
}

QLMMethodArray* QLMInstantiatedClass::GetOperations()
{
    // These are the template's operations as they stand: unlike the member lists, their types are
    // not bound to the actual arguments. Without a template the array is new and empty, not null.
    return m_template != nullptr ? m_template->GetOperations() : new QLMMethodArray;
}

QLMAssociationArray* QLMInstantiatedClass::GetNavigableAssociations()
{
    return m_template != nullptr ? m_template->GetNavigableAssociations() : new QLMAssociationArray;
}

QLMInheritableType* QLMInstantiatedClass::MemberSource()
{
    // A delegate takes its members from the library type it stands for, or from itself while it
    // has none. The IsA test has to come first, because GetDelegatedType on any other type is a
    // failed internal check.
    if (m_template != nullptr && m_template->IsA("QLMTemplateClassDelegate"))
        if (QLMInheritableType* library = m_template->GetDelegatedType())
            return library;
    return m_template;
}

void QLMInstantiatedClass::RebuildInheritedMembers()
{
    // The former copies stay with the reclaimer until the project closes.
    QLMMemberArray& inherited = GetInheritedMembers();
    inherited.RemoveAll();
    if (m_template == nullptr)
        return;
    // The array is new and deleted here, but the members in it belong to the source; only their
    // bound copies enter the inherited list.
    std::unique_ptr<QLMMemberArray> source(MemberSource()->GetAllMembers());
    for (int i = 0; i < int(source->GetSize()); ++i)
    {
        if (QLMMember* copy = Bound((*source)[i]))
            inherited.Add(copy);
    }
}

QLMMemberArray* QLMInstantiatedClass::GetAllMembers()
{
    // Each call makes new copies, so the same member has a different address in the arrays of two
    // calls; compare members by name rather than by pointer. The caller deletes the array, not the
    // members.
    RebuildInheritedMembers();
    auto* members = new QLMMemberArray;
    members->Append(GetInheritedMembers());
    return members;
}

QLMMemberArray* QLMInstantiatedClass::GetAllMembersNamed(const CString& name)
{
    auto* members = new QLMMemberArray;
    if (m_template == nullptr)
        return members;
    // The template's inherited copies made for this lookup alone are bound in
    // place: a second copy of each would be the same.
    std::vector<QLMMember*> made;
    // The lookup also reports which of the found members it made just for this call. Those may be
    // altered, while the others are the source's own and must be cloned first.
    std::unique_ptr<QLMMemberArray> source(NamedMembers::Of(MemberSource(), name, &made));
    std::unordered_set<QLMMember*> fresh(made.begin(), made.end());
    auto bindInPlace = [this](QLMMember* copy)
    {
        QLMDummyTypeArray& formals = m_template->GetFormalArguments();
        for (int j = 0; j < int(m_actualArguments.GetSize()) && j < int(formals.GetSize()); ++j)
            copy->ReplaceType(formals[j], m_actualArguments[j]);
        return copy;
    };
    for (int i = 0; i < int(source->GetSize()); ++i)
    {
        QLMMember* member = (*source)[i];
        // The erase succeeds only at the first meeting with a fresh copy, which is then bound in
        // place. A repeated pointer goes through Bound like a member of the source, so no address
        // enters m_namedMembers twice and none is freed twice.
        if (QLMMember* copy = fresh.erase(member) != 0 ? bindInPlace(member) : Bound(member))
        {
            // The named list owns the copy until FreeNamedMember, ClearContents or the destructor
            // frees it, so it grows with each lookup whose copies are not given back.
            m_namedMembers.Add(copy);
            members->Add(copy);
        }
    }
    return members;
}

BOOL QLMInstantiatedClass::FreeNamedMember(QLMMember* copy)
{
    // Searching from the end finds the copies of the latest lookup first. FALSE means the pointer
    // is not in the named list, for example one from GetAllMembers, and then nothing is freed.
    for (INT_PTR i = m_namedMembers.GetSize() - 1; i >= 0; --i)
    {
        if (m_namedMembers[i] == copy)
        {
            m_namedMembers.RemoveAt(i);
            GarbageCollector::GetInstance()->Free(copy);
            return TRUE;
        }
    }
    return FALSE;
}

QLMMemberArray* QLMInstantiatedClass::GetVisibleMembers()
{
    auto* result = new QLMMemberArray;
    RebuildInheritedMembers();
    // Roles given out by the previous call go to the collector here, so a caller must not keep
    // them beyond the next call.
    for (int i = 0; i < int(m_visibleMembers.GetSize()); ++i)
    {
        if (m_visibleMembers[i]->IsA("QLMRole"))
            GarbageCollector::GetInstance()->Free(m_visibleMembers[i]);
    }
    m_visibleMembers.RemoveAll();
    if (m_template != nullptr)
    {
        std::unique_ptr<QLMMemberArray> visible(m_template->GetVisibleMembers());
        for (int i = 0; i < int(visible->GetSize()); ++i)
        {
            if (QLMMember* copy = Bound((*visible)[i]))
                m_visibleMembers.Add(copy);
        }
    }
    result->Append(m_visibleMembers);
    return result;
}

void QLMInstantiatedClass::ComputeAncestorLabels()
{
    if (AreAncestorLabelsValid())
        return;
    CStringArray& labels = GetAncestorLabels();
    labels.RemoveAll();
    // Marked valid before the work starts: should the template or an argument lead back to this
    // type, the test above ends the recursion instead of letting it run forever.
    SetAncestorLabelsValid(1);
    if (m_template == nullptr)
        return;
    m_template->ComputeAncestorLabels();
    // Arguments past the tenth offer only their own label.
    std::vector<std::vector<CString>> candidates;
    for (int i = 0; i < int(m_actualArguments.GetSize()); ++i)
    {
        QLMType* argument = m_actualArguments[i];
        std::vector<CString> own;
        // An inheritable argument offers its ancestor labels, so an instantiation with a derived
        // class also gets the labels of instantiations with its bases. Each argument multiplies
        // the number of labels by its number of candidates, and the limit of ten bounds that
        // growth.
        if (i < 10 && argument != nullptr && argument->IsA("QLMInheritableType"))
        {
            auto* inheritable = static_cast<QLMInheritableType*>(argument);
            inheritable->ComputeAncestorLabels();
            CStringArray& above = inheritable->GetAncestorLabels();
            for (int k = 0; k < int(above.GetSize()); ++k)
                own.push_back(above[k]);
        }
        else
        {
            // A null argument offers an empty text, which keeps its position in the candidates.
            own.push_back(argument != nullptr ? argument->GetLabel() : CString());
        }
        candidates.push_back(own);
    }
    QLMDummyTypeArray& formals = m_template->GetFormalArguments();
    CStringArray& templateLabels = m_template->GetAncestorLabels();
    for (int l = 0; l < int(templateLabels.GetSize()); ++l)
    {
        // One index per argument, moved like the wheels of a counter. For a template label
        // "Map[K,V]" with candidates A, B for K and X, Y for V the labels come out as Map[A,X],
        // Map[A,Y], Map[B,X], Map[B,Y].
        std::vector<std::size_t> choice(candidates.size(), 0);
        bool done = false;
        while (!done)
        {
            CString label = templateLabels[l];
            for (std::size_t j = 0; j < candidates.size() && j < std::size_t(formals.GetSize()); ++j)
            {
                // An argument without candidates is passed over, so the formal's name stays in the
                // label.
                if (!candidates[j].empty())
                    ReplaceArgumentName(label, formals[int(j)]->GetName(), candidates[j][choice[j]]);
            }
            labels.Add(label);
            // The last argument's candidate varies fastest.
            done = true;
            for (std::size_t j = candidates.size(); j-- > 0;)
            {
                if (candidates[j].empty())
                    continue;
                // An index that can still advance ends the carry and asks for another round; one
                // at its end returns to 0 and passes the step to the argument on its left. When
                // all have wrapped, done stays true. Without arguments the template label is thus
                // added once, unchanged.
                if (++choice[j] < candidates[j].size())
                {
                    done = false;
                    break;
                }
                choice[j] = 0;
            }
        }
    }
}

BOOL QLMInstantiatedClass::ConformsTo(QLMType* type)
{
    // The base test settles identity and ancestor labels; what follows adds a looser comparison
    // that applies between two instantiations only.
    if (QLMInheritableType::ConformsTo(type))
        return TRUE;
    if (type == nullptr || !type->IsA("QLMInstantiatedClass"))
        return FALSE;
    auto* other = static_cast<QLMInstantiatedClass*>(type);
    QLMTemplateClass* mine = m_template;
    QLMTemplateClass* theirs = other->m_template;
    // A different template is accepted only if the other one is abstract and this one conforms to
    // it: List[Car] can pass for Collection[Car] when Collection is abstract and List conforms to
    // it, but not the other way round.
    if (mine != theirs &&
        (theirs == nullptr || mine == nullptr || !theirs->GetAbstract() || !mine->ConformsTo(theirs)))
        return FALSE;
    if (m_actualArguments.GetSize() != other->m_actualArguments.GetSize())
        return FALSE;
    for (int i = 0; i < int(m_actualArguments.GetSize()); ++i)
    {
        QLMType* a = m_actualArguments[i];
        QLMType* b = other->m_actualArguments[i];
        // Conformance in either direction is enough for a pair of arguments, so List[Vehicle]
        // conforms to List[Car] as well as the reverse. A null argument matches nothing, not even
        // another null.
        if (a == nullptr || b == nullptr || !(a->ConformsTo(b) || b->ConformsTo(a)))
            return FALSE;
    }
    return TRUE;
}

void QLMInstantiatedClass::UndefineActualArgument(QLMType* type)
{
    // The place is filled with the undefined type rather than removed, because arguments and
    // formals correspond by position. Nested instantiations are not entered, unlike in
    // ReplaceActualArgument.
    for (int i = 0; i < int(m_actualArguments.GetSize()); ++i)
    {
        if (m_actualArguments[i] == type)
            m_actualArguments[i] = GetUndefinedType();
    }
}

void QLMInstantiatedClass::ReplaceActualArgument(QLMType* oldType, QLMType* newType)
{
    for (int i = 0; i < int(m_actualArguments.GetSize()); ++i)
    {
        QLMType* argument = m_actualArguments[i];
        // A nested instantiation is changed in place, not copied: replacing Car by Van turns
        // List[List[Car]] into List[List[Van]] by altering the inner object, which also shows
        // wherever else that object is used.
        if (argument != nullptr && argument->IsA("QLMInstantiatedClass"))
            static_cast<QLMInstantiatedClass*>(argument)->ReplaceActualArgument(oldType, newType);
        else if (argument == oldType)
            m_actualArguments[i] = newType;
    }
}

namespace
{
// The class of each member (attribute, method, constructor) of the project
// modules below `module` typed by `type`, once per such member.
void CollectUsersOf(QLMModule* module, QLMType* type, std::vector<QLMClass*>& users)
{
    // Composed modules only pass the walk on to their submodules; classes are read from basic
    // ones. A null module or one of another kind adds nothing.
    if (auto* composed = dynamic_cast<QLMComposedModule*>(module))
    {
        QLMModuleArray& subModules = composed->GetSubModules();
        for (int i = 0; i < int(subModules.GetSize()); ++i)
            CollectUsersOf(subModules[i], type, users);
        return;
    }
    auto* basic = dynamic_cast<QLMBasicModule*>(module);
    if (basic == nullptr)
        return;
    CArray<QLMClass*, QLMClass*>& classes = basic->GetClasses();
    for (int i = 0; i < int(classes.GetSize()); ++i)
    {
        QLMClass* cls = classes[i];
        if (cls == nullptr)
            continue;
        // Two attributes and one method of the type enter the class three times, because uses are
        // counted per member and each needs its own release or registration.
        for (int a = 0; a < int(cls->GetAttributes().GetSize()); ++a)
            if (cls->GetAttributes()[a]->GetType() == type)
                users.push_back(cls);
        for (QLMMethodArray* methods : {&cls->GetMethods(), &cls->GetConstructors()})
            for (int m = 0; m < int(methods->GetSize()); ++m)
                if ((*methods)[m]->GetType() == type)
                    users.push_back(cls);
    }
}
} // namespace

BOOL QLMInstantiatedClass::SetActualArgument(int index, QLMType* type)
{
    if (index < 0 || index >= int(m_actualArguments.GetSize()))
        return FALSE;
    QLMType* old = m_actualArguments[index];
    // Setting the same type again must not touch the counts: releasing first could drop the last
    // reference and remove a module use that is still needed.
    if (old == type)
        return TRUE;
    m_actualArguments[index] = type;
    RecountArgumentUses(old, type);
    return TRUE;
}

void QLMInstantiatedClass::RecountArgumentUses(QLMType* old, QLMType* type)
{
    // One walk of the project's classes for the user's one change.
    std::vector<QLMClass*> users;
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    // The search is for members typed by this instantiation, not by its argument: an attribute
    // List[Car] in class Garage makes Garage a user of Car. Without a project or root module no
    // count changes.
    if (project != nullptr && project->GetRootModule() != nullptr)
        CollectUsersOf(project->GetRootModule(), this, users);
    // The list of users is complete before the first release, since a release may run commands at
    // once. Old and new type get one call per entry, which keeps the counts balanced; a null type
    // skips its half.
    if (old != nullptr)
        for (QLMClass* user : users)
            old->ReleaseUse(user);
    if (type != nullptr)
        for (QLMClass* user : users)
            type->RegisterUse(user);
}

BOOL QLMInstantiatedClass::MatchesLabel(const CString& label, const CString& pattern)
{
    int l = 0;
    int p = 0;
    const int ln = label.GetLength();
    const int pn = pattern.GetLength();
    while (p < pn)
    {
        // A star stands for one whole argument: the text up to a comma or bracket, plus a
        // bracketed group right behind it. With the pattern "M::Map[*,M::Key]" and the label
        // "M::Map[M::List[M::Car],M::Key]" it takes "M::List" and then "[M::Car]", and the comma
        // is compared literally again. It also accepts an empty argument.
        if (pattern[p] == '*')
        {
            ++p;
            while (l < ln && label[l] != ',' && label[l] != '[' && label[l] != ']')
                ++l;
            if (l < ln && label[l] == '[')
            {
                // Counting the depth finds the bracket that closes the group, so commas and
                // brackets of inner arguments are swallowed with it. A group left open ends with
                // the label.
                int depth = 0;
                do
                {
                    if (label[l] == '[')
                        ++depth;
                    else if (label[l] == ']')
                        --depth;
                    ++l;
                } while (l < ln && depth > 0);
            }
            continue;
        }
        if (l >= ln || label[l] != pattern[p])
            return FALSE;
        ++l;
        ++p;
    }
    // Text left over in the label means no match: the pattern "M::List" does not accept
    // "M::List[M::Car]".
    return l == ln;
}

std::pair<QLMGenericDerivation*, QLMModuleUse*> QLMInstantiatedClass::DeriveFrom(QLMType* type)
{
    // The other type's label is the pattern, so stars have a meaning only on that side. A mismatch
    // returns two nulls before any module use or relation is created.
    if (type == nullptr || !MatchesLabel(GetQualifiedLabel(), type->GetQualifiedLabel()))
        return {nullptr, nullptr};
    QLMModuleUse* use = GetOrCreateModuleUse(GetOwner(), type->GetOwner());
    auto* derivation = new QLMGenericDerivation(CString(), CString(), GetOwner());
    derivation->SetSource(this);
    derivation->SetTarget(type);
    // Each end keeps its own relation list, so the derivation has to be added to both. An owner
    // that is no basic module has no list for it and is skipped.
    AddRelation(derivation);
    type->AddRelation(derivation);
    if (auto* module = dynamic_cast<QLMBasicModule*>(GetOwner()))
        module->AddTypeRelation(derivation);
    derivation->Rename(derivation->MakeDefaultName());
    return {derivation, use};
}

void QLMInstantiatedClass::UpdateActualArguments(int index)
{
    if (m_template == nullptr)
        return;
    // The two sizes tell what happened to the template, so the formals must already have changed.
    // Equal sizes mean the formal at index changed its kind, fewer actual arguments mean formals
    // were added, and one too many means the formal at index was removed.
    QLMDummyTypeArray& formals = m_template->GetFormalArguments();
    const int n = int(m_actualArguments.GetSize());
    const int m = int(formals.GetSize());
    GarbageCollector* collector = GarbageCollector::GetInstance();
    auto replace = [this]()
    {
        if (IKernelApplication* application = Application())
            application->ReplaceSymbolAtCentre(GetId());
    };
    if (n == m)
    {
        if (index == -1)
            return;
        if (index < 0 || index >= n)
        {
            AfxAssertFailedLine(__FILE__, __LINE__, "an index of the actual arguments");
            return;
        }
        QLMType* old = m_actualArguments[index];
        if (!formals[index]->GetIsPredefinedType())
        {
            // A constant belongs to its place in this list and is freed when it gives way; a type
            // is only referred to and lives on.
            if (old != nullptr && old->IsKindOf(RUNTIME_CLASS(QLMNonTypeActualParameter)))
                collector->Free(old);
            m_actualArguments[index] = GetUndefinedType();
        }
        else
        {
            auto* constant = new QLMNonTypeActualParameter();
            constant->SetValue(CString(), "NULL");
            m_actualArguments[index] = constant;
            // A type argument that gives way: its users stop counting it.
            RecountArgumentUses(old, nullptr);
        }
        if (QLMKernelInterface* kernel = GetKernelInterface())
            kernel->GetTreeLink().Update(GetId());
        replace();
        return;
    }
    if (n < m)
    {
        // Only the missing places at the end are filled: one actual argument against three formals
        // adds those at 1 and 2, each of the kind its formal asks for. The index plays no part
        // here.
        for (int i = n; i < m; ++i)
        {
            if (formals[i]->GetIsPredefinedType())
                m_actualArguments.Add(new QLMNonTypeActualParameter());
            else
                m_actualArguments.Add(GetUndefinedType());
        }
        replace();
        return;
    }
    // A removal is followed one formal at a time: three actual arguments, two formals and index 1
    // drop the middle one. A larger gap or a bad index fails the check and leaves the list
    // unchanged.
    if (n != m + 1 || index < 0 || index >= n)
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "one formal argument removed at a valid index");
        return;
    }
    QLMType* removed = m_actualArguments[index];
    m_actualArguments.RemoveAt(index);
    // The argument has already left the list, so a constant can be freed without leaving a
    // dangling pointer; for a type, the users of this instantiation stop counting it.
    if (removed != nullptr && removed->IsKindOf(RUNTIME_CLASS(QLMNonTypeActualParameter)))
        collector->Free(removed);
    else
        RecountArgumentUses(removed, nullptr);
    replace();
}

int QLMInstantiatedClass::GetTemplateVisibility()
{
    return m_template != nullptr ? m_template->GetInterface() : 0;
}

QLMProjectEntity* QLMInstantiatedClass::Clone()
{
    auto* module = dynamic_cast<QLMBasicModule*>(GetOwner());
    // A copy needs a template to instantiate and a basic module to register it in. Without either
    // the answer is null, which CopyTo takes as a sign to share the original.
    if (m_template == nullptr || module == nullptr)
        return nullptr;
    QLMInstantiatedClass* copy = module->InstantiateTemplateRegistered(m_template);
    CopyTo(copy);
    return copy;
}

void QLMInstantiatedClass::CopyTo(QLMProjectEntity* other)
{
    auto* target = dynamic_cast<QLMInstantiatedClass*>(other);
    if (target == nullptr)
        return;
    QLMTypeArray& theirs = target->GetActualArguments();
    GarbageCollector* collector = GarbageCollector::GetInstance();
    // Copying goes place by place up to the shorter list; the number of arguments in the target
    // does not change.
    for (int i = 0; i < int(m_actualArguments.GetSize()) && i < int(theirs.GetSize()); ++i)
    {
        QLMType* argument = m_actualArguments[i];
        auto* present = dynamic_cast<QLMNonTypeActualParameter*>(theirs[i]);
        if (auto* constant = dynamic_cast<QLMNonTypeActualParameter*>(argument))
        {
            // A constant of its own: one shared pointer would be freed twice
            // when the argument's kind changes.
            if (present == nullptr)
                theirs[i] = present = new QLMNonTypeActualParameter();
            present->SetValue(CString(), constant->GetValue());
            continue;
        }
        // The target's constant gives way to a type, and nothing else will free it once its place
        // is overwritten.
        if (present != nullptr)
            collector->Free(present);
        // A nested instantiation gets a copy of its own, so that ReplaceActualArgument on one
        // outer type does not reach into the other. Classes and other types are shared by pointer,
        // as is a nested one that cannot be cloned.
        QLMProjectEntity* nested = argument != nullptr && argument->IsA("QLMInstantiatedClass") ? argument->Clone() : nullptr;
        theirs[i] = nested != nullptr ? static_cast<QLMType*>(static_cast<QLMInstantiatedClass*>(nested)) : argument;
    }
    QLMProjectEntity::CopyTo(other);
}

void QLMInstantiatedClass::CopyFrom(QLMInstantiatedClass& other)
{
    Copy(other);
    if (&other == this)
        return;
    SetAbstract(other.GetAbstract());
    m_actualArguments.Copy(other.m_actualArguments);
    m_template = other.m_template;
    // The cached labels were made from the former template and arguments; the next
    // ComputeAncestorLabels builds them anew.
    SetAncestorLabelsValid(0);
}

void QLMInstantiatedClass::ClearContents()
{
    Clear();
    // Freeing also empties the lists, so the destructor finds nothing here to free again.
    FreeMembers(m_namedMembers);
    FreeMembers(m_visibleMembers);
    FreeMembers(GetInheritedMembers());
    m_actualArguments.RemoveAll();
    m_template = nullptr;
    // Labels are computed again when next asked for, and without a template that yields an empty
    // list.
    SetAncestorLabelsValid(0);
}
