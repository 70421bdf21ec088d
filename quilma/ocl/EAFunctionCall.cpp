/*
 * Translates a call of a method or collection operation into C++ text. The Check functions lead
 * through CheckWith to Translate, which gathers candidates by name and tries them in order:
 * declarators, loop header for iterators, arguments, argument types, access, then result type. The
 * first candidate that fits decides which form of code is written. The header precedes the check
 * of the body, which needs the element's name, and the loop's end follows the result type, which
 * it writes. The steps share the node's code, value and split state, the context's declared names
 * and the translation's pointer flag and argument environment.
 */
#include "quilma/ocl/EAFunctionCall.h"

#include "quilma/ocl/EAExpressionList.h"
#include "framework/core/Assert.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/EADeclarator.h"
#include "quilma/ocl/EAIdentifier.h"
#include "quilma/ocl/EATypeSpecifier.h"
#include "quilma/ocl/OclCollections.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

// The context's declared names point at these declarators during a check, so the node has to
// outlive any check that runs on it.
EAFunctionCall::~EAFunctionCall()
{
    delete m_pDeclarators;
    delete m_pArguments;
}

namespace
{
// The support library's name of a collection operation: "union" is a word
// of C++, and its "append" fills a collection in place, while OCL's makes a
// new Sequence, as "including" does at a Sequence's end.
CString CollectionOperationName(const CString& name)
{
    if (name == "union")
        return "reunion";
    if (name == "append")
        return "including";
    return name;
}

bool EndsWith(const CString& text, const char* tail)
{
    const int n = int(std::strlen(tail));
    return text.GetLength() >= n && text.Right(n) == tail;
}
} // namespace

// The names count only on a collection: a method called "select" on an ordinary class is
// translated as a plain call.
BOOL EAFunctionCall::IsIteratorCall(QLMType* pType) const
{
    if (!OclTypes::IsCollectionType(pType))
        return FALSE;
    for (const char* name : {"collect", "select", "reject", "exists", "forAll", "iterate"})
        if (GetText() == name)
            return TRUE;
    return FALSE;
}

// For an iterator call the expected type is replaced by the collection's element type. Within
// Translate, pExpected is therefore the type that declarators without a type specifier receive and
// that the body is checked with. For other calls it passes through unchanged.
BOOL EAFunctionCall::CheckWith(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    if (IsIteratorCall(pType))
        return Translate(pType, OclCollections::ElementType(pType), context);
    return Translate(pType, pExpected, context);
}

BOOL EAFunctionCall::CheckExpression(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    return CheckWith(pType, pExpected, context);
}

// Without an expected type, the receiver's own type takes its place.
BOOL EAFunctionCall::CheckExpression(QLMType* pType, TranslationContext& context)
{
    return CheckWith(pType, pType, context);
}

BOOL EAFunctionCall::CheckCondition(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    return CheckWith(pType, pExpected, context);
}

BOOL EAFunctionCall::CheckCondition(QLMType* pType, TranslationContext& context)
{
    return CheckWith(pType, pType, context);
}

// Builds the text for the message that no candidate fits, from the types the arguments got in the
// last check. An Integer and an argument without a type give "rate( Integer, <error>)".
CString EAFunctionCall::CallSignature() const
{
    CString text = GetText() + "( ";
    if (m_pArguments != nullptr)
    {
        bool first = true;
        for (EAExpression* argument : m_pArguments->GetElements())
        {
            if (!first)
                text += ", ";
            first = false;
            text += argument->GetType() != nullptr ? OclTypes::TypeName(argument->GetType()) : CString("<error>");
        }
    }
    return text + ")";
}

// Gives each declarator its type, checks initial values and pushes the names onto the context's
// declared names, where the call's body can find them. m_nDeclared counts the pushes, so that
// ReleaseDeclarators takes off this call's names only. pElement is the element type, which
// CheckWith put in place of the expected type.
BOOL EAFunctionCall::CheckDeclarators(QLMMember* pCandidate, QLMType* pElement, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    m_nDeclared = 0;
    auto* owner = dynamic_cast<QLMType*>(pCandidate->GetOwner());
    const bool ownerIsCollection = OclTypes::IsCollectionType(owner);
    const bool iterate = pCandidate->GetName() == "iterate" && ownerIsCollection;
    const int count = m_pDeclarators != nullptr ? m_pDeclarators->GetCount() : 0;
    // An iterate has exactly an iterator and an accumulator. The count is tested before the second
    // declarator is read just below.
    if (iterate && count != 2)
        return t.Error(m_pDeclarators != nullptr ? static_cast<EAExpression*>(m_pDeclarators) : this,
                       OclErrorId(7), count);
    if (iterate)
    {
        auto* accumulator = static_cast<EADeclarator*>(m_pDeclarators->GetElements()[1]);
        if (accumulator->GetInitialValue() == nullptr)
            t.Warning(accumulator, IDS_OCL_WARNING_ACCUMULATOR, accumulator->GetIdentifier()->GetText().GetString());
    }
    if (count == 0)
        return TRUE;
    // Declarators make sense only for an operation of the collection itself, not for a candidate
    // that comes from OclAny or from the element type.
    if (!ownerIsCollection)
        return t.Error(this, OclErrorId(8), pCandidate->GetSignatureText().GetString());
    // Only exists and forAll run over several elements at once.
    if (!iterate && count > 1 && pCandidate->GetName() != "exists" && pCandidate->GetName() != "forAll")
        return t.Error(m_pDeclarators, OclErrorId(57), pCandidate->GetName().GetString(), count);
    int index = 0;
    for (EAExpression* node : m_pDeclarators->GetElements())
    {
        auto* declarator = dynamic_cast<EADeclarator*>(node);
        if (declarator == nullptr || declarator->GetIdentifier() == nullptr)
            return AfxAssertFailedLine(__FILE__, __LINE__, "a declarator without its name");
        const CString name = declarator->GetIdentifier()->GetText();
        QLMType* type = pElement;
        if (EATypeSpecifier* specifier = declarator->GetTypeSpecifier())
        {
            if (!context.Check(specifier, pElement))
                return FALSE;
            QLMType* denoted = specifier->GetEnvironmentType();
            // An iterator's written type has to be the element type itself; a base type is refused
            // too. Only the second declarator of iterate, the accumulator, may have a type of its
            // own.
            if (denoted != pElement && !(iterate && index == 1))
                return t.Error(declarator, OclErrorId(9), OclTypes::TypeName(pElement).GetString(),
                               OclTypes::TypeName(denoted).GetString());
            type = denoted;
        }
        declarator->SetType(type);
        if (EAExpression* value = declarator->GetInitialValue())
        {
            // The accumulator starts from a value of the enclosing expression.
            CString startPrefix;
            QLMType* start = StartEnvironment(context, startPrefix);
            QLMType* argumentType = t.GetArgumentType();
            const CString argumentPrefix = t.GetArgumentPrefix();
            if (start != nullptr)
                value->SetPrefix(startPrefix);
            // The value is checked without the argument environment of the surrounding navigation.
            // Both parts are put back before the result is looked at, so a failed check restores
            // them as well.
            t.SetArgumentEnvironment(nullptr, CString());
            const BOOL checked = context.Check(value, start != nullptr ? start : pElement, pElement);
            t.SetArgumentEnvironment(argumentType, argumentPrefix);
            if (!checked)
                return FALSE;
            // A collection value whose element type is still undefined takes the declared type
            // when both come from the same template. Otherwise the conformance test below would
            // compare against an element type that is not known yet.
            if (OclCollections::IsSameTemplate(type, value->GetType()) &&
                OclCollections::ElementType(value->GetType()) == OclTypes::Undefined(pElement))
                value->SetType(type);
            if (value->GetType() == nullptr || type == nullptr || !value->GetType()->ConformsTo(type))
                return t.Error(declarator, OclErrorId(10), name.GetString(), OclTypes::TypeName(type).GetString(),
                               OclTypes::TypeName(value->GetType()).GetString());
        }
        // The search covers the names of enclosing calls as well as earlier ones of this call, so
        // an inner iterator cannot hide an outer one.
        for (EADeclarator* declared : context.GetDeclaredNames())
            if (declared->GetText() == name)
                return t.Error(declarator, OclErrorId(11), name.GetString(),
                               OclTypes::TypeName(declared->GetType()).GetString());
        // The name becomes the declarator's text because the duplicate search and
        // BuildIterationHeader both read it from there. The push comes after the check of the
        // initial value, so the name is not yet declared while its own value is checked.
        declarator->SetText(name);
        context.GetDeclaredNames().push_back(declarator);
        ++m_nDeclared;
        ++index;
    }
    return TRUE;
}

// Answers the type and prefix from which a navigation starts: the argument environment when one is
// set, else the context class with an empty prefix.
QLMType* EAFunctionCall::StartEnvironment(TranslationContext& context, CString& prefix) const
{
    CppTranslation& t = *context.GetTranslation();
    prefix = t.GetArgumentPrefix();
    if (t.GetArgumentType() != nullptr)
        return t.GetArgumentType();
    prefix.Empty();
    return context.GetContextClass();
}

// Pops as many names as this call pushed. That works because names are kept as a stack, where a
// nested call takes off its own before the outer one does. The count ends at zero, so calling it
// again does nothing.
void EAFunctionCall::ReleaseDeclarators(TranslationContext& context)
{
    auto& declared = context.GetDeclaredNames();
    for (; m_nDeclared > 0 && !declared.empty(); --m_nDeclared)
        declared.pop_back();
    m_nDeclared = 0;
}

// Tells whether the checked arguments fit the candidate. A plain mismatch returns FALSE without a
// message, while a refusal that has written its own message also sets bFailed. Translate has
// already matched the number of arguments with the number of parameters, so the parameters can be
// indexed by argument.
BOOL EAFunctionCall::CheckArgumentTypes(QLMType* pType, QLMMember* pCandidate, TranslationContext& context,
                                        BOOL& bFailed)
{
    CppTranslation& t = *context.GetTranslation();
    auto* owner = dynamic_cast<QLMType*>(pCandidate->GetOwner());
    const bool collections = OclTypes::IsCollectionType(pType) && OclTypes::IsCollectionType(owner);
    const bool iterate = collections && GetText() == "iterate";
    QLMType* oclAny = OclTypes::OclAny(pType);
    const auto& arguments = m_pArguments->GetElements();
    QLMParameterArray& parameters = pCandidate->GetParameters();
    if (!iterate)
        for (std::size_t i = 0; i < arguments.size(); ++i)
        {
            QLMType* expected = parameters[INT_PTR(i)]->GetType();
            QLMType* actual = arguments[i]->GetType();
            // A parameter of type OclAny takes every argument, even one whose type is null, so
            // this test stands before the null test.
            if (expected != nullptr && expected == oclAny)
                continue;
            if (actual == nullptr || expected == nullptr || !actual->ConformsTo(expected))
                return FALSE;
        }
    // For iterate, the body is measured against the accumulator and not against the parameter,
    // because each pass assigns the body's value to the accumulator. A String body with an Integer
    // accumulator is refused here.
    if (iterate && !arguments.empty() && m_pDeclarators != nullptr && m_pDeclarators->GetCount() == 2)
    {
        QLMType* accumulator = m_pDeclarators->GetElements()[1]->GetType();
        QLMType* body = arguments.front()->GetType();
        if (body == nullptr || accumulator == nullptr || !body->ConformsTo(accumulator))
        {
            CString text;
            text.Format(OclErrorId(43), OclTypes::TypeName(body).GetString(),
                        OclTypes::TypeName(accumulator).GetString());
            t.AppendMessage(text);
            // Marks are optional, so the message is appended in any case and the position only
            // when there is a list to take it.
            if (t.GetMarks() != nullptr)
                t.GetMarks()->push_back({1, arguments.front()->GetLine(), arguments.front()->GetOffset(), 1, text});
            bFailed = TRUE;
            return FALSE;
        }
    }
    // A sum needs numeric elements: it is refused on a Set of String even though name and argument
    // count fit.
    if (collections && GetText() == "sum")
    {
        QLMType* element = OclCollections::ElementType(pType);
        if (element == nullptr || !element->IsNumeric())
        {
            t.Error(this, OclErrorId(44), element != nullptr ? element->GetName().GetString() : "");
            bFailed = TRUE;
            return FALSE;
        }
    }
    return TRUE;
}

// Handles the operations that every type has from OclAny. With bDone set, the node's code is
// complete and Translate returns at once; without it, a TRUE result lets Translate write an
// ordinary call from the prefix, the name and the arguments.
BOOL EAFunctionCall::TranslateOclAnyOperation(QLMType* pType, QLMMember* pMember, TranslationContext& context,
                                              BOOL& bDone)
{
    CppTranslation& t = *context.GetTranslation();
    const CString prefix = GetPrefix();
    SetType(pMember->GetType());
    // Only oclAsType (a cast) is written without the members of a test build.
    if (GetText() != "oclAsType" && OclTypes::GeneratesFinalBuild())
        return t.Error(this, OclErrorId(54), GetText().GetString());
    if (GetText() == "oclIsNew")
    {
        QLMMethod* method = context.GetMethod();
        // The operation compares against a snapshot declared on the method, so it needs a
        // postcondition and a method to hold that declaration.
        if (context.GetKind() != TranslationContext::Postcondition || method == nullptr)
            return t.Error(this, OclErrorId(45));
        // The snapshot holds pointers, so the receiver has to be one: an empty prefix means
        // "this", "item->" gives "item", and an object reached by "." is refused.
        CString receiver = prefix;
        if (prefix.IsEmpty())
            receiver = "this";
        else if (EndsWith(prefix, "->"))
            receiver = prefix.Left(prefix.GetLength() - 2);
        else if (EndsWith(prefix, "."))
            return t.Error(this, OclErrorId(46));
        bDone = TRUE;
        CString variable;
        // The number is the count of snapshot declarations the method has so far: with two of them
        // the name is oclIsNew_2. The declaration goes to the method, and this node's code holds
        // only the test that the snapshot does not include the receiver.
        variable.Format("oclIsNew_%d", int(method->GetSnapshotDeclarations().GetSize()));
        const CString cpp = OclTypes::CppTypeName(pType);
        method->AddSnapshotDeclaration("Set< " + cpp + "* > " + variable + " = " + cpp +
                                       "::oclType_allInstances();\r\n");
        SetCode("( NOT " + variable + ".includes( " + receiver + "))");
        return TRUE;
    }
    if (GetText() == "oclInState")
    {

        auto* cls = dynamic_cast<QLMClass*>(pType);
        if (cls == nullptr)
            return t.Error(this, OclErrorId(47), OclTypes::TypeName(pType).GetString());
        // A class without a state machine gets one here, so OCL 48 is not
        // reported.
        cls->GetStateMachine();
        // The state's name is the argument's text without its first and last character, the quotes
        // of a string literal: 'Open' has six characters, and Mid(1, 4) leaves Open. A text
        // shorter than two characters is used as it stands.
        const CString text = m_pArguments->GetCount() > 0 ? m_pArguments->GetElements()[0]->GetText() : CString();
        const CString state = text.GetLength() >= 2 ? text.Mid(1, text.GetLength() - 2) : text;
        if (cls->FindStateByName(state) != nullptr)
        {
            // Generated classes keep no state: a check in their code cannot ask for one.
            const int kind = context.GetKind();
            if (kind == TranslationContext::ClassInvariant || kind == TranslationContext::Precondition ||
                kind == TranslationContext::Postcondition)
                return t.Error(this, OclErrorId(56));
            return TRUE;
        }
        return t.Error(m_pArguments->GetCount() > 0 ? m_pArguments->GetElements()[0] : this, OclErrorId(49),
                       state.GetString(), OclTypes::TypeName(pType).GetString());
    }
    if (m_pArguments->GetCount() == 0)
        return TRUE;
    EAExpression* argument = m_pArguments->GetElements()[0];
    QLMType* target = argument->GetEnvironmentType();
    if (GetText() == "oclAsType")
    {
        // A cast goes up or down one line of inheritance. When neither type conforms to the other,
        // the call gets the undefined type and fails.
        if (target == nullptr || (!pType->ConformsTo(target) && !target->ConformsTo(pType)))
        {
            SetType(OclTypes::Undefined(pType));
            CString text;
            text.Format(OclErrorId(50), OclTypes::TypeName(target).GetString(), OclTypes::TypeName(pType).GetString());
            t.AppendMessage(text);
            if (t.GetMarks() != nullptr)
                t.GetMarks()->push_back({1, argument->GetLine(), argument->GetOffset(), 1, text});
            return FALSE;
        }
        SetType(target);
        bDone = TRUE;
        SetCode(CString());
        // An empty prefix or "->" means a pointer and "." an object held by value. The two need
        // different casts, and the pointer flag set below passes the distinction on.
        bool pointer = true;
        CString receiver;
        if (prefix.IsEmpty())
            receiver = "this";
        else if (EndsWith(prefix, "."))
        {
            receiver = prefix.Left(prefix.GetLength() - 1);
            pointer = false;
        }
        else
            receiver = EndsWith(prefix, "->") ? prefix.Left(prefix.GetLength() - 2) : prefix;
        const CString type = m_pArguments->GetCode();
        // A role reads as a pointer only through its conversion, which the cast does not try.
        if (pointer && receiver != "this")
            AppendCode("dynamic_cast< " + type + "* >( static_cast< " + OclTypes::CppTypeName(pType) + "* >( " +
                       receiver + "))");
        else if (pointer)
            AppendCode("dynamic_cast< " + type + "* >( " + receiver + ")");
        else
            AppendCode("((" + type + " ) " + receiver + ")");
        t.SetPointerFlag(pointer ? 1 : 0);
        return TRUE;
    }
    if (m_pArguments->IsSplit())
        return AfxAssertFailedLine(__FILE__, __LINE__, "a type argument with statements");
    // The remaining operations receive the name of the type: the argument Invoice becomes
    // Invoice::oclType_name(), and Translate then writes an ordinary call with it. The argument
    // list clears its code at each translation, so a later check does not add the suffix twice.
    m_pArguments->AppendCode("::oclType_name()");
    return TRUE;
}

// Writes operations of the basic types as function-style calls with the receiver as first
// argument, and an operation of OclType as a static member of the named class. bDone is set for
// all of them, so Translate adds no member call of its own.
void EAFunctionCall::TranslatePredefinedTypeOperation(QLMMember* pMember, BOOL& bDone)
{
    bDone = TRUE;
    const CString prefix = GetPrefix();
    // The receiver is passed as a value: "this->total." loses its dot, and "p->" is dereferenced
    // to "(*p)".
    CString receiver = prefix;
    if (EndsWith(prefix, "."))
        receiver = prefix.Left(prefix.GetLength() - 1);
    else if (EndsWith(prefix, "->"))
        receiver = "(*" + prefix.Left(prefix.GetLength() - 2) + ")";
    QLMProjectEntity* owner = pMember->GetOwner();
    const CString ownerName = owner != nullptr ? owner->GetName() : CString();
    // An operation of a type named in the constraint reads the type's OCL
    // members (Invoice.name() is Invoice::oclType_name()).
    if (ownerName == "OclType" && !prefix.IsEmpty() && !EndsWith(prefix, ".") && !EndsWith(prefix, "->"))
    {
        SetCode(prefix + "::oclType_" + pMember->GetName() + "()");
        return;
    }
    // An object's type (x.oclType) reads as its name already.
    if (ownerName == "OclType" && pMember->GetName() == "name" && EndsWith(receiver, "::oclType_name()"))
    {
        SetCode(receiver);
        return;
    }
    if (ownerName != "Real" && ownerName != "Integer" && ownerName != "String")
        return;
    // The operation's name in capitals becomes the function's name: max with the argument 5 on
    // "this->total." gives "MAX( this->total, 5)".
    CString name = pMember->GetName();
    name.MakeUpper();
    if (m_pArguments->GetCount() == 0)
        AppendCode(name + "( " + receiver + ")");
    else if (!m_pArguments->IsSplit())
        SetCode(name + "( " + receiver + ", " + m_pArguments->GetCode() + ")");
    else
    {
        // When an argument needs statements, they become this node's code and the call its value,
        // so the statements run before the call is evaluated.
        SetSplit(1);
        SetCode(m_pArguments->GetCode() + "\r\n");
        SetValue(name + "( " + receiver + ", " + m_pArguments->GetValue() + ")");
    }
}

// Chooses the member that the call means and writes its code. The result is either an expression
// in the code, or, when split, statements in the code and the name or expression of the result in
// the value.
BOOL EAFunctionCall::Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    // The node may have been checked before, and much of the text below is appended, so the
    // results of the earlier check are cleared first.
    SetCode(CString());
    SetValue(CString());
    SetSplit(0);
    // The kind is tested here because the static_cast for the member search below relies on it.
    if (pType == nullptr || !pType->IsKindOf(RUNTIME_CLASS(QLMInheritableType)))
        return t.Error(this, OclErrorId(23), OclTypes::TypeName(pType).GetString());
    if (m_pArguments == nullptr)
        return AfxAssertFailedLine(__FILE__, __LINE__, "a call without its argument list");
    // Access is that of the class whose code the check runs in.
    QLMType* from = context.GetAccessingClass(pExpected);
    const bool sameClass = from == pType;
    const bool subclass = from != nullptr && OclTypes::ConformsTo(from, pType);

    // The candidates: the members of the receiver's type, the public
    // methods of OclAny, and for a collection the methods of its elements.
    std::vector<QLMMember*> candidates;
    OclTypes::AppendMembersNamed(static_cast<QLMInheritableType*>(pType), GetText(), false, candidates);
    auto* oclAny = dynamic_cast<QLMClass*>(OclTypes::OclAny(pType));
    if (oclAny != nullptr && oclAny != pType)
    {
        // These methods are taken without regard to their name, which is why the loop over the
        // candidates compares names again. When the receiver is OclAny itself, its members are in
        // the list already.
        QLMMethodArray& methods = oclAny->GetMethods();
        for (INT_PTR i = 0; i < methods.GetSize(); ++i)
            if (methods[i]->GetAccess() == 0 && !methods[i]->GetName().IsEmpty() && methods[i]->GetName() != "~")
                candidates.push_back(methods[i]);
    }
    // The methods of the element type come last, so an operation of the collection that fits wins
    // over a method of the same name on its elements. Attributes and roles of the elements are
    // left out.
    QLMType* element = OclTypes::IsCollectionType(pType) ? OclCollections::ElementType(pType) : nullptr;
    if (auto* inheritable = dynamic_cast<QLMInheritableType*>(element))
    {
        std::vector<QLMMember*> elementMembers;
        OclTypes::AppendMembersNamed(inheritable, GetText(), false, elementMembers);
        for (QLMMember* member : elementMembers)
            if (member->IsKindOf(RUNTIME_CLASS(QLMMethod)))
                candidates.push_back(member);
    }

    QLMMember* chosen = nullptr;
    CString elementVariable;
    CString resultVariable;
    BOOL collectOverElements = FALSE;
    BOOL done = FALSE;
    for (QLMMember* candidate : candidates)
    {
        if (candidate->GetName() != GetText())
            continue;
        // A role or a plain attribute cannot be called. The message is written, but the search
        // goes on because a later candidate with the same name may be a method; a derived
        // attribute passes this test.
        if (candidate->IsKindOf(RUNTIME_CLASS(QLMRole)))
        {
            t.Error(this, OclErrorId(12), GetText().GetString(), "role name");
            continue;
        }
        if (auto* attribute = dynamic_cast<QLMAttribute*>(candidate); attribute != nullptr && !attribute->IsDerived())
        {
            t.Error(this, OclErrorId(12), GetText().GetString(), "attribute");
            continue;
        }
        if (candidate->GetParameters().GetSize() != m_pArguments->GetCount())
            continue;
        auto* owner = dynamic_cast<QLMType*>(candidate->GetOwner());
        // Worked out anew for each candidate, since the value of the chosen one decides after the
        // loop whether an implicit collect is written.
        collectOverElements = element != nullptr && owner != nullptr && OclTypes::ConformsTo(owner, element);
        // An error in the declarators ends the whole call, unlike a mismatch of argument types,
        // which only moves on to the next candidate.
        if (!CheckDeclarators(candidate, pExpected, context))
            return FALSE;
        if (IsIteratorCall(pType))
        {
            if (collectOverElements)
                return AfxAssertFailedLine(__FILE__, __LINE__, "an iterating operation of the element type");
            // The header settles the element's name, which the body needs as its prefix before it
            // is checked: "_pCollElement_4->", or the declared iterator's name with "->".
            BuildIterationHeader(pType, elementVariable, resultVariable, t);
            SetSplit(1);
            SetValue(resultVariable);
            m_pArguments->SetPrefix(elementVariable + "->");
        }
        // A call's arguments, and an iterator's body that declares its
        // iterators, are read where the navigation starts; a body without
        // declarators on each element.
        BOOL argumentsChecked = FALSE;
        // A plain call inside a navigation reads its arguments from where that navigation began,
        // not from the receiver it has reached.
        if (!IsIteratorCall(pType) && t.GetArgumentType() != nullptr)
        {
            m_pArguments->SetPrefix(t.GetArgumentPrefix());
            argumentsChecked = context.Check(m_pArguments, t.GetArgumentType(), pExpected);
        }
        else
        {
            QLMType* bodyType = pType;
            CString startPrefix;
            // Declared iterators make the body start from the enclosing environment, where
            // elements are reached by name. Without declarators the prefix set above stays, and
            // the body is checked with the collection as its receiver type.
            QLMType* start = m_nDeclared > 0 ? StartEnvironment(context, startPrefix) : nullptr;
            if (IsIteratorCall(pType) && start != nullptr)
            {
                bodyType = start;
                m_pArguments->SetPrefix(startPrefix);
            }
            // A navigation inside the body starts afresh.
            QLMType* argumentType = t.GetArgumentType();
            const CString argumentPrefix = t.GetArgumentPrefix();
            t.SetArgumentEnvironment(nullptr, CString());
            argumentsChecked = context.Check(m_pArguments, bodyType, pExpected);
            t.SetArgumentEnvironment(argumentType, argumentPrefix);
        }
        // Arguments that fail their own check end the search; the message that no candidate fits
        // then follows the argument's own.
        if (!argumentsChecked)
        {
            ReleaseDeclarators(context);
            break;
        }
        // A collection of objects holds their pointers: an object held by
        // value is none of them.
        if (OclTypes::IsCollectionType(pType) && !IsIteratorCall(pType))
            for (int i = 0; i < m_pArguments->GetCount(); ++i)
                if (m_pArguments->IsObjectValue(std::size_t(i)))
                {
                    ReleaseDeclarators(context);
                    return t.Error(m_pArguments->GetElements()[std::size_t(i)], OclErrorId(59),
                                   GetText().GetString(),
                                   "an object held by value is not one of the objects a collection holds");
                }
        BOOL failed = FALSE;
        // A refusal with its own message (OCL 43, 44) still lets a later
        // candidate fit; when none does, OCL 52 follows it.
        if (!CheckArgumentTypes(pType, candidate, context, failed))
        {
            // The next candidate declares the same declarators again, and names left over from
            // this one would be refused as duplicates.
            ReleaseDeclarators(context);
            continue;
        }
        const bool oclAnyMember = OclTypes::IsOclAnyMember(candidate);
        // A constraint may call only const methods of the model's classes. Operations of
        // collections, predefined classes and OclAny are exempt from the test.
        if (candidate->IsKindOf(RUNTIME_CLASS(QLMMethod)) && !candidate->IsConst() &&
            !OclTypes::IsCollectionType(pType) && !OclTypes::IsPredefinedClass(pType) && !oclAnyMember)
            return t.Error(this, OclErrorId(51), candidate->GetSignatureText().GetString());
        // Code of the same class may use every member. A subclass is refused access 2 only, and
        // any other class may use access 0 only. A refusal ends the call without trying later
        // candidates.
        if (!sameClass)
        {
            const int access = candidate->GetAccess();
            if (subclass ? access == 2 : access != 0)
                return t.Error(this, OclErrorId(22), candidate->GetSignatureText().GetString(),
                               subclass ? "'public' or 'protected' " : "public ",
                               OclTypes::TypeName(pType).GetString());
        }
        // From here on the candidate is accepted. The type set now can still be generic, and
        // ApplyCollectionResultType replaces it once the types of the arguments and declarators
        // are known.
        SetFeature(candidate);
        if (!oclAnyMember)
            SetType(candidate->GetType());
        else if (!TranslateOclAnyOperation(pType, candidate, context, done))
            return FALSE;
        if (OclTypes::IsPredefinedClass(pType) && GetText() != "OclType")
        {
            // On a type itself only "name" can be asked, and the next test refuses even that in a
            // final build.
            if (pType == OclTypes::OclType(pType) && GetText() != "name")
                return t.Error(this, OclErrorId(59), GetText().GetString(),
                               "a class of generated code knows its name only, not its features or supertypes");
            if (pType == OclTypes::OclType(pType) && OclTypes::GeneratesFinalBuild())
                return t.Error(this, OclErrorId(54), GetText().GetString());
            TranslatePredefinedTypeOperation(candidate, done);
        }
        if (!ApplyCollectionResultType(pType, pExpected, candidate, context))
            return FALSE;
        // One value is gathered for each element, and a Bag keeps equal values. BuildCollectLoop
        // reads this type later.
        if (collectOverElements)
        {
            QLMType* bag = OclCollections::CollectionOf(OclCollections::Bag, candidate->GetType());
            if (bag == nullptr)
                return AfxAssertFailedLine(__FILE__, __LINE__, "no Bag template");
            SetType(bag);
        }
        // The declarators are released only now, after the body and the result type have been
        // settled with their help.
        ReleaseDeclarators(context);
        chosen = candidate;
        break;
    }
    if (chosen == nullptr)
        return t.Error(this, OclErrorId(52), CallSignature().GetString(), OclTypes::TypeName(pType).GetString());
    if (done)
        return TRUE;
    if (IsIteratorCall(pType))
    {
        // This comes after the result type is known, because the type is written in front of the
        // code that the header began.
        BuildIterationBody(elementVariable, resultVariable);
        // The result is a variable of its own, whatever the body reached;
        // only an object accumulator holds a pointer.
        t.SetPointerFlag(GetText() == "iterate" && OclTypes::IsObjectType(GetType()) ? 1 : 0);
        return TRUE;
    }
    if (collectOverElements)
    {
        SetCode(CString());
        // Statements needed by the arguments go in front of the loop and run once; only their
        // value is repeated inside it. The loop's line then reads like "_vAux_2.add(
        // _pCollElement_2->rate( 5));".
        CString arguments = m_pArguments->GetCode();
        if (m_pArguments->IsSplit())
        {
            AppendCode(m_pArguments->GetCode());
            arguments = m_pArguments->GetValue();
        }
        SetValue(BuildCollectLoop(pType, GetText() + "( " + arguments + ")"));
        SetSplit(1);
        return TRUE;
    }
    // An object that the call answers is reached through a pointer when the
    // method returns one, and always from a collection (its elements are
    // pointers).
    const bool collection = OclTypes::IsCollectionType(pType) != 0;
    t.SetPointerFlag(OclTypes::IsObjectType(GetType()) && (collection || chosen->IsPointer()) ? 1 : 0);
    const CString name = collection ? CollectionOperationName(GetText()) : GetText();
    if (!m_pArguments->IsSplit())
    {
        SetCode(GetPrefix() + name + "( " + m_pArguments->GetCode() + ")");
        return TRUE;
    }
    // With split arguments the call becomes a statement too: the arguments' statements come first,
    // then a line such as "_vAux_5 = this->rate( value);" with its type in front. The node's value
    // is then the variable's name.
    CString variable;
    variable.Format("_vAux_%d", NextAuxNumber());
    SetSplit(1);
    SetCode(m_pArguments->GetCode() + "\r\n" + OclTypes::CppTypeName(GetType()) +
            (t.GetPointerFlag() != 0 ? "* " : " ") + variable + " = " + GetPrefix() + name + "( " +
            m_pArguments->GetValue() + ");\r\n");
    SetValue(variable);
    return TRUE;
}

// Writes the text up to the place where the body goes and hands back the names of the element and
// result variables. With number 4, an undeclared select on "this->items." loops from _itB_4 to
// _itE_4, reads _pCollElement_4 and fills _vAux_4. The braces opened here are closed by
// BuildIterationBody.
void EAFunctionCall::BuildIterationHeader(QLMType* pType, CString& element, CString& result,
                                         CppTranslation& translation)
{
    CString collection = GetPrefix();
    if (EndsWith(collection, "."))
        collection = collection.Left(collection.GetLength() - 1);
    else if (EndsWith(collection, "->"))
        collection = collection.Left(collection.GetLength() - 2);
    SetPrefix(collection);
    CString number;
    number.Format("%d", NextAuxNumber());
    result = "_vAux_" + number;
    const CString name = GetText();
    SetCode(CString());
    // The result's type is missing in this text, since for collect it depends on the body;
    // BuildIterationBody puts it in front. The start values are also the answers for an empty
    // collection: FALSE for exists and TRUE for forAll.
    if (name != "iterate")
        AppendCode({View(result),
                    name == "exists"   ? " = FALSE"
                    : name == "forAll" ? " = TRUE"
                                       : "",
                    "; //Operation: ", View(name), "\r\n"});
    const CString begin = "_itB_" + number;
    const CString end = "_itE_" + number;
    const CString typeName = OclTypes::CppTypeName(pType);
    // The views do not own their text, so the three strings must stay alive and unchanged as long
    // as the views are used.
    const std::string_view b = View(begin);
    const std::string_view e = View(end);
    const std::string_view c = View(collection);
    CString header;
    AppendPieces(header, {"for ( ", View(typeName), "::iterator ", b, " = ", c, ".begin(), ", e, " = ", c,
                          ".end(); ", b, " != ", e, "; ++", b, ")\r\n{\r\n"});
    AppendCode(header);
    QLMType* elementType = OclCollections::ElementType(pType);
    if (elementType == nullptr)
        AfxAssertFailedLine(__FILE__, __LINE__, "an instantiated collection");
    const int declarators = m_pDeclarators != nullptr ? m_pDeclarators->GetCount() : 0;
    if (declarators > 0)
    {
        element = m_pDeclarators->GetElements()[0]->GetText();
        if (name == "iterate" && declarators > 1)
        {
            // The loop header is already in the code, but the accumulator must be declared before
            // the loop. The code is emptied, and the header is appended again behind the
            // declaration.
            SetCode(CString());
            auto* accumulator = static_cast<EADeclarator*>(m_pDeclarators->GetElements()[1]);
            result = accumulator->GetText();
            // When the name is already claimed in this translation, the loop's number is added, so
            // "total" becomes "total_4". The declarator keeps the new name for the body's use of
            // the accumulator.
            if (!translation.ClaimVariable(result))
            {
                result += "_" + number;
                accumulator->SetCppName(result);
            }
            CString initialiser;
            if (EAExpression* value = accumulator->GetInitialValue())
            {
                // Statements of the initial value stand in front of the declaration, whose
                // initialiser then uses the value alone.
                if (value->IsSplit())
                {
                    AppendCode(value->GetCode());
                    initialiser = " = " + value->GetValue();
                }
                else
                    initialiser = " = " + value->GetCode();
            }
            // An object accumulator holds its pointer, as the iterator's variable does.
            AppendCode(OclTypes::CppTypeName(accumulator->GetType()) +
                       (OclTypes::IsObjectType(accumulator->GetType()) ? "* " : " ") + result + initialiser +
                       "; //Operation: iterate\r\n" + header);
        }
    }
    else
        element = "_pCollElement_" + number;
    AppendCode({"\t", View(OclTypes::CppTypeName(elementType)),
                OclTypes::IsObjectType(elementType) ? " *" : " ", View(element),
                " = (*", b, "); //The current collection element\r\n"});
    // exists and forAll over several iterators run one loop per iterator,
    // each inside the one before; the result decides them all.
    m_nInnerLoops = 0;
    if (name == "iterate")
        return;
    // Each further iterator runs over the whole collection again, so two iterators on three
    // elements give up to nine pairs, including an element with itself. With number 4 the first
    // inner loop uses _itB_4_1 and _itE_4_1.
    for (int i = 1; i < declarators; ++i)
    {
        CString inner;
        inner.Format("%s_%d", number.GetString(), i);
        const CString innerBegin = "_itB_" + inner;
        const CString innerEnd = "_itE_" + inner;
        const std::string_view ib = View(innerBegin);
        const std::string_view ie = View(innerEnd);
        const CString innerElement = m_pDeclarators->GetElements()[i]->GetText();
        AppendCode({"\tfor ( ", View(typeName), "::iterator ", ib, " = ", c, ".begin(), ", ie, " = ", c,
                    ".end(); ", ib, " != ", ie, "; ++", ib, ")\r\n\t{\r\n\t", View(OclTypes::CppTypeName(elementType)),
                    OclTypes::IsObjectType(elementType) ? " *" : " ", View(innerElement), " = (*", ib,
                    "); //The current collection element\r\n"});
        ++m_nInnerLoops;
    }
}

// Writes what happens to each element, closes the loops and completes the declaration of the
// result. It relies on the header's code, the count of inner loops and the node's final type.
void EAFunctionCall::BuildIterationBody(const CString& element, const CString& result)
{
    CString condition = m_pArguments->GetCode();
    // The body's statements are written inside the loop, because their values depend on the
    // current element.
    if (m_pArguments->IsSplit())
    {
        AppendCode({"\r\n", View(m_pArguments->GetCode())});
        condition = m_pArguments->GetValue();
    }
    const CString name = GetText();
    // In exists and forAll the condition of the "if" assigns as well as tests. The exists result
    // starts FALSE, becomes TRUE at the first match and stops the loop; forAll starts TRUE and
    // stops at the first element that fails.
    if (name == "select")
        AppendCode({"\tif ( ", View(condition), ")\r\n\t\t", View(result), ".add( ", View(element),
                    "); //The condition holds for this element so we select it in the result.\r\n"});
    else if (name == "reject")
        AppendCode(
            {"\tif ( !(", View(condition), "))\r\n\t\t", View(result), ".add( ", View(element),
             ");  //The condition doesn't hold for this element so we don't select it in the result.\r\n"});
    else if (name == "collect")
        AppendCode({"\t", View(result), ".add( ", View(condition),
                    "); //Collect the value of the expression on this element.\r\n"});
    else if (name == "exists")
        AppendCode(
            {"\tif ( ", View(result), " = ", View(result), " || (", View(condition),
             "))\r\n\t\tbreak; //We found an element which verifies the condition. We stop here.\r\n"});
    else if (name == "forAll")
        AppendCode({"\tif ( !( ", View(result), " = ", View(result), " && (", View(condition),
                    ")))\r\n\t\tbreak; //We found an element which doesn't verify the condition. We stop "
                    "here.\r\n"});
    else if (name == "iterate")
        AppendCode({"\t", View(result), " = ", View(condition),
                    "; //We accumulate the value of the expression on this element to the result.\r\n"});
    // A break leaves one loop only, so the result is tested again behind each inner loop. Three
    // iterators give two such closings, and the brace written after this loop closes the outermost
    // one.
    for (int i = 0; i < m_nInnerLoops; ++i)
        AppendCode({"\t}\r\n\tif ( ", View(result), name == "exists" ? ")" : " == FALSE)",
                    "\r\n\t\tbreak; //Decided by an inner element.\r\n"});
    AppendCode({"}\r\n"});
    // The code still begins with the name of the result variable, so its type can simply be put in
    // front. An iterate has already declared its accumulator with a type.
    if (name != "iterate")
    {
        CString code = OclTypes::CppTypeName(GetType());
        code += " ";
        code += GetCode();
        SetCode(code);
    }
}

// Replaces a generic result type by a concrete one, using the receiver's elements, the body's type
// or the accumulator. A type that matches none of the cases stays as the candidate gave it.
BOOL EAFunctionCall::ApplyCollectionResultType(QLMType* pType, QLMType* pExpected, QLMMember* pCandidate,
                                               TranslationContext& context)
{
    auto* owner = dynamic_cast<QLMType*>(pCandidate->GetOwner());
    const bool receiverIsCollection = OclTypes::IsCollectionType(pType) != 0;
    const bool ownerIsCollection = OclTypes::IsCollectionType(owner) != 0;
    // The kind a template conforms to, by the Set, Bag and Sequence tests in
    // this order (a later match wins); -1 for none.
    auto kindOf = [pType](QLMType* generic)
    {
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
    };
    auto remake = [this](int kind, QLMType* element)
    {
        // No known kind or no element type is not an error: the type set before remains. Only a
        // failure to build the collection makes the call fail.
        if (kind < 0 || element == nullptr)
            return TRUE;
        QLMType* made = OclCollections::CollectionOf(kind, element);
        if (made == nullptr)
            return AfxAssertFailedLine(__FILE__, __LINE__, "a collection template");
        SetType(made);
        return TRUE;
    };
    if (receiverIsCollection && ownerIsCollection && GetText() == "iterate")
    {
        // What an iterate answers is its accumulator, so it has the accumulator's type whatever
        // the operation itself declares.
        if (m_pDeclarators != nullptr && m_pDeclarators->GetCount() == 2)
            SetType(m_pDeclarators->GetElements()[1]->GetType());
        context.GetTranslation()->SetNavigationFlag(1);
    }
    else if (receiverIsCollection && ownerIsCollection)
    {
        QLMType* result = GetType();
        QLMType* element = OclCollections::ElementType(pType);
        if (element == nullptr)
            element = pType;
        // What collect gathers are the values of its expression.
        if (GetText() == "collect" && m_pArguments->GetCount() > 0 && m_pArguments->GetElements()[0]->GetType())
            element = m_pArguments->GetElements()[0]->GetType();
        // A result of the dummy type stands for one element of the collection. An instantiated
        // collection keeps its kind and gets the actual element type, so a Set result of select on
        // a Set of Item becomes a Set of Item.
        if (result != nullptr && result->IsKindOf(RUNTIME_CLASS(QLMDummyType)))
            SetType(OclCollections::ElementType(pType));
        else if (auto* instance = dynamic_cast<QLMInstantiatedClass*>(result))
        {
            if (!remake(kindOf(instance->GetTemplateClass()), element))
                return FALSE;
        }
    }
    // The type is read again because the step above may have made it concrete. What follows
    // concerns a result that is still a bare template.
    QLMType* result = GetType();
    if (result != nullptr && result->IsKindOf(RUNTIME_CLASS(QLMTemplateClass)) && ownerIsCollection)
    {
        QLMType* generic = result;
        QLMType* element = nullptr;
        // Without a collection as receiver, the element type comes from the expected type: its
        // element when it is a collection, else the type itself.
        if (!receiverIsCollection)
        {
            element = OclCollections::ElementType(pExpected);
            if (element == nullptr)
                element = pExpected;
        }
        else if (GetText() == "collect")
        {
            // A collect answers a Bag of its body's type, whatever kind of collection it runs
            // over.
            element = m_pArguments->GetCount() > 0 ? m_pArguments->GetElements()[0]->GetType() : nullptr;
            generic = OclTypes::CollectionTemplate(pType, "Bag");
        }
        else if (GetText() == "asSet" || GetText() == "asBag" || GetText() == "asSequence")
            element = OclCollections::ElementType(pType);
        // For operations not named above, the element is still null, and remake leaves their type
        // unchanged.
        if (!remake(kindOf(generic), element))
            return FALSE;
    }
    return TRUE;
}
