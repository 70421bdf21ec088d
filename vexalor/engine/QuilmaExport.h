// Export of chosen classes to a running Quilma: the classes are marked with
// their target module, the marked tree is written into a new export file of
// the private hand-off folder, and every listening Quilma is told its number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IAnalyserHost;
class VxlNode;

class QuilmaExport {
public:
    // One target module and the classes assigned to it.
    struct Module {
        std::string name;
        std::vector<VxlNode*> classes;
    };
    enum Outcome : int {
        SENT = 1,         // written and delivered to at least one Quilma
        NOT_ACTIVE = 2,   // written, nobody listened: file deleted, "Quilma is not active."
        FAILED = 3        // not written: "Could not export. Operation aborted."
    };

    // The module a single class is exported into without the dialog.
    static constexpr const char* REFERRED_CLASSES = "ReferredClasses";

    // Writes and announces the export; messages go to `host` (may be null).
    // `path` and `number` receive the export file's name and number.
    static Outcome Export(VxlNode* root, unsigned hideOptions, const std::vector<Module>& modules,
                          IAnalyserHost* host, std::string* path = nullptr, uint32_t* number = nullptr);
    // One class into "ReferredClasses".
    static Outcome ExportClass(VxlNode* root, VxlNode* cls, unsigned hideOptions, IAnalyserHost* host,
                               std::string* path = nullptr, uint32_t* number = nullptr);
    // Marks every visible node, then unmarks every class, visible or not.
    static void ResetExportMarks(VxlNode* root, unsigned hideOptions);
};
