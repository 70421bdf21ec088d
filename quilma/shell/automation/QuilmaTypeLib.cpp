/*
 * Builds the type library description in memory, once, and hands out the same instance on each
 * request. Interface descriptions are copied from the dispatch maps that also serve the calls, so
 * a member added to a map shows up here without a second edit. Enumerations and coclass
 * identifiers are written out by hand. Build joins each interface to its coclass purely by
 * position, so the two lists must be changed together.
 */
#include "quilma/shell/automation/QuilmaTypeLib.h"

#include "framework/com/ComRegistry.h"
#include "quilma/shell/automation/CAutomationProxy.h"
#include "quilma/shell/automation/CEntityProxy.h"
#include "quilma/shell/automation/CKernelObjectList.h"

#include <algorithm>

namespace
{
// Packs one enumeration, turning the GUID text into binary form. The constants are taken by value
// and moved, so the caller's braced list ends up in the result without a second copy.
EnumInfo Enumeration(const char* guid, const char* name, const char* help, std::vector<EnumConstantInfo> constants)
{
    EnumInfo info;
    info.guid = MakeGUID(guid);
    info.name = name;
    info.help = help;
    info.constants = std::move(constants);
    return info;
}

// An interface as its objects serve it; withoutParent drops "Parent".
DispInterfaceInfo Interface(const AFX_DISPMAP* map, bool withoutParent = false)
{
    // A copy, because the map is the live table the objects answer calls from: erasing "Parent"
    // here hides it from the type library while calls by name still find it. The map must not be
    // null.
    DispInterfaceInfo info = map->info;
    if (withoutParent)
        std::erase_if(info.members, [](const DispMemberInfo& member) { return member.name == "Parent"; });
    return info;
}

TypeLibInfo Build()
{
    TypeLibInfo lib;
    lib.libid = MakeGUID("{785F3CF1-3ABE-11D4-A0CE-00400565623E}");
    lib.name = "Quilma";
    lib.major = 1;
    lib.minor = 0;
    // 0x409 is the Windows locale identifier for US English.
    lib.lcid = 0x409;
    // Clients compile these numbers and GUIDs into their own programs, so an existing value must
    // keep its meaning; a new constant needs a number not yet used in its enumeration.
    lib.enums = {
        Enumeration("{ACBC7F31-53F0-11D4-A0FE-00400565623E}", "QuilmaModuleIdentifier", "Module identifier",
                    {{"BasicModule", 11}, {"ComposedModule", 12}}),
        Enumeration("{ACBC7F32-53F0-11D4-A0FE-00400565623E}", "QuilmaTypeIdentifier", "Type identifier",
                    {{"SimpleClass", 1},
                     {"TemplateClass", 2},
                     {"InstantiatedClass", 3},
                     {"StandardType", 4},
                     {"FormalGeneric", 5}}),
        Enumeration("{ACBC7F33-53F0-11D4-A0FE-00400565623E}", "QuilmaExportIdentifier", "Export control identifier",
                    {{"Public", 0}, {"Protected", 1}, {"Private", 2}}),
        Enumeration("{ACBC7F34-53F0-11D4-A0FE-00400565623E}", "QuilmaRelationIdentifier", "Relation identifier",
                    {{"Association", 0}, {"Inheritance", 1}, {"AssociationConstraint", 2}}),
        Enumeration("{ACBC7F35-53F0-11D4-A0FE-00400565623E}", "QuilmaDiagramIdentifier", "Diagram type identifier",
                    {{"ClassDiagram", 0},
                     {"ModuleDiagram", 1},
                     {"StateDiagram", 2},
                     {"UseCaseDiagram", 3},
                     {"ObjectDiagram", 4}}),
    };
    using F = EntityFamily;
    // The order here decides which coclass each interface gets below. It is not the order of
    // EntityFamily: StandardType and FormalGeneric come after Parameter here, but before
    // Association there. The diagram maps 0 to 4 follow the values of QuilmaDiagramIdentifier.
    lib.interfaces = {
        Interface(&ApplicationDispatchMap()),
        Interface(CKernelObjectList::Map()),
        Interface(CProjectProxy::Map()),
        Interface(CEntityProxy::MapOf(F::BasicModule), true),
        Interface(CEntityProxy::MapOf(F::ComposedModule)),
        Interface(CEntityProxy::MapOf(F::ModuleUse)),
        Interface(CEntityProxy::MapOf(F::SimpleClass), true),
        Interface(CEntityProxy::MapOf(F::TemplateClass), true),
        Interface(CEntityProxy::MapOf(F::InstantiatedClass)),
        Interface(CEntityProxy::MapOf(F::Association)),
        Interface(CEntityProxy::MapOf(F::Attribute)),
        Interface(CEntityProxy::MapOf(F::Method)),
        Interface(CEntityProxy::MapOf(F::Parameter)),
        Interface(CEntityProxy::MapOf(F::StandardType)),
        Interface(CEntityProxy::MapOf(F::FormalGeneric)),
        Interface(CDiagramProxy::MapOf(0)),
        Interface(CDiagramProxy::MapOf(1)),
        Interface(CDiagramProxy::MapOf(2)),
        Interface(CDiagramProxy::MapOf(3)),
        Interface(CDiagramProxy::MapOf(4)),
    };
    // The coclasses in the interfaces' order; only Application is made by clients.
    const char* const coclasses[][2] = {
        {"Application", "{ACA5581A-3AB8-11D4-A0CE-00400565623E}"},
        {"KernelObjectList", "{C4D811A7-4D03-11D4-A0CF-00E07D77A6D4}"},
        {"Project", "{526028D8-3AC3-11D4-A0CE-00400565623E}"},
        {"BasicModule", "{526028DB-3AC3-11D4-A0CE-00400565623E}"},
        {"ComposedModule", "{526028DE-3AC3-11D4-A0CE-00400565623E}"},
        {"ModuleUse", "{395EC856-3AF1-11D4-A0A8-00E07D77A6D4}"},
        {"SimpleClass", "{C4D811AA-4D03-11D4-A0CF-00E07D77A6D4}"},
        {"TemplateClass", "{0EABE176-4D14-11D4-A0CF-00E07D77A6D4}"},
        {"InstantiatedClass", "{0EABE179-4D14-11D4-A0CF-00E07D77A6D4}"},
        {"Association", "{0EABE17C-4D14-11D4-A0CF-00E07D77A6D4}"},
        {"Attribute", "{681C4DA5-4DA3-11D4-A0F1-00400565623E}"},
        {"Method", "{DA65B825-4DC1-11D4-A0F1-00400565623E}"},
        {"Parameter", "{6980C6B6-5278-11D4-A0FB-00400565623E}"},
        {"StandardType", "{05DF7F56-6B82-11D4-A11A-00E07D77A6D4}"},
        {"FormalGeneric", "{F701B5B6-6BA9-11D4-A11A-00E07D77A6D4}"},
        {"ClassDiagram", "{19DF2136-7908-11D4-A13A-00E07D77A6D4}"},
        {"ModuleDiagram", "{19DF2197-7908-11D4-A13A-00E07D77A6D4}"},
        {"StateDiagram", "{19DF2198-7908-11D4-A13A-00E07D77A6D4}"},
        {"UseCaseDiagram", "{19DF2199-7908-11D4-A13A-00E07D77A6D4}"},
        {"ObjectDiagram", "{19DF219A-7908-11D4-A13A-00E07D77A6D4}"},
    };
    // Pairs the lists by index: at i = 4 the ComposedModule interface meets the "ComposedModule"
    // row. The loop is bounded by the interfaces alone, so an interface added without its row
    // would read past the end of coclasses, and one inserted out of step would give the later
    // interfaces the wrong class identifiers.
    for (std::size_t i = 0; i < lib.interfaces.size(); ++i)
    {
        CoClassInfo coclass;
        coclass.clsid = MakeGUID(coclasses[i][1]);
        coclass.name = coclasses[i][0];
        // Index 0 must stay Application, since the creatable flag goes by position and not by
        // name.
        coclass.flags = i == 0 ? TYPEFLAG_FCANCREATE : 0;
        coclass.defaultInterface = lib.interfaces[i].iid;
        // A null GUID stands for no event interface.
        coclass.defaultSource = GUID_NULL;
        lib.coclasses.push_back(std::move(coclass));
    }
    return lib;
}
} // namespace

const TypeLibInfo& QuilmaTypeLib()
{
    // Built on the first call; C++ makes initialization of a local static safe when several
    // threads arrive together. The reference stays good until the program's statics are destroyed.
    static const TypeLibInfo lib = Build();
    return lib;
}
