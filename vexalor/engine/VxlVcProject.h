// The analyser's node for a Visual C++ project: a project whose sources come
// from a dependency file, in dependency order. The lists are not stored in files.
#pragma once

#include "browsefile/vxlpriv.h"
#include "framework/core/CString.h"
#include "framework/core/Collections.h"

class VxlVcProject : public VxlProject {
public:
    // Empty lists and path; what the "vcp" factory makes.
    VxlVcProject();
    // Builds both lists from the dependency file; throws CFileException.
    explicit VxlVcProject(LPCTSTR lpszDepFile);

    const CStringArray& GetFirstStringList() const { return m_firstList; }
    const CStringArray& GetSecondStringList() const { return m_secondList; }
    const CString& GetDependencyFilePath() const { return m_strDepFile; }

private:
    CStringArray m_firstList;
    CStringArray m_secondList;
    CString m_strDepFile;
};

// The analyser's start-up registration: the extended classes and "vcp".
void RegisterAnalyserNodes();
