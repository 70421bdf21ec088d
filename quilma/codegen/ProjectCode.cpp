#include "quilma/codegen/ProjectCode.h"

#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/codegen/CodeGenSession.h"
#include "quilma/codegen/GeneratedFiles.h"
#include "quilma/codegen/SupportHeaders.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"

namespace
{
void SaveOpenDocuments(ICodeGenWindows* windows, const char* extension)
{
    CodeDocumentArray documents;
    windows->GetOpenDocuments(extension, documents);
    for (int i = 0; i < int(documents.GetSize()); ++i)
    {
        ICodeDocument* document = documents[i];
        document->DoSave(document->GetPathName());
        if (document->GetTitle().Find("Reverse Engineered") >= 0)
            document->OnCloseDocument();
    }
}

void ReopenDocuments(ICodeGenWindows* windows, const char* extension)
{
    CodeDocumentArray documents;
    windows->GetOpenDocuments(extension, documents);
    for (int i = 0; i < int(documents.GetSize()); ++i)
        documents[i]->Reopen(documents[i]->GetPathName());
}
} // namespace

namespace ProjectCode
{
int Generate(QLMProject* project, const CString& folder, CString& log)
{
    log += "Generating code for project " + project->GetName() + "\r\n";
    project->SetValue1(1);
    // The files of the classes and modules gone since the last generation go
    // when it ends, once every file of this one is written.
    QLMKernelInterface* kernel = GetKernelInterface();
    CodeGenSession* outer = CodeGenSession::GetCurrent();
    GenerationRun run(outer != nullptr ? outer->GetBaseFolder()
                      : kernel != nullptr ? kernel->GetProjectDir()
                                          : CString());
    ICodeGenWindows* windows = GetCodeGenWindows();
    if (windows != nullptr)
    {
        SaveOpenDocuments(windows, ".cpp");
        SaveOpenDocuments(windows, ".h");
    }
    {
        // Every file is written when this scope ends, before the documents are re-read.
        CodeGenScope session(project);
        if (project->GetRootModule() != nullptr)
            project->GetRootModule()->GenerateCode(folder, log);
        SupportHeaders::Copy(*session, folder);
    }
    if (windows != nullptr)
    {
        ReopenDocuments(windows, ".cpp");
        ReopenDocuments(windows, ".h");
    }
    // COM component classes write their wrappers (one call per class).
    QLMIdArray& ids = project->GetIdList();
    QLMProjectEntity* previous = nullptr;
    for (int i = 0; i < int(ids.GetSize()); ++i)
    {
        QLMProjectEntity* entity = project->GetEntity(ids[i]);
        if (entity == nullptr || entity == previous)
            continue;
        previous = entity;
        if (entity->GetClassName() == "QLMComClass")
        {
            if (auto* cls = dynamic_cast<QLMClass*>(entity))
                cls->GenerateCode(folder, log);
        }
    }
    // A file left behind that no longer compiles with the rest is a failure.
    if (!run.Finish())
        project->SetValue1(0);
    return project->GetValue1();
}
} // namespace ProjectCode
