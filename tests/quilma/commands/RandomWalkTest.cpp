// A seeded random walk of commands on a small model drawn in a class
// diagram: creations (classes, members, associations, inheritances),
// changes (names, flags, types, multiplicities), deletions (members,
// selections), undos and redos (some of several rows at once, as the lists
// do them); the longer walk adds template classes,
// translations both ways, modules and moves of a class between modules
// through its principal box. After every step the model's lists agree with
// its registry, every symbol names a registered entity, no command is listed
// twice and each module counts exactly its uses of the others; every undo gives back the project and diagram bytes from
// before its command, every redo those after it; undoing everything gives
// the start, redoing everything the end. A failure names its seed; set
// QLM_WALK_SEED to replay one seed.

#include "ChangeTestSupport.h"

#include "quilma/commands/CmdChgMember.h"
#include "quilma/commands/CmdChgMethod.h"
#include "quilma/commands/CmdChgProjectEntity.h"
#include "quilma/commands/CmdChgProperty.h"
#include "quilma/commands/CmdChgRole.h"
#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewAttribute.h"
#include "quilma/commands/CmdNewInheritance.h"
#include "quilma/commands/CmdNewMethod.h"
#include "quilma/commands/CmdNewBasicModule.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/commands/CmdNewTemplateClass.h"
#include "quilma/commands/CmdSetPrincipal.h"
#include "quilma/commands/CmdTranslateToAssociation.h"
#include "quilma/commands/CmdTranslateToAttribute.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMModuleUse.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace
{

// The project's and the diagram's bytes, with the serial counter they were taken at.
struct Snapshot
{
    std::vector<BYTE> project;
    std::vector<BYTE> diagram;
    // Compare writes the project again at this counter before it compares bytes. With 40 stored
    // here and 43 reached since, the project is written as at 40, so the advance alone makes no
    // difference.
    int counter = 0;
    std::string counts;  // the modules' use counts (not stored in the file)
    std::string objects; // the diagram's objects, readable
};

// A command on a list: the states before and after it, and what it was.
struct Entry
{
    // Undo is checked against this state and redo against the one below. The entry moves between
    // the walk's two stacks unchanged, so one pair serves however often the command goes back and
    // forth.
    Snapshot before;
    Snapshot after;
    std::string what;
};

// The class's attributes, methods and constructors, then its destructor when asked for
// (a class never counts its destructor's uses).
std::vector<QLMMember*> MembersOf(QLMClass* cls, bool withDestructor)
{
    // The pointers are borrowed from the class. The vector is a copy of its lists at this moment,
    // so it has to be taken again after a command has run.
    std::vector<QLMMember*> members;
    for (int i = 0; i < cls->GetAttributes().GetSize(); ++i)
        members.push_back(cls->GetAttributes()[i]);
    for (int i = 0; i < cls->GetMethods().GetSize(); ++i)
        members.push_back(cls->GetMethods()[i]);
    for (int i = 0; i < cls->GetConstructors().GetSize(); ++i)
        members.push_back(cls->GetConstructors()[i]);
    // Check passes true where it looks at registration and ownership, and false where it counts
    // uses. A class without a destructor simply gives a shorter list.
    if (withDestructor && cls->GetDestructor() != nullptr)
        members.push_back(cls->GetDestructor());
    return members;
}

// Holds the drawn model, the generators and the rules that Walk checks. The walk keeps its own
// mirror of the manager's undo and redo lists, and reads what it may touch from the model at each
// step, so no list of candidates can go stale after an undo.
class RandomWalkTest : public ChangeTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the lines below already use its kernel, manager and
        // identifiers.
        ChangeTest::SetUp();
        // Boxes keep their size: a box fits its contents when a view redraws
        // it or a member comes back, which is the views' business, not the
        // commands' (the same model would give other boxes in another order).
        GraphicsOptions::SetRedimensionClasses(FALSE);
        // Item's "depot" keeps Shop's use of Store above 0 (the walk types
        // members by Depot); Order's "total" keeps the use of BasicTypes.
        Get<QLMAttribute>(kernel->AddAttributeTyped("depot", "Depot", itemId))->AttachDirectTypeUses(Item());
        SetDiagramShell(&lines);
        lines.manager = manager.get();
        diagram.CreateGraphicalInfo();
        diagram.SetElementId(shopId);
        // The module's diagram entity is registered on first use, as an open
        // diagram has it.
        diagram.GetDiagramEntity();
        // The second slot takes class diagrams and the first the root module's diagram. Both slots
        // are made here because Walk later pushes into the first one without resizing.
        ports.application.templates.resize(2);
        ports.application.templates[1].push_back(&diagram);
        COMTClass* order = Box(orderId, 100, -100);
        COMTClass* item = Box(itemId, 400, -100);
        auto* line = new COMTAssociation;
        line->SetEntityId(associationId);
        line->SetSource(order);
        line->SetTarget(item);
        // The two points lie between the boxes placed at x 100 and x 400, at the boxes' own height
        // of -100. The ends are updated further down, once the line has its source, target and
        // points and is in the diagram.
        line->AddPoint(160, -100);
        line->AddPoint(340, -100);
        order->AddLine(line);
        item->AddLine(line);
        diagram.AddObject(line);
        line->UpdateEnds();
        // Pinned entities are compared by address and are kept out of the lists from which the
        // walk renames, retypes and deletes. Order and Item can still receive new members and new
        // relations, and those additions are not pinned.
        pinned = {Order(), Item(), Total(), Pay(), Association(), Item()->GetAttributes()[0]};
        for (int i = 0; i < Order()->GetConstructors().GetSize(); ++i)
            pinned.insert(Order()->GetConstructors()[i]);
        // The uses present before the first command are remembered by address. Check looks for
        // these same objects later, so a use that was removed and created anew would count as
        // gone.
        CArray<QLMModuleUse*, QLMModuleUse*>& uses = Root()->GetModuleUses();
        for (int i = 0; i < uses.GetSize(); ++i)
            startUses.push_back(uses[i]);
    }
    QLMComposedModule* Root() { return dynamic_cast<QLMComposedModule*>(Get<QLMModule>(shopId)->GetOwner()); }
    void TearDown() override
    {
        // The commands go first, while the diagrams they were built with still have their
        // contents. The application's lists are emptied next, so they no longer point at diagrams
        // whose contents are being deleted.
        manager->Clear();
        ports.application.templates.clear();
        diagram.DeleteContents();
        rootDiagram.DeleteContents();
        storeDiagram.DeleteContents();
        ChangeTest::TearDown();
        // The box sizing option set in SetUp is static and outlives the fixture, so it is put back
        // for the tests that follow.
        GraphicsOptions::Reset();
    }

    COMTClass* Box(QLMKERNELID id, int x, int y)
    {
        auto* box = new COMTClass;
        box->SetEntityId(id);
        // The box is handed to the diagram here and is not deleted by the fixture. The returned
        // pointer is only for connecting lines.
        diagram.AddObject(box);
        box->Place(x, y);
        return box;
    }

    std::vector<BYTE> StoreDiagram()
    {
        CMemFile file;
        {
            // The archive buffers what it writes. It is closed and leaves its scope before the
            // file's buffer is read, otherwise the last bytes could be missing from the vector.
            CArchive ar(&file, CArchive::store);
            diagram.Serialize(ar);
            ar.Close();
        }
        const BYTE* p = file.GetBufferPtr();
        // The bytes are copied because the buffer belongs to the file object, which ends with this
        // method.
        return std::vector<BYTE>(p, p + file.GetLength());
    }
    // A line keeps the bounds it last computed (asking for them computes
    // them from its points): the listing asks every object first, so that
    // the bytes depend on the points alone.
    Snapshot Take()
    {
        std::string objects = Objects();
        return Snapshot{Store(), StoreDiagram(), Project()->GetSerialCounter(), UseCounts(),
                        std::move(objects)};
    }
    std::string Objects()
    {
        std::ostringstream text;
        for (CObiectGrafic* object : diagram.GetObjectArray())
        {
            const CRect r = object->GetRect();
            text << object->GetRuntimeClass()->m_lpszClassName << " " << object->GetEntityId() << " ("
                 << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")\n";
        }
        return text.str();
    }
    // Each module's counts of uses of other modules, as text.
    std::string UseCounts()
    {
        std::ostringstream text;
        // The third module is found through the owner of Integer. Modules created by the walk are
        // not listed here, so their counts do not take part in comparisons.
        for (QLMKERNELID id : {shopId, storeId, Project()->FindType("Integer")->GetOwner()->GetId()})
        {
            auto* module = Get<QLMModule>(id);
            text << module->GetName().GetString() << ":";
            // The map hands out its entries in hash order, which can differ for equal contents.
            // Sorting by identifier makes equal counts give equal text. An entry whose count is 0
            // still prints as "=0" and so differs from an absent entry.
            std::map<DWORD, DWORD> sorted;
            POSITION position = module->GetReferenceCounts().GetStartPosition();
            while (position != nullptr)
            {
                DWORD server = 0;
                DWORD count = 0;
                module->GetReferenceCounts().GetNextAssoc(position, server, count);
                sorted[server] = count;
            }
            for (const auto& [server, count] : sorted)
                text << " " << kernel->GetName(server).GetString() << "=" << count;
            text << "; ";
        }
        return text.str();
    }
    // Whether the model and the diagram are as in the snapshot (the serial
    // counter aside: identifiers are never issued twice).
    std::string Compare(const Snapshot& expected)
    {
        // A higher counter is expected after an undo, because identifiers used by the undone
        // command stay used. A lower one would allow an identifier to be issued again. The checks
        // return the first difference found, and an empty string means that the states agree.
        if (Project()->GetSerialCounter() < expected.counter)
            return "the serial counter went back";
        const std::vector<BYTE> project = StoreAtCounter(expected.counter);
        if (project != expected.project)
            return "project " + Difference(project, expected.project) + "\n  use counts " + UseCounts() +
                   "\n  expected   " + expected.counts;
        if (UseCounts() != expected.counts)
            return "use counts " + UseCounts() + " instead of " + expected.counts;
        // The listing comes before the bytes, as it does in Take. In the other order a line could
        // be written with bounds from before its points moved, and equal drawings would differ.
        const std::string objects = Objects();
        const std::vector<BYTE> drawing = StoreDiagram();
        if (drawing != expected.diagram)
            return "diagram " + Difference(drawing, expected.diagram) + "\nnow:\n" + objects + "expected:\n" +
                   expected.objects;
        return "";
    }

    // ---- what the walk may touch, read off the model each time
    std::vector<QLMClass*> Classes()
    {
        // Only Shop's own list is read. A class that has moved to Store drops out together with
        // its members and becomes a candidate again when it comes back.
        std::vector<QLMClass*> classes;
        CArray<QLMClass*, QLMClass*>& list = Get<QLMBasicModule>(shopId)->GetClasses();
        for (int i = 0; i < list.GetSize(); ++i)
            classes.push_back(list[i]);
        return classes;
    }
    std::vector<QLMClass*> WalkClasses()
    {
        std::vector<QLMClass*> classes;
        for (QLMClass* cls : Classes())
            if (pinned.count(cls) == 0)
                classes.push_back(cls);
        return classes;
    }
    std::vector<QLMAttribute*> WalkAttributes()
    {
        // The loop goes through the pinned classes too and leaves out single pinned attributes. An
        // attribute that the walk added to Order can therefore be renamed, retyped or deleted like
        // one in a class of its own.
        std::vector<QLMAttribute*> attributes;
        for (QLMClass* cls : Classes())
            for (int i = 0; i < cls->GetAttributes().GetSize(); ++i)
                if (pinned.count(cls->GetAttributes()[i]) == 0)
                    attributes.push_back(cls->GetAttributes()[i]);
        return attributes;
    }
    std::vector<QLMMethod*> WalkMethods()
    {
        std::vector<QLMMethod*> methods;
        for (QLMClass* cls : Classes())
            for (int i = 0; i < cls->GetMethods().GetSize(); ++i)
                if (pinned.count(cls->GetMethods()[i]) == 0)
                    methods.push_back(cls->GetMethods()[i]);
        return methods;
    }
    std::vector<QLMAssociation*> WalkAssociations()
    {
        std::vector<QLMAssociation*> associations;
        // This list holds inheritances as well as associations, so the cast selects the
        // associations before the pinned one is left out.
        CArray<QLMTypeRelation*, QLMTypeRelation*>& list = Get<QLMBasicModule>(shopId)->GetTypeRelations();
        for (int i = 0; i < list.GetSize(); ++i)
            if (auto* association = dynamic_cast<QLMAssociation*>(list[i]);
                association != nullptr && pinned.count(association) == 0)
                associations.push_back(association);
        return associations;
    }
    std::vector<COMTClass*> Boxes(bool walkOnly)
    {
        // Without walkOnly the result contains the boxes of Order and Item. The deletion step
        // selects from the walk's boxes alone, so those two stay available and the picks for new
        // relations have something to choose from.
        std::vector<COMTClass*> boxes;
        for (CObiectGrafic* object : diagram.GetObjectArray())
            if (auto* box = dynamic_cast<COMTClass*>(object); box != nullptr)
                if (!walkOnly || pinned.count(kernel->GetEntity(box->GetEntityId())) == 0)
                    boxes.push_back(box);
        return boxes;
    }
    // The list must not be empty, since the remainder by 0 is undefined. Callers either test for
    // that first or use a list that keeps its pinned entries. Each call takes one number from the
    // engine, so adding or removing a call changes what every seed does afterwards.
    template <class T> T Pick(const std::vector<T>& from) { return from[random() % from.size()]; }

    // One command of the walk, or null when there is nothing to apply it to.
    CmdCommand* MakeCommand(int kind, std::string& what)
    {
        // The candidates are gathered before the kind is looked at and use no random numbers. The
        // numbers drawn therefore depend on the kind and on which lists are empty.
        const std::vector<QLMClass*> walkClasses = WalkClasses();
        const std::vector<QLMAttribute*> attributes = WalkAttributes();
        const std::vector<QLMMethod*> methods = WalkMethods();
        const std::vector<QLMAssociation*> associations = WalkAssociations();
        const std::vector<COMTClass*> boxes = Boxes(false);
        const std::vector<COMTClass*> walkBoxes = Boxes(true);
        // The types come from three modules: Shop's classes, Depot from Store and Integer from
        // BasicTypes. Retyping a member can thus add a use of either other module, remove one, or
        // move it from one module to the other.
        std::vector<QLMClass*> types = Classes();
        types.push_back(Get<QLMClass>(depotId));
        types.push_back(static_cast<QLMClass*>(Project()->FindType("Integer")));
        // There are six possible endings, 0 to 5, so the walk soon asks for a name that is already
        // taken. Walk handles both outcomes, an executed command and a refused one.
        auto name = [&](const char* stem)
        { return CString(stem) + CString(std::to_string(random() % 6).c_str()); };
        // Kinds 13 and 18 have no case of their own and fall to the default, the deletion of a
        // selection. The shorter walk asks for 0 to 13 and so reaches it through 13, while the
        // longer one reaches it through both.
        switch (kind)
        {
        case 0:
            what = "new class";
            return new CmdNewSimpleClass(&diagram, 100 + int(random() % 800), -100 - int(random() % 600), 1);
        case 1:
            what = "new attribute";
            return new CmdNewAttribute(Pick(Classes()), 1);
        case 2:
            what = "new method";
            return new CmdNewMethod(Pick(Classes()), 1);
        case 3:
        {
            what = "new association";
            // The two picks are independent, so client and supplier can be the same box, and a
            // pair that is already connected can come up again. The inheritance case picks its
            // boxes in the same way.
            COMTClass* client = Pick(boxes);
            COMTClass* supplier = Pick(boxes);
            return new CmdNewAssociation(&diagram, client, supplier, nullptr, nullptr, 1);
        }
        case 4:
        {
            what = "new inheritance";
            COMTClass* sub = Pick(boxes);
            COMTClass* super = Pick(boxes);
            return new CmdNewInheritance(&diagram, sub, super, nullptr, nullptr, 1);
        }
        case 5:
            // With no candidate the method gives null, and Walk goes on to the next step. The step
            // is used up but leaves no command and no line in the history.
            if (walkClasses.empty())
                return nullptr;
            what = "class name";
            return new CmdChgProjectEntity(Pick(walkClasses), 0, name("Kind"));
        case 6:
            if (attributes.empty())
                return nullptr;
            what = "attribute name";
            return new CmdChgProjectEntity(Pick(attributes), 0, name("field"));
        case 7:
        {
            if (attributes.empty())
                return nullptr;
            QLMAttribute* attribute = Pick(attributes);
            // The new value is drawn without looking at the present one, so a change can ask for
            // the value the member already has.
            switch (random() % 4)
            {
            case 0:
                what = "static";
                return new CmdChgMember(attribute, 13, int(random() % 2));
            case 1:
                what = "pointer";
                return new CmdChgProperty(attribute, 8, int(random() % 2));
            case 2:
                what = "const";
                return new CmdChgProperty(attribute, 10, int(random() % 2));
            default:
                what = "access";
                return new CmdChgMember(attribute, 11, int(random() % 3));
            }
        }
        case 8:
        {
            if (methods.empty())
                return nullptr;
            what = "pure";
            return new CmdChgMethod(Pick(methods), 17, int(random() % 2));
        }
        case 9:
        {
            if (attributes.empty() && methods.empty())
                return nullptr;
            what = "type";
            // With one of the lists empty the member comes from the other, and no number is drawn
            // for the choice. With both filled an even number picks a method and an odd one an
            // attribute.
            QLMProjectEntity* member = attributes.empty() || (!methods.empty() && random() % 2 == 0)
                                           ? static_cast<QLMProjectEntity*>(Pick(methods))
                                           : static_cast<QLMProjectEntity*>(Pick(attributes));
            return new CmdChgProperty(member, 6, Value(Pick(types)));
        }
        case 10:
        {
            if (associations.empty())
                return nullptr;
            what = "multiplicity";
            QLMAssociation* association = Pick(associations);
            QLMRole* role = random() % 2 == 0 ? association->GetServerRole() : association->GetClientRole();
            static const char* const kTexts[] = {"1", "0..1", "0..n", "1..n", "2"};
            return new CmdChgRole(role, 27, CString(kTexts[random() % 5]), manager.get());
        }
        case 11:
            if (attributes.empty())
                return nullptr;
            what = "delete attribute";
            return DeletionCommands::MakeDeleteAttribute(Pick(attributes));
        case 12:
            if (methods.empty())
                return nullptr;
            what = "delete method";
            return DeletionCommands::MakeDeleteMethod(Pick(methods));
        case 14:
            what = "new template class";
            return new CmdNewTemplateClass(&diagram, 100 + int(random() % 800), -100 - int(random() % 600), 1);
        case 15:
            if (attributes.empty())
                return nullptr;
            what = "attribute as association";
            return new CmdTranslateToAssociation(Pick(attributes), &diagram, *manager);
        case 16:
            if (associations.empty())
                return nullptr;
            what = "association as attribute";
            return new CmdTranslateToAttribute(Pick(associations), &diagram, *manager);
        case 17:
            what = "new module";
            // The root diagram is set up only by the longer walk, and this kind can be drawn only
            // there. The new module stays empty, because later steps put their classes into Shop
            // or Store.
            return new CmdNewBasicModule(&rootDiagram, 0, 0, 0);
        case 19:
            return MakePrincipalChange(walkBoxes, what);
        default:
        {
            if (walkBoxes.empty())
                return nullptr;
            what = "delete selection";
            // The selection is cleared first so that boxes left selected by an earlier deletion
            // step do not join this one. The second pick below may hit the same box again.
            diagram.DeselectAll(nullptr, nullptr);
            diagram.SelectObject(nullptr, nullptr, Pick(walkBoxes), FALSE);
            if (random() % 2 == 0)
                diagram.SelectObject(nullptr, nullptr, Pick(walkBoxes), FALSE);
            return DeletionCommands::MakeDeleteSelection(&diagram, &view, int(random() % 2), *manager);
        }
        }
    }

    // A walk class's box in Store's diagram becomes its own box (the class
    // moves to Store), or a moved class comes back through its box in Shop's
    // diagram. Store's diagram gets a reference box where it has none. Depot
    // stays in Store: its constructor keeps Store's use of BasicTypes.
    CmdCommand* MakePrincipalChange(const std::vector<COMTClass*>& walkBoxes, std::string& what)
    {
        // The boxes of the pinned classes are already missing from walkBoxes. What remains is
        // reduced to boxes that name a class, without Depot.
        std::vector<COMTClass*> classBoxes;
        for (COMTClass* box : walkBoxes)
            if (box->GetEntityId() != depotId &&
                dynamic_cast<QLMClass*>(kernel->GetEntity(box->GetEntityId())) != nullptr)
                classBoxes.push_back(box);
        if (classBoxes.empty())
            return nullptr;
        COMTClass* box = Pick(classBoxes);
        const QLMKERNELID id = box->GetEntityId();
        // A box in Shop's diagram that is not its class's own shows that the class has moved to
        // Store. Making that box the principal one brings the class back, so the same kind of step
        // works in both directions.
        if (!box->IsOwn())
        {
            what = "principal back to Shop " + std::string(kernel->GetEntity(id)->GetName().GetString());
            return new CmdSetPrincipal(box, &diagram);
        }
        auto* reference = dynamic_cast<COMTClass*>(storeDiagram.FindSymbolOf(id));
        if (reference == nullptr)
        {
            // This box is added outside any command, so an undo does not take it away, and a later
            // move of the same class finds it and uses it again. Snapshots hold the bytes of
            // Shop's diagram alone and are not affected by it.
            reference = new COMTClass(100 + int(random() % 800), -100 - int(random() % 600));
            reference->SetEntityId(id);
            reference->SetOwn(FALSE);
            storeDiagram.AddObject(reference);
        }
        what = "principal to Store " + std::string(kernel->GetEntity(id)->GetName().GetString());
        return new CmdSetPrincipal(reference, &storeDiagram);
    }

    // The model's lists agree with the registry, the symbols name registered
    // entities, no command is listed twice. Empty when all holds.
    std::string Check()
    {
        // Faults are collected as text instead of being asserted one by one, so a single failure
        // shows each broken rule of the step together.
        std::ostringstream faults;
        QLMIdArray& ids = Project()->GetIdList();
        std::set<QLMKERNELID> listed;
        for (int i = 0; i < ids.GetSize(); ++i)
        {
            if (!listed.insert(ids[i]).second)
                faults << "identifier " << ids[i] << " listed twice; ";
            // The identifier must lead to an entity that carries the same identifier. This catches
            // an entity filed under a number that is not its own.
            QLMProjectEntity* entity = Project()->GetEntity(ids[i]);
            if (entity == nullptr || entity->GetId() != ids[i])
                faults << "identifier " << ids[i] << " maps to nothing; ";
        }
        auto registered = [&](QLMProjectEntity* entity, const char* what)
        {
            // The registry must give back this very object. Another object with the same
            // identifier, such as one left behind by an undo, is a fault, and so is an identifier
            // missing from the list.
            if (entity == nullptr || entity->GetId() == 0 ||
                Project()->GetEntity(entity->GetId()) != entity || listed.count(entity->GetId()) == 0)
                faults << what << " " << (entity != nullptr ? entity->GetName().GetString() : "(null)")
                       << " not registered; ";
        };
        auto contains = [](auto& list, auto* element)
        {
            for (int i = 0; i < list.GetSize(); ++i)
                if (list[i] == element)
                    return true;
            return false;
        };
        // Collects what can be reached from the two modules downwards. The later pass over the
        // registry uses it in the opposite direction, to find entities that are registered but
        // that no list holds.
        std::set<QLMProjectEntity*> reached;
        for (QLMKERNELID moduleId : {shopId, storeId})
        {
            auto* module = Get<QLMBasicModule>(moduleId);
            reached.insert(module);
            for (int c = 0; c < module->GetClasses().GetSize(); ++c)
            {
                QLMClass* cls = module->GetClasses()[c];
                registered(cls, "class");
                reached.insert(cls);
                if (cls->GetOwner() != module)
                    faults << "class " << cls->GetName().GetString() << " owned elsewhere; ";
                const std::vector<QLMMember*> members = MembersOf(cls, true);
                for (QLMMember* member : members)
                {
                    registered(member, "member");
                    reached.insert(member);
                    if (member->GetOwner() != cls)
                        faults << "member " << member->GetName().GetString() << " owned elsewhere; ";
                    for (int p = 0; p < member->GetParameters().GetSize(); ++p)
                    {
                        registered(member->GetParameters()[p], "parameter");
                        reached.insert(member->GetParameters()[p]);
                    }
                }
                QLMRelationArray& relations = cls->GetRelations();
                for (int r = 0; r < relations.GetSize(); ++r)
                {
                    QLMRelation* relation = relations[r];
                    registered(relation, "relation of a class");
                    // One matching end is enough, and a relation from a class to itself matches at
                    // both.
                    if (relation->GetSource() != cls && relation->GetTarget() != cls)
                        faults << "relation " << relation->GetName().GetString() << " not at its class; ";
                    // A relation that is not a type relation has no module list to be checked
                    // against, so only the end test applies to it. The others must be in the list
                    // of the module that owns them.
                    auto* typeRelation = dynamic_cast<QLMTypeRelation*>(relation);
                    auto* relationModule = typeRelation != nullptr
                                               ? dynamic_cast<QLMBasicModule*>(typeRelation->GetOwner())
                                               : nullptr;
                    if (typeRelation != nullptr &&
                        (relationModule == nullptr ||
                         !contains(relationModule->GetTypeRelations(), typeRelation)))
                        faults << "relation " << relation->GetName().GetString() << " not in its module; ";
                }
            }
            CArray<QLMTypeRelation*, QLMTypeRelation*>& typeRelations = module->GetTypeRelations();
            for (int r = 0; r < typeRelations.GetSize(); ++r)
            {
                QLMTypeRelation* relation = typeRelations[r];
                registered(relation, "type relation");
                reached.insert(relation);
                // This is the reverse of the check above: a relation in the module's list must
                // also be in the relation lists of both ends. A relation that was put back at one
                // end only shows up here.
                for (QLMDiagramEntity* end : {relation->GetSource(), relation->GetTarget()})
                    if (end == nullptr || !contains(end->GetRelations(), static_cast<QLMRelation*>(relation)))
                        faults << "type relation " << relation->GetName().GetString()
                               << " missing at an end; ";
            }
        }
        // Whatever the registry holds of these kinds sits in its owner's list.
        for (int i = 0; i < ids.GetSize(); ++i)
        {
            QLMProjectEntity* entity = Project()->GetEntity(ids[i]);
            if (entity == nullptr || reached.count(entity) != 0)
                continue;
            // The owner's owner is needed for parameters. If a method has dropped out of its
            // class's list, its parameter's owner was not reached, but the class above it was, and
            // the parameter is still reported. Integer belongs to BasicTypes, which was not
            // walked, and is passed over.
            const bool ownedHere =
                entity->GetOwner() != nullptr && (reached.count(entity->GetOwner()) != 0 ||
                                                  (entity->GetOwner()->GetOwner() != nullptr &&
                                                   reached.count(entity->GetOwner()->GetOwner()) != 0));
            if (ownedHere &&
                (dynamic_cast<QLMClass*>(entity) != nullptr || dynamic_cast<QLMMember*>(entity) != nullptr ||
                 dynamic_cast<QLMParameter*>(entity) != nullptr ||
                 dynamic_cast<QLMTypeRelation*>(entity) != nullptr))
                faults << "registered " << entity->GetClassName().GetString() << " "
                       << entity->GetName().GetString() << " is in no list; ";
        }
        CArray<QLMModuleUse*, QLMModuleUse*>& uses = Root()->GetModuleUses();
        for (int u = 0; u < uses.GetSize(); ++u)
        {
            QLMModuleUse* use = uses[u];
            registered(use, "module use");
            for (QLMDiagramEntity* end : {use->GetSource(), use->GetTarget()})
                if (end == nullptr || !contains(end->GetRelations(), static_cast<QLMRelation*>(use)))
                    faults << "module use " << use->GetName().GetString() << " missing at an end; ";
        }
        // Each module counts exactly its uses of another module: its members'
        // types and parameter types from there, and its relations to classes there.
        for (QLMKERNELID moduleId : {shopId, storeId})
        {
            auto* module = Get<QLMBasicModule>(moduleId);
            std::map<QLMProjectEntity*, DWORD> users;
            // A null type, a type of the module itself and a type whose owner is not a module add
            // nothing. What is left is counted for the module that owns the type.
            auto count = [&](QLMProjectEntity* type)
            {
                if (type != nullptr && type->GetOwner() != module &&
                    dynamic_cast<QLMModule*>(type->GetOwner()) != nullptr)
                    ++users[type->GetOwner()];
            };
            for (int c = 0; c < module->GetClasses().GetSize(); ++c)
            {
                QLMClass* cls = module->GetClasses()[c];
                const std::vector<QLMMember*> members = MembersOf(cls, false);
                for (QLMMember* member : members)
                {
                    // The type and each parameter count separately. A method of Shop that returns
                    // Depot and takes two Depot parameters adds 3 to Shop's uses of Store.
                    count(member->GetType());
                    for (int p = 0; p < member->GetParameters().GetSize(); ++p)
                        count(member->GetParameters()[p]->GetType());
                }
            }
            CArray<QLMTypeRelation*, QLMTypeRelation*>& relations = module->GetTypeRelations();
            // Only the target counts, and it counts for the module whose list holds the relation.
            // An association listed in Shop that ends at Depot adds 1 to Shop's uses of Store.
            for (int r = 0; r < relations.GetSize(); ++r)
                count(relations[r]->GetTarget());
            for (QLMKERNELID serverId : {shopId, storeId, Project()->FindType("Integer")->GetOwner()->GetId()})
            {
                if (serverId == moduleId)
                    continue;
                // Lookup leaves the variable alone when there is no entry, so a missing entry
                // reads as 0 and agrees with a server that has no users.
                DWORD counted = 0;
                module->GetReferenceCounts().Lookup(serverId, counted);
                const DWORD expected = users[kernel->GetEntity(serverId)];
                if (counted != expected)
                    faults << module->GetName().GetString() << " counts " << counted << " uses of "
                           << kernel->GetName(serverId).GetString() << " for " << expected << " users; ";
            }
        }
        // The pinned members keep the module uses of the start alive.
        for (QLMModuleUse* use : startUses)
            if (!contains(uses, use))
                faults << "module use " << use->GetName().GetString() << " went; ";
        for (CObiectGrafic* object : diagram.GetObjectArray())
        {
            // Identifier 0 stands for a symbol without an entity and is accepted.
            const QLMKERNELID id = object->GetEntityId();
            if (id != 0 && Project()->GetEntity(id) == nullptr)
                faults << "a symbol names the unregistered identifier " << id << "; ";
            // An end is present when it is in the diagram itself or has an owner, as a node held
            // by another symbol does. A node with neither is a fault, while a missing end is not
            // reported here.
            if (auto* line = dynamic_cast<CRelatieGrafica*>(object); line != nullptr)
                for (CNod* end : {line->GetSource(), line->GetTarget()})
                    if (end != nullptr && diagram.IndexOf(end) < 0 && end->GetOwner() == nullptr)
                        faults << "a line ends at a symbol not in the diagram; ";
        }
        // One set serves both lists, so a command that is on the undo and the redo list at once is
        // found as well as one that is twice on the same list.
        std::set<CmdCommand*> commands;
        for (const CmdCommandList* list : {&manager->GetUndoList(), &manager->GetRedoList()})
        {
            POSITION position = list->GetHeadPosition();
            while (position != nullptr)
                if (!commands.insert(list->GetNext(position)).second)
                    faults << "a command is listed twice; ";
        }
        return faults.str();
    }

    // The standard fixes the sequence of mt19937, and the callers reduce it with plain remainders.
    // The library's distributions may give other values elsewhere, which would break the replay of
    // a seed.
    unsigned random() { return unsigned(engine()); }

    // Runs the walk; the first broken rule fails the test.
    // The longer walk draws from every kind of step (the shorter from the first 14).
    void Walk(unsigned seed, int steps, bool extended = false)
    {
        // Both engines start from the same seed but advance separately, so a draw for the size of
        // a multiple undo does not shift the choice of later commands.
        engine.seed(seed);
        lists.seed(seed);
        // Walk runs several times on one fixture. The identifier is 0 only before the first longer
        // walk, so the two diagrams are opened and entered in the application's lists once.
        if (extended && rootDiagram.GetElementId() == 0)
        {
            // The root module's diagram, open, where new modules go.
            rootDiagram.CreateGraphicalInfo();
            rootDiagram.SetElementId(Root()->GetId());
            ports.application.templates[0].push_back(&rootDiagram);
            // Store's class diagram, open, where classes become Store's.
            storeDiagram.CreateGraphicalInfo();
            storeDiagram.SetElementId(storeId);
            ports.application.templates[1].push_back(&storeDiagram);
        }
        const Snapshot start = Take();
        // The last element is the command that the manager would undo or redo next, in both
        // stacks.
        std::vector<Entry> undoStates; // before and after, per command
        std::vector<Entry> redoStates;
        int executed = 0;
        std::string history;
        for (int step = 0; step < steps; ++step)
        {
            // Of the 20 values, 0 to 15 make a command, 16 and 17 undo, and 18 and 19 redo. That
            // is 80 percent commands and 10 percent for each of the others.
            const unsigned roll = random() % 20;
            std::string what;
            if (roll >= 16)
            {
                const bool undo = roll < 18;
                std::vector<Entry>& from = undo ? undoStates : redoStates;
                std::vector<Entry>& to = undo ? redoStates : undoStates;
                // With nothing to undo or redo the step is skipped, and the manager is not asked.
                if (from.empty())
                    continue;
                // One in four is the list's: several rows at once, as many as picked.
                // (Drawn apart, so that the seeds walk the steps they always walked.)
                const int count =
                    lists() % 4 == 0 ? 1 + int(lists() % std::min<std::size_t>(from.size(), 6)) : 1;
                // The step is named after the last command the call reaches. With 5 entries and a
                // count of 3 these are the entries 4, 3 and 2, so entry 2 gives the name. The
                // count is at most the number of entries, which keeps the index in range.
                what = (undo ? "undo " : "redo ") + (count > 1 ? std::to_string(count) + " to " : std::string()) +
                       from[from.size() - std::size_t(count)].what;
                // The expected 1 is the answer for the whole call and not a number of commands, so
                // it is also 1 when several rows are undone at once.
                ASSERT_EQ(count > 1 ? (undo ? manager->UndoMultiple(count) : manager->RedoMultiple(count))
                                    : (undo ? manager->Undo() : manager->Redo()),
                          1)
                    << history << "\nstep " << step << " " << what;
                // The entry is read before the loop below removes it. For an undo the state must
                // be the one before the oldest command taken back, for a redo the one after the
                // last command repeated. States in between are not compared here.
                const Entry& last = from[from.size() - std::size_t(count)];
                const std::string differs = Compare(undo ? last.before : last.after);
                ASSERT_EQ(differs, "") << history << "\nstep " << step << " " << what;
                // Entries move one at a time from the end, as single undos would move them.
                // Undoing 2 of A, B, C leaves A and gives the redo stack C, B, with B the next to
                // be redone.
                for (int i = 0; i < count; ++i)
                {
                    to.push_back(from.back());
                    from.pop_back();
                }
            }
            else
            {
                // The shorter walk uses the roll itself, so 14 and 15 wrap to 0 and 1, and new
                // classes and attributes come up twice as often as the other kinds. The longer
                // walk draws a second number, which gives its 20 kinds equal chances.
                CmdCommand* command = MakeCommand(extended ? int(random() % 20) : int(roll % 14), what);
                if (command == nullptr)
                    continue;
                // Taken after MakeCommand, which may already have changed the selection or added a
                // box to Store's diagram. The state that an undo must restore is the one that
                // Execute starts from.
                const Snapshot before = Take();
                const int undoCount = manager->GetUndoCount();
                if (manager->Execute(command))
                {
                    ++executed;
                    ASSERT_EQ(manager->GetUndoCount(), undoCount + 1)
                        << history << "\nstep " << step << " " << what;
                    // The snapshot after the command is taken at once, before another step can
                    // change anything. A new command also ends what could be redone, so the mirror
                    // of the redo list is emptied with it.
                    undoStates.push_back({before, Take(), std::to_string(step) + " " + what});
                    redoStates.clear();
                }
                else
                {
                    // A refused command changes nothing and stays off the lists.
                    ASSERT_EQ(manager->GetUndoCount(), undoCount)
                        << history << "\nstep " << step << " " << what;
                    ASSERT_EQ(Compare(before), "") << history << "\nstep " << step << " refused " << what;
                }
            }
            // Skipped steps do not get here, so the history lists what was done or refused. The
            // use counts are added so that a failure shows at which step a count first changed.
            history += std::to_string(step) + " " + what + " [" + UseCounts() + "]\n";
            ASSERT_EQ(Check(), "") << history << "\nstep " << step << " " << what;
            ASSERT_EQ(int(undoStates.size()), manager->GetUndoCount()) << history << "\nstep " << step;
            // This also covers a refused command: the mirror was not emptied for it, so the
            // manager must have kept its redo list.
            ASSERT_EQ(int(redoStates.size()), manager->GetRedoCount()) << history << "\nstep " << step;
        }
        // A walk that is mostly refused or skipped would prove little, so 60 steps need more than
        // 20 executed commands and 90 need more than 30. The failure is recorded, but the checks
        // below still run.
        EXPECT_GT(executed, steps / 3);
        const Snapshot end = Take();
        // Commands that were undone during the walk and not redone are still on the redo list.
        // With 30 left to undo and 4 here, undoing everything gives 34, and the redo loop stops at
        // 4, where the state is the end of the walk again.
        const std::size_t leftToRedo = redoStates.size();
        // Everything undone, one command at a time, then redone.
        while (!undoStates.empty())
        {
            ASSERT_EQ(manager->Undo(), 1)
                << history << "\nundoing all, " << undoStates.size() << " left: " << undoStates.back().what;
            // Comparing after each command names the one that went wrong. A comparison at the
            // start alone could miss two errors that cancel each other out.
            ASSERT_EQ(Compare(undoStates.back().before), "")
                << history << "\nundoing all, " << undoStates.size() << " left: " << undoStates.back().what;
            ASSERT_EQ(Check(), "") << "undoing all";
            // The entry is copied over after the comparisons, because their messages still read it
            // from the undo stack.
            redoStates.push_back(undoStates.back());
            undoStates.pop_back();
        }
        ASSERT_EQ(Compare(start), "") << "everything undone";
        while (redoStates.size() > leftToRedo)
        {
            ASSERT_EQ(manager->Redo(), 1)
                << history << "\nredoing all, " << redoStates.size() << " left: " << redoStates.back().what;
            ASSERT_EQ(Compare(redoStates.back().after), "")
                << history << "\nredoing all, " << redoStates.size() << " left: " << redoStates.back().what;
            ASSERT_EQ(Check(), "") << "redoing all";
            // The entry is dropped and not put back on the undo stack, since nothing reads that
            // stack after this loop.
            redoStates.pop_back();
        }
        ASSERT_EQ(Compare(end), "") << "everything redone";
    }

    CClassDiagDoc diagram;
    CModuleDiagDoc rootDiagram;
    CClassDiagDoc storeDiagram;
    RecordingView view;
    DeletionShell lines;
    std::set<QLMProjectEntity*> pinned;
    std::vector<QLMModuleUse*> startUses;
    std::mt19937 engine;
    std::mt19937 lists;
};

// An unset or empty variable gives the fallback. Text that does not begin with a number is read as
// seed 0.
unsigned SeedFromEnvironment(unsigned fallback)
{
    const char* text = std::getenv("QLM_WALK_SEED");
    return text != nullptr && *text != '\0' ? unsigned(std::strtoul(text, nullptr, 10)) : fallback;
}

TEST_F(RandomWalkTest, SixtyStepsKeepTheModelWholeAndUndoAndRedoGiveBackTheBytes)
{
    // A walk of 60 steps can put at most 60 commands on the undo list. The limit must be above
    // that, so that the list does not reach it and lose commands which the walk still expects to
    // undo.
    ASSERT_GT(manager->GetLimit(), 60);
    // The variable replaces the first seed only. With it set to 17 the seeds are 17, 2 and 3.
    for (unsigned seed : {SeedFromEnvironment(1u), 2u, 3u})
    {
        SCOPED_TRACE("seed " + std::to_string(seed) + " (QLM_WALK_SEED=" + std::to_string(seed) +
                     " replays it)");
        Walk(seed, 60);
        // A failed ASSERT inside Walk leaves Walk but not the test. Without this return the next
        // seed would start from a broken model and bury the first failure under others.
        if (HasFatalFailure())
            return;
        // The next seed starts from the same model: undo everything.
        manager->UndoMultiple(manager->GetUndoCount());
        // The undo above has moved the commands to the redo list. They are dropped because the
        // next walk begins with two empty stacks and compares their sizes with the manager's
        // lists.
        manager->Clear();
    }
}

TEST_F(RandomWalkTest, NinetyStepsWithTemplatesTranslationsAndModulesKeepTheModelWhole)
{
    // The same condition as in the shorter test, for up to 90 commands.
    ASSERT_GT(manager->GetLimit(), 90);
    for (unsigned seed : {SeedFromEnvironment(4u), 5u, 6u})
    {
        SCOPED_TRACE("seed " + std::to_string(seed) + " (QLM_WALK_SEED=" + std::to_string(seed) +
                     " replays it)");
        // The flag opens the root module's and Store's diagrams on the first seed and lets kinds
        // 14 to 19 be drawn. The diagrams stay open for the other two seeds.
        Walk(seed, 90, true);
        if (HasFatalFailure())
            return;
        manager->UndoMultiple(manager->GetUndoCount());
        manager->Clear();
    }
}

} // namespace
