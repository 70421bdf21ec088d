/*
 * Resolves one name of an OCL expression and leaves the matching C++ text and type in the node.
 * Translate clears the node, then runs the lookups in a fixed order, and the first success hides
 * every later meaning of the name: parameters and declared names come first, class members near
 * the end. The lookups report through the node's code, value, split mark, type and feature, and
 * through flags on the shared CppTranslation. The pointer flag describes the text just written;
 * the navigation flag tells a later attribute or role that it starts from a collection. The
 * CheckPath overloads wrap Translate and pass on the properties of a role that was found.
 */
#include "quilma/ocl/EAIdentifier.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/ocl/EAExpressionList.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMStateVariable.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/ocl/CppAlternativePath.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/EADeclarator.h"
#include "quilma/ocl/OclCollections.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

#include <memory>
#include <vector>

// Picks the method whose parameters are visible from the kind of constraint: the context's method
// for a precondition or postcondition, the transition's operation for a guard or action. Other
// kinds leave the method null and the search fails quietly, so Translate goes on to the next
// lookup.
BOOL EAIdentifier::FindParameter(TranslationContext& context)
{
    const int kind = context.GetKind();
    QLMMethod* method = nullptr;
    if (kind == TranslationContext::Precondition || kind == TranslationContext::Postcondition)
        method = context.GetMethod();
    // A transition's guard and action see the parameters of its operation.
    if (kind == TranslationContext::TransitionPrecondition || kind == TranslationContext::TransitionPostcondition)
    {
        // The cast yields null for a missing transition as well as for an entity of another type,
        // and both then count as having no parameters.
        auto* transition = dynamic_cast<QLMTransition*>(context.GetTransition());
        method = transition != nullptr ? transition->GetOperation() : nullptr;
    }
    if (method == nullptr)
        return FALSE;
    const CString prefix = GetPrefix();
    // A parameter is written without the navigation prefix, so the prefix is dropped for the
    // search and stays empty after a match. The lookups that run after a miss put GetPrefix()
    // before the name, which is why the saved prefix has to be put back before returning FALSE.
    SetPrefix(CString());
    QLMParameterArray& parameters = method->GetParameters();
    for (INT_PTR i = 0; i < parameters.GetSize(); ++i)
    {
        QLMParameter* parameter = parameters[i];
        if (parameter->GetName() != GetText())
            continue;
        SetType(parameter->GetType());
        SetFeature(parameter);
        AppendCode(GetText());
        if (parameter->IsPointer())
            context.GetTranslation()->SetPointerFlag(1);
        return TRUE;
    }
    SetPrefix(prefix);
    return FALSE;
}

// Matches on the name as written in the constraint but writes the declarator's C++ name, which may
// differ. The first match in list order wins, so the order of GetDeclaredNames decides between two
// declarations of one name.
BOOL EAIdentifier::FindDeclaredName(TranslationContext& context)
{
    for (EADeclarator* declared : context.GetDeclaredNames())
    {
        if (declared->GetText() != GetText())
            continue;
        AppendCode(declared->GetCppName());
        QLMType* type = declared->GetType();
        SetType(type);
        CppTranslation& t = *context.GetTranslation();
        // Cleared first so that a value left by an earlier name does not survive when the declared
        // type is no object type.
        t.SetPointerFlag(0);
        // The elements of a collection are pointers to objects.
        if (OclTypes::IsObjectType(type))
            t.SetPointerFlag(1);
        return TRUE;
    }
    return FALSE;
}

// Takes the state from the kind of constraint: the entity itself for a state invariant, the source
// state for a transition's precondition, the target state for its postcondition. Other kinds fail
// quietly, whereas one of these kinds without a state is an internal error and asserts.
BOOL EAIdentifier::FindStateVariable(QLMType* pType, TranslationContext& context)
{
    const int kind = context.GetKind();
    QLMProjectEntity* state = nullptr;
    if (kind == TranslationContext::StateInvariant)
        state = context.GetEntity();
    else if (kind == TranslationContext::TransitionPrecondition || kind == TranslationContext::TransitionPostcondition)
    {
        auto* transition = dynamic_cast<QLMTransition*>(context.GetTransition());
        if (transition != nullptr)
            state = kind == TranslationContext::TransitionPrecondition ? transition->GetSourceState()
                                                                       : transition->GetTargetState();
    }
    else
        return FALSE;
    if (state == nullptr)
    {
        AfxAssertFailedLine("EAIdentifier", __LINE__, "a state to look the variables up in");
        return FALSE;
    }
    // Only the variables of a state of the environment's own chart.
    auto* concrete = dynamic_cast<QLMConcreteState*>(state);
    // The owner is compared by identity, so a state in the chart of a base class or subclass of
    // pType does not match.
    if (concrete == nullptr || concrete->FindOwnerClass() != pType)
        return FALSE;
    // The array returned here belongs to the caller; the unique_ptr deletes it on the early return
    // as well as at the end.
    std::unique_ptr<QLMStateVariableArray> visible(concrete->GetVisibleStateVariables());
    for (int i = 0; i < int(visible->GetSize()); ++i)
    {
        QLMStateVariable* variable = (*visible)[i];
        if (variable == nullptr || variable->GetName() != GetText())
            continue;
        SetType(variable->GetType());
        AppendCode(GetPrefix() + GetText());
        return TRUE;
    }
    return FALSE;
}

// Searches the labels of the project's enumerated types in the order of the id list, so a label
// shared by two enumerations resolves to the one listed first. Unlike the neighbouring lookups, a
// miss is reported as an error here, because Translate tries nothing else for a marked literal.
BOOL EAIdentifier::FindEnumerationLiteral(QLMType* pType, TranslationContext& context)
{
    QLMProject* project = OclTypes::ProjectOf(pType);
    if (project != nullptr)
    {
        QLMIdArray& ids = project->GetIdList();
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        {
            auto* enumerated = dynamic_cast<QLMEnumeratedType*>(project->GetEntity(ids[i]));
            if (enumerated == nullptr)
                continue;
            CStringArray& labels = enumerated->GetLabels();
            for (INT_PTR j = 0; j < labels.GetSize(); ++j)
            {
                if (labels[j] != GetText())
                    continue;
                AppendCode(GetText());
                SetType(enumerated);
                return TRUE;
            }
        }
    }
    return context.GetTranslation()->Error(this, OclErrorId(13), GetText().GetString());
}

// Writes the access to one attribute and keeps the caller's count of inherited matches. An
// attribute owned by the class itself, or by the element type of a collection, resets nInherited
// to 0; one owned elsewhere adds 1. Outside a collection the text of an inherited attribute is not
// written here: FindMember does so once it knows that the match is the only one.
BOOL EAIdentifier::TranslateAttribute(QLMAttribute* pAttribute, QLMType* pType, int& nInherited,
                                      TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    if (GetQualifiers() != nullptr)
        return t.Error(this, OclErrorId(20), pAttribute->GetName().GetString());
    QLMType* element = OclCollections::ElementType(pType);
    QLMType* owner = element != nullptr ? element : pType;
    if (pAttribute->GetOwner() != owner)
        ++nInherited;
    else
        nInherited = 0;
    const bool fromCollection = t.GetNavigationFlag() != 0 && element != nullptr;
    SetType(pAttribute->GetType());
    if (fromCollection)
    {
        // The result is a Bag because several elements may hold equal values, which a Set would
        // merge into one.
        QLMType* bag = OclCollections::CollectionOf(OclCollections::Bag, pAttribute->GetType());
        if (bag == nullptr)
            return AfxAssertFailedLine("EAIdentifier", __LINE__, "no Bag template");
        SetType(bag);
        // The loop goes into the value and the split mark is set, so code that was collected
        // earlier must not stay beside it.
        SetCode(CString());
        SetValue(BuildCollectLoop(pType, GetText()));
        SetSplit(1);
    }
    else if (nInherited == 0)
        AppendCode(GetPrefix() + GetText());
    if (pAttribute->IsPointer())
        t.SetPointerFlag(1);
    return TRUE;
}

namespace
{
// The collection kind of an instantiated collection's template (Set, Bag,
// Sequence tested in this order, a later match winning); -1 for none.
int KindOfCollection(QLMType* pType)
{
    // A type that is no instantiated class leaves generic null, so no test below can match and the
    // result is -1. TranslateRole then keeps the role's plain class as the type instead of
    // wrapping it in a collection.
    auto* instance = dynamic_cast<QLMInstantiatedClass*>(pType);
    QLMType* generic = instance != nullptr ? instance->GetTemplateClass() : nullptr;
    int kind = -1;
    const struct
    {
        const char* name;
        int kind;
    } kinds[] = {{"Set", OclCollections::Set}, {"Bag", OclCollections::Bag}, {"Sequence", OclCollections::Sequence}};
    for (const auto& k : kinds)
    {
        QLMType* collection = OclTypes::CollectionTemplate(pType, k.name);
        if (generic != nullptr && collection != nullptr && OclTypes::ConformsTo(generic, collection))
            kind = k.kind;
    }
    return kind;
}
} // namespace

// Works in stages: check the qualifiers, write the access text, then set the type and the pointer
// flag. The text depends on the association (qualified, with an association class, derived) and on
// whether the step starts from a collection; handled records that a branch has written it, so the
// plain member name is not added as well.
BOOL EAIdentifier::TranslateRole(QLMRole* pRole, QLMType* pType, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    const CString name = GetText();
    QLMParameterArray& declared = pRole->GetParameters();
    if (EAExpressionList* qualifiers = GetQualifiers())
    {
        // Equal counts are required before the loop below, which pairs qualifiers with declared
        // parameters by position and indexes declared without a further check.
        if (qualifiers->GetCount() != int(declared.GetSize()))
            return t.Error(this, OclErrorId(18), name.GetString(), qualifiers->GetCount());
        if (!context.Check(qualifiers, pType))
            return FALSE;
        int index = 0;
        for (EAExpression* qualifier : qualifiers->GetElements())
        {
            QLMParameter* expected = declared[index++];
            QLMType* type = qualifier->GetType();
            if (type == nullptr || expected->GetType() == nullptr || !type->ConformsTo(expected->GetType()))
                return t.Error(qualifier, OclErrorId(19), expected->GetName().GetString(), name.GetString(),
                               OclTypes::TypeName(expected->GetType()).GetString());
        }
        SetCode(CString());
    }
    auto* association = dynamic_cast<QLMAssociation*>(pRole->GetOwner());
    if (association == nullptr)
        return AfxAssertFailedLine("EAIdentifier", __LINE__, "a role of an association");
    // The role that leads from OclAny to OclType is recognised by the two ends of its association
    // and becomes a static call on the environment's class. For a class written as Account the
    // text is "Account::oclType_name()". The null test keeps a missing source from equalling a
    // missing OclAny.
    if (association->GetSource() != nullptr && association->GetSource() == OclTypes::OclAny(pType) &&
        association->GetTarget() == OclTypes::OclType(pType))
    {
        if (OclTypes::GeneratesFinalBuild())
            return t.Error(this, OclErrorId(54), name.GetString());
        AppendCode(OclTypes::CppTypeName(pType) + "::oclType_name()");
        SetEnvironmentType(pType);
        SetType(OclTypes::OclType(pType));
        return TRUE;
    }
    const bool single = pRole->IsSingleValued() != 0;
    // Both parts are needed: the flag says that an earlier step produced a collection, and the
    // environment must itself be an instantiated class.
    const bool navigating = t.GetNavigationFlag() != 0 && pType->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass));
    bool handled = false;
    // A qualified role of the object itself looks its link, or its links, up
    // by the qualifier's value, as its generated member does.
    bool lookedUp = false;
    EAExpressionList* keys = GetQualifiers();
    // Generated code looks a qualified role's links up on one object's own
    // member; through a collection or an association class there is none.
    if (keys != nullptr && !association->IsDerived() && (navigating || association->GetAssociationClass() != nullptr))
        return t.Error(this, OclErrorId(59), name.GetString(),
                       navigating ? "a qualified role is looked up on one object, not through a collection"
                                  : "a qualified role is looked up on one object, not through an association class");
    if (keys != nullptr && !navigating && association->GetAssociationClass() == nullptr && !association->IsDerived())
    {
        // The generated Get call is given a single key, so two or more qualifiers end in an error
        // even when their types fit.
        if (keys->GetCount() != 1)
            return t.Error(this, OclErrorId(55), name.GetString(), keys->GetCount());
        // A split qualifier keeps its own code in front, and only its value becomes the key. With
        // prefix "p->", role "items" and a qualifier whose value is "k", the node's value is
        // "p->items.Get( k)" and its code is the qualifier's code. An unsplit qualifier goes
        // straight into the call.
        if (keys->IsSplit())
        {
            SetSplit(1);
            SetCode(keys->GetCode());
            SetValue(GetPrefix() + name + ".Get( " + keys->GetValue() + ")");
        }
        else
            AppendCode(GetPrefix() + name + ".Get( " + keys->GetCode() + ")");
        handled = true;
        lookedUp = true;
    }
    // The path runs through the link object. From a single object, with link class Contract and
    // role owner, a single-valued role gives "contract->owner" and a many-valued one gives
    // "contract.navigate( Contract::Navig_owner())".
    if (QLMSimpleClass* link = association->GetAssociationClass())
    {
        const CString linkType = OclTypes::CppTypeName(link);
        const CString lowered = LowerFirstLetter(linkType);
        if (navigating)
            AppendCode(GetPrefix() + "navigate( " + linkType + "::Navig_" + lowered + "())");
        else
            AppendCode(GetPrefix() + lowered + (single ? "" : "."));
        if (single)
            AppendCode("->" + name);
        else
            AppendCode("navigate( " + linkType + "::Navig_" + name + "())");
        handled = true;
    }
    bool fromCollection = false;
    if (navigating)
    {
        QLMType* element = OclCollections::ElementType(pType);
        if (element == nullptr)
            return AfxAssertFailedLine("EAIdentifier", __LINE__, "a collection with its element type");
        // From a collection the step is a navigate call that is given the element class's function
        // for the role, for example "navigate( Person::Navig_children())" for a collection of
        // Person.
        AppendCode(GetPrefix() + "navigate( " + OclTypes::CppTypeName(element) + "::Navig_" + name + "())");
        fromCollection = true;
        handled = true;
    }
    if (association->IsDerived())
    {
        // The association's path code is written in place of the role's name.
        const CString path = association->GetPathCode();
        AppendCode(GetPrefix() + path);
        t.SetPointerFlag(!path.IsEmpty() && path.Right(1) == ">" ? 1 : 0);
        t.SetChainFlag(0);
        handled = true;
    }
    if (!handled)
        AppendCode(GetPrefix() + name);
    QLMType* cls = pRole->GetType();
    SetType(cls);
    // Replaces the role's class, already set as the type, by a collection of that class. A
    // negative kind leaves the plain class and still succeeds; a missing template is an internal
    // error.
    auto collectionOf = [this, cls](int kind)
    {
        if (kind < 0)
            return TRUE;
        QLMType* made = OclCollections::CollectionOf(kind, cls);
        if (made == nullptr)
            return AfxAssertFailedLine("EAIdentifier", __LINE__, "a collection template");
        SetType(made);
        return TRUE;
    };
    if (!single)
    {
        // The links are a collection member, held by value.
        t.SetPointerFlag(0);
        // A many-valued role reached from a collection keeps the kind of that collection, so a Bag
        // yields a Bag whatever ordering the role has.
        if (navigating)
            return collectionOf(KindOfCollection(pType));
        // From here on the navigation stands on a collection; TranslateAttribute and TranslateRole
        // read this flag to choose a loop or a navigate call for the next name.
        t.SetNavigationFlag(1);
        switch (pRole->GetOrdering())
        {
        case 0: // no ordering given: generated code holds the links as a Set
        case 1:
            return collectionOf(OclCollections::Set);
        case 2:
            return collectionOf(OclCollections::Bag);
        case 3:
            return collectionOf(OclCollections::Sequence);
        default:
            return TRUE;
        }
    }
    // Even a single-valued role gives many objects when it starts from many, so the type becomes a
    // collection here too.
    if (fromCollection)
    {
        t.SetPointerFlag(0);
        return collectionOf(KindOfCollection(pType));
    }
    // The flag is cleared only for a role with aggregation 2 that was reached without Get; a
    // looked-up link counts as a pointer whatever its aggregation.
    t.SetPointerFlag(pRole->GetAggregation() == 2 && !lookedUp ? 0 : 1);
    return TRUE;
}

// Collects the candidates named like the identifier from the class, its element type and OclAny,
// in that order, and translates the first that decides the matter. Methods are passed over. A role
// ends the search at once, while an inherited attribute lets it go on, since the class's own
// attribute or a second inherited one may follow.
BOOL EAIdentifier::FindMember(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    auto* inheritable = static_cast<QLMInheritableType*>(pType);
    // Access is that of the class whose code the check runs in, however the
    // member is reached (a navigation, an iterator's variable).
    QLMType* from = context.GetAccessingClass(pExpected);
    // Level 2 is the class itself, 1 a class conforming to it, 0 an unrelated one. A protected
    // member (access 1) therefore passes at levels 2 and 1 but not at 0, and a private one (access
    // 2) only at level 2.
    int level = 0;
    if (pType == from)
        level = 2;
    else if (from != nullptr && OclTypes::ConformsTo(from, pType))
        level = 1;
    std::vector<QLMMember*> all;
    OclTypes::AppendMembersNamed(inheritable, GetText(), false, all);
    std::vector<QLMMember*> candidates;
    for (QLMMember* member : all)
    {
        // The member's "Access" (0 public, 1 protected, 2 private).
        const int access = member->GetAccess();
        if (level == 2 || (level == 1 && access != 2) || (level == 0 && access == 0))
            candidates.push_back(member);
    }
    // The element type's members come after the collection's own, so on equal names the loop meets
    // the collection's member first.
    if (QLMType* element = OclCollections::ElementType(pType))
        if (auto* elementType = dynamic_cast<QLMInheritableType*>(element))
            OclTypes::AppendMembersNamed(elementType, GetText(), true, candidates);

    // Only roles are taken from OclAny; its other members with this name do not become candidates.
    auto* oclAny = dynamic_cast<QLMInheritableType*>(OclTypes::OclAny(pType));
    if (oclAny != nullptr)
    {
        std::vector<QLMMember*> members;
        OclTypes::AppendMembersNamed(oclAny, GetText(), true, members);
        for (QLMMember* member : members)
            if (member->IsKindOf(RUNTIME_CLASS(QLMRole)))
                candidates.push_back(member);
    }

    // An association class with this name is tried before the candidates and so hides a member of
    // the same name.
    if (FindAssociationClassByName(pType, level, context))
        return TRUE;

    bool found = false;
    int inherited = 0;
    for (QLMMember* candidate : candidates)
    {
        if (candidate->GetName() != GetText() || candidate->IsKindOf(RUNTIME_CLASS(QLMMethod)))
            continue;
        found = true;
        SetFeature(candidate);
        if (auto* attribute = dynamic_cast<QLMAttribute*>(candidate))
        {
            if (!TranslateAttribute(attribute, pType, inherited, context))
                return FALSE;
            // Zero means that the class's own attribute was just translated, and it wins over
            // inherited ones seen before: one inherited match gives 1, the own attribute then sets
            // 0 and the loop ends.
            if (inherited == 0)
                break;
        }
        else if (auto* role = dynamic_cast<QLMRole*>(candidate))
        {
            if (!TranslateRole(role, pType, context))
                return FALSE;
            break;
        }
    }
    // Two inherited attributes and none of the class's own leave the count at 2, which is
    // ambiguous. A count of 1 is the case TranslateAttribute left open, and its text is written
    // below.
    if (inherited > 1)
        return t.Error(this, OclErrorId(21), GetText().GetString());
    if (inherited == 1)
        AppendCode(GetPrefix() + GetText());
    if (!found)
    {
        // The word tells the user which access levels were searched; at level 2 nothing was
        // filtered out, so it is empty.
        const char* word = level == 2 ? "" : level == 0 ? "'public' " : "'public' or 'protected' ";
        return t.Error(this, OclErrorId(22), GetText().GetString(), word, OclTypes::TypeName(pType).GetString());
    }
    return TRUE;
}

BOOL EAIdentifier::Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    // The lookups append to the code, so a node translated a second time would otherwise carry its
    // old text in front.
    SetCode(CString());
    SetValue(CString());
    SetSplit(0);
    // FindMember casts pType to QLMInheritableType with an unchecked static_cast and relies on
    // this test.
    if (pType == nullptr || !pType->IsKindOf(RUNTIME_CLASS(QLMInheritableType)))
        return t.Error(this, OclErrorId(23), OclTypes::TypeName(pType).GetString());
    if (FindParameter(context) || FindDeclaredName(context))
        return TRUE;
    // The search ends here for a marked literal, found or not. Parameters and declared names were
    // tried before, so they hide a label of the same name.
    if (m_nLiteralMarker == 1)
        return FindEnumerationLiteral(pType, context);
    // An object wins over a member of its name unless the scenario flag is set.
    if (t.GetScenarioFlag() == 0 && FindScenarioObject(pType, context))
        return TRUE;
    // Names held by the translation bring their type from the map, while whether they are pointers
    // is asked separately.
    auto& names = t.GetNames();
    auto let = names.find(GetText());
    if (let != names.end())
    {
        AppendCode(GetText());
        SetType(let->second);
        t.SetPointerFlag(t.IsPointerName(GetText()) ? 1 : 0);
        return TRUE;
    }
    // The type is the context class and not pType, because inside a navigation or an iterator's
    // body pType may be another class.
    if (GetText() == "self")
    {
        SetType(context.GetContextClass());
        AppendCode("this");
        t.SetPointerFlag(1);
        return TRUE;
    }
    // Outside a postcondition with a method, "result" has no special meaning and falls through to
    // the lookups below like any other name.
    if (GetText() == "result" && context.GetKind() == TranslationContext::Postcondition &&
        context.GetMethod() != nullptr)
    {
        SetType(context.GetMethod()->GetType());
        AppendCode("result");
        // A method that answers an object's pointer holds it in result.
        t.SetPointerFlag(context.GetMethod()->IsPointer() ? 1 : 0);
        return TRUE;
    }
    if (FindStateVariable(pType, context))
        return TRUE;
    if (FindAssociationClassEnd(pType, context))
        return TRUE;
    // Remembers how many marks exist before the member search, which may add some and still fail;
    // a missing list counts as 0.
    const std::size_t marks = t.GetMarks() != nullptr ? t.GetMarks()->size() : 0;
    if (FindMember(pType, pExpected, context))
        return TRUE;
    // With the flag set an object comes last; the member search's marks go,
    // its texts in the messages stay.
    if (t.GetScenarioFlag() == 0 || !FindScenarioObject(pType, context))
        return FALSE;
    // Only the marks added by the failed search are cut off. The size test keeps resize from ever
    // lengthening the list.
    if (OclMarkList* list = t.GetMarks(); list != nullptr && list->size() > marks)
        list->resize(marks);
    return TRUE;
}

// Visits the whole module tree from the root, level by level, and looks through the object
// scenarios of each module. Among the objects the scenarios offer, the lowest identifier wins, so
// the result does not depend on the order of the modules.
BOOL EAIdentifier::FindScenarioObject(QLMType* pType, TranslationContext& context)
{
    QLMType* contextClass = context.GetContextClass();
    QLMProject* project = OclTypes::ProjectOf(contextClass != nullptr ? contextClass : pType);
    QLMComposedModule* root = project != nullptr ? project->GetRootModule() : nullptr;
    if (root == nullptr)
        return FALSE;
    // The first in identifier order: each scenario offers its own first one.
    QLMObject* found = nullptr;
    std::vector<QLMModule*> modules{root};
    // The list grows while it is being walked, so the loop uses an index and reads size() anew
    // each time; push_back may move the storage and would invalidate an iterator.
    for (std::size_t m = 0; m < modules.size(); ++m)
    {
        QLMModule* module = modules[m];
        if (auto* composed = dynamic_cast<QLMComposedModule*>(module))
        {
            QLMModuleArray& subModules = composed->GetSubModules();
            for (int i = 0; i < int(subModules.GetSize()); ++i)
                if (subModules[i] != nullptr)
                    modules.push_back(subModules[i]);
        }
        QLMObjectScenarioArray& scenarios = module->GetObjectScenarios();
        for (int i = 0; i < int(scenarios.GetSize()); ++i)
        {
            QLMInstanceArray& instances = scenarios[i]->GetInstances();
            for (int k = 0; k < int(instances.GetSize()); ++k)
            {
                auto* object = dynamic_cast<QLMObject*>(instances[k]);
                if (object == nullptr || object->GetName() != GetText())
                    continue;
                if (found == nullptr || object->GetId() < found->GetId())
                    found = object;
                // Leaves only the current scenario. One that lists objects 9 and 4 under this name
                // offers 9; if another offers 7, the result is 7, and 4 is never compared.
                break;
            }
        }
    }
    // An object without class gives the node no type: it does not resolve.
    if (found == nullptr || found->GetClass() == nullptr)
        return FALSE;
    AppendCode(GetText());
    SetType(found->GetClass());
    return TRUE;
}

// Copies the role's ordering, aggregation, qualification and multiplicity to the translation when
// that is a CppAlternativePath. With another kind of translation, or a feature that is no role,
// nothing happens.
void EAIdentifier::ReportPathRole(TranslationContext& context)
{
    auto* role = dynamic_cast<QLMRole*>(GetFeature());
    auto* path = dynamic_cast<CppAlternativePath*>(context.GetTranslation());
    if (role == nullptr || path == nullptr)
        return;
    path->SetOrderingType(role->GetOrdering());
    path->SetAggregation(role->GetAggregation());
    path->SetEndFlag(role->IsQualified());
    path->SetMultiplicity(role->GetMultiplicityInfo()->GetExpression());
}

// The role is reported only after a successful translation, since Translate is what sets the
// feature it is read from.
BOOL EAIdentifier::CheckPath(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    if (!Translate(pType, pExpected, context))
        return FALSE;
    ReportPathRole(context);
    return TRUE;
}

// Uses the environment type as the expected type too; FindMember passes that type on when it asks
// for the accessing class.
BOOL EAIdentifier::CheckPath(QLMType* pType, TranslationContext& context)
{
    if (!Translate(pType, pType, context))
        return FALSE;
    ReportPathRole(context);
    return TRUE;
}
