#pragma once
// The state of one browse import, made by each call and shared by its steps.

#include "framework/core/CString.h"
#include "quilma/import/ImportPorts.h"
#include "quilma/import/QLMAVLTree.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class IProjectFiles;
class VxlNode;

// Reads the bytes from offset start to offset end, both included, of a body
// file: 0 when the file cannot be opened, 1 when it opened but the bytes
// cannot be read, 2 with the bytes.
using BodyReader = int (*)(const CString& path, uint32_t start, uint32_t end, std::string& bytes);

// The reader of real files: only a regular file, only when end lies inside
// it and the range is at most 1 MiB.
int ReadBodyFromFile(const CString& path, uint32_t start, uint32_t end, std::string& bytes);
// The reader the import uses (tests and the fuzz target serve bodies themselves).
void SetBodyReader(BodyReader reader);
BodyReader GetBodyReader();

constexpr uint32_t kMaxBodyBytes = 1u << 20;

struct ImportContext
{
    IImportWindows* windows = nullptr;
    IProjectFiles* files = nullptr;

    QLMAVLTree index;
    // The basic modules the import may fill, their names when listed and
    // whether each still needs a class diagram; 0 for a deleted module.
    std::vector<QLMKERNELID> modules;
    std::vector<CString> moduleNames;
    std::vector<uint32_t> diagramFlags;
    std::set<QLMKERNELID> touched;
    // The classes whose members and bases the import filled.
    std::set<QLMKERNELID> filled;
    std::vector<VxlNode*> collected;
    std::vector<QLMKERNELID> collectedModules;
    QLMKERNELID referred = 0;
    // The diagrams that received symbols of replaced classes, to arrange
    // once collecting ends (few: one per module of the file).
    std::vector<ImportDocument> toArrange;
    QLMKERNELID defaultModule = 0;
    bool yesToAll = false;
    // The user stopped the import at the report of the classes that exist.
    bool cancelled = false;
    // The classes made or filled in, and the placeholders made for types.
    int imported = 0;
    int placeholders = 0;
    // The names the project held before that blocked a class of the file,
    // and the further definitions of classes this import makes (other
    // shapes of a template, or a class of the same name) that were left out.
    int existing = 0;
    int redefinitions = 0;
    // The member whose types are being resolved ("Class::member"), named by
    // the line that reports a type no class of the model can stand for.
    CString member;
    // The open project's instantiated classes by their full names without
    // qualifiers (the first of a name), built on first need.
    std::map<CString, QLMKERNELID> instantiations;
    bool instantiationsIndexed = false;
    // The formal argument names the browse tree gives each template (its
    // first node whose arguments are all plain names), by template name: the
    // names a placeholder of that template takes.
    std::map<CString, std::vector<CString>> sourceArguments;
    int existingModules = 0;
    // The steps the model refused, each naming its class (or module) and why.
    std::vector<CString> refused;
    // What the model cannot hold as the source wrote it, for the output
    // window: identifiers with the names they took, type texts with what
    // stands for them.
    std::vector<CString> noted;
    // The numbers n of the names "Unknown<n>" that types of "ReferredClasses"
    // carry: read from the module on first need, then kept as the import
    // adds and renames types there (NoteReferredName). No number below
    // `unknownFrom` is free.
    std::set<int> unknownTaken;
    bool unknownIndexed = false;
    int unknownFrom = 1;

    void AddModule(QLMKERNELID id, const CString& name, uint32_t flag)
    {
        modules.push_back(id);
        moduleNames.push_back(name);
        diagramFlags.push_back(flag);
    }
    // Clears the module's diagram flag.
    void ClearDiagramFlag(QLMKERNELID module)
    {
        for (size_t i = 0; i < modules.size(); ++i)
        {
            if (modules[i] == module)
                diagramFlags[i] = 0;
        }
    }
};
