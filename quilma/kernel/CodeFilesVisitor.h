#pragma once
// Collects the header and source files that belong to the model into the
// project browser's files tree: every module's generated header, and (with
// their classes) the files of classes and method bodies, in the open project
// and in every open library.

#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/KernelVisitor.h"

class CodeFilesVisitor : public KernelVisitor
{
public:
    explicit CodeFilesVisitor(IProjectFiles* files) : m_files(files) {}

    bool VisitProject(QLMProject* project) override;
    bool VisitModule(QLMModule* module) override;
    bool VisitComposedModule(QLMComposedModule* module) override;
    bool VisitBasicModule(QLMBasicModule* module) override;
    bool VisitClass(QLMClass* cls) override;
    // A template class lists its files as a class does.
    bool VisitTemplateClass(QLMTemplateClass* cls) override;
    bool VisitMethod(QLMMethod* method) override;

private:
    IProjectFiles* m_files;
};
