#include "quilma/kernel/CDiskFile.h"

#include "framework/core/CArchive.h"

IMPLEMENT_SERIAL(CDiskFile, CObject, VERSIONABLE_SCHEMA | 37)

void CDiskFile::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << DWORD(m_key);
        ar << m_fileName;
        return;
    }
    DWORD key = 0;
    ar >> key;
    m_key = key;
    ar >> m_fileName;
}

bool CDiskFile::IsPlainFileName(const CString& fileName)
{
    if (fileName.IsEmpty() || fileName == "." || fileName.Find("..") >= 0)
        return false;
    // "\" is a character of a name here, like any other but "/".
    return fileName.Find('/') < 0;
}
