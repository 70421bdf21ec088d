#pragma once
// The fixture of the constraint road tests: a model the test builds through
// the kernel, an entity's pages in the properties window, the constraint
// editor opened from a row's button with a script of what the user does
// there, and the code-generation options confirmed as they open.

#include "RoadTestSupport.h"

#include "quilma/dialogs/DLGCodeGeneration.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/ocl/ui/DlgInvariant.h"

#include <QPushButton>
#include <QTest>

#include <functional>

class ConstraintRoadTest : public RoadTest
{
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        DlgInvariant::ResetSharedState();
        auto others = hook.onDialog;
        hook.onDialog = [this, others](CDialog* dialog) -> INT_PTR
        {
            if (dynamic_cast<DLGCodeGeneration*>(dialog) != nullptr)
                return IDOK;
            if (editor && dynamic_cast<DlgInvariant*>(dialog) != nullptr)
                return editor(static_cast<DlgInvariant*>(dialog));
            return others(dialog);
        };
        BuildModel();
        AfxPumpMessages();
    }
    void TearDown() override
    {
        editor = nullptr;
        RoadTest::TearDown();
    }
    // The test's model, made once the application runs.
    virtual void BuildModel() = 0;

    template <class T> T* Get(QLMKERNELID id) { return dynamic_cast<T*>(Kernel().GetEntity(id)); }
    // A top module of that name; its class diagram, opened, shows the classes made in it.
    QLMKERNELID Module(const char* name)
    {
        const QLMKERNELID id = Kernel().AddTopModule(0);
        EXPECT_TRUE(Kernel().GetEntity(id)->Rename(name));
        EXPECT_NE(app->OpenClassDiagramOf(id), nullptr);
        return id;
    }
    // The entity's pages in the properties window.
    void Show(QLMKERNELID id)
    {
        CPropertiesObject::GetPropertiesWnd()->RefreshLater(Kernel().GetEntity(id));
        RefreshProperties();
    }
    // The row's button opens the constraint editor; the script runs there.
    void OpenEditor(QLMKERNELID id, const char* row, std::function<INT_PTR(DlgInvariant*)> script)
    {
        Show(id);
        editor = std::move(script);
        QPushButton* button = Row<QPushButton>(row);
        ASSERT_NE(button, nullptr) << row;
        QTest::mouseClick(button, Qt::LeftButton);
        AfxPumpMessages();
        editor = nullptr;
        RefreshProperties();
    }
    static void Press(CDialog* dialog, UINT id)
    {
        QTest::mouseClick(CWnd::WidgetOf(dialog->GetDlgItem(id)->GetSafeHwnd()), Qt::LeftButton);
        AfxPumpMessages();
    }
    static void TypeOver(DlgInvariant* dialog, const char* text)
    {
        QWidget* widget = CWnd::WidgetOf(dialog->GetExpressionEditor().GetSafeHwnd());
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(widget, text);
        AfxPumpMessages();
    }

    std::function<INT_PTR(DlgInvariant*)> editor;
};
