// The application's automation objects as an in-process client reaches them:
// the project and the diagram views by handle, their members, and what calls
// on gone objects and from other threads answer.

#include "AutomationTestSupport.h"

#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/shell/CAddInManager.h"

#include <QTest>

#include <algorithm>
#include <thread>

namespace
{

// Calls the application's automation members by name and compares the answers with the documents,
// views and kernel behind them. Four of the five tests walk from the application object to the
// project and on to its diagrams, after opening and activating a class diagram; the last calls the
// application from a second thread. Object and Number both leave the result code in hr, where the
// next call overwrites it, so a check of hr must follow its own call directly. Number answers -999
// when a call fails.
TEST_F(Automation, AddSimpleClassIsOneUndoableStep)
{
    CGraficDoc* classes = OpenActiveClassDiagram();
    ASSERT_NE(classes, nullptr);
    CComPtr<IDispatch> project = Object(application, "CurrentProject");
    ASSERT_NE(project.p(), nullptr);
    EXPECT_EQ(Number(project, "IdentifyKind", DISPATCH_METHOD), 13);
    CComPtr<IDispatch> diagram = Object(project, "CurrentClassDiagram");
    ASSERT_NE(diagram.p(), nullptr);
    EXPECT_EQ(Number(diagram, "IdentifyKind", DISPATCH_METHOD), 0);
    const std::size_t before = classes->GetObjectArray().size();
    EXPECT_NE(Number(diagram, "AddSimpleClass", DISPATCH_METHOD,
                     {VARIANT("Customer"), VARIANT(LONG(10)), VARIANT(LONG(10))}),
              0);
    // Fatal on purpose: back() below is the new symbol only if exactly one was appended.
    ASSERT_EQ(classes->GetObjectArray().size(), before + 1);
    CObiectGrafic* symbol = classes->GetObjectArray().back();
    EXPECT_EQ(std::string(Kernel().GetEntity(symbol->GetEntityId())->GetName()), "Customer");
    // A total of one shows that the symbol and its entity share a step, and that opening the
    // diagram left none of its own on the stack.
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), 1);
    EXPECT_EQ(std::string(app->GetCommandManager().GetUndoText()), "Undo Add simple class Customer");
    app->OnEditUndo();
    EXPECT_EQ(classes->GetObjectArray().size(), before);
}

TEST_F(Automation, OneProxyPerObjectAndTheReleasePointReadsBack)
{
    CGraficDoc* classes = OpenActiveClassDiagram();
    ASSERT_NE(classes, nullptr);
    CComPtr<IDispatch> project = Object(application, "CurrentProject");
    CComPtr<IDispatch> again = Object(application, "CurrentProject");
    // Both pointers are held while they are compared, so equal addresses mean one and the same
    // object.
    EXPECT_EQ(project.p(), again.p());
    CComPtr<IDispatch> diagram = Object(project, "CurrentClassDiagram");
    ASSERT_NE(diagram.p(), nullptr);
    ViewOf(classes)->SetReleasePoint(CPoint(120, 45));
    EXPECT_EQ(Number(diagram, "XPos"), 120);
    EXPECT_EQ(Number(diagram, "YPos"), 45);
    // Writing one coordinate must keep the other: (120, 45) becomes (120, 7).
    EXPECT_EQ(AfxInvokeByName(diagram, "YPos", DISPATCH_PROPERTYPUT, {VARIANT(LONG(7))}), S_OK);
    EXPECT_EQ(Number(diagram, "XPos"), 120);
    EXPECT_EQ(Number(diagram, "YPos"), 7);
}

TEST_F(Automation, DiagramsListsTheOpenViewsAndBadIndicesReadNull)
{
    ASSERT_NE(OpenActiveClassDiagram(), nullptr);
    ASSERT_NE(app->NewStateDiagram(), nullptr);
    // Counted from the documents themselves, leaving out those that are no CGraficDoc, so that
    // Count is checked against an independent figure.
    LONG open = 0;
    for (CDocument* document : app->GetOpenDocuments())
        open += dynamic_cast<CGraficDoc*>(document) != nullptr ? 1 : 0;
    CComPtr<IDispatch> project = Object(application, "CurrentProject");
    CComPtr<IDispatch> diagrams = Object(project, "Diagrams");
    ASSERT_NE(diagrams.p(), nullptr);
    const LONG count = Number(diagrams, "Count");
    EXPECT_EQ(count, open);
    std::vector<LONG> kinds;
    for (LONG i = 0; i < count; ++i)
    {
        CComPtr<IDispatch> item = Object(diagrams, "Item", DISPATCH_METHOD, {VARIANT(i)});
        ASSERT_NE(item.p(), nullptr);
        kinds.push_back(Number(item, "IdentifyKind", DISPATCH_METHOD));
    }
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), 0), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), 2), kinds.end());
    // Positions run from 0 to count - 1, so count is the first one past the end. Object answers
    // null for a failed call too; only hr tells that these calls succeeded with nothing to return.
    for (LONG bad : {count, LONG(-1)})
    {
        EXPECT_EQ(Object(diagrams, "Item", DISPATCH_METHOD, {VARIANT(bad)}).p(), nullptr);
        EXPECT_EQ(hr, S_OK);
    }
    // Item(Count) reports its internal check.
    EXPECT_EQ(reports.size(), 1u);
    reports.clear();
}

TEST_F(Automation, GoneObjectsAnswerDisconnected)
{
    ASSERT_NE(OpenActiveClassDiagram(), nullptr);
    CComPtr<IDispatch> project = Object(application, "CurrentProject");
    CComPtr<IDispatch> diagram = Object(project, "CurrentClassDiagram");
    ASSERT_NE(diagram.p(), nullptr);
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    EXPECT_EQ(Object(application, "CurrentProject").p(), nullptr);
    struct Call
    {
        IDispatch* on;
        const char* member;
        WORD flags;
        std::vector<VARIANT> args;
    };
    // The table borrows the pointers; project and diagram keep the proxies alive, so the calls
    // reach existing proxies whose objects are gone.
    const Call calls[] = {
        {project, "CurrentClassDiagram", DISPATCH_PROPERTYGET, {}},
        {project, "Name", DISPATCH_PROPERTYGET, {}},
        {diagram, "AddSimpleClass", DISPATCH_METHOD, {VARIANT("X"), VARIANT(LONG(1)), VARIANT(LONG(1))}},
        {diagram, "XPos", DISPATCH_PROPERTYGET, {}},
        {diagram, "Hide", DISPATCH_METHOD, {}},
    };
    for (const Call& call : calls)
        EXPECT_EQ(AfxInvokeByName(call.on, call.member, call.flags, call.args), RPC_E_DISCONNECTED) << call.member;
    // A later project does not revive the handles of the earlier one.
    app->OnNewProject();
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_EQ(AfxInvokeByName(project, "IdentifyKind", DISPATCH_METHOD, {}), RPC_E_DISCONNECTED);
    CComPtr<IDispatch> current = Object(application, "CurrentProject");
    ASSERT_NE(current.p(), nullptr);
    // The old proxy is still held, so the new one cannot have been given its address.
    EXPECT_NE(current.p(), project.p());
    EXPECT_EQ(Number(current, "IdentifyKind", DISPATCH_METHOD), 13);
}

TEST_F(Automation, AnotherThreadsCallIsRefused)
{
    // Starts as S_OK so that a call that never ran could not pass for a refusal.
    HRESULT answered = S_OK;
    std::thread other(
        [&]
        {
            answered = AfxInvokeByName(application, "AddCommand", DISPATCH_METHOD,
                                       {VARIANT("X"), VARIANT("Y"), VARIANT(LONG(0))});
        });
    // Joining first makes the thread's write to answered visible here and keeps the captured
    // locals alive while it runs.
    other.join();
    EXPECT_EQ(answered, RPC_E_WRONG_THREAD);
    // The refusal has to come before any effect: no command was registered.
    EXPECT_TRUE(CAddInManager::GetInstance()->GetCommands().empty());
}

} // namespace
