/*
 * Collects file names and imports each into the open project as a library. The constructor takes
 * one given name or asks the user, and both ways end in AddFile. Run then has ImportFile turn each
 * name into a project, reading ".prj" files through an archive and passing ".ocx" and ".dll" files
 * to the component importer.
 */
#include "quilma/kernel/CQLMKernelInterfaceImport.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/SideProjectRead.h"

// Only the name's tail is lowered, so the extension must be given in lower case: "A.PRJ" matches
// ".prj", but nothing matches ".PRJ".
bool HasExtension(const CString& name, const char* extension)
{
    const CString ext(extension);
    if (name.GetLength() < ext.GetLength())
        return false;
    CString tail = name.Right(ext.GetLength());
    tail.MakeLower();
    return tail == ext;
}

CQLMKernelInterfaceImport::CQLMKernelInterfaceImport(QLMKernelInterface* kernel, const char* fileName)
    : m_kernel(kernel)
{
    ASSERT(kernel != nullptr);
    // A null name means that the user chooses the files.
    if (fileName != nullptr)
        AddFile(fileName);
    else
        ChooseFiles("*.prj");
}

void CQLMKernelInterfaceImport::AddFile(const CString& name)
{
    ASSERT(!name.IsEmpty());
    CString chosen = name;
    CFile file;
    // The file is opened only to see whether it can be. If not, the user may pick a replacement,
    // of which the first path is used; without an application or a choice the original name is
    // still added, and ImportFile deals with it.
    if (file.Open(name, CFile::modeRead))
    {
        file.Close();
    }
    else if (IKernelApplication* application = m_kernel != nullptr ? m_kernel->GetApplication() : nullptr)
    {
        CStringArray paths;
        if (application->ChooseFiles("*.dll", "*.dll",
                                     "Library files (*.dll) |*.dll|ActiveX controls (*.ocx) |*.ocx|All files "
                                     "(*.*) |*.*|",
                                     FALSE, paths) &&
            paths.GetSize() > 0)
            chosen = paths[0];
    }
    m_fileNames.Add(chosen);
}

// Without an application, or when the choice is cancelled, the list stays empty and Run imports
// nothing.
void CQLMKernelInterfaceImport::ChooseFiles(const CString& defaultName)
{
    IKernelApplication* application = m_kernel != nullptr ? m_kernel->GetApplication() : nullptr;
    CStringArray paths;
    if (application == nullptr ||
        !application->ChooseFiles(defaultName, defaultName,
                                  "Project files (*.prj) |*.prj|ActiveX controls (*.ocx) |*.ocx|All files (*.*) "
                                  "|*.*|",
                                  TRUE, paths))
        return;
    for (int i = 0; i < paths.GetSize(); ++i)
        AddFile(paths[i]);
}

const CString* CQLMKernelInterfaceImport::GetFileName(int index) const
{
    if (index < 0 || index >= m_fileNames.GetSize())
        return nullptr;
    // Points into the array, so it should not be kept across a later AddFile.
    return &m_fileNames[index];
}

// Answers null for a bad index, a project file that cannot be opened, an unknown extension or a
// missing component importer. Errors in the archive's contents are thrown instead.
QLMProject* CQLMKernelInterfaceImport::ImportFile(int index)
{
    const CString* name = GetFileName(index);
    if (name == nullptr)
        return nullptr;
    if (HasExtension(*name, ".prj"))
    {
        CFile file;
        CFileException error;
        // Others may read the file meanwhile but not write to it.
        if (!file.Open(*name, CFile::modeRead | CFile::shareDenyWrite, &error))
        {
            // The box's own words, then the reason the file could not be opened.
            CString message;
            message.Format("File %s already opened, or missed!", name->GetString());
            const CString reason = error.GetErrorMessage();
            if (!reason.IsEmpty())
                message += "\n" + reason;
            if (IKernelApplication* application = m_kernel != nullptr ? m_kernel->GetApplication() : nullptr)
                application->ShowMessage(message);
            return nullptr;
        }
        CArchive ar(&file, CArchive::load);
        // Archive exceptions carry this name, so it is set before the first read.
        ar.m_strFileName = *name;
        SideProjectRead read;
        // The version comes before the project in the file. Succeeded is reached only if neither
        // read threw.
        read.ReadVersion(ar);
        QLMProject* project = read.ReadProject(ar);
        read.Succeeded();
        ar.Close();
        return project;
    }
    if (HasExtension(*name, ".ocx") || HasExtension(*name, ".dll"))
    {
        // The code generator reads components; without it nothing is imported.
        IComponentImport* components = GetComponentImport();
        return components != nullptr ? components->ImportComponent(*name) : nullptr;
    }
    return nullptr;
}

// A file that gives no project is skipped and the next one tried. An exception ends the loop, with
// the libraries before it already added.
void CQLMKernelInterfaceImport::Run(QLMProjectLib* lib)
{
    QLMProject* open = m_kernel != nullptr ? m_kernel->GetProject() : nullptr;
    ASSERT(open != nullptr);
    if (open == nullptr)
        return;
    for (int i = 0; i < GetFileCount(); ++i)
    {
        m_current = i;
        if (QLMProject* project = ImportFile(i))
            open->AddProjectLibrary(lib, m_kernel, project, m_fileNames[i]);
    }
}
