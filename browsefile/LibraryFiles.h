// The library-entity test of LibraryEntity.h for a walk over many entities.
// Entities of one file share their file's answers, so a walk works them out
// once for each file of each project instead of comparing the file with
// every include folder and module name again for every entity.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class VxlNode;

class VxlLibraryFiles {
public:
    // As VxlIsLibraryEntity and VxlIsInOwnModuleFile, with the same answers
    // and the same in-project flags left on the nodes.
    bool IsLibraryEntity(VxlNode* node);
    bool IsInOwnModuleFile(const VxlNode* node);

    // The answers hold while the projects' folders and modules and the tree
    // stay as they are: a walk that lets the window's events run (where the
    // user may add a folder or a module, or load a result) forgets them then.
    void Forget();

private:
    // -1 while not worked out.
    struct Answers {
        int8_t inFolder = -1;
        int8_t ownModule = -1;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using FileAnswers = std::unordered_map<std::string, Answers, Hash, std::equal_to<>>;

    bool IsLibraryFile(VxlNode* node);
    bool IsInProjectDirectory(VxlNode* node);
    // The answers for the node's file, which is not empty.
    Answers& AnswersOf(const VxlNode* node);
    // The nearest ancestor that is a project: it and those above it decide
    // both answers.
    const VxlNode* ProjectAbove(const VxlNode* node);

    // Per project (null: none above), per file text.
    std::unordered_map<const VxlNode*, FileAnswers> m_projects;
    // The projects above the last two parents asked for: a member is asked
    // for after its class. Entities come in runs of one file string.
    struct Above {
        const VxlNode* parent = nullptr;
        const VxlNode* project = nullptr;
    };
    Above m_above[2];
    int m_aboveNext = 0;
    const VxlNode* m_lastProject = nullptr;
    const char* m_lastFile = nullptr;
    Answers* m_lastAnswers = nullptr;
};
