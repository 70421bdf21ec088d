// A large deletion and its undo, as a user meets them: ten modules, each
// with its class diagram open, classes in inheritance chains with
// associations; Edit > Select all and Delete in one diagram, then Edit > Undo
// and Edit > Redo through the menu bar. The undo gives every symbol, class and
// browser item back, shows the busy cursor while it works and lets the window
// answer (its timers run) when it lasts.

#include "RoadTestSupport.h"
#include "../kernel/UseCountCheck.h"

#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewInheritance.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/dialogs/DLGClients.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/shell/CProjectList.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdlib>
#include <string>

namespace
{

class LargeDeletionRoad : public RoadTest
{
protected:
    // Classes per module: a handful by default, more for a profile by hand
    // (QLM_ROAD_CLASSES=500 shows where the time goes).
    static int ClassesPerModule()
    {
        const char* asked = std::getenv("QLM_ROAD_CLASSES");
        return asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : 24;
    }
    // Categories of an imported model: ten by default, more by hand
    // (QLM_ROAD_CATEGORIES=40 with 500 classes each is a 20,000-class model).
    static int Categories()
    {
        const char* asked = std::getenv("QLM_ROAD_CATEGORIES");
        return asked != nullptr && std::atoi(asked) > 2 ? std::atoi(asked) : 10;
    }
    CommandManager& Manager() { return app->GetCommandManager(); }

    // The diagram's window active; Select all and Delete, the clients'
    // questions answered Yes. Gives the diagram's view, or null without one.
    CGraficView* SelectAllAndDelete(CGraficDoc* diagram)
    {
        auto* view = dynamic_cast<CGraficView*>(app->FindDiagramView(diagram->GetElementId()));
        if (view == nullptr)
            return nullptr;
        view->GetParentFrame()->ActivateFrame();
        AfxPumpMessages();
        hook.onDialog = [](CDialog*) -> INT_PTR { return IDOK; };
        Choose("&Edit", "Select &all");
        Choose("&Edit", "&Delete");
        return view;
    }

    // A module with its class diagram open: a chain of classes, each deriving
    // from the one before, every fifth associated with the first.
    CClassDiagDoc* AddModule(int classes)
    {
        const QLMKERNELID module = Kernel().AddTopModule(0);
        CClassDiagDoc* document = nullptr;
        OpenClassDiagram(module, &document);
        if (document == nullptr)
            return nullptr;
        CNod* first = nullptr;
        CNod* previous = nullptr;
        for (int i = 0; i < classes; ++i)
        {
            auto* made = new CmdNewSimpleClass(document, 60 + (i % 10) * 160, -60 - (i / 10) * 120, 1);
            auto* box = static_cast<CNod*>(made->GetGraphicObject());
            EXPECT_TRUE(Manager().Execute(made));
            if (previous != nullptr)
            {
                EXPECT_TRUE(Manager().Execute(new CmdNewInheritance(document, box, previous, nullptr, nullptr, 1)));
            }
            if (first != nullptr && i % 5 == 0)
            {
                EXPECT_TRUE(Manager().Execute(new CmdNewAssociation(document, box, first, nullptr, nullptr, 1)));
            }
            first = first != nullptr ? first : box;
            previous = box;
        }
        return document;
    }
};

TEST_F(LargeDeletionRoad, UndoOfDeletingAWholeDiagramGivesEverythingBackAndTheWindowAnswers)
{
    const int classes = ClassesPerModule();
    std::vector<CClassDiagDoc*> diagrams;
    for (int m = 0; m < 10; ++m)
    {
        diagrams.push_back(AddModule(classes));
        ASSERT_NE(diagrams.back(), nullptr);
    }
    CClassDiagDoc* diagram = diagrams.front();
    const std::size_t drawn = diagram->GetObjectArray().size();
    ASSERT_GE(drawn, std::size_t(2 * classes - 1));
    std::vector<QLMKERNELID> entities;
    for (CObiectGrafic* symbol : diagram->GetObjectArray())
        if (symbol->GetEntityId() != 0) // role texts stand for no entity of their own
            entities.push_back(symbol->GetEntityId());
    CProjectList& tree = frame->GetProjectBar()->GetModelTree();
    auto items = [&]
    {
        int listed = 0;
        for (QLMKERNELID id : entities)
            listed += tree.GetAdapter().ItemOf(id) != nullptr ? 1 : 0;
        return listed;
    };
    const int listedBefore = items();
    ASSERT_GT(listedBefore, 0);

    // The diagram's window active; Select all and Delete, the clients' questions answered Yes.
    ASSERT_NE(SelectAllAndDelete(diagram), nullptr);
    ASSERT_TRUE(diagram->GetObjectArray().empty());
    EXPECT_EQ(items(), 0);

    // Edit > Undo: the window's timers keep running (it answers) whenever the
    // undo lasts, and the busy cursor shows while it works.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(0);
    // The browser's items come back while the undo runs: the cursor then.
    bool busyShown = false;
    auto* treeWidget = static_cast<QTreeWidget*>(tree.GetWidget());
    const QMetaObject::Connection watch = QObject::connect(
        treeWidget->model(), &QAbstractItemModel::rowsInserted,
        [&] { busyShown = busyShown || (QApplication::overrideCursor() != nullptr &&
                                        QApplication::overrideCursor()->shape() == Qt::WaitCursor); });
    ticks = 0;
    QElapsedTimer clock;
    clock.start();
    Choose("&Edit", "&Undo");
    const qint64 undoMs = clock.elapsed();
    timer.stop();
    QObject::disconnect(watch);
    EXPECT_TRUE(busyShown) << "the busy cursor shows while the undo works";
    EXPECT_EQ(diagram->GetObjectArray().size(), drawn);
    for (std::size_t i = 0; i < entities.size(); ++i)
        EXPECT_NE(Kernel().GetEntity(entities[i]), nullptr) << entities[i];
    EXPECT_EQ(items(), listedBefore);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor goes when the undo is done";
    // An undo long enough to be felt lets the window's events through.
    if (undoMs > 1000)
    {
        EXPECT_GT(ticks, 0);
    }
    std::printf("undo of %zu symbols: %lld ms\n", drawn, static_cast<long long>(undoMs));

    Choose("&Edit", "&Redo");
    EXPECT_TRUE(diagram->GetObjectArray().empty());
    Choose("&Edit", "&Undo");
    EXPECT_EQ(diagram->GetObjectArray().size(), drawn);
}

// A Petal file of categories (ten by default): in each, the first class is the base of
// the others, every class has members and is associated with the next one
// (the last of a category with the first of the next).
// With visible, each category also declares the use of the next and the
// previous one.
std::string CategoriesFile(int perCategory, bool visible = false, int categories = 10)
{
    const int classes = categories * perCategory;
    auto qualified = [perCategory](int i)
    { return "\"Logical View::P" + std::to_string(i / perCategory) + "::C" + std::to_string(i) + "\""; };
    std::string text = "(object Petal\n    version 42)\n\n(object Design \"Logical View\"\n"
                       "    root_category (object Class_Category \"Logical View\"\n"
                       "        logical_models (list unit_reference_list\n";
    for (int first = 0; first < classes; first += perCategory)
    {
        text += "(object Class_Category \"P" + std::to_string(first / perCategory) +
                "\"\n logical_models (list unit_reference_list\n";
        for (int i = first; i < first + perCategory; ++i)
        {
            text += "(object Class \"C" + std::to_string(i) + "\"\n";
            if (i != first)
                text += "superclasses (list inheritance_relationship_list (object Inheritance_Relationship supplier " +
                        qualified(first) + "))\n";
            text += "class_attributes (list class_attribute_list (object ClassAttribute \"count\" type \"int\"))\n"
                    "operations (list Operations (object Operation \"run\" result \"double\")))\n"
                    "(object Association \"$UNNAMED$" + std::to_string(i) + "\"\n roles (list role_list\n"
                    "(object Role \"from\" supplier " + qualified(i) + ")\n"
                    "(object Role \"to\" supplier " + qualified((i + 1) % classes) + ")))\n";
        }
        text += ")";
        if (visible)
        {
            const int category = first / perCategory;
            text += "\n visible_categories (list visibility_relationship_list";
            for (int other : {(category + 1) % categories, (category + categories - 1) % categories})
                text += "\n(object Visibility_Relationship supplier \"Logical View::P" + std::to_string(other) + "\")";
            text += ")";
        }
        text += ")\n";
    }
    return text + ")))\n";
}

// An imported project as the user had it: Select all and Delete in one
// category's diagram (its classes have clients in the next category), then
// Undo: everything comes back in every diagram.
TEST_F(LargeDeletionRoad, UndoOfDeletingAnImportedCategoryGivesItBackInEveryDiagram)
{
    const fs::path file = dir / "categories.ptl";
    WriteBytes(file, CategoriesFile(ClassesPerModule()));
    chosenPaths = {file.string()};
    hook.messageBoxes.clear();
    Choose("&File", "Import From Petal File");
    ASSERT_NE(Kernel().GetProject(), nullptr);
    CClassDiagDoc* category = nullptr;
    std::size_t allSymbols = 0;
    for (CGraficDoc* diagram : app->GetOpenDiagrams())
    {
        allSymbols += diagram->GetObjectArray().size();
        if (Kernel().GetName(diagram->GetElementId()) == "P0")
            category = dynamic_cast<CClassDiagDoc*>(diagram);
    }
    ASSERT_NE(category, nullptr);
    const std::size_t drawn = category->GetObjectArray().size();
    ASSERT_GE(drawn, std::size_t(ClassesPerModule()));

    ASSERT_NE(SelectAllAndDelete(category), nullptr);
    ASSERT_TRUE(category->GetObjectArray().empty());

    QElapsedTimer clock;
    clock.start();
    Choose("&Edit", "&Undo");
    std::printf("undo of an imported category (%zu symbols): %lld ms\n", drawn,
                static_cast<long long>(clock.elapsed()));
    EXPECT_EQ(category->GetObjectArray().size(), drawn);
    std::size_t allAfter = 0;
    for (CGraficDoc* diagram : app->GetOpenDiagrams())
        allAfter += diagram->GetObjectArray().size();
    EXPECT_EQ(allAfter, allSymbols);
}

// The user's session on an imported model: Select all and Delete in one
// category's diagram (its classes use and are used by the next and the
// previous category), Undo, Redo, Undo, Redo, Undo; then the rename of a
// class that others use, on its page, and Edit > Undo of the rename. After
// every step each module counts exactly the uses the model gives it, and no
// internal check fails.
TEST_F(LargeDeletionRoad, UseCountsStayExactThroughDeletionUndoRedoAndARename)
{
    const fs::path file = dir / "categories.ptl";
    WriteBytes(file, CategoriesFile(ClassesPerModule(), true, Categories()));
    chosenPaths = {file.string()};
    hook.messageBoxes.clear();
    Choose("&File", "Import From Petal File");
    QLMProject* project = Kernel().GetProject();
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(UseCountCheck::Faults(project), "");
    // Every class but the first category's also has an attribute typed by the
    // first class of the next category and one typed by the first class of
    // the previous (made through the facade, each use counted as a new
    // attribute's page counts it).
    const int perCategory = ClassesPerModule();
    const int classes = Categories() * perCategory;
    for (int i = perCategory; i < classes; ++i)
    {
        auto* cls = dynamic_cast<QLMClass*>(project->FindType(CString(("C" + std::to_string(i)).c_str())));
        ASSERT_NE(cls, nullptr);
        const int first = i - i % perCategory;
        for (int other : {(first + perCategory) % classes, (first + classes - perCategory) % classes})
        {
            const CString typeName(("C" + std::to_string(other)).c_str());
            auto* attribute = dynamic_cast<QLMAttribute*>(
                Kernel().GetEntity(Kernel().AddAttributeTyped("to" + typeName, typeName, cls->GetId())));
            ASSERT_NE(attribute, nullptr);
            ASSERT_EQ(attribute->GetType()->GetName(), typeName);
            attribute->AttachTypeUses(cls);
        }
    }
    // The first category's classes are also associated with the next
    // category's first class: many relations behind one use.
    const CString nextFirst(("C" + std::to_string(perCategory)).c_str());
    for (int i = 0; i + 1 < perCategory; ++i)
    {
        const QLMKERNELID client = project->FindType(CString(("C" + std::to_string(i)).c_str()))->GetId();
        ASSERT_NE(Kernel().AddAssociation(client, project->FindType(nextFirst)->GetId()).first, 0u);
    }
    // The first category's newest class is also the one client of a class
    // of the sixth category: a use with one relation behind it.
    {
        const QLMKERNELID client =
            project->FindType(CString(("C" + std::to_string(perCategory - 1)).c_str()))->GetId();
        const CString sixth(("C" + std::to_string(5 * perCategory)).c_str());
        ASSERT_NE(Kernel().AddAssociation(client, project->FindType(sixth)->GetId()).first, 0u);
    }
    ASSERT_EQ(UseCountCheck::Faults(project), "");
    // The diagram of the categories' owner is open and shows their uses, so a
    // use that goes with the deletion takes its line with it.
    std::size_t useLines = 0;
    for (CGraficDoc* diagram : app->GetOpenDiagrams())
        useLines += Symbols<COMTUse>(diagram).size();
    EXPECT_GE(useLines, 10u);
    reports.clear();
    CClassDiagDoc* category = nullptr;
    for (CGraficDoc* diagram : app->GetOpenDiagrams())
        if (Kernel().GetName(diagram->GetElementId()) == "P0")
            category = dynamic_cast<CClassDiagDoc*>(diagram);
    ASSERT_NE(category, nullptr);
    const std::size_t drawn = category->GetObjectArray().size();
    ASSERT_NE(SelectAllAndDelete(category), nullptr);
    ASSERT_TRUE(category->GetObjectArray().empty());
    EXPECT_EQ(UseCountCheck::Faults(project), "") << "after the deletion";
    const char* steps[] = {"&Undo", "&Redo", "&Undo", "&Redo", "&Undo"};
    for (const char* step : steps)
    {
        Choose("&Edit", step);
        EXPECT_EQ(UseCountCheck::Faults(project), "") << "after " << step;
    }
    EXPECT_EQ(category->GetObjectArray().size(), drawn);

    // C0, the base of its category and the target of the previous category's
    // association, renamed on its page, then the rename undone.
    QLMProjectEntity* used = project->FindType("C0");
    ASSERT_NE(used, nullptr);
    CPropertiesObject::GetPropertiesWnd()->RefreshLater(used);
    RefreshProperties();
    Type(Row<QLineEdit>("Class properties", "Name"), "Base0");
    ASSERT_EQ(used->GetName(), CString("Base0"));
    EXPECT_EQ(UseCountCheck::Faults(project), "") << "after the rename";
    Choose("&Edit", "&Undo");
    EXPECT_EQ(used->GetName(), CString("C0"));
    EXPECT_EQ(UseCountCheck::Faults(project), "") << "after the rename's undo";
    EXPECT_TRUE(reports.empty()) << reports.size() << " internal checks failed, the first " << reports.front();
}

} // namespace
