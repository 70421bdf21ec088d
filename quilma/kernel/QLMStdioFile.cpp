/*
 * Opens a code file for a model entity and can first pass its name to the application, as header
 * or source according to the flag given at construction.
 */
#include "quilma/kernel/QLMStdioFile.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"

QLMStdioFile::QLMStdioFile(QLMProjectEntity* owner, BOOL bHeader) : m_bHeader(bHeader), m_pOwner(owner)
{
    ASSERT(owner != nullptr);
}

BOOL QLMStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError, BOOL bReport)
{
    if (bReport)
        Report(lpszFileName);
    return CStdioFile::Open(lpszFileName, nOpenFlags, pError);
}

void QLMStdioFile::Report(const CString& fileName)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    // Without a kernel, an application or an owner the report is silently dropped, and Open still
    // goes on to open the file.
    if (application == nullptr || m_pOwner == nullptr)
        return;
    if (m_bHeader)
        application->ReportHeaderFile(fileName, m_pOwner);
    else
        application->ReportSourceFile(fileName, m_pOwner);
}

CString ToNetworkPath(const CString& path)
{
    return path;
}
