#pragma once
// The module of a project that stands for one library it uses: a basic
// module under the libraries module whose classes are delegates of the
// library's classes.

#include "quilma/kernel/QLMModule.h"

class QLMLibraryCollector : public QLMBasicModule
{
    DECLARE_SERIAL(QLMLibraryCollector)
public:
    explicit QLMLibraryCollector(const CString& name = CString(), const CString& description = CString(),
                                 QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    void Serialize(CArchive& ar) override;

    // The number of the library while it is open (at most 255); not archived.
    void SetLibraryNumber(WORD number);
    WORD GetLibraryNumber() const { return m_libraryNumber; }
    void SetLibraryFileName(const char* fileName);
    const CString& GetLibraryFileName() const { return m_libraryFileName; }

private:
    CString m_libraryFileName;
    WORD m_libraryNumber = 0;
};
