/*
 * Opens a method's body in a text window by one of two roads, chosen in EditMethodBody from the
 * method's body text state. TemporaryFileRoad writes freshly generated text to a new file and
 * moves the recorded positions to fit it, while SourceFileRoad opens the recorded source file.
 * When that file will not open, ChangeFolder asks for another folder and has ReplaceMethodFolder
 * rewrite the stored paths. Its result of -1 travels back to EditMethodBody, which then starts
 * again with the new path; 0 and 1 go to the caller as they are.
 */
#include "quilma/kernel/QLMMethodBodyActions.h"

#include "quilma/kernel/AppFrameworkClassPort.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/Library.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMStdioFile.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// A marker to compare with what OpenTextFile returns, not the address of a document, so it must be
// ruled out along with null before the pointer is used.
CDocument* const kProjectOpened = reinterpret_cast<CDocument*>(std::uintptr_t(0xAA));

constexpr const char* kGenerateFirst =
    "You didn't generate code for this method yet.\nWould you like Quilma to automaticaly perform this operation now?";
constexpr const char* kNotFound = "File for the selected method was not found. The project may have been moved.\n"
                                  "Whould you like to change the directory for this method?";
constexpr const char* kNoTemporary =
    "Quilma can't create a temporary file needed to perform this operation in ";

// Looks exactly two levels up, from the method to its owner and to that owner's owner. A class
// nested deeper in one of the two modules is not matched, and a method with no owner or project
// counts as not predefined.
bool IsPredefined(QLMMethod* method)
{
    QLMProjectEntity* owner = method->GetOwner();
    QLMProject* project = method->GetProject();
    if (owner == nullptr || project == nullptr)
        return false;
    QLMProjectEntity* module = owner->GetOwner();
    return module != nullptr &&
           (module == project->GetBasicTypesModule() || module == project->GetCollectionTypesModule());
}

// Made exclusively: whatever stood at the path (a link included) goes first,
// and the new file is never reached through a link.
bool WriteNewFile(const CString& path, const CString& text)
{
    std::error_code ec;
    const fs::path file(path.GetString());
    // symlink_status looks at the link itself, so a link to a directory passes this test and is
    // removed as a link. A real directory is refused first because fs::remove would delete an
    // empty one.
    if (fs::is_directory(fs::symlink_status(file, ec)))
        return false;
    fs::remove(file, ec);
    // Should something appear at the path after the removal, O_EXCL makes the open fail and the
    // caller gets false. Mode 0600 leaves reading and writing to the file's owner alone.
    const int fd = ::open(path.GetString(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string bytes = text.GetString();
    std::size_t written = 0;
    // One write may take fewer bytes than asked for: if 4096 of 10000 are taken, the next round
    // sends the remaining 5904. A failure part of the way removes the incomplete file, and an
    // empty text skips the loop and leaves an empty file.
    while (written < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
        {
            ::close(fd);
            fs::remove(file, ec);
            return false;
        }
        written += std::size_t(n);
    }
    return ::close(fd) == 0;
}

CString BodyTitle(QLMMethod* method)
{
    QLMProjectEntity* owner = method->GetOwner();
    return (owner != nullptr ? owner->GetName() : CString()) + "::" + method->GetDeclarationText() + " body";
}

int TemporaryFileRoad(QLMMethod* method, IKernelApplication* application, QLMKernelInterface* kernel)
{
    CString scratch;
    // Generating a definition records positions in the method, so both texts are made before
    // GetBodyStart and GetBodyEnd are read, with the body's own text last.
    const CString wrapper = method->GenerateDefinition(scratch, 1);
    const CString body = method->GenerateDefinition(scratch, 0);
    IEntityCodeGeneration* generator = GetCodeGeneration();
    const int running = generator != nullptr ? generator->GeneratedFileOffset() : 0;
    // The recorded positions address the body inside the file: after the wrapper.
    const int shift = wrapper.GetLength() - running;
    // With a wrapper of 40 characters, a running offset of 1000 and a recorded start of 1025, the
    // shift is -960 and the start becomes 65: the wrapper's 40 plus 25 inside the definition.
    method->SetBodyStart(method->GetBodyStart() + shift);
    method->SetBodyEnd(method->GetBodyEnd() + shift);

    // The project's folder comes first and the application's temporary folder is the fallback. If
    // both are empty nothing is written, and the failure is reported in the output bar.
    CString folder = kernel->GetProjectDir();
    if (folder.IsEmpty())
        folder = application->GetTemporaryFolder();
    const CString path = MethodBodyTemporaryPath(method, folder);
    if (folder.IsEmpty() || !WriteNewFile(path, wrapper + body))
    {
        application->ShowOutputBar();
        application->AddOutputLine(4, kNoTemporary + path, 1, 1);
        return 0;
    }
    application->AddTemporaryFile(path);
    QLMStdioFile(method, FALSE).Report(path);
    // Still no generated code: the window finds the body in the temporary file.
    method->SetBodyTextState(0);
    CDocument* document = kernel->OpenTextFile(path);
    if (document != nullptr && document != kProjectOpened)
        application->ShowMethodBody(document, method, BodyTitle(method), FALSE);
    return 1;
}

// Returns 1 when the user cancels or the file is not in the chosen folder, and -1 when the paths
// were replaced and the body should be opened again.
int ChangeFolder(QLMMethod* method, IKernelApplication* application)
{
    const std::string source = method->GetBodyFile().GetString();
    const std::size_t cut = source.rfind('/');
    const CString fileName = cut == std::string::npos ? CString(source) : CString(source.substr(cut + 1));
    const CString preset = cut == std::string::npos ? CString(source) : CString(source.substr(0, cut));
    CString chosen = preset;
    if (!application->ChooseFolder(chosen))
        return 1;
    // The new path is worked out and tested on this copy first, so a wrong choice changes no
    // method. Moving "/a/src/m.cpp" from "/a/src" to "/b" tries "/b/m.cpp", apart from what
    // ToNetworkPath alters.
    CString moved = ToNetworkPath(method->GetBodyFile());
    const CString from = ToNetworkPath(preset);
    const int at = from.IsEmpty() ? -1 : moved.Find(from);
    if (at >= 0)
        moved = moved.Left(at) + ToNetworkPath(chosen) + moved.Mid(at + from.GetLength());
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(moved.GetString()), ec))
    {
        application->ShowMessage("The file '" + fileName + "' still can not be found.");
        return 1;
    }
    ReplaceMethodFolder(preset, chosen);
    return -1;
}

int SourceFileRoad(QLMMethod* method, IKernelApplication* application, QLMKernelInterface* kernel)
{
    application->BeginWaitCursor();
    CString path = method->GetBodyFile();
    if (IsPredefined(method))
    {
        // The predefined types' bodies are looked for beside their library project. Cutting only
        // the file name off "/lib/UMLPredefinedTypes.prj" keeps "/lib/" with its slash, ready to
        // go before the recorded path; when the library is not found, that path is used alone.
        auto* manager = dynamic_cast<LibraryManager*>(kernel->GetLibraryManager());
        const CString found = manager != nullptr ? manager->FindLibraryFile("UMLPredefinedTypes.prj") : CString();
        if (!found.IsEmpty())
            path = found.Left(found.GetLength() - CString("UMLPredefinedTypes.prj").GetLength()) + path;
    }
    // A framework class's method: its body found in the user's file first.
    IAppFrameworkClass* framework = AsAppFrameworkClass(method->GetOwner());
    if (framework != nullptr && !framework->LocateMethodBody(method, path))
    {
        // Each way out of this function has to end the wait cursor begun at its top; below, it
        // ends before the question is shown.
        application->EndWaitCursor();
        return 0;
    }
    CDocument* document = kernel->OpenTextFile(path);
    application->EndWaitCursor();
    if (document == nullptr || document == kProjectOpened)
    {
        if (!application->AskYesNo(kNotFound))
            return 1;
        return ChangeFolder(method, application);
    }
    CString title = " - " + BodyTitle(method);
    if (method->GetBodyTextState() == 2)
        title += " (Reverse Engineered) ";
    application->ShowMethodBody(document, method, title, TRUE);
    return 1;
}

} // namespace

// The identifier keeps methods of the same name, such as overloads, in separate files. A method
// "operator/" with identifier 42 in "/tmp" gets "/tmp/operator__42.tmp".
CString MethodBodyTemporaryPath(QLMMethod* method, const CString& folder)
{
    std::string name = method->GetName().GetString();
    for (char& c : name)
        if (c == '/' || c == '\0')
            c = '_';
    return folder + "/" + CString(name) + "_" + CString(std::to_string(method->GetId())) + ".tmp";
}

int EditMethodBody(CObjectWithProperties* object, const char* text, INT_PTR number, _QLMProperties* properties)
{
    auto* method = dynamic_cast<QLMMethod*>(object);
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    if (method == nullptr || application == nullptr)
        return 0;
    // Methods of the predefined modules skip the question even in state 0 and go straight to the
    // source file.
    if (method->GetBodyTextState() == 0 && !IsPredefined(method))
    {
        // Answering no does not cancel the action: the body still opens, through the temporary
        // file.
        if (application->AskYesNo(kGenerateFirst))
        {
            application->RunAutomaticCodeGeneration();
            // Generation that gave the method no code would ask again without end.
            if (method->GetBodyTextState() != 0)
                EditMethodBody(object, text, number, properties);
            return 1;
        }
        return TemporaryFileRoad(method, application, kernel);
    }
    const int result = SourceFileRoad(method, application, kernel);
    // The repeated call reads the method's state and path anew, so it picks up the folder just
    // stored, and it may ask for a folder again if the file still does not open.
    return result < 0 ? EditMethodBody(object, text, number, properties) : result;
}

void ReplaceMethodFolder(const CString& oldFolder, const CString& newFolder)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    const CString from = ToNetworkPath(oldFolder);
    const CString to = ToNetworkPath(newFolder);
    // An empty old folder names no part of a path to replace, so the project's methods are then
    // left alone.
    if (project != nullptr && !from.IsEmpty())
    {
        QLMIdArray& ids = project->GetIdList();
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        {
            auto* method = dynamic_cast<QLMMethod*>(project->GetEntity(ids[i]));
            if (method == nullptr)
                continue;
            const CString file = ToNetworkPath(method->GetBodyFile());
            const int at = file.Find(from);
            if (at >= 0)
                method->SetBodyFile(file.Left(at) + to + file.Mid(at + from.GetLength()));
        }
    }
    // The libraries are handled apart from the project, so they are reached even when none is
    // open, and they receive the folders as passed in, before ToNetworkPath.
    if (auto* manager = dynamic_cast<LibraryManager*>(kernel != nullptr ? kernel->GetLibraryManager() : nullptr))
        for (int i = 0; i < manager->GetCount(); ++i)
            manager->GetAt(i)->ReplaceInMethodFiles(oldFolder, newFolder);
}
