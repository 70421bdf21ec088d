/*
 * Walks the open project's module tree and then the library manager, handing header and source
 * files to m_files. Control descends from composed modules through basic modules and classes to
 * methods by way of Accept, and a false result ends the loop that receives it. With a null m_files
 * the walk still runs but records nothing.
 */
#include "quilma/kernel/CodeFilesVisitor.h"

#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTemplateClass.h"

bool CodeFilesVisitor::VisitProject(QLMProject* project)
{
    if (QLMComposedModule* root = project->GetRootModule())
        root->Accept(this);
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel != nullptr && kernel->GetLibraryManager() != nullptr)
        kernel->GetLibraryManager()->Accept(this);
    return true;
}

bool CodeFilesVisitor::VisitModule(QLMModule* module)
{
    // These two contribute nothing, neither their own file nor anything below.
    if (module->GetName() == "Garbage" || module->GetName() == "Libraries")
        return false;
    if (m_files != nullptr)
        m_files->AddHeaderFile(module->GetHeaderPath(), module);
    return true;
}

bool CodeFilesVisitor::VisitComposedModule(QLMComposedModule* module)
{
    // A module whose own part is refused is skipped with everything below it, yet the answer is
    // TRUE: false would end the parent's loop and lose the sibling modules after it.
    if (!module->AcceptModulePart(this))
        return true;
    QLMModuleArray& subModules = module->GetSubModules();
    bool all = true;
    for (int i = 0; i < subModules.GetSize() && all; ++i)
    {
        // Empty slots are passed over and do not end the walk.
        if (subModules[i] != nullptr)
            all = subModules[i]->Accept(this);
    }
    return all;
}

bool CodeFilesVisitor::VisitBasicModule(QLMBasicModule* module)
{
    if (!module->AcceptModulePart(this))
        return true;
    CArray<QLMClass*, QLMClass*>& classes = module->GetClasses();
    bool all = true;
    for (int i = 0; i < classes.GetSize() && all; ++i)
        all = classes[i]->Accept(this);
    return all;
}

bool CodeFilesVisitor::VisitClass(QLMClass* cls)
{
    QLMMethodArray& methods = cls->GetMethods();
    bool all = true;
    for (int i = 0; i < methods.GetSize() && all; ++i)
        all = methods[i]->Accept(this);
    // The class's own files follow those of its methods and are added even when the method loop
    // ended early.
    if (m_files != nullptr)
    {
        m_files->AddHeaderFile(cls->GetHeaderFileName(), cls);
        m_files->AddSourceFile(cls->GetSourceFileName(), cls);
    }
    return all;
}

bool CodeFilesVisitor::VisitTemplateClass(QLMTemplateClass* cls)
{
    // The qualified name bypasses virtual dispatch, so the plain class handling runs on the
    // template class.
    return cls->QLMClass::Accept(this);
}

bool CodeFilesVisitor::VisitMethod(QLMMethod* method)
{
    const CString file = method->GetBodyFile();
    // A name needs more than two characters to count, so a bare ".h" is ignored while "a.h" is
    // listed as a header.
    if (file.GetLength() <= 2 || m_files == nullptr)
        return true;
    if (file.Right(2) == ".h")
        m_files->AddHeaderFile(file, method);
    else
        m_files->AddSourceFile(file, method);
    return true;
}
