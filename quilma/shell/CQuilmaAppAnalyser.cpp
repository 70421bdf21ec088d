// The analyser's classes coming into the model: the file of a hand-off
// (32844) and a project file of the analyser chosen by the user (32956).
#include "quilma/shell/CQuilmaApp.h"

#include "browsefile/vxlpriv.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ModalHook.h"
#include "quilma/import/VxlImport.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/shell/BusyWork.h"
#include "quilma/shell/MainFrameCalls.h"

#include <filesystem>
#include <memory>

namespace
{

constexpr uint32_t kClassKind = 0x1003;

// Why a browse file could not be read, for the line shown after the message.
CString ReadFailureReason(const CString& path, int code)
{
    std::error_code error;
    if (!std::filesystem::exists(std::string(path), error))
        return "The file does not exist.";
    if (!std::filesystem::is_regular_file(std::string(path), error))
        return "It is not a regular file (a folder, a pipe, a device or a socket): it is not read.";
    switch (code)
    {
    case VXL_E_SIGNATURE:
        return "It cannot be opened, or it does not begin as a browse file does.";
    case VXL_E_CHECKSUM:
        return "A record's checksum does not match: the file is damaged.";
    case VXL_E_MEMORY:
        return "Memory ran out while reading it.";
    default:
        return "A record is damaged or the file is cut short.";
    }
}

} // namespace

void CQuilmaApp::SetAnalyserFileName(const CString& path)
{
    m_analyserFileName = path;
}

CQuilmaApp::AnalyserImport CQuilmaApp::ImportAnalyserFile(const CString& path, BrowseClasses classes,
                                                           CString* failure)
{
    BusyWork busy;
    std::unique_ptr<VxlNode> tree = ReadAnalyserFile(path, failure);
    if (!tree)
        return AnalyserImport::Unreadable;
    return ImportAnalyserTree(tree.get(), classes, nullptr);
}

std::unique_ptr<VxlNode> CQuilmaApp::ReadAnalyserFile(const CString& path, CString* failure)
{
    BusyWork busy;
    VxlNode* read = nullptr;
    const int code = ReadBrowseFile(path, read);
    if (code != 0 || read == nullptr)
    {
        if (failure != nullptr)
            *failure = ReadFailureReason(path, code);
        return nullptr;
    }
    return std::unique_ptr<VxlNode>(read);
}

CQuilmaApp::AnalyserImport CQuilmaApp::ImportAnalyserTree(VxlNode* tree, BrowseClasses classes,
                                                           BrowseImportResult* result)
{
    BusyWork busy;
    // Namespaces alone make no project.
    if (tree->FindFirstByKind(kClassKind) == nullptr)
        return AnalyserImport::NoClasses;
    if (m_kernel->GetProject() == nullptr)
        OnNewProject();
    if (m_kernel->GetProject() == nullptr)
        return AnalyserImport::NoProject;
    const BrowseImportResult imported = ImportBrowseTree(tree, classes);
    if (result != nullptr)
        *result = imported;
    // The import changed the model under the commands recorded so far (it
    // removes symbols they may hold): as after opening a project, there is
    // nothing left to undo or redo.
    m_commandManager.Clear();
    m_kernel->GetProject()->BroadcastRefresh();
    SetProjectModified();
    return AnalyserImport::Imported;
}

void CQuilmaApp::OnImportAnalyserFile()
{
    CString failure;
    if (ImportAnalyserFile(m_analyserFileName, BrowseClasses::All, &failure) == AnalyserImport::Unreadable)
        QlmAddOutputError(m_pMainWnd, "Could not read the analyser file " + m_analyserFileName + ". " + failure, 0, 0);
}

namespace
{
CString Classes(int count)
{
    CString text;
    text.Format(count == 1 ? "%d class" : "%d classes", count);
    return text;
}

// The closing line of an analyser project's import: what came, what stayed
// out and why, and the placeholders made for the types used.
CString CountsLine(const CString& path, const BrowseClassCounts& counts, BrowseClasses classes, bool declined,
                   const BrowseImportResult& result)
{
    CString line = "Open Vexalor Project " + path + ": " + Classes(result.imported) + " imported";
    if (result.existing != 0)
        line += "; " + Classes(result.existing) + " of the file already in the project (not imported)";
    if (result.redefinitions != 0)
    {
        CString more;
        more.Format("; %d further definition%s of imported classes left out (other shapes of a template, or a "
                    "class of the same name)",
                    result.redefinitions, result.redefinitions == 1 ? "" : "s");
        line += more;
    }
    if (classes == BrowseClasses::Own && counts.includeFolders != 0)
        line += "; " + Classes(counts.includeFolders) + " of the libraries under the include folders left out (" +
                (declined ? CString("answered No") : CString("only the project's own classes are imported")) + ")";
    if (counts.compiler != 0)
        line += "; " + Classes(counts.compiler) +
                " of the compiler's and the standard library's headers left out (never imported)";
    if (result.placeholders != 0)
    {
        CString made;
        made.Format("; %d placeholder%s made in ReferredClasses for the types the classes use", result.placeholders,
                    result.placeholders == 1 ? "" : "s");
        line += made;
    }
    return line + ".";
}
} // namespace

void CQuilmaApp::OnOpenAnalyserProject()
{
    CFileDialog dialog(TRUE, "vxl", "*.vxl", OFN_HIDEREADONLY, "Vexalor project files (*.vxl) |*.vxl||", m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    CString failure;
    std::unique_ptr<VxlNode> tree = ReadAnalyserFile(path, &failure);
    if (!tree)
    {
        AfxMessageBox(path + " is not a Vexalor project file.\n" + failure, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A project is what the user analysed: the libraries' classes stay out,
    // unless the project's own files define none and the user takes those
    // of its include folders (a library analysed as the project). The
    // import itself arranges and lays out the diagrams it made or whose
    // classes it filled; the other diagrams of the project stay as they are.
    const BrowseClassCounts counts = CountBrowseClasses(tree.get());
    BrowseClasses classes = BrowseClasses::Own;
    bool declined = false;
    if (counts.own == 0 && counts.includeFolders != 0)
    {
        const CString question = "The project's own files define no classes; the headers under its include "
                                 "folders define " + Classes(counts.includeFolders) + ".\nImport these " +
                                 Classes(counts.includeFolders) + "?";
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
            classes = BrowseClasses::OwnAndIncludeFolders;
        else
            declined = true;
    }
    // Nothing to take makes no project.
    const int offered = counts.own + (classes == BrowseClasses::OwnAndIncludeFolders ? counts.includeFolders : 0);
    BrowseImportResult result;
    if (offered != 0 && ImportAnalyserTree(tree.get(), classes, &result) == AnalyserImport::NoProject)
        return;
    QlmAddOutputInformation(m_pMainWnd, CountsLine(path, counts, classes, declined, result), 0, 0);
    // Nothing came, and no box has said why (a box of the import names the
    // classes that exist already).
    if (offered == 0 && !declined)
    {
        CString why = "It holds no classes.";
        if (counts.compiler != 0)
            why = "The project's own files define no classes; those of the compiler's and the standard library's "
                  "headers are never imported.";
        AfxMessageBox(path + ": nothing was imported.\n" + why, MB_OK | MB_ICONINFORMATION);
    }
}
