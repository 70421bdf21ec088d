// An imported model whose categories use one another in one long chain, as
// the user meets it: File > "Import From Petal File", File > "Save Project
// As" into a new folder, then the project opened again. The module diagram
// of the root category nests its symbols as deep as the chain of uses runs
// (each module symbol is written inside the use line that reaches it first,
// each line inside the symbol it leaves): a ring of five hundred categories
// nests a thousand objects deep, past the plain archive's bound.

#include "RoadTestSupport.h"

#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMProject.h"

#include <cstdlib>
#include <set>
#include <string>

namespace
{

class ChainedCategoriesRoad : public RoadTest
{
protected:
    // Categories of the model: the fewest whose ring is past the plain
    // archive's nesting bound; more by hand (QLM_ROAD_CHAIN=2000).
    static int Categories()
    {
        const char* asked = std::getenv("QLM_ROAD_CHAIN");
        return asked != nullptr && std::atoi(asked) > 1 ? std::atoi(asked) : 500;
    }

    // Categories of one class each; every class is associated with the
    // class of the next category (the last with the first), navigable there,
    // so each category uses the next: a ring of uses.
    static std::string ChainFile(int categories)
    {
        auto qualified = [](int i)
        { return "\"Logical View::P" + std::to_string(i) + "::C" + std::to_string(i) + "\""; };
        std::string text = "(object Petal\n    version 42)\n\n(object Design \"Logical View\"\n"
                           "    root_category (object Class_Category \"Logical View\"\n"
                           "        logical_models (list unit_reference_list\n";
        for (int i = 0; i < categories; ++i)
        {
            text += "(object Class_Category \"P" + std::to_string(i) +
                    "\"\n logical_models (list unit_reference_list\n(object Class \"C" + std::to_string(i) + "\")\n";
            text += "(object Association \"$UNNAMED$" + std::to_string(i) + "\"\n roles (list role_list\n"
                    "(object Role \"from\"\n supplier " + qualified(i) + ")\n"
                    "(object Role \"to\"\n supplier " + qualified((i + 1) % categories) + "\n is_navigable TRUE)))\n";
            text += "))\n";
        }
        return text + ")))\n";
    }

    // The module the root category became ("Logical_View"), or null.
    QLMComposedModule* LogicalView()
    {
        auto* root = dynamic_cast<QLMComposedModule*>(Kernel().GetEntity(Kernel().GetRootModule()));
        QLMModule* found = root != nullptr ? root->FindSubModuleByName("Logical_View") : nullptr;
        return dynamic_cast<QLMComposedModule*>(found);
    }
    // Its open module diagram, or null.
    CGraficDoc* LogicalViewDiagram()
    {
        QLMComposedModule* module = LogicalView();
        for (CGraficDoc* diagram : app->GetOpenDiagrams())
            if (module != nullptr && diagram->GetElementId() == module->GetId())
                return diagram;
        return nullptr;
    }

    // How many of the categories P<i> and of the classes C<i> are there.
    int FoundCategories()
    {
        QLMComposedModule* root = LogicalView();
        if (root == nullptr)
            return 0;
        std::set<std::string> names;
        for (int i = 0; i < int(root->GetSubModules().GetSize()); ++i)
            names.insert(root->GetSubModules()[i]->GetName().GetString());
        int found = 0;
        for (int i = 0; i < Categories(); ++i)
            found += names.count("P" + std::to_string(i)) != 0 ? 1 : 0;
        return found;
    }
    int FoundClasses()
    {
        QLMProject* project = Kernel().GetProject();
        int found = 0;
        for (int i = 0; project != nullptr && i < Categories(); ++i)
            found += project->FindType(CString(("C" + std::to_string(i)).c_str())) != nullptr ? 1 : 0;
        return found;
    }
};

TEST_F(ChainedCategoriesRoad, AModelOfFiveHundredChainedCategoriesSavesAsAndOpensAgain)
{
    const int categories = Categories();
    const fs::path petal = dir / "chain.ptl";
    WriteBytes(petal, ChainFile(categories));
    chosenPaths = {petal.string()};
    hook.messageBoxes.clear();
    Choose("&File", "Import From Petal File");
    ASSERT_NE(Kernel().GetProject(), nullptr);
    ASSERT_EQ(FoundCategories(), categories);
    ASSERT_EQ(FoundClasses(), categories);
    CGraficDoc* diagram = LogicalViewDiagram();
    ASSERT_NE(diagram, nullptr);
    ASSERT_EQ(Symbols<COMTModule>(diagram).size(), std::size_t(categories));
    ASSERT_EQ(Symbols<COMTUse>(diagram).size(), std::size_t(categories));

    // File > Save Project As, into a new folder: saved without a word.
    hook.messageBoxes.clear();
    chosenPaths = {(dir / "Q1").string()};
    Choose("&File", "Save Project &As...");
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    const fs::path project = dir / "Q1" / "Q1.prj";
    ASSERT_TRUE(fs::exists(project));
    for (const auto& entry : fs::directory_iterator(dir / "Q1"))
        EXPECT_EQ(entry.path().string().find(".~new"), std::string::npos) << entry.path();

    // Opened again: every category and class is there, and the root's module
    // diagram shows each module and each use.
    ASSERT_TRUE(Restart());
    hook.messageBoxes.clear();
    chosenPaths = {project.string()};
    Choose("&File", "&Open Project...");
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    ASSERT_NE(Kernel().GetProject(), nullptr);
    for (const std::string& line : OutputLines())
        EXPECT_EQ(line.find("diagram file"), std::string::npos) << line;
    EXPECT_EQ(FoundCategories(), categories);
    EXPECT_EQ(FoundClasses(), categories);
    diagram = LogicalViewDiagram();
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(Symbols<COMTModule>(diagram).size(), std::size_t(categories));
    EXPECT_EQ(Symbols<COMTUse>(diagram).size(), std::size_t(categories));
}

} // namespace
