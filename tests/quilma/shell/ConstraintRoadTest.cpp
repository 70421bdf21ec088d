// A class invariant edited as a user edits it: a class drawn with the class
// tool and clicked, the "Invariants" row's button on its properties page, the
// constraint editor typed into and confirmed; a rejected text lands in the
// output window and comes back on the next opening.

#include "AppTestSupport.h"

#include "quilma/commands/CommandManager.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/dialogs/COstrel.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/ocl/ui/DlgInvariant.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace
{

class ConstraintRoad : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        DlgInvariant::ResetSharedState();
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        module = Kernel().AddTopModule(0);
        static const OwnDiagramKind kind{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true,
                                         true};
        document = dynamic_cast<CClassDiagDoc*>(OpenOwnDiagram(module, Kernel().GetRootModule(), kind));
        ASSERT_NE(document, nullptr);
        AfxPumpMessages();
        CMDIChildWnd* child = frame->MDIGetActive();
        view = child != nullptr ? dynamic_cast<CClassDiagView*>(child->GetActiveView()) : nullptr;
        ASSERT_NE(view, nullptr);
    }
    void ClickAt(CPoint client)
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
        QWidget* surface = area != nullptr ? area->viewport() : view->GetWidget();
        const QPointF local(client.x, client.y);
        for (auto [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                                     std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}})
        {
            QMouseEvent event(type, local, surface->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(surface, &event);
        }
        AfxPumpMessages();
    }
    // The properties window's deferred refresh, run now.
    void Refresh()
    {
        frame->GetProjectBar()->GetPropertiesWindow().OnTimer(CQLMPraxtel::kRefreshTimer);
        AfxPumpMessages();
    }
    // The button of the named row in the properties grid.
    QPushButton* RowButton(const char* label)
    {
        CPraxtel& grid = frame->GetProjectBar()->GetPropertiesWindow().GetPraxtel();
        for (QTreeWidget* tree : CWnd::WidgetOf(grid.GetSafeHwnd())->findChildren<QTreeWidget*>())
            for (QTreeWidgetItem* item : tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive))
                if (auto* button = qobject_cast<QPushButton*>(tree->itemWidget(item, 1)))
                    return button;
        return nullptr;
    }
    // The class drawn with the class tool, clicked, its page shown.
    QLMClass* DrawAndSelectClass()
    {
        ClickTool(ID_TOOL_CLASS);
        ClickAt(CPoint(200, 150));
        QLMClass* cls = nullptr;
        for (CObiectGrafic* object : document->GetObjectArray())
            if (auto* box = dynamic_cast<COMTClass*>(object))
                cls = dynamic_cast<QLMClass*>(Kernel().GetEntity(box->GetEntityId()));
        ClickAt(CPoint(200, 150));
        Refresh();
        return cls;
    }
    // A click on the row's button with the editor scripted: what it showed,
    // then the keys typed over its text, then OK.
    CString EditThroughRow(const char* label, const char* keys)
    {
        CString shown;
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            auto* editor = dynamic_cast<DlgInvariant*>(dialog);
            if (editor == nullptr)
                return IDCANCEL;
            shown = editor->GetExpressionEditor().GetText();
            QWidget* text = CWnd::WidgetOf(editor->GetExpressionEditor().GetSafeHwnd());
            QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(text, keys);
            AfxPumpMessages();
            QTest::mouseClick(CWnd::WidgetOf(editor->GetDlgItem(IDOK)->GetSafeHwnd()), Qt::LeftButton);
            AfxPumpMessages();
            return 0;
        };
        QPushButton* button = RowButton(label);
        EXPECT_NE(button, nullptr) << label;
        if (button != nullptr)
            QTest::mouseClick(button, Qt::LeftButton);
        AfxPumpMessages();
        Refresh();
        return shown;
    }

    CMainFrame* frame = nullptr;
    QLMKERNELID module = 0;
    CClassDiagDoc* document = nullptr;
    CClassDiagView* view = nullptr;
};

} // namespace

TEST_F(ConstraintRoad, AnInvariantTypedInTheEditorIsRejectedThenCorrected)
{
    QLMClass* cls = DrawAndSelectClass();
    ASSERT_NE(cls, nullptr);
    ASSERT_EQ(frame->GetProjectBar()->GetPropertiesWindow().GetObject(), cls);
    const int undo = app->GetCommandManager().GetUndoCount();
    COstrel* output = frame->GetOutputCtrl();
    ASSERT_NE(output, nullptr);
    const LONG errors = output->GetNumberOfErrors();

    EXPECT_EQ(EditThroughRow("Invariants", "1 >"), CString());
    QLMSemanticInfo* invariant = cls->GetInvariant();
    EXPECT_EQ(invariant->IsValid(), 0);
    EXPECT_EQ(invariant->GetTranslation(), CString("<eroneus expression>"));
    EXPECT_EQ(output->GetNumberOfErrors(), errors + 1);
    EXPECT_TRUE(frame->GetOutputBar()->IsWindowVisible());

    // The rejected text comes back; corrected, it is kept with its comment.
    EXPECT_EQ(EditThroughRow("Invariants", "1 > 0 // always"), CString("1 >"));
    EXPECT_EQ(invariant->IsValid(), 1);
    EXPECT_EQ(invariant->GetExpression(), CString("1 > 0 // always"));
    EXPECT_NE(invariant->GetTranslation().Find("bClassInvariant"), -1);
    EXPECT_EQ(output->GetNumberOfErrors(), errors + 1);
    // A constraint edit builds no command.
    EXPECT_EQ(app->GetCommandManager().GetUndoCount(), undo);
}
