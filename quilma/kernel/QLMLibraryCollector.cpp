/*
 * Adds a library's file name and number to a basic module, archiving the name after the base's
 * data.
 */
#include "quilma/kernel/QLMLibraryCollector.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"

IMPLEMENT_SERIAL(QLMLibraryCollector, QLMBasicModule, VERSIONABLE_SCHEMA | 37)

QLMLibraryCollector::QLMLibraryCollector(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMBasicModule(name, description, owner)
{
}

CString QLMLibraryCollector::GetClassName()
{
    return "QLMLibraryCollector";
}

BOOL QLMLibraryCollector::IsA(const CString& className)
{
    // Names of base classes match too, through the base's own test.
    return className == "QLMLibraryCollector" || QLMBasicModule::IsA(className);
}

void QLMLibraryCollector::Serialize(CArchive& ar)
{
    QLMBasicModule::Serialize(ar);
    if (ar.IsStoring())
        ar << m_libraryFileName;
    else
        ar >> m_libraryFileName;
}

void QLMLibraryCollector::SetLibraryNumber(WORD number)
{
    ASSERT(number <= 255);
    m_libraryNumber = number;
}

void QLMLibraryCollector::SetLibraryFileName(const char* fileName)
{
    ASSERT(fileName != nullptr);
    // A null name keeps the previous one.
    if (fileName != nullptr)
        m_libraryFileName = fileName;
}
