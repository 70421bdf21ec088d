// The browse-tree import: the entity index, the classes collected from the
// tree into their modules, the members and bases of each, then the tidying
// of the modules made and their class diagrams.

#include "quilma/import/VxlImport.h"

#include "quilma/import/ImportModel.h"
#include "quilma/import/ImportNames.h"
#include "quilma/import/StandardLibraryClass.h"
#include "quilma/import/vxlimp.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMType.h"

#include "browsefile/LibraryEntity.h"
#include "browsefile/LibraryFiles.h"
#include "browsefile/vxliterator.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace
{
// BeginImport copies both ports into its context, so a port exchanged while an import runs is not
// seen by that import.
IImportWindows* g_windows = nullptr;
IProjectFiles* g_files = nullptr;
// Stays non-null, because SetBodyReader puts the file reader back when it is given null.
BodyReader g_bodyReader = &ReadBodyFromFile;

// The class name of a node's name, as the model names the class: cut
// before its template list, spelt in ASCII.
CString RawClassName(const CString& name)
{
    const int open = name.Find('<');
    return open >= 0 ? name.Left(open) : name;
}

// The key under which a node's class is counted, planned, created and looked up again. All these
// steps must cut and spell alike, or the class made for "Größe<T>" as "Groesse" would not be found
// when its members are filled.
CString CutBeforeAngle(const CString& name)
{
    return ModelNameOf(RawClassName(name));
}

// The texts of a template's argument list split at its own commas, as they stand.
std::vector<CString> SplitAtCommas(const CString& list)
{
    return SplitTypeList(list);
}

// The formal argument list of a class node's name: its first template list
// (to the text's end when it never closes).
CString FormalList(const CString& nodeName)
{
    const int open = nodeName.Find('<');
    if (open < 0)
        return CString();
    // For a list that never closes, as in "Map<K, V", everything after the "<" is taken.
    return nodeName.Find('>', open) >= 0 ? GetTemplateArguments(nodeName) : nodeName.Mid(open + 1);
}

// The argument count of a template name: the parts of its first list.
int ArgumentCount(const CString& name)
{
    // A plain name gives 1 here but 0 in MadeFormalCount. The callers compare counts only after
    // finding a "<" in the name, so the two do not meet.
    if (name.Find('<') < 0)
        return 1;
    return int(SplitTypeList(FormalList(name)).size());
}

// The class as its declaration text names it, without the analyser's
// "class", "struct" or "union" before it.
CString DeclaredClass(VxlNode* node)
{
    CString text = node->GetFullName() != nullptr ? node->GetFullName() : "";
    for (const char* key : {"class ", "struct ", "union "})
    {
        // Cuts one keyword, and only at the very start, so "class " inside an argument list stays.
        if (text.Find(key) == 0)
        {
            text = text.Mid(int(std::strlen(key)));
            break;
        }
    }
    return text;
}

// A class diagram for the module, all member groups hidden; null when none is made.
ImportDocument MakeClassDiagram(ImportContext& context, QLMKERNELID module)
{
    // Without windows the model is still filled and only the diagrams are left out, so callers
    // must accept null.
    if (context.windows == nullptr)
        return nullptr;
    ImportDocument document = context.windows->NewClassDiagram();
    if (document == nullptr)
        return nullptr;
    context.windows->SetElementId(document, module);
    context.windows->SetParentElementId(document, GetKernelInterface()->GetRootModule());
    context.windows->SetDiskFile(module, document);
    context.windows->UpdateFrameTitle(document);
    context.windows->HideMemberGroups(document);
    return document;
}

void ReportHeader(ImportContext& context, VxlNode* node, QLMKERNELID cls)
{
    const CString path = NormalizeImportPath(node->GetFile() != nullptr ? node->GetFile() : "");
    // Looks for ".h" anywhere in the file name, so "list.hpp" and "list.hxx" count as headers too;
    // a class defined in "list.cpp" is not reported.
    if (context.files != nullptr && FileNameOf(path).Find(".h") >= 0)
        context.files->AddHeaderFile(path, ImportModel::Entity(cls));
}

// The module for a class exported into the named module (the default module
// for none).
QLMKERNELID ModuleFor(ImportContext& context, const CString& exportModule)
{
    if (exportModule.IsEmpty())
    {
        // Made when the first class without an export module asks for it, so a file whose classes
        // all name a module adds no default module.
        if (context.defaultModule == 0)
        {
            context.defaultModule = ImportModel::AddRootSubModule();
            // The 1 asks for a class diagram, which EndImport makes unless the flag has been
            // cleared by then.
            context.AddModule(context.defaultModule, GetKernelInterface()->GetName(context.defaultModule), 1);
        }
        return context.defaultModule;
    }
    for (size_t i = 0; i < context.modules.size(); ++i)
    {
        // The project's modules were listed first by BeginImport, so an existing module of that
        // name is reused before one made here.
        if (context.modules[i] != 0 && context.moduleNames[i] == exportModule)
            return context.modules[i];
    }
    const QLMKERNELID module = ImportModel::AddRootSubModule();
    context.touched.insert(module);
    ImportModel::Rename(module, exportModule);
    // Listed under the name asked for, whatever Rename answered, so the next class exported into
    // this module finds it and no second one is made.
    context.AddModule(module, exportModule, 1);
    return module;
}

// Why an existing entity of the node's name blocks the node, if it does.
bool Blocks(QLMProjectEntity* existing, const CString& nodeName)
{
    // A library's class is never filled by an import, void or not.
    if (!existing->IsA("QLMClass") || !ImportModel::IsVoidClass(existing) || GetLibraryNumber(existing) != 0)
        return true;
    // A void "List" cannot take over the node "List<T>", nor a void template a plain class.
    const bool nodeTemplate = nodeName.Find('<') >= 0;
    if (ImportModel::IsTemplateClass(existing) != nodeTemplate)
        return true;
    // "Map<K, V>" has two arguments and is blocked by a void template "Map" with one.
    return nodeTemplate && ArgumentCount(nodeName) != ImportModel::GetFormalArgumentCount(existing);
}

// Queues the node for the class the model already holds, which keeps its identifier. The members
// follow in ImportCollectedClasses; here the class gets its description, header file, symbol and
// formal argument names.
void ReplaceVoidClass(ImportContext& context, VxlNode* node, QLMProjectEntity* existing, QLMKERNELID module)
{
    const QLMKERNELID cls = existing->GetId();
    // collected and collectedModules are read with one index later, so they must always grow
    // together.
    context.collected.push_back(node);
    context.collectedModules.push_back(module);
    ImportModel::SetDescription(cls, node->GetComment() != nullptr ? node->GetComment() : "");
    ReportHeader(context, node, cls);
    if (IImportWindows* windows = context.windows)
    {
        ImportView view = windows->FindModuleView(module);
        // No open diagram shows the module, so one is made at once to hold the symbol. Clearing
        // the flag keeps EndImport from making another.
        if (view == nullptr)
        {
            ImportDocument made = MakeClassDiagram(context, module);
            context.touched.insert(module);
            view = made != nullptr ? windows->GetFirstView(made) : nullptr;
            context.ClearDiagramFlag(module);
        }
        ImportDocument document = view != nullptr ? windows->GetDocument(view) : nullptr;
        if (document != nullptr)
        {
            ImportSymbol symbol = windows->FindSymbolOnDocument(document, cls);
            if (symbol == nullptr)
            {
                windows->PlaceClassEntity(view, cls);
                // Placing returns nothing, so the symbol is searched for again; it may still be
                // null, which the tests below allow for.
                symbol = windows->FindSymbolOnDocument(document, cls);
            }
            if (symbol != nullptr)
                windows->SetPrincipal(symbol);
            ImportSymbol other = windows->FindSymbol(cls);
            // The comparison keeps the symbol of this diagram from being removed when the search
            // finds that same one.
            if (other != nullptr && other != symbol)
                windows->RemoveSymbol(other);
            // Arranged once all replaced classes have their symbols: an
            // arrangement per class would cost the diagram's size each time.
            if (std::find(context.toArrange.begin(), context.toArrange.end(), document) == context.toArrange.end())
                context.toArrange.push_back(document);
        }
    }
    if (ImportModel::IsTemplateClass(existing))
    {
        // The names come from the full version's list: a void template with the argument "T"
        // replaced by "List<Item>" gets its argument renamed to "Item".
        const std::vector<CString> texts = SplitAtCommas(GetTemplateArguments(node->GetName()));
        const int count = ImportModel::GetFormalArgumentCount(existing);
        const bool referred = existing->GetOwner() != nullptr && existing->GetOwner()->GetId() == context.referred;
        // Bounded by both counts, so neither the class's arguments nor the split texts are read
        // past their end.
        for (int k = 0; k < count && k < int(texts.size()); ++k)
        {
            QLMType* formal = ImportModel::GetFormalArgumentAt(existing, k);
            // Read before the rename overwrites it. Only a successful rename of a class in
            // ReferredClasses is passed on, with the name the argument then holds.
            const CString old = formal != nullptr ? formal->GetName() : CString();
            if (ImportModel::RenameFormalArgument(formal, texts[size_t(k)]) && referred)
                NoteReferredName(context, old, formal->GetName());
        }
    }
}

// Makes the class and queues its node, as ReplaceVoidClass does for an existing one. It also
// enters the class in the index, where ImportCollectedClasses looks it up by name.
void CreateClass(ImportContext& context, VxlNode* node, QLMKERNELID module, const CString& nodeName,
                 const CString& name)
{
    context.touched.insert(module);
    QLMKERNELID cls = 0;
    const int open = nodeName.Find('<');
    if (open < 0)
        cls = ImportModel::AddClass(module, 0, name);
    else
    {
        cls = ImportModel::AddClass(module, 1, name);
        // The list order becomes the argument order: "Map<K, V>" gets K as argument 0 and V as
        // argument 1.
        for (const CString& text : SplitAtCommas(FormalList(nodeName)))
            ImportModel::AddFormalArgument(ImportModel::Entity(cls), text);
    }
    QLMProjectEntity* made = ImportModel::Entity(cls);
    // A class the model refused is neither queued nor indexed, so no later step tries to fill it.
    if (made == nullptr)
        return;
    if (module == context.referred)
    {
        // These names are new, so the old name passed along is empty.
        NoteReferredName(context, CString(), made->GetName());
        for (int k = 0; k < ImportModel::GetFormalArgumentCount(made); ++k)
            if (QLMType* formal = ImportModel::GetFormalArgumentAt(made, k))
                NoteReferredName(context, CString(), formal->GetName());
    }
    ImportModel::SetHeaderFileName(cls, NormalizeImportPath(node->GetFile() != nullptr ? node->GetFile() : ""));
    context.collected.push_back(node);
    context.collectedModules.push_back(module);
    ImportModel::SetDescription(cls, node->GetComment() != nullptr ? node->GetComment() : "");
    context.index.Insert(made);
    ReportHeader(context, node, cls);
}
} // namespace

void SetImportWindows(IImportWindows* windows)
{
    g_windows = windows;
}

IImportWindows* GetImportWindows()
{
    return g_windows;
}

void SetImportFiles(IProjectFiles* files)
{
    g_files = files;
}

IProjectFiles* GetImportFiles()
{
    return g_files;
}

void SetBodyReader(BodyReader reader)
{
    g_bodyReader = reader != nullptr ? reader : &ReadBodyFromFile;
}

BodyReader GetBodyReader()
{
    return g_bodyReader;
}

// Answers 0 when there is no file to read, 1 when the file is there but the range cannot be read,
// and 2 with the bytes filled. Both ends belong to the range: 10 to 14 gives 5 bytes.
int ReadBodyFromFile(const CString& path, uint32_t start, uint32_t end, std::string& bytes)
{
    std::error_code error;
    const std::filesystem::path file(path.GetString());
    // With the error argument a failed query gives false instead of an exception; folders are
    // refused here too.
    if (path.IsEmpty() || !std::filesystem::is_regular_file(file, error))
        return 0;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return 0;
    const auto size = std::filesystem::file_size(file, error);
    // end < start must be tested before the subtraction, which is unsigned and would wrap round to
    // a huge length.
    if (error || end < start || end >= size || end - start > kMaxBodyBytes)
        return 1;
    bytes.assign(size_t(end - start) + 1, '\0');
    in.seekg(std::streamoff(start));
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // The file may have shrunk since its size was taken. A short read empties the buffer, so the
    // zeros it was filled with are not taken for text.
    if (in.gcount() != std::streamsize(bytes.size()))
    {
        bytes.clear();
        return 1;
    }
    return 2;
}

// On 0 the caller owns the tree in root. On any error the partly read tree is freed, root is null,
// and the return value is the error code.
int ReadBrowseFile(const char* path, VxlNode*& root)
{
    RegisterPrivNodes();
    // This setting is not local to the call and is not put back afterwards.
    VxlOptions = VXL_O_NOTEXTS;
    root = new VxlNode;
    try
    {
        root->ReadFile(path);
    }
    catch (EVexalorException code)
    {
        delete root;
        root = nullptr;
        return code;
    }
    catch (...)
    {
        // Any other exception is turned into a code as well, so none from the reading leaves this
        // function.
        delete root;
        root = nullptr;
        return VXL_E_RECORD;
    }
    return 0;
}

namespace
{
// What collecting does with a class node, decided for all nodes before the
// model changes, so that the user can stop the import at the report.
struct Planned
{
    VxlNode* node = nullptr;
    bool replace = false; // a void class of its name exists
};

// A class this import makes, as the clash test sees it.
struct MadeClass
{
    bool isTemplate = false;
    // Stays 0 for a plain class and is compared only when both sides are templates.
    int formalCount = 0;
};

// The formal argument count of a class made from the node's name: the parts
// of its first template list.
int MadeFormalCount(const CString& nodeName)
{
    if (nodeName.Find('<') < 0)
        return 0;
    return int(SplitAtCommas(FormalList(nodeName)).size());
}

// Reports the classes that exist and the void classes replaced once: each in
// the output window with the text of its box, then one box with their
// numbers (a single replacement alone keeps its own box). False when the
// user stops the import.
bool ReportExistingClasses(ImportContext& context, const std::vector<CString>& clashes,
                           const std::vector<CString>& replaced, bool moreToImport)
{
    // With nothing to tell, or no windows to tell it in, the import simply goes on.
    if ((clashes.empty() && replaced.empty()) || context.windows == nullptr)
        return true;
    if (clashes.empty() && replaced.size() == 1)
    {
        context.windows->ShowMessage(replaced.front());
        return true;
    }
    for (const CString& line : clashes)
        context.windows->AddOutputInformation(line);
    for (const CString& line : replaced)
        context.windows->AddOutputInformation(line);
    CString text;
    if (clashes.size() == 1)
        text = "1 class of the file already exists in the project and is not imported";
    else if (!clashes.empty())
        text.Format("%d classes of the file already exist in the project and are not imported",
                    int(clashes.size()));
    if (!replaced.empty())
    {
        CString more;
        if (replaced.size() == 1)
            more = "1 void class is replaced with its full version";
        else
            more.Format("%d void classes are replaced with their full versions", int(replaced.size()));
        // One clash and two replacements read "1 class of the file already exists in the project
        // and is not imported; 2 void classes are replaced with their full versions".
        text += text.IsEmpty() ? more : "; " + more;
    }
    text += " (the output window lists them).";
    // The user is asked only when classes clash and others remain to import. In the other cases
    // there is nothing to decide, so a message is enough and the answer is true.
    if (clashes.empty() || !moreToImport)
    {
        context.windows->ShowMessage(text);
        return true;
    }
    return context.windows->AskOkCancel(text + "\nImport the other classes?");
}
} // namespace

namespace
{
// The values index the name sets in CountBrowseClasses, which has room for three, so a new origin
// needs a larger array there.
enum class Origin
{
    Own,
    IncludeFolder,
    Compiler
};

// The node's file lies under an include folder of a project above it.
bool UnderIncludeFolder(const VxlNode* node)
{
    const char* file = node->GetFile();
    if (file == nullptr || *file == 0)
        return false;
    // Goes on past the first project node, because projects can be nested and a folder of any one
    // above the node counts.
    for (const VxlNode* up = node->GetParent(); up != nullptr; up = up->GetParent())
    {
        // Stays null for nodes that are no project, and the inner loop then does not run.
        const auto* project = up->GetKind() == VXL_K_PROJECT ? dynamic_cast<const VxlProject*>(up) : nullptr;
        for (int i = 0; project != nullptr && i < project->GetDirectoryCount(); ++i)
        {
            const char* folder = project->GetDirectory(i);
            const size_t n = folder != nullptr ? std::strlen(folder) : 0;
            // A common beginning is not enough: folder "/opt/lib" must not match
            // "/opt/library/a.h". The character after the folder has to be "/", unless the folder
            // text ends with one itself.
            if (n != 0 && std::strncmp(folder, file, n) == 0 && (file[n] == '/' || folder[n - 1] == '/'))
                return true;
        }
    }
    return false;
}

Origin OriginOf(VxlLibraryFiles& files, VxlNode* node)
{
    if (!files.IsLibraryEntity(node))
        return Origin::Own;
    // Asked before the include folders, because the compiler's own folders can be listed among
    // them. A library class that lies under no include folder also counts as the compiler's.
    if (IsStandardLibraryClass(node))
        return Origin::Compiler;
    return UnderIncludeFolder(node) ? Origin::IncludeFolder : Origin::Compiler;
}

bool Takes(BrowseClasses classes, Origin origin)
{
    switch (classes)
    {
    case BrowseClasses::Own:
        return origin == Origin::Own;
    case BrowseClasses::OwnAndIncludeFolders:
        return origin != Origin::Compiler;
    default:
        return true;
    }
}

// A class node an import makes a class of: defined (with members), placed
// in a file, and named.
bool IsImportableClass(VxlNode* node)
{
    // CollectBrowseClasses applies the same conditions in its own loop. Both must change together,
    // or the counts offered would differ from what an import considers.
    if ((node->GetFlags() & VXL_F_CHILDREN) == 0 || (node->GetKind() & VXL_KIND_POSITION) == 0)
        return false;
    const char* name = node->GetName();
    return name != nullptr && name[0] != 0 && name[0] != '{' && name[0] != '<' && node->GetFirstChild() != nullptr;
}
} // namespace

BrowseClassCounts CountBrowseClasses(VxlNode* root)
{
    BrowseClassCounts counts;
    if (root == nullptr)
        return counts;
    // Each name counts once, with the nearest origin that defines it: an
    // import that takes that origin takes the name, whichever node comes first.
    VxlLibraryFiles files;
    std::set<CString> seen[3];
    for (VxlNode* node = root->FindFirstByKind(VXL_K_CLASS); node != nullptr;
         node = root->FindNextByKind(node, VXL_K_CLASS))
    {
        // Stored under the model name, so "List<T>" and a specialisation "List<int>" count as one
        // class.
        if (IsImportableClass(node))
            seen[int(OriginOf(files, node))].insert(CutBeforeAngle(node->GetName()));
    }
    for (const CString& name : seen[int(Origin::Own)])
    {
        seen[int(Origin::IncludeFolder)].erase(name);
        seen[int(Origin::Compiler)].erase(name);
    }
    // A name found in all three sets is left only in the first, so it adds 1, 0 and 0 to the
    // counts.
    for (const CString& name : seen[int(Origin::IncludeFolder)])
        seen[int(Origin::Compiler)].erase(name);
    counts.own = int(seen[int(Origin::Own)].size());
    counts.includeFolders = int(seen[int(Origin::IncludeFolder)].size());
    counts.compiler = int(seen[int(Origin::Compiler)].size());
    return counts;
}

// Works in two passes: the first decides about every node, the second, after the report, creates
// or replaces the planned classes. Since the index does not hold a class until the second pass,
// the first keeps in made the shape of each one it plans.
void CollectBrowseClasses(ImportContext& context, VxlNode* root, BrowseClasses classes)
{
    VxlLibraryFiles files;
    std::set<CString> collectedNames;
    std::set<CString> spelt; // class names spelt anew, noted once each
    std::set<CString> clashNames;
    std::map<CString, MadeClass> made;
    std::vector<Planned> plan;
    std::vector<CString> clashes;
    std::vector<CString> replaced;
    for (VxlNode* node = root->FindFirstByKind(VXL_K_CLASS); node != nullptr;
         node = root->FindNextByKind(node, VXL_K_CLASS))
    {
        const CString nodeName = node->GetName() != nullptr ? node->GetName() : "";
        // Comes before all filters, so declarations without members and classes not taken still
        // supply the names of template arguments.
        NoteSourceArguments(context, nodeName);
        if ((node->GetFlags() & VXL_F_CHILDREN) == 0 || (node->GetKind() & VXL_KIND_POSITION) == 0)
            continue;
        // For All the origin does not matter, so it is not worked out.
        if (classes != BrowseClasses::All && !Takes(classes, OriginOf(files, node)))
            continue;
        if (nodeName.IsEmpty() || nodeName[0] == '{' || node->GetFirstChild() == nullptr)
            continue;
        const CString name = CutBeforeAngle(nodeName);
        if (name.IsEmpty())
            continue;
        // The insertion into spelt succeeds once per name, so several nodes of one class give a
        // single note.
        if (name != RawClassName(nodeName) && spelt.insert(name).second)
            context.noted.push_back("Class " + RawClassName(nodeName) + " is named \"" + name + "\" in the model. " +
                                    WhyNotCppIdentifier(RawClassName(nodeName)));
        QLMProjectEntity* existing = context.index.FindByName(name);
        // made is searched only when the model has no entity of the name; an entity in the index
        // takes precedence.
        const auto madeHere = existing == nullptr ? made.find(name) : made.end();
        // A class this import makes is void, of the project, and shaped by its first node.
        const bool blocked =
            existing != nullptr ? Blocks(existing, nodeName)
            : madeHere != made.end()
                ? madeHere->second.isTemplate != (nodeName.Find('<') >= 0) ||
                      (madeHere->second.isTemplate && ArgumentCount(nodeName) != madeHere->second.formalCount)
                : false;
        // With "List" planned as a plain class, a later node "List<T>" is a clash although the
        // model holds neither yet.
        if (blocked)
        {
            clashes.push_back("Class" + DeclaredClass(node) + " already exists in the project!");
            // A name the project held before counts once; a further
            // definition of a class this import makes counts as such.
            if (existing != nullptr && collectedNames.count(name) == 0 && clashNames.insert(name).second)
                ++context.existing;
            else
                ++context.redefinitions;
            continue;
        }
        // A further node of the same name and shape is passed over without a message, and the
        // first one supplies the members.
        if (existing != nullptr || madeHere != made.end())
        {
            if (existing != nullptr && collectedNames.count(name) == 0)
            {
                plan.push_back({node, true});
                replaced.push_back("Replacing void class with full version:" + name);
            }
        }
        else
        {
            plan.push_back({node, false});
            made[name] = MadeClass{nodeName.Find('<') >= 0, MadeFormalCount(nodeName)};
        }
        collectedNames.insert(name);
    }
    if (!ReportExistingClasses(context, clashes, replaced, !plan.empty()))
    {
        // No class has been made or changed at this point. ImportBrowseTree still runs EndImport,
        // which drops a ReferredClasses module that was added and stayed empty and, seeing this
        // flag, makes no diagrams.
        context.cancelled = true;
        return;
    }
    context.imported = int(plan.size());
    // Must be paired with the release after the loop, so a class that cannot be placed is left
    // with continue, not with return.
    if (context.windows != nullptr)
        context.windows->HoldDiagramLayouts(true);
    for (const Planned& planned : plan)
    {
        VxlNode* node = planned.node;
        // Only this node type carries an export module; the other class nodes go to the default
        // module.
        auto* exported = dynamic_cast<VxlPrivClass*>(node);
        const CString exportModule =
            exported != nullptr && exported->GetExportModule() != nullptr ? exported->GetExportModule() : "";
        const QLMKERNELID module = ModuleFor(context, exportModule);
        if (module == 0)
            continue;
        const CString nodeName = node->GetName();
        const CString name = CutBeforeAngle(nodeName);
        if (planned.replace)
        {
            // The plan keeps no entity, so the class to replace is looked up again by the same
            // key.
            if (QLMProjectEntity* existing = context.index.FindByName(name))
                ReplaceVoidClass(context, node, existing, module);
        }
        else
            CreateClass(context, node, module, nodeName, name);
    }
    if (context.windows != nullptr)
        context.windows->HoldDiagramLayouts(false);
    // Only ReplaceVoidClass fills this list, and only when there are windows, so the pointer needs
    // no test here.
    for (ImportDocument document : context.toArrange)
        context.windows->ArrangeDiagram(document);
    context.toArrange.clear();
}

void NoteRefusals(ImportContext& context, const CString& step)
{
    if (context.windows == nullptr)
        return;
    // Takes the texts away from the windows, so a call right after a step gives that step's name
    // to what has gathered since the last call.
    for (const CString& text : context.windows->TakeModelMessages())
        context.refused.push_back(step.IsEmpty() ? text : step + ": " + text);
}

void NoteSourceArguments(ImportContext& context, const CString& nodeName)
{
    const int open = nodeName.Find('<');
    const int close = nodeName.ReverseFind('>');
    // Refuses names without a list, with nothing before it, or with the last ">" standing before
    // the first "<".
    if (open <= 0 || close < open)
        return;
    const CString name = nodeName.Left(open);
    // The first usable list for a name is kept; later nodes do not change it.
    if (context.sourceArguments.count(name) != 0)
        return;
    // A specialisation's arguments are types, not names of the template's own.
    static const std::set<CString> kWords = {"class", "typename", "struct", "const", "volatile", "unsigned",
                                             "signed", "int", "long", "short", "char", "bool", "float", "double",
                                             "void", "wchar_t", "auto"};
    std::vector<CString> names;
    std::set<CString> seen;
    // Everything up to the last ">" is split, so an inner list such as the one in "Map<K,
    // List<V>>" is not cut short.
    for (CString text : SplitAtCommas(nodeName.Mid(open + 1, close - open - 1)))
    {
        text.Trim();
        // One unsuitable part drops the whole list: "Map<K, int>" or "Pair<T, T>" stores nothing,
        // and a later "Map<K, V>" can still supply the names.
        if (!IsCppIdentifier(text) || kWords.count(text) != 0 || !seen.insert(text).second)
            return;
        names.push_back(text);
    }
    context.sourceArguments[name] = names;
}

// Has to succeed before any other step, since the rest relies on the index, the module lists and
// the ReferredClasses module set up here. False means there is no project.
bool BeginImport(ImportContext& context)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    if (project == nullptr)
        return false;
    context.windows = g_windows;
    context.files = g_files;
    // A copy, so the walk does not depend on the project's own list staying as it is.
    const std::vector<QLMKERNELID> ids(project->GetIdList().begin(), project->GetIdList().end());
    for (size_t i = 0; i < ids.size(); ++i)
    {
        QLMProjectEntity* entity = project->GetEntity(ids[i]);
        if (entity == nullptr)
            continue;
        // Standard types are indexed as well, so a class node named like one is found and has to
        // pass Blocks.
        if (entity->IsA("QLMClass") || entity->IsA("QLMStandardType"))
            context.index.Insert(entity);
        else if (entity->IsA("QLMBasicModule"))
        {
            context.AddModule(ids[i], entity->GetName(), 0);
            if (entity->GetName() == "ReferredClasses")
                context.referred = ids[i];
        }
    }
    // Library classes are indexed so that an import finds them by name and does not make them
    // again; Blocks then refuses to fill them.
    if (ILibraryManager* libraries = kernel->GetLibraryManager())
    {
        CArray<QLMKERNELID, QLMKERNELID> libraryIds;
        libraries->AppendLibraryIds(libraryIds);
        for (int i = 0; i < int(libraryIds.GetSize()); ++i)
        {
            QLMProjectEntity* entity = kernel->GetEntity(libraryIds[i]);
            if (entity != nullptr && (entity->IsA("QLMClass") || entity->IsA("QLMStandardType")))
                context.index.Insert(entity);
        }
    }
    // Marks where the modules made by this import begin, the ones EndImport may delete. It must be
    // taken before ReferredClasses is added below, so that this module is among them when it is
    // new.
    context.existingModules = int(context.modules.size());
    if (context.referred == 0)
    {
        context.referred = ImportModel::AddRootSubModule();
        ImportModel::Rename(context.referred, "ReferredClasses");
        context.AddModule(context.referred, "ReferredClasses", 1);
    }
    return true;
}

void ImportCollectedClasses(ImportContext& context)
{
    // The members' types place templates on module diagrams, one symbol at a
    // time: each diagram is laid out once, when the members are in.
    struct LayoutHold
    {
        IImportWindows* windows;
        explicit LayoutHold(IImportWindows* w) : windows(w)
        {
            if (windows != nullptr)
                windows->HoldDiagramLayouts(true);
        }
        // Ending the hold in the destructor releases the layouts on every way out, an exception
        // included.
        ~LayoutHold()
        {
            if (windows != nullptr)
                windows->HoldDiagramLayouts(false);
        }
    } hold(context.windows);
    const size_t count = context.collected.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (context.windows != nullptr)
            context.windows->SetProgress(int(i * 100 / count));
        VxlNode* node = context.collected[i];
        // The queue holds nodes, not entities, so the class is found by the name it was made
        // under.
        QLMProjectEntity* cls = context.index.FindByName(CutBeforeAngle(node->GetName()));
        if (cls == nullptr)
            continue;
        // EndImport passes these identifiers on, so that diagrams showing a filled class are
        // arranged too.
        context.filled.insert(cls->GetId());
        ImportClassMembers(context, node, cls->GetId(), context.collectedModules[i]);
        ImportBaseClasses(context, node, cls->GetId(), context.collectedModules[i]);
    }
    if (context.windows != nullptr)
        context.windows->SetProgress(100);
}

void EndImport(ImportContext& context)
{
    // Starts at the first module this import made; modules the project had before are not deleted,
    // even when empty.
    for (size_t i = size_t(context.existingModules); i < context.modules.size(); ++i)
    {
        const QLMKERNELID module = context.modules[i];
        if (module == 0)
            continue;
        if (ImportModel::IsEmpty(module))
        {
            // A ReferredClasses module made by this import is the first one in this loop, so
            // clearing it here keeps every later module from getting a use of a module that is
            // gone.
            if (module == context.referred)
                context.referred = 0;
            ImportModel::DeleteModule(module);
            context.touched.erase(module);
            // Set to 0 rather than erased, because moduleNames and diagramFlags are read with the
            // same index.
            context.modules[i] = 0;
            continue;
        }
        ImportModel::RegisterDiagramEntity(module);
        if (context.referred != 0 && module != context.referred)
        {
            ImportModel::AddModuleUse(module, context.referred);
            // Called directly after the step, so a refusal is listed with the name of the module
            // it concerns.
            NoteRefusals(context, "Module " + GetKernelInterface()->GetName(module) + ": its use of ReferredClasses is left out");
        }
    }
    for (size_t i = 0; i < context.modules.size() && !context.cancelled; ++i)
    {
        // Modules the project already had were listed with flag 0, so only new ones that have no
        // diagram yet get one.
        if (context.modules[i] != 0 && context.diagramFlags[i] == 1)
            MakeClassDiagram(context, context.modules[i]);
    }
    context.modules.clear();
    context.moduleNames.clear();
    context.diagramFlags.clear();
    // Comes after the new diagrams are made, so that those of touched modules are arranged with
    // the rest.
    if (context.windows != nullptr && !context.cancelled)
    {
        context.windows->ArrangeDiagrams(context.touched, context.filled);
        context.windows->Relayout(context.touched, context.filled);
    }
    context.touched.clear();
}

// Runs the whole import in its fixed order: index, classes, members and bases, tidying, and last
// the report of what the model refused. A null tree or a missing project gives a result with its
// default values.
BrowseImportResult ImportBrowseTree(VxlNode* root, BrowseClasses classes)
{
    ImportContext context;
    if (root == nullptr || !BeginImport(context))
        return {};
    CollectBrowseClasses(context, root, classes);
    // The model's refusals of one import come together, as its clashes do.
    if (context.windows != nullptr)
        context.windows->CollectModelMessages(true);
    // Also runs after a cancel: nothing was queued then, so no class is filled, and EndImport
    // still tidies up.
    ImportCollectedClasses(context);
    EndImport(context);
    // After a cancel the number of imported classes is 0, while the clashes found are still
    // reported.
    const BrowseImportResult result{context.cancelled ? 0 : context.imported, context.placeholders,
                                    context.existing, context.redefinitions};
    if (context.windows == nullptr)
        return result;
    // Takes what is still waiting, without the name of a step, before the collecting is switched
    // off.
    NoteRefusals(context, CString());
    context.windows->CollectModelMessages(false);
    for (const CString& line : context.noted)
        context.windows->AddOutputInformation(line);
    const std::vector<CString>& refused = context.refused;
    // The notes on changed names are listed in any case; the closing box appears only if the model
    // refused something.
    if (refused.empty())
        return result;
    for (const CString& line : refused)
        context.windows->AddOutputInformation(line);
    CString text;
    if (refused.size() == 1)
        text = "The model refused 1 step of the import, which was left out";
    else
        text.Format("The model refused %d steps of the import, which were left out", int(refused.size()));
    context.windows->ShowMessage(text + " (the output window lists them).");
    return result;
}
