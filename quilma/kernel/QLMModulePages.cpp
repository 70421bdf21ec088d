// The pages of modules and module uses: the module's visibility, lists that
// navigate to what it uses, is used by and contains, and the drawn module's
// "View settings".

#include "quilma/kernel/PropertyPages.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMStandardType.h"

using namespace PropertyPages;
namespace Kind = PropertyEditorKind;
namespace State = PropertyState;

namespace
{

int ChangeVisibility(CObjectWithProperties* object, const char*, INT_PTR number, _QLMProperties*)
{
    ChangeValue(object, 30, number);
    return 1;
}

// A navigation list: "<none>" as a Black (library: Grayed) Edit row when
// empty, else a ComboBox offering "<...>" and each element by identifier.
template <class Element, class Text>
void AddListRow(_QLMPropertiesPage* page, QLMProjectEntity* owner, const char* label,
                CArray<Element*, Element*>& list, const Text& text)
{
    // The empty row takes its state from the owner, while the filled row below is enabled whatever
    // the owner is, because choosing an entry navigates and edits nothing.
    if (list.GetSize() == 0)
    {
        page->AddProperty(label, "<none>", 0, nullptr, Kind::Edit, LibState(owner, State::Black));
        return;
    }
    _QLMPropertyStruct* row = page->AddProperty(label, "", 0, IdLinkCallback, Kind::ComboBox, State::Enable);
    // The row starts at number 0, which is this heading's number; the entries after it carry their
    // identifiers, which IdLinkCallback needs to find the chosen element.
    row->AddComboItem("<...>", 0);
    for (int i = 0; i < int(list.GetSize()); ++i)
        row->AddComboItem(text(list[i]), INT_PTR(list[i]->GetId()));
}

} // namespace

// Each level lets its base build the page and then appends its own rows, so the rows run from
// general to specific. A null page from the base ends every level above it with null.
_QLMPropertiesPage* QLMModule::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMProjectEntity::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    _QLMPropertyStruct* visibility =
        page->AddProperty("Visibility", "", GetVisibility(), ChangeVisibility, Kind::ComboBox, LibState(this));
    // The item numbers are the stored visibility values. The field starts at 1, so a new module
    // shows as Interface.
    visibility->AddComboItem("Interface", 1);
    visibility->AddComboItem("Implementation", 0);

    _QLMPropertyStruct* uses = page->AddProperty("Uses", "", 0, IdLinkCallback, Kind::ComboBox, State::Enable);
    _QLMPropertyStruct* usedBy = page->AddProperty("Used by", "", 0, IdLinkCallback, Kind::ComboBox, State::Enable);
    // One relation list serves both rows: it holds the uses where this module is the client and
    // those where it is the server, next to relations of other kinds, which both loops skip.
    QLMRelationArray& relations = GetRelations();
    bool client = false;
    bool server = false;
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        if (!relations[i]->IsKindOf(RUNTIME_CLASS(QLMModuleUse)))
            continue;
        if (relations[i]->GetSource() == this)
            client = true;
        else
            server = true;
    }
    uses->AddComboItem(client ? "<...>" : "<none>", 0);
    usedBy->AddComboItem(server ? "<...>" : "<none>", 0);
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        if (!relations[i]->IsKindOf(RUNTIME_CLASS(QLMModuleUse)))
            continue;
        // An entry names the opposite end of the use, so a use whose opposite end is null adds no
        // entry.
        QLMDiagramEntity* source = relations[i]->GetSource();
        QLMDiagramEntity* target = relations[i]->GetTarget();
        if (source == this && target != nullptr)
            uses->AddComboItem(target->GetName(), INT_PTR(target->GetId()));
        else if (target == this && source != nullptr)
            usedBy->AddComboItem(source->GetName(), INT_PTR(source->GetId()));
    }
    // Runs before the derived classes append their lists, which happens only after this method has
    // returned the page.
    AddViewSettings(this, properties);
    return page;
}

_QLMPropertiesPage* QLMBasicModule::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMModule::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    AddListRow(page, this, "Defined std.types", GetStandardTypes(), [](QLMStandardType* t) { return t->GetName(); });
    AddListRow(page, this, "Defined classes", GetClasses(), [](QLMClass* c) { return c->GetName(); });
    // Instantiated classes are shown by their label, where the two lists above use the plain name.
    AddListRow(page, this, "Defined inst.classes", GetInstantiatedClasses(),
               [](QLMInstantiatedClass* c) { return c->GetLabel(); });
    return page;
}

_QLMPropertiesPage* QLMComposedModule::FillProperties(_QLMProperties* properties)
{
    _QLMPropertiesPage* page = QLMModule::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    AddListRow(page, this, "Contained modules", GetSubModules(), [](QLMModule* m) { return m->GetName(); });
    return page;
}

_QLMPropertiesPage* QLMModuleUse::FillProperties(_QLMProperties* properties)
{
    // Calls the project entity's version directly, so nothing that a class between the two might
    // add appears on this page.
    _QLMPropertiesPage* page = QLMProjectEntity::FillProperties(properties);
    if (page == nullptr)
        return nullptr;
    const int lib = LibState(this);
    QLMDiagramEntity* client = GetSource();
    QLMDiagramEntity* server = GetTarget();
    // A missing end keeps its row, with an empty name, so the page has both rows in every case.
    page->AddProperty("Client module", client != nullptr ? client->GetName() : CString(), NumberOf(client),
                      LinkCallback, Kind::Link, lib);
    page->AddProperty("Server module", server != nullptr ? server->GetName() : CString(), NumberOf(server),
                      LinkCallback, Kind::Link, lib);
    return page;
}
