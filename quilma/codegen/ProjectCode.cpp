#include "quilma/codegen/ProjectCode.h"

#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/codegen/CodeGenSession.h"
#include "quilma/codegen/GeneratedFiles.h"
#include "quilma/codegen/SupportHeaders.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"

#include <algorithm>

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

// The progress of the running generation of the whole project: the classes
// written among those the project holds.
struct Progress
{
    int total = 0;
    int written = 0;
    int shown = -1;
    bool stopped = false;
};
Progress* g_progress = nullptr;
ProjectCode::Outcome g_lastOutcome;

void ShowProgress(Progress& progress, int percent)
{
    if (percent == progress.shown)
        return;
    progress.shown = percent;
    if (ICodeGenWindows* windows = GetCodeGenWindows())
        windows->SetProgress(percent);
}

// Reports 100 when the generation ends, however it ends.
class ProgressScope
{
public:
    explicit ProgressScope(QLMProject* project)
    {
        QLMIdArray& ids = project->GetIdList();
        QLMProjectEntity* previous = nullptr;
        for (int i = 0; i < int(ids.GetSize()); ++i)
        {
            QLMProjectEntity* entity = project->GetEntity(ids[i]);
            m_progress.total += entity != nullptr && entity != previous && entity->IsA("QLMClass") ? 1 : 0;
            previous = entity;
        }
        m_outer = g_progress;
        if (m_outer == nullptr)
        {
            g_progress = &m_progress;
            ShowProgress(m_progress, 0);
        }
    }
    ~ProgressScope()
    {
        if (m_outer != nullptr)
            return;
        ShowProgress(m_progress, 100);
        g_progress = nullptr;
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    bool Stopped() const { return m_progress.stopped; }

private:
    Progress m_progress;
    Progress* m_outer = nullptr;
};
} // namespace

namespace ProjectCode
{
int Generate(QLMProject* project, const CString& folder, CString& log)
{
    g_lastOutcome = Outcome{};
    log += "Generating code for project " + project->GetName() + "\r\n";
    project->SetValue1(1);
    ProgressScope progress(project);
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
        if (progress.Stopped())
            session->Stop();
        else
            SupportHeaders::Copy(*session, folder);
    }
    if (windows != nullptr)
    {
        ReopenDocuments(windows, ".cpp");
        ReopenDocuments(windows, ".h");
    }
    if (progress.Stopped())
    {
        // What was written stays and is recorded; nothing else is touched.
        run.Stop();
        g_lastOutcome = Outcome{true, run.WrittenCount()};
        log += "Code generation stopped at user request\r\n";
        return project->GetValue1();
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
    g_lastOutcome = Outcome{false, run.WrittenCount()};
    if (!run.Finish())
        project->SetValue1(0);
    return project->GetValue1();
}

bool Stopped()
{
    return g_progress != nullptr && g_progress->stopped;
}

const Outcome& LastOutcome()
{
    return g_lastOutcome;
}

void ClassGenerated()
{
    if (g_progress == nullptr)
        return;
    ++g_progress->written;
    // 100 is shown when the whole generation has ended.
    if (g_progress->total > 0)
        ShowProgress(*g_progress, std::min(99, int(g_progress->written * 100LL / g_progress->total)));
    // The user may stop it between two classes.
    if (ICodeGenWindows* windows = GetCodeGenWindows(); windows != nullptr && windows->StopAsked())
    {
        g_progress->stopped = true;
        if (CodeGenSession* session = CodeGenSession::GetCurrent())
            session->Stop();
    }
}
} // namespace ProjectCode
