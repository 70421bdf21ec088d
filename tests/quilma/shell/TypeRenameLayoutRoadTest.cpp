// The rename of a class that others use, with its undo and redo, in the
// diagrams of an imported model: every box that shows the class's name (its
// own, and those of the classes whose attributes, parameters or results are
// typed with it, also in a diagram that does not show the class) is laid out
// as a layout of the whole diagram would lay it out, and the others stay.

#include "RoadTestSupport.h"

#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProperty.h"

#include <map>
#include <string>
#include <vector>

namespace
{

// Two categories: "Hub" and "Near" in the first, and in the second, which
// shows no symbol of Hub, "ByAttribute", "ByParameter", "ByResult" and
// "Plain"; each class with a method "run" and an attribute "count".
std::string TwoCategories()
{
    auto cls = [](const std::string& name)
    {
        return "(object Class \"" + name +
               "\"\nclass_attributes (list class_attribute_list (object ClassAttribute \"count\" type \"int\"))\n"
               "operations (list Operations (object Operation \"run\" result \"int\")))\n";
    };
    auto category = [](const std::string& name, const std::string& classes)
    { return "(object Class_Category \"" + name + "\"\nlogical_models (list unit_reference_list\n" + classes + "))\n"; };
    return "(object Petal\n    version 42)\n\n(object Design \"Logical View\"\n"
           "    root_category (object Class_Category \"Logical View\"\n"
           "        logical_models (list unit_reference_list\n" +
           category("First", cls("Hub") + cls("Near")) +
           category("Second", cls("ByAttribute") + cls("ByParameter") + cls("ByResult") + cls("Plain")) + ")))\n";
}

class TypeRenameLayoutRoad : public RoadTest
{
protected:
    using Layout = std::map<std::pair<CGraficDoc*, CObiectGrafic*>, CRect>;
    Layout Current()
    {
        Layout layout;
        for (CGraficDoc* diagram : app->GetOpenDiagrams())
            for (CObiectGrafic* symbol : diagram->GetObjectArray())
                layout[{diagram, symbol}] = symbol->GetRect();
        return layout;
    }
    // What differs from a layout of every diagram as a whole ("" when nothing).
    std::string AgainstWholeLayout()
    {
        const Layout before = Current();
        for (CGraficDoc* diagram : app->GetOpenDiagrams())
            diagram->RelayoutAll();
        std::string faults;
        for (const auto& [where, rect] : Current())
            if (before.at(where) != rect)
                faults += Kernel().GetName(where.second->GetEntityId()).GetString() + std::string(" ");
        return faults;
    }
};

TEST_F(TypeRenameLayoutRoad, BoxesShowingARenamedClassAreLaidOutAsTheWholeDiagramWouldBe)
{
    const fs::path file = dir / "two.ptl";
    WriteBytes(file, TwoCategories());
    chosenPaths = {file.string()};
    hook.messageBoxes.clear();
    Choose("&File", "Import From Petal File");
    ASSERT_NE(Kernel().GetProject(), nullptr);
    QLMProjectEntity* hub = Kernel().GetProject()->FindType("Hub");
    ASSERT_NE(hub, nullptr);
    // Members typed with Hub, each use counted as its page counts it.
    auto classOf = [&](const char* name) { return Kernel().GetProject()->FindType(name)->GetId(); };
    std::vector<std::pair<QLMKERNELID, QLMKERNELID>> users; // member, class
    for (const char* name : {"Near", "ByAttribute"})
        users.emplace_back(Kernel().AddAttributeTyped("hub", "Hub", classOf(name)), classOf(name));
    users.emplace_back(Kernel().AddMethod("give", hub->GetId(), classOf("ByResult")), classOf("ByResult"));
    const QLMKERNELID take = Kernel().AddMethod("take", 0, classOf("ByParameter"));
    ASSERT_NE(Kernel().AddParameter("from", hub->GetId(), take), 0u);
    users.emplace_back(take, classOf("ByParameter"));
    for (const auto& [member, cls] : users)
    {
        auto* property = dynamic_cast<QLMProperty*>(Kernel().GetEntity(member));
        ASSERT_NE(property, nullptr);
        property->AttachTypeUses(Kernel().GetEntity(cls));
    }
    AgainstWholeLayout(); // the members added show
    const Layout before = Current();
    std::vector<QLMKERNELID> typed{hub->GetId()};
    for (const char* name : {"Near", "ByAttribute", "ByParameter", "ByResult"})
        typed.push_back(classOf(name));
    const QLMKERNELID plain = classOf("Plain");
    auto boxes = [&](QLMKERNELID id)
    {
        std::vector<CRect> rects;
        for (CGraficDoc* diagram : app->GetOpenDiagrams())
            for (CObiectGrafic* symbol : diagram->GetObjectArray())
                if (symbol->GetEntityId() == id)
                    rects.push_back(symbol->GetRect());
        return rects;
    };
    std::map<QLMKERNELID, std::vector<CRect>> wasTyped;
    for (QLMKERNELID id : typed)
    {
        wasTyped[id] = boxes(id);
        ASSERT_FALSE(wasTyped[id].empty()) << Kernel().GetName(id).GetString();
    }
    const std::vector<CRect> wasPlain = boxes(plain);

    Kernel().GetCommands()->ChangeText(hub, 0, "HubNamedFarLongerThanAnyMemberOfTheModel");
    AfxPumpMessages();
    ASSERT_EQ(Kernel().GetName(hub->GetId()), "HubNamedFarLongerThanAnyMemberOfTheModel");
    const Layout renamed = Current();
    EXPECT_EQ(AgainstWholeLayout(), "") << "after the rename";
    for (QLMKERNELID id : typed)
        for (std::size_t i = 0; i < boxes(id).size(); ++i)
            EXPECT_GT(boxes(id)[i].Width(), wasTyped[id][i].Width()) << Kernel().GetName(id).GetString();
    EXPECT_EQ(boxes(plain), wasPlain);

    Choose("&Edit", "&Undo");
    ASSERT_EQ(Kernel().GetName(hub->GetId()), "Hub");
    EXPECT_TRUE(Current() == before) << "the undo gives the boxes back";
    EXPECT_EQ(AgainstWholeLayout(), "") << "after the undo";
    Choose("&Edit", "&Redo");
    EXPECT_TRUE(Current() == renamed) << "the redo lays them out as the rename did";
    EXPECT_EQ(AgainstWholeLayout(), "") << "after the redo";
}

} // namespace
