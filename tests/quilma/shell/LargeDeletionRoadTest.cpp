// A large deletion and its undo, as a user meets them: ten modules, each
// with its class diagram open, classes in inheritance chains with
// associations; Edit > Select all and Delete in one diagram, then Edit > Undo
// and Edit > Redo through the menu bar. The undo gives every symbol, class and
// browser item back, shows the busy cursor while it works and lets the window
// answer (its timers run) when it lasts.

#include "RoadTestSupport.h"

#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewInheritance.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/dialogs/DLGClients.h"
#include "quilma/graphics/CNod.h"
#include "quilma/shell/CProjectList.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdlib>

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
    CommandManager& Manager() { return app->GetCommandManager(); }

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
                EXPECT_TRUE(Manager().Execute(new CmdNewInheritance(document, box, previous, nullptr, nullptr, 1)));
            if (first != nullptr && i % 5 == 0)
                EXPECT_TRUE(Manager().Execute(new CmdNewAssociation(document, box, first, nullptr, nullptr, 1)));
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
    CGraficView* view = dynamic_cast<CGraficView*>(app->FindDiagramView(diagram->GetElementId()));
    ASSERT_NE(view, nullptr);
    view->GetParentFrame()->ActivateFrame();
    AfxPumpMessages();
    hook.onDialog = [](CDialog*) -> INT_PTR { return IDOK; };
    Choose("&Edit", "Select &all");
    Choose("&Edit", "&Delete");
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
        EXPECT_GT(ticks, 0);
    std::printf("undo of %zu symbols: %lld ms\n", drawn, static_cast<long long>(undoMs));

    Choose("&Edit", "&Redo");
    EXPECT_TRUE(diagram->GetObjectArray().empty());
    Choose("&Edit", "&Undo");
    EXPECT_EQ(diagram->GetObjectArray().size(), drawn);
}

} // namespace
