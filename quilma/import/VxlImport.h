#pragma once
// The import of a browse tree, read from an analyser file, into the open
// project: classes in modules named after their export modules (or a
// default module), their members and bases, placeholder classes in
// "ReferredClasses", module uses and class diagrams. It works directly on
// the model, not through undoable commands.

#include "framework/core/CString.h"
#include "quilma/import/ImportContext.h"
#include "quilma/kernel/QLMKernelId.h"

class QLMProjectEntity;
class QLMType;
class VxlNode;

// Reads a browse file into a fresh root (option word 4: texts dropped; the
// comments, source positions and extended data read). 0 with the tree, else
// the browse-file error code (and a null root).
int ReadBrowseFile(const char* path, VxlNode*& root);

// Which class nodes an import takes: all of them (what the analyser hands
// over, chosen by the user), or only the project's own, leaving out the
// library entities of its include folders and the compiler's headers (a
// whole analysed project): a library class that the project's classes use
// as a base or member type then becomes a placeholder as any unknown type.
// OwnAndIncludeFolders adds the classes of the headers under the project's
// include folders (a library analysed as the user's project); those of the
// compiler's and the standard library's headers still stay out.
enum class BrowseClasses
{
    All,
    Own,
    OwnAndIncludeFolders
};

// The classes an import may take from a browse tree (each name once, by
// where its definition lies): of the project's own files, of the headers
// under its include folders, of the compiler's and the standard library's
// headers (any other library file).
struct BrowseClassCounts
{
    int own = 0;
    int includeFolders = 0;
    int compiler = 0;
};
BrowseClassCounts CountBrowseClasses(VxlNode* root);

// What an import brought: the classes it made or filled in, and the
// placeholders it made in "ReferredClasses" for the types they use.
struct BrowseImportResult
{
    int imported = 0;
    int placeholders = 0;
    // Left out: names the project holds already (each once), and further
    // definitions of classes this import makes.
    int existing = 0;
    int redefinitions = 0;
};

// Imports the class nodes of the root's subtree into the open project. The
// tree stays the caller's (member nodes are renamed in place). Nothing
// happens without an open project.
BrowseImportResult ImportBrowseTree(VxlNode* root, BrowseClasses classes = BrowseClasses::All);

// ---- the steps, on the running import's state
// Takes the installed ports, indexes the project and the libraries, lists
// the basic modules and finds or makes "ReferredClasses"; false without a project.
bool BeginImport(ImportContext& context);
// Members and bases of the collected classes, with the progress from 0 to 100.
void ImportCollectedClasses(ImportContext& context);
// Deletes the made modules left empty, adds the module uses of the others,
// makes the class diagrams still needed and lays the diagrams out.
void EndImport(ImportContext& context);
void CollectBrowseClasses(ImportContext& context, VxlNode* root, BrowseClasses classes = BrowseClasses::All);
void ImportClassMembers(ImportContext& context, VxlNode* classNode, QLMKERNELID cls, QLMKERNELID module);
void ImportAttributes(ImportContext& context, VxlNode* node, QLMKERNELID cls, QLMKERNELID module);
void ImportMethods(ImportContext& context, VxlNode* node, QLMKERNELID cls, QLMKERNELID module);
void ImportBaseClasses(ImportContext& context, VxlNode* classNode, QLMKERNELID cls, QLMKERNELID module);
// Keeps what the model said when it refused the step just made (its
// message boxes are collected during an import), each text after `step`,
// which names the class or module and what was refused.
void NoteRefusals(ImportContext& context, const CString& step);
// The path as the model keeps it: "\" becomes "/", "/./" collapses.
CString NormalizeImportPath(const CString& path);

// ---- type resolution
QLMKERNELID FindOrCreateType(ImportContext& context, const CString& text, int kind);
QLMProjectEntity* ResolveMemberType(ImportContext& context, const CString& text, QLMKERNELID cls);
QLMKERNELID ParseTemplateArguments(ImportContext& context, const CString& text, QLMKERNELID cls,
                                   QLMKERNELID module, int ask, int depth = 0);
QLMKERNELID ResolveClassType(ImportContext& context, QLMKERNELID cls, QLMKERNELID module,
                             QLMKERNELID templateClass, const CString& arguments, int depth = 0);
CString NewUnknownArgumentName(ImportContext& context);
// A type of "ReferredClasses" named `removed` has gone or been renamed, one
// named `added` has come (either may be empty): keeps the names
// NewUnknownArgumentName finds taken.
void NoteReferredName(ImportContext& context, const CString& removed, const CString& added);
// The name the browse tree gives the next formal argument of a placeholder
// template used with that many arguments; empty when the tree has none.
CString SourceArgumentName(ImportContext& context, const CString& templateName, QLMProjectEntity* templateClass,
                           size_t argumentCount);
// Notes the formal argument names of the template a class node declares.
void NoteSourceArguments(ImportContext& context, const CString& nodeName);
// Template lists nested deeper resolve as plain names.
constexpr int kMaxTemplateDepth = 32;
