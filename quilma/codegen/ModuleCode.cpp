/*
 * Writes the header of each module and drives the generation of what the module contains. A
 * composed module generates its submodules one by one and includes their headers, so the work
 * descends through the module tree to the basic modules, which declare their types and then
 * generate their classes. Each function opens a session scope, appends to the text that Create
 * returns and closes it under the same path. The order of the appended sections is what lets the
 * result compile: includes, then forward declarations, then classes ordered by their
 * prerequisites.
 */
#include "quilma/codegen/ModuleCode.h"

#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "quilma/codegen/CodeGenConventions.h"
#include "quilma/codegen/CodeGenModel.h"
#include "quilma/codegen/CodeGenSession.h"
#include "quilma/codegen/ForeignClasses.h"
#include "quilma/codegen/ProjectCode.h"
#include "quilma/codegen/RoleCode.h"
#include "quilma/codegen/StandardClasses.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSubdomainType.h"

using namespace CodeGenModel;

namespace
{

// What C++ needs defined before the class: its bases and the parts its
// members hold by value.
std::vector<QLMClass*> Prerequisites(QLMClass* cls)
{
    std::vector<QLMClass*> before;
    CArray<QLMRelation*, QLMRelation*> inheritances;
    GetInheritances(cls, inheritances);
    for (int j = 0; j < int(inheritances.GetSize()); ++j)
    {
        // An inheritance whose target is not a class adds nothing.
        if (auto* base = dynamic_cast<QLMClass*>(inheritances[j]->GetTarget()))
            before.push_back(base);
    }
    RoleCode::GetPartsHeldByValue(cls, before);
    return before;
}

// The classes in module order, each moved after the classes of the same
// module that it needs defined first. A ring of parts (which C++ cannot
// compile anyway) keeps its module order.
std::vector<QLMClass*> OrderedByPrerequisites(CArray<QLMClass*, QLMClass*>& classes)
{
    std::unordered_set<QLMClass*> inModule;
    for (int i = 0; i < int(classes.GetSize()); ++i)
        inModule.insert(classes[i]);
    std::vector<QLMClass*> order;
    std::unordered_set<QLMClass*> placed;
    std::unordered_set<QLMClass*> expanding;
    for (int i = 0; i < int(classes.GetSize()); ++i)
    {
        // Depth first without recursion: a class is placed once what it needs is.
        std::vector<std::pair<QLMClass*, bool>> pending{{classes[i], false}};
        while (!pending.empty())
        {
            auto [cls, expanded] = pending.back();
            pending.pop_back();
            // Two classes may need the same one, so it can wait on the stack twice; the second
            // time it is already placed.
            if (placed.count(cls) != 0)
                continue;
            if (expanded)
            {
                expanding.erase(cls);
                placed.insert(cls);
                order.push_back(cls);
                continue;
            }
            if (!expanding.insert(cls).second)
                continue;
            pending.push_back({cls, true});
            const std::vector<QLMClass*> before = Prerequisites(cls);
            // Pushed in reverse, because the stack hands out the last one first: the first
            // prerequisite is then placed first.
            for (auto it = before.rbegin(); it != before.rend(); ++it)
            {
                QLMClass* needed = *it;
                // Classes of other modules are left out, since their own headers define them. One
                // that is still expanding is not pushed again, which is what ends a ring.
                if (needed != cls && inModule.count(needed) != 0 && placed.count(needed) == 0 &&
                    expanding.count(needed) == 0)
                    pending.push_back({needed, false});
            }
        }
    }
    return order;
}
// A module whose name cannot name a file or folder is logged and skipped.
bool CheckName(CodeGenSession& session, QLMModule* module, CString& log)
{
    // The name becomes a folder, a file and part of an include line, so it is tested before
    // anything is created.
    if (IsCppIdentifier(module->GetName()))
        return true;
    session.ReportError(log, "Module \"" + module->GetName() + "\" is not generated: its name is no C++ identifier");
    return false;
}

CString DescriptionComment(QLMModule* module)
{
    if (module->GetDescription().IsEmpty())
        return CString();
    return "/*" + IndentText(CommentSafe(module->GetDescription()), 0) + "\n*/\n";
}

void AppendTemplateDeclarations(CString& text, const QLMModuleConstArray& servers)
{
    for (int i = 0; i < int(servers.GetSize()); ++i)
    {
        // The heading comes with the first server, so a module without servers gets none.
        if (i == 0)
            text += "\n// defined classes in used module\n";
        text += GetTemplateDeclarations(servers[i]);
    }
}

void AppendIncludes(CString& text, QLMModule* client, const QLMModuleConstArray& servers)
{
    for (int i = 0; i < int(servers.GetSize()); ++i)
        text += "#include \"" + GetIncludePath(client, servers[i]) + "\"\n";
}

CString TypeComment(QLMStandardType* type)
{
    if (type->GetDescription().IsEmpty())
        return CString();
    return "/*\n" + IndentText(CommentSafe(type->GetDescription()), 0) + " \n*/\n";
}

// The libraries module: one header per library beside its own.
void GenerateLibraries(CodeGenSession& session, QLMComposedModule* module, CString& header, const CString& folder)
{
    QLMModuleArray& libraries = module->GetSubModules();
    for (int i = 0; i < int(libraries.GetSize()); ++i)
    {
        QLMModule* library = libraries[i];
        // A library whose name is no identifier is passed over without a log entry, unlike the
        // modules that CheckName reports.
        if (library->GetName() == "UMLPredefinedTypes" || !IsCppIdentifier(library->GetName()))
            continue;
        const CString fileName = library->GetName() + ".h";
        const CString path = folder + "/" + fileName;
        library->SetHeaderPath(path);
        // The module's own header is still open in the same session, and its text is appended to
        // below; Create must leave references it returned earlier valid.
        CString& text = session.Create(path, library, true, true);
        text += MakeFileHeader(fileName) + library->GetUserIncludesText() + MakeFileFooter(fileName);
        session.Close(path);
        header += "#include \"" + fileName + "\"\n";
    }
}
} // namespace

namespace ModuleCode
{
void GenerateComposed(QLMComposedModule* module, const CString& folder, CString& log)
{
    CodeGenScope session(module);
    if (!CheckName(*session, module, log))
        return;
    log += "Generating header for module " + module->GetName() + "\r\n";
    const CString fileName = module->GetName() + ".h";
    const CString path = folder + "/" + fileName;
    module->SetHeaderPath(path);
    CString& header = session->Create(path, module, true, true);
    header += MakeFileHeader(fileName);

    QLMProject* project = module->GetProject();
    // The libraries module's header holds only the includes of its libraries, so it is finished
    // and closed here, before the sections that other composed modules get.
    if (project != nullptr && module == project->GetLibrariesModule())
    {
        GenerateLibraries(*session, module, header, folder);
        header += MakeFileFooter(fileName);
        session->Close(path);
        return;
    }
    header += "\n" + DescriptionComment(module) + "// used modules\n" +
              "#ifndef __VEXALOR__\n#include <ocl>\nusing namespace ocl;\nusing namespace std;\n#endif\n";
    QLMModuleConstArray servers;
    GetUsedModules(module, false, servers);
    AppendTemplateDeclarations(header, servers);
    header += "\n// used modules\n";
    AppendIncludes(header, module, servers);
    header += "\n// contained modules\n";

    QLMModule* basicTypes = FindStandardModule(project, "BasicTypes");
    QLMModule* collectionTypes = FindStandardModule(project, "CollectionTypes");
    QLMModule* garbage = FindStandardModule(project, "Garbage");
    QLMModuleArray& modules = module->GetSubModules();
    for (int i = 0; i < int(modules.GetSize()); ++i)
    {
        QLMModule* contained = modules[i];
        // The two standard type modules and Garbage are neither generated nor included.
        if (contained == basicTypes || contained == collectionTypes || contained == garbage)
            continue;
        // A stop leaves the loop, not the function: the footer is still written and the header
        // closed, with includes only for the modules reached.
        if (ProjectCode::Stopped())
            break;
        if (!CheckName(*session, contained, log))
            continue;
        contained->GenerateCode(folder + "/" + contained->GetName(), log);
        // Each submodule has a folder of its own name: Bank is included as "Bank/Bank.h".
        header += "#include \"" + contained->GetName() + "/" + contained->GetName() + ".h\"\n";
    }
    header += MakeFileFooter(fileName);
    session->Close(path);
}

void GenerateBasic(QLMBasicModule* module, const CString& folder, CString& log)
{
    QLMProject* project = module->GetProject();
    // Tested before the session is opened, so these modules leave neither a file nor a log entry.
    if (module->IsA("QLMLibraryCollector") || module == FindStandardModule(project, "BasicTypes") ||
        module == FindStandardModule(project, "CollectionTypes"))
        return;
    CodeGenScope session(module);
    if (!CheckName(*session, module, log))
        return;
    log += "Generating header for module " + module->GetName() + "\r\n";
    const CString fileName = module->GetName() + ".h";
    const CString path = folder + "/" + fileName;
    module->SetHeaderPath(path);
    CString& header = session->Create(path, module, true, true);
    header += MakeFileHeader(fileName) + "\n" + module->GetUserIncludesText() + "\n";
    header += DescriptionComment(module) +
              "// used modules\n#include <codegen.h>\n#include <ocl>\nusing namespace ocl;\nusing namespace std;\n\n";

    CArray<QLMStandardType*, QLMStandardType*>& types = module->GetStandardTypes();
    if (types.GetSize() > 0)
    {
        header += "\n// standard types\n";
        for (int i = 0; i < int(types.GetSize()); ++i)
            header += types[i]->GenerateTypeDeclaration();
    }
    QLMModuleConstArray servers;
    GetUsedModules(module, true, servers);
    AppendIncludes(header, module, servers);

    // A placeholder for a class of the standard library is that class: its
    // header, included here, declares it, and no class of its own does.
    std::set<std::string> included;
    CString standard;
    auto include = [&](QLMClass* cls)
    {
        const CString name = StandardClasses::HeaderStoodFor(cls);
        if (!name.IsEmpty() && included.insert(name.str()).second)
            standard += "#include <" + name + ">\n";
        // True for any class that stands for a library one, even when its header was listed
        // before: two placeholders for the same header give one include line, and both go without
        // a declaration.
        return !name.IsEmpty();
    };
    CString declarations;
    CArray<QLMClass*, QLMClass*>& classes = module->GetClasses();
    for (int i = 0; i < int(classes.GetSize()); ++i)
    {
        QLMClass* cls = classes[i];
        if (!IsCppIdentifier(cls->GetName()) || include(cls))
            continue;
        // Only a warning: the class is still declared and generated, but the header's "using
        // namespace std" can make its name ambiguous.
        if (!StandardClasses::HeaderOfName(cls->GetName()).IsEmpty())
            session->ReportWarning(log, StandardClasses::ClashText(cls));
        // This declaration carries the defaults of the template's arguments. C++ accepts a default
        // only once, which is why ForwardDeclaration leaves them out for other modules.
        if (cls->IsA("QLMTemplateClass"))
            declarations += "template <" + GetFormalArgumentsText(cls, true) + "> ";
        declarations += "class " + cls->GetName() + ";\n";
    }
    // The classes of other modules named here: this header may come before
    // theirs (a module that uses this one back includes it first).
    CString foreign;
    for (QLMClass* cls : ForeignClasses::NamedByModule(module))
        if (!include(cls))
            foreign += ForeignClasses::ForwardDeclaration(cls);
    // Written only now because both loops above can add to it: a foreign class may be a
    // placeholder too.
    if (!standard.IsEmpty())
        header += "\n// the standard library's classes named here\n" + standard;
    header += "\n// defined types for this module\n" + declarations;
    if (!foreign.IsEmpty())
        header += "\n// classes of other modules named here\n" + foreign;
    AppendTemplateDeclarations(header, servers);
    header += "\n//Classes";

    for (QLMClass* cls : OrderedByPrerequisites(classes))
    {
        if (StandardClasses::HeaderStoodFor(cls).IsEmpty())
            cls->GenerateCode(folder, log);
        // Placeholders count as well, though they generate nothing, so the progress covers each
        // class reached. The stop is tested after the class, so a class once begun is completed,
        // and the header still gets its footer.
        ProjectCode::ClassGenerated();
        if (ProjectCode::Stopped())
            break;
    }

    header += MakeFileFooter(fileName);
    session->Close(path);
}

CString StandardTypeDeclaration(QLMStandardType* /*type*/)
{
    // A plain standard type needs no declaration of its own; the empty text adds nothing to the
    // header.
    return CString();
}

CString SubdomainTypeDeclaration(QLMSubdomainType* type)
{
    // Any subdomain is declared as a plain int, so Percent gives "typedef int Percent;" and the
    // compiler enforces no limits on its values.
    return TypeComment(type) + "typedef int " + type->GetName() + ";\n";
}

CString EnumeratedTypeDeclaration(QLMEnumeratedType* type)
{
    CString labels;
    CStringArray& literals = type->GetLabels();
    // The labels keep their order, which fixes their values in C++: Red and Green of a type Color
    // give "typedef enum { Red, Green } Color;", with Red as 0 and Green as 1.
    for (int i = 0; i < int(literals.GetSize()); ++i)
        labels += (i > 0 ? ", " : "") + literals[i];
    return TypeComment(type) + "typedef enum { " + labels + " } " + type->GetName() + ";\n";
}
} // namespace ModuleCode
