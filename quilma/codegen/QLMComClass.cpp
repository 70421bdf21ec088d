/*
 * Ties a class of the model to one component, built under the same name and owned until the class
 * is destroyed. Code generation is passed on to that component, which writes the header and then
 * the source.
 */
#include "quilma/codegen/QLMComClass.h"

#include "quilma/codegen/QLMComponent.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMDummyType.h"

QLMComClass::QLMComClass(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMClass(name, description, owner), m_component(new QLMComponent(name, CString(), nullptr))
{
}

QLMComClass::~QLMComClass()
{
    // The member is cleared before the component is freed, so that GetComponent cannot hand out a
    // pointer to an object being destroyed.
    QLMComponent* component = m_component;
    m_component = nullptr;
    GarbageCollector::GetInstance()->Free(component);
}

CString QLMComClass::GetClassName()
{
    return "QLMComClass";
}

BOOL QLMComClass::IsA(const CString& className)
{
    return className == "QLMComClass" || QLMClass::IsA(className);
}

QLMDummyTypeArray* QLMComClass::GetUnboundFormalArguments()
{
    return new QLMDummyTypeArray;
}

void QLMComClass::GenerateCode(const CString& folder, CString& log)
{
    if (m_component == nullptr)
        return;
    m_component->WriteWrapperHeader(folder, log);
    m_component->WriteWrapperSource(folder, log);
}
