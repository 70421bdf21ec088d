#pragma once
// One record of a project file's diagram-file list: the identifier of the
// entity whose diagram the file holds, and the file's name in the project
// folder.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"

class CArchive;

class CDiskFile : public CObject
{
    DECLARE_SERIAL(CDiskFile)
public:
    CDiskFile() = default;
    CDiskFile(QLMKERNELID key, const CString& fileName) : m_key(key), m_fileName(fileName) {}

    QLMKERNELID GetKey() const { return m_key; }
    const CString& GetFileName() const { return m_fileName; }
    void SetFileName(const CString& fileName) { m_fileName = fileName; }
    void Serialize(CArchive& ar) override;

    // A name that stays inside the project folder: not empty, not absolute,
    // no "/" or "..". A "\" is a character of the name.
    static bool IsPlainFileName(const CString& fileName);

private:
    QLMKERNELID m_key = 0;
    CString m_fileName;
};
