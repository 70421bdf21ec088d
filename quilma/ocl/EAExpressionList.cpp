/*
 * Turns a list of expression nodes into C++ text and owns those nodes. In Translate, kind 0 checks
 * the elements in order against the same receiver and joins their texts with commas, while kind 1
 * writes the let definitions and the final expression as statements of one block that sets a
 * result variable. An element that needs statements of its own makes a kind 0 list split: the
 * statements go to the list's code and the joined expressions to its value. The translation's
 * navigation flag is saved on entry and put back before each return.
 */
#include "quilma/ocl/EAExpressionList.h"

#include "framework/core/Assert.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

#include <algorithm>

// Deletes the nodes still in the list. A node taken out by Remove or RemoveAll is the caller's to
// delete, and the same pointer must not stand in the list twice.
EAExpressionList::~EAExpressionList()
{
    for (EAExpression* element : m_elements)
        delete element;
}

void EAExpressionList::Append(EAExpression* pElement)
{
    m_elements.push_back(pElement);
}

int EAExpressionList::Remove(EAExpression* pElement)
{
    auto it = std::find(m_elements.begin(), m_elements.end(), pElement);
    if (it == m_elements.end())
        return 0;
    m_elements.erase(it);
    return 1;
}

void EAExpressionList::RemoveAll()
{
    m_elements.clear();
}

BOOL EAExpressionList::Contains(const EAExpression* pElement) const
{
    return std::find(m_elements.begin(), m_elements.end(), pElement) != m_elements.end() ? TRUE : FALSE;
}

BOOL EAExpressionList::Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    const int navigation = t.GetNavigationFlag();
    t.SetNavigationFlag(0);
    BOOL ok = TRUE;
    // A list checked again (for the next candidate of a call) starts afresh.
    SetCode(CString());
    SetValue(CString());
    SetSplit(0);
    m_objectValues.clear();
    if (m_nKind == 0)
    {
        CString joined;
        for (std::size_t i = 0; i < m_elements.size() && ok; ++i)
        {
            EAExpression* element = m_elements[i];
            t.SetNavigationFlag(0);
            element->SetPrefix(GetPrefix());
            // Cleared before each element, so that the flag read after the check tells about this
            // element and not the one before it.
            t.SetPointerFlag(0);
            ok = context.Check(element, pType, pExpected);
            if (!ok)
                break;
            m_objectValues.push_back(t.GetPointerFlag() == 0 && OclTypes::IsObjectType(element->GetType()));
            if (element->IsSplit())
            {
                SetSplit(1);
                AppendCode(element->GetCode());
                joined += element->GetValue();
            }
            else
                joined += element->GetCode();
            if (i + 1 < m_elements.size())
                joined += ",";
        }
        // Elements a, b and c give "a,b,c". When one of them is split, its statements are already
        // in the code, so the joined text must go to the value instead of overwriting them.
        if (IsSplit())
            SetValue(joined);
        else
            SetCode(joined);
        if (ok && !m_elements.empty())
            SetType(m_elements.back()->GetType());
    }
    else
    {
        CString assignment;
        switch (context.GetKind())
        {
        case TranslationContext::ClassInvariant:
            AppendCode("Boolean bClassInvariant = FALSE;\r\n{\r\n");
            assignment = "bClassInvariant = ";
            break;
        case TranslationContext::Precondition:
            AppendCode("Boolean bPrecondition = FALSE;\r\n{\r\n");
            assignment = "bPrecondition = ";
            break;
        case TranslationContext::Postcondition:
            AppendCode("Boolean bPostcondition = FALSE;\r\n{\r\n");
            assignment = "bPostcondition = ";
            break;
        default:
            // The code of other constraints (state invariants, guards, actions,
            // message arguments) has no block for the definitions to stand in.
            t.SetNavigationFlag(navigation);
            return t.Error(this, OclErrorId(59), "let",
                           "let definitions stand only in invariants, pre- and postconditions");
        }
        // The let definitions in order, then the constraint's expression.
        std::vector<EAExpression*> sequence;
        // Flattens nested lets: a list (a, (b, expression)) gives the sequence a, b, expression.
        // Only a kind 1 list in last place is opened; one anywhere else stays a single element.
        const EAExpressionList* list = this;
        while (list != nullptr)
        {
            const EAExpressionList* next = nullptr;
            for (EAExpression* element : list->m_elements)
            {
                auto* inner = dynamic_cast<EAExpressionList*>(element);
                if (inner != nullptr && inner->GetKind() == 1 && element == list->m_elements.back())
                    next = inner;
                else
                    sequence.push_back(element);
            }
            list = next;
        }
        for (std::size_t i = 0; i < sequence.size() && ok; ++i)
        {
            EAExpression* element = sequence[i];
            const bool last = i + 1 == sequence.size();
            ok = context.Check(element, pType, pExpected);
            if (!ok)
                break;
            // The statements of a split element must come before the assignment, since only its
            // value can stand on the right of "bPrecondition = ". Elements before the last get no
            // assignment.
            if (element->IsSplit())
            {
                AppendCode(element->GetCode());
                if (last)
                    AppendCode(assignment);
                AppendCode(element->GetValue());
            }
            else
            {
                if (last)
                    AppendCode(assignment);
                AppendCode(element->GetCode());
            }
            // The last element also closes the brace that the block's opening text left open.
            AppendCode(last ? ";\r\n}\r\n" : ";\r\n\r\n");
        }
        if (ok && !sequence.empty())
            SetType(sequence.back()->GetType());
    }
    t.SetNavigationFlag(navigation);
    return ok;
}
