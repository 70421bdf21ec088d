#pragma once
// Everything one check of a constraint shares: what kind of constraint it
// is, its translation record, the class whose "self" it speaks of, the
// method, element or transition it belongs to, and the iterator names the
// enclosing collection operations declare. Nodes check their children only
// through it, so the kind picks the check form.

#include "framework/core/WinTypes.h"

#include <vector>

class CppTranslation;
class EADeclarator;
class EAExpression;
class QLMMethod;
class QLMProjectEntity;
class QLMType;

class TranslationContext
{
public:
    enum : int
    {
        None = 0,
        ClassInvariant = 1,
        MessageParameter = 2,
        Precondition = 3,
        Postcondition = 4,
        AlternativePath = 5,
        StateInvariant = 6,
        TransitionPrecondition = 7,
        TransitionPostcondition = 8,
    };

    TranslationContext(QLMType* pContextClass, QLMProjectEntity* pEntity, CppTranslation* pTranslation)
        : m_pTranslation(pTranslation), m_pContextClass(pContextClass), m_pEntity(pEntity)
    {
    }
    TranslationContext(QLMType* pContextClass, QLMProjectEntity* pState, QLMProjectEntity* pTransition,
                       CppTranslation* pTranslation)
        : m_pTranslation(pTranslation), m_pContextClass(pContextClass), m_pEntity(pState),
          m_pTransition(pTransition)
    {
    }

    void SetKind(int nKind) { m_nKind = nKind; }
    int GetKind() const { return m_nKind; }
    CppTranslation* GetTranslation() const { return m_pTranslation; }
    QLMType* GetContextClass() const { return m_pContextClass; }
    // The class whose members a name may reach at every access level: the
    // context class, whose code runs the check; the expected type only
    // where there is no context class.
    QLMType* GetAccessingClass(QLMType* pExpected) const
    {
        return m_pContextClass != nullptr ? m_pContextClass : pExpected;
    }
    void SetMethod(QLMMethod* pMethod) { m_pMethod = pMethod; }
    QLMMethod* GetMethod() const { return m_pMethod; }
    QLMProjectEntity* GetEntity() const { return m_pEntity; }
    QLMProjectEntity* GetTransition() const { return m_pTransition; }
    std::vector<EADeclarator*>& GetDeclaredNames() { return m_declaredNames; }

    // Checks the child with the form the kind selects (conditions for pre-
    // and post-conditions, paths for alternative paths, expressions else).
    BOOL Check(EAExpression* pChild, QLMType* pType, QLMType* pExpected);
    BOOL Check(EAExpression* pChild, QLMType* pType);

private:
    int m_nKind = None;
    CppTranslation* m_pTranslation = nullptr;
    QLMType* m_pContextClass = nullptr;
    QLMMethod* m_pMethod = nullptr;
    QLMProjectEntity* m_pEntity = nullptr;
    QLMProjectEntity* m_pTransition = nullptr;
    std::vector<EADeclarator*> m_declaredNames;
};
