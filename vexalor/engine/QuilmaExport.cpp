// Export to Quilma.
#include "vexalor/engine/QuilmaExport.h"

#include "browsefile/vxliterator.h"
#include "framework/system/HandOffChannel.h"
#include "vexalor/engine/AnalyserPorts.h"
#include "vexalor/engine/CHidePredicate.h"

#include <cstring>
#include <sstream>
#include <unistd.h>

namespace {

void Tell(IAnalyserHost* host, const char* text)
{
    if (host != nullptr)
        host->MessageBox(text, ANALYSER_MB_ICONERROR);
}

// write may accept only part of the bytes, so the loop continues from where it stopped; an error
// or a write of nothing ends it with false.
bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

void QuilmaExport::ResetExportMarks(VxlNode* root, unsigned hideOptions)
{
    CHidePredicate visible(hideOptions);
    // Export needs this state to begin with: no class is marked, so those it marks afterwards are
    // exactly the chosen ones.
    for (VxlNode* n = root; n != nullptr; n = root->GetNextInTree(n)) {
        n->SetMark(visible.Test(n, 1) != 0);
        if (std::strcmp(n->GetTag(), "cls") == 0)
            n->ClearMark();
    }
}

QuilmaExport::Outcome QuilmaExport::Export(VxlNode* root, unsigned hideOptions, const std::vector<Module>& modules,
                                           IAnalyserHost* host, std::string* pathOut, uint32_t* numberOut)
{
    if (root == nullptr)
        return FAILED;
    ResetExportMarks(root, hideOptions);

    std::string path;
    uint32_t number = 0;
    int fd = HandOffChannel::CreateExportFile(&path, &number);
    if (fd < 0) {
        Tell(host, "Could not export. Operation aborted.");
        return FAILED;
    }
    if (pathOut)
        *pathOut = path;
    if (numberOut)
        *numberOut = number;

    // VxlOptions is shared beyond this function. The flag is off only while the tree is written,
    // and since the catch below swallows every exception, the restoring line is always reached.
    const uint32_t options = VxlOptions;
    VxlOptions &= ~VXL_O_ALLCHILDREN;
    bool written = false;
    try {
        for (const Module& m : modules) {
            for (VxlNode* cls : m.classes) {
                // Nodes of another type in the list are skipped, not treated as a failure.
                if (auto* c = dynamic_cast<VxlPrivClass*>(cls)) {
                    c->SetExportModule(m.name.c_str());
                    c->SetMark();
                }
            }
        }
        // The tree is built in memory first, so an exception while it is written out leaves the
        // file empty.
        std::ostringstream out;
        root->WriteMarkedStream(out);
        written = WriteAll(fd, out.str());
    } catch (...) {
        written = false;
    }
    VxlOptions = options;
    // Closed before the broadcast, so a receiver finds the file complete; an error reported only
    // at close also counts as a failed write.
    if (close(fd) != 0)
        written = false;
    if (!written) {
        // The partly written file stays, as the user may want to look at it.
        Tell(host, "Could not export. Operation aborted.");
        return FAILED;
    }
    // Zero means nobody received the number, so nobody will fetch the file and it is removed.
    if (HandOffChannel::Broadcast(HandOffChannel::MSG_EXPORT, 0, number) == 0) {
        Tell(host, "Quilma is not active.");
        unlink(path.c_str());
        return NOT_ACTIVE;
    }
    return SENT;
}

QuilmaExport::Outcome QuilmaExport::ExportClass(VxlNode* root, VxlNode* cls, unsigned hideOptions,
                                                IAnalyserHost* host, std::string* path, uint32_t* number)
{
    return Export(root, hideOptions, {Module{REFERRED_CLASSES, {cls}}}, host, path, number);
}
