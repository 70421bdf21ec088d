/*
 * Translates one step of a navigation: the receiver is checked first, and its C++ text plus the
 * access operator becomes the prefix of the feature on the right. The step's type is the feature's
 * type, and its code is split as soon as either side is split. Two forms leave this path: "@pre"
 * saves the receiver in a snapshot variable declared by the method, and allInstances reads a
 * class's objects into a variable. The chain and pointer flags of the shared CppTranslation carry
 * from one step to the next how the receiver is reached.
 */
#include "quilma/ocl/EAPostFixExpression.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/EADeclarator.h"
#include "quilma/ocl/EAExpressionList.h"
#include "quilma/ocl/EAFeatureCall.h"
#include "quilma/ocl/EAFunctionCall.h"
#include "quilma/ocl/EAIdentifier.h"
#include "quilma/ocl/OclCollections.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

EAPostFixExpression::~EAPostFixExpression()
{
    // Both operands belong to this node; the right one stays null for "@pre".
    delete m_pLeft;
    delete m_pRight;
}

namespace
{
// A navigation as the user wrote it ("l.qty"), for messages; the leading
// name alone for any other form.
CString ChainText(const EAExpression* node)
{
    auto* postfix = dynamic_cast<const EAPostFixExpression*>(node);
    if (postfix == nullptr || postfix->GetLeftOperand() == nullptr)
        return node != nullptr ? node->GetText() : CString();
    const CString left = ChainText(postfix->GetLeftOperand());
    const EAExpression* right = postfix->GetRightOperand();
    // A feature that is not a plain identifier is left out, and the text so far stands for the
    // chain.
    if (dynamic_cast<const EAIdentifier*>(right) == nullptr)
        return left;
    return left + (postfix->GetKind() == EAPostFixExpression::Arrow ? "->" : ".") + right->GetText();
}
} // namespace

BOOL EAPostFixExpression::TranslatePre(QLMType* pType, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    QLMMethod* method = context.GetMethod();
    if (context.GetKind() != TranslationContext::Postcondition || method == nullptr)
        return t.Error(this, OclErrorId(31));
    // The snapshot is taken when the method is entered: what it starts from
    // must exist then. Iterators, let names and the result do not, nor the
    // element an enclosing operation hands down.
    const EAExpression* root = m_pLeft;
    // Descends the left operands to the start of the chain: for a.b.c@pre it ends at a.
    while (auto* postfix = dynamic_cast<const EAPostFixExpression*>(root))
        root = postfix->GetLeftOperand() != nullptr ? postfix->GetLeftOperand() : root;
    if (dynamic_cast<const EAIdentifier*>(root) != nullptr)
    {
        const CString name = root->GetText();
        bool declared = name == "result" || t.GetNames().count(name) != 0;
        for (EADeclarator* iterator : context.GetDeclaredNames())
            declared = declared || iterator->GetText() == name;
        // An empty prefix or "this->" starts from the method's own object, which exists at entry;
        // any other prefix comes from an enclosing operation.
        const CString prefix = GetPrefix();
        if (declared || (!prefix.IsEmpty() && prefix != "this->"))
            return t.Error(this, OclErrorId(58), ChainText(m_pLeft).GetString());
    }
    // Numbered by the declarations the method already holds: with two recorded, the name is _pre2.
    CString snapshot;
    snapshot.Format("_pre%d", int(method->GetSnapshotDeclarations().GetSize()));
    // Cleared so that the test after the check sees only what the receiver itself reported.
    t.SetPointerFlag(0);
    if (!context.Check(m_pLeft, pType))
        return FALSE;
    SetType(m_pLeft->GetType());
    const CString old = m_pLeft->GetCode();
    // An object reached through a pointer is saved as its pointer; the
    // pointer flag stays for the access that follows.
    CString cppType = OclTypes::CppTypeName(GetType());
    if (t.GetPointerFlag() != 0 && OclTypes::IsObjectType(GetType()))
        cppType += "*";
    // The variable is declared outside the braces to stay visible to the postcondition, while
    // helper variables of a split receiver stay inside. A receiver with code x gives "T _pre0; {
    // _pre0 = x; }", so T must allow declaration without an initializer.
    CString block = cppType + " " + snapshot + ";\r\n{\r\n";
    if (m_pLeft->IsSplit())
        block += old + snapshot + " = " + m_pLeft->GetValue() + ";";
    else
        block += snapshot + " = " + old + ";";
    block += "\r\n}";
    m_pLeft->SetCode(block);
    method->AddSnapshotDeclaration(block);
    // The expression itself reads as the bare snapshot name; the saving statements travel with the
    // method.
    SetCode(snapshot);
    SetSplit(0);
    return TRUE;
}

bool EAPostFixExpression::IsAllInstances() const
{
    if (m_nKind != Dot || m_pRight == nullptr || m_pLeft == nullptr || !m_pLeft->IsKind("EATypeSpecifier") ||
        m_pRight->GetText() != "allInstances")
        return false;
    // Written with parentheses, the call must have an empty argument list and no declarators.
    if (auto* call = dynamic_cast<const EAFunctionCall*>(m_pRight))
        return call->GetArguments() != nullptr && call->GetArguments()->GetCount() == 0 &&
               call->GetDeclarators() == nullptr;
    // Without parentheses only a plain name qualifies.
    auto* name = dynamic_cast<const EAIdentifier*>(m_pRight);
    return name != nullptr && name->GetQualifiers() == nullptr && name->GetLiteralMarker() == 0;
}

BOOL EAPostFixExpression::TranslateAllInstances(TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    // For a type specifier the environment type is the class it names; its ordinary type is the
    // OCL type of types.
    QLMType* cls = m_pLeft->GetEnvironmentType();
    if (!OclTypes::IsObjectType(cls))
        return t.Error(m_pRight, OclErrorId(59), "allInstances",
                       "only the classes of the model keep their instances");
    // The instances are those a test build's classes keep.
    if (OclTypes::GeneratesFinalBuild())
        return t.Error(m_pRight, OclErrorId(54), "allInstances");
    QLMType* set = OclCollections::CollectionOf(OclCollections::Set, cls);
    if (set == nullptr)
        return AfxAssertFailedLine(__FILE__, __LINE__, "no Set template");
    // A variable of its own, so that a loop over it walks one set.
    CString variable;
    variable.Format("_vAux_%d", EAFeatureCall::NextAuxNumber());
    SetType(set);
    SetCode(OclTypes::CppTypeName(set) + " " + variable + " = " + OclTypes::CppTypeName(cls) +
            "::oclType_allInstances();\r\n");
    SetValue(variable);
    SetSplit(1);
    t.SetPointerFlag(0);
    // These flags make a following step treat the set as an ordinary receiver held by value,
    // reached with ".".
    t.SetChainFlag(1);
    t.SetNavigationFlag(1);
    return TRUE;
}

BOOL EAPostFixExpression::Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    // The prefix is passed down the left operands to the name that starts the chain, and later
    // serves as the environment of the feature's arguments.
    const CString chainPrefix = GetValue().IsEmpty() ? GetPrefix() : GetValue();
    m_pLeft->SetPrefix(chainPrefix);
    if (m_nKind == Pre)
        return TranslatePre(pType, context);
    if (m_pRight == nullptr)
        return AfxAssertFailedLine(__FILE__, __LINE__, "a postfix expression without its feature");
    if (!context.Check(m_pLeft, pType))
        return FALSE;
    // Must follow the check of the receiver: only then does an enumeration label stop answering to
    // the kind EATypeSpecifier.
    if (IsAllInstances())
        return TranslateAllInstances(context);
    const BOOL collection = OclTypes::IsCollectionType(m_pLeft->GetType());
    if (m_nKind == Dot && collection)
        return t.Error(m_pRight, OclErrorId(32), m_pRight->GetText().GetString());
    if (m_nKind == Arrow && !collection)
        return t.Error(m_pRight, OclErrorId(33), m_pRight->GetText().GetString());
    CString access;
    // With the chain flag set, a receiver "this->line" gives the prefix "this->line->" if the
    // pointer flag is set and "this->line." if not. A type specifier gets no operator.
    if (t.GetChainFlag() == 1)
    {
        if (t.GetPointerFlag() == 0)
        {
            if (!m_pLeft->IsKind("EATypeSpecifier"))
                access = ".";
        }
        else
        {
            access = "->";
            // Consumed here, so that a flag found after the feature's check describes the feature
            // and not its receiver.
            t.SetPointerFlag(0);
        }
    }
    else
        t.SetChainFlag(1);
    // Owner and argument environment are saved and put back around the check, also when it fails,
    // because the feature may contain navigations that set their own.
    EAExpression* owner = t.GetOwner();
    t.SetOwner(m_pLeft);
    m_pRight->SetPrefix(m_pLeft->GetResultText() + access);
    QLMType* argumentType = t.GetArgumentType();
    const CString argumentPrefix = t.GetArgumentPrefix();
    // Arguments are read in the surrounding context, not relative to the receiver.
    t.SetArgumentEnvironment(pType, chainPrefix);
    const BOOL checked = context.Check(m_pRight, m_pLeft->GetType(), pExpected);
    t.SetArgumentEnvironment(argumentType, argumentPrefix);
    t.SetOwner(owner);
    if (!checked)
        return FALSE;
    if (m_pLeft->IsSplit())
    {
        // The receiver's statements go first because the feature's text refers to the value they
        // compute.
        SetCode(m_pLeft->GetCode() + "\r\n");
        if (m_pRight->IsSplit())
        {
            AppendCode(m_pRight->GetCode());
            SetValue(m_pRight->GetValue());
        }
        else
            SetValue(m_pRight->GetCode());
        SetSplit(1);
    }
    else if (m_pRight->IsSplit())
    {
        SetCode(m_pRight->GetCode());
        SetValue(m_pRight->GetValue());
        SetSplit(1);
    }
    else
    {
        SetCode(m_pRight->GetCode());
        SetSplit(0);
    }
    SetType(m_pRight->GetType());
    if (m_pLeft->GetEnvironmentType() != nullptr)
        SetEnvironmentType(m_pLeft->GetEnvironmentType());
    // Set last, so the feature's environment type wins over the receiver's.
    if (m_pRight->GetEnvironmentType() != nullptr)
        SetEnvironmentType(m_pRight->GetEnvironmentType());
    return TRUE;
}
