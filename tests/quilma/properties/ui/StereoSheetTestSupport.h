/*
 * Opens the real stereotype sheet in a test without a modal loop that waits for a user. RunSheet
 * installs a hook and calls DoModal; the hook stores the opened sheet and its general page, sends
 * one timer message and runs the test's body. The body acts through the helpers, which find
 * controls by id and pump messages after each action. Both pointers are null again once RunSheet
 * returns, so what happened in the sheet is checked inside the body and what was stored in the
 * model can be checked after it.
 */
#pragma once
// The stereotype windows' fixture: a model (the module "Shop" with the
// class "Order", its attribute and method), Quilma's dialog templates, and
// scripted modal answers. The driver presses the sheet's controls as the
// user does and sends the sheet's timer instead of waiting for it.

#include "tests/quilma/kernel/ModelTestSupport.h"

#include "framework/ui/CComboBox.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"
#include "quilma/kernel/PropertiesRegistration.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/kernel/StereotypeManager.h"
#include "quilma/properties/ui/CSheetStereo.h"
#include "quilma/properties/ui/CStereoGeneralPage.h"
#include "quilma/resources/ui/QuilmaFrameResources.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>

// Called from every SetUp, but the function's statics make the application and add the resources
// once per process.
inline void EnsureStereoApp()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so neither may
    // be an ordinary local.
    static int argc = 1;
    static char name[] = "test_quilma_properties_ui";
    static char* argv[] = {name, nullptr};
    // Qt reads the platform when the application is constructed, so this must come first. A value
    // already set is kept, which lets the tests run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = QApplication::instance() != nullptr
                                   ? static_cast<QApplication*>(QApplication::instance())
                                   : new QApplication(argc, argv);
    static bool resources = [] {
        QlmAddFrameResources(*AfxGetAppResources());
        return true;
    }();
    (void)app;
    (void)resources;
}

class StereoWindowsTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is made.
        EnsureStereoApp();
        ModelTest::SetUp();
        QLMRegisterPropertiesClasses();
        BuildShop();
        manager = StereotypeManager::GetInstance();
    }
    void TearDown() override
    {
        // The pointer in manager ends with the instance released here. The next SetUp fetches a
        // new one.
        StereotypeManager::ReleaseInstance();
        ModelTest::TearDown();
    }
    Stereotype* Make(QLMProjectEntity* owner, int kind, const char* name)
    {
        auto* stereotype = new Stereotype(owner);
        stereotype->SetKind(kind);
        // The name has to be free in the owner's context. Tests that make the same name in a loop
        // remove the stereotype after each turn.
        EXPECT_TRUE(stereotype->SetName(name)) << name;
        manager->Add(stereotype);
        return stereotype;
    }

    // Runs the sheet; the body acts while it is open, then "Exit" closes it.
    void RunSheet(const std::function<void()>& body)
    {
        // The lambda refers to body, which is valid during the call to RunSheet. Each call
        // installs its own before DoModal.
        hook.onSheet = [&](CPropertySheet* opened) -> INT_PTR
        {
            sheet = dynamic_cast<CSheetStereo*>(opened);
            page = sheet != nullptr ? sheet->GetGeneralPage() : nullptr;
            if (sheet != nullptr && page != nullptr)
            {
                Tick();
                body();
            }
            return IDCANCEL;
        };
        CSheetStereo stereo("Stereotypes", nullptr, 0);
        stereo.DoModal();
        sheet = nullptr;
        page = nullptr;
    }

    // ---- the user's hands
    void Tick()
    {
        // SendMessage returns after the handler has run, so the timer's work is done when the pump
        // starts.
        sheet->SendMessage(WM_TIMER, 1);
        AfxPumpMessages();
    }
    CWnd* Control(CWnd* on, int id) { return on->GetDlgItem(id); }
    void Click(CWnd* on, int id)
    {
        CWnd* control = Control(on, id);
        ASSERT_NE(control, nullptr) << id;
        CRect r;
        control->GetClientRect(&r);
        QTest::mouseClick(control->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(r.Width() / 2, r.Height() / 2));
        AfxPumpMessages();
    }
    void Choose(CWnd* on, int id, const char* text)
    {
        auto* combo = dynamic_cast<CComboBox*>(Control(on, id));
        ASSERT_NE(combo, nullptr) << id;
        const int index = combo->FindStringExact(-1, text);
        ASSERT_GE(index, 0) << text;
        auto* widget = static_cast<QComboBox*>(combo->GetWidget());
        widget->setCurrentIndex(index);
        // setCurrentIndex from code does not emit activated, which Qt keeps for a choice by the
        // user, so it is emitted by hand.
        emit widget->activated(index);
        AfxPumpMessages();
    }
    void Type(CWnd* on, int id, const char* text)
    {
        auto* edit = qobject_cast<QLineEdit*>(Control(on, id)->GetWidget());
        ASSERT_NE(edit, nullptr) << id;
        edit->selectAll();
        QTest::keyClicks(edit, text);
        AfxPumpMessages();
    }
    void Select(Stereotype* stereotype)
    {
        CListBox& list = page->GetList();
        for (int i = 0; i < list.GetCount(); ++i)
            if (reinterpret_cast<Stereotype*>(list.GetItemData(i)) == stereotype)
                list.SetCurSel(i);
        // The row was set from code and not by a click. The timer message gives the sheet its
        // chance to see the new selection.
        Tick();
    }
    void Apply()
    {
        // The tick comes first so that the timer has seen the latest edits when the button is
        // clicked.
        Tick();
        Click(sheet, int(ID_APPLY_NOW));
    }
    CString Text(CWnd* on, int id)
    {
        CString text;
        Control(on, id)->GetWindowText(text);
        return text;
    }
    bool Enabled(CWnd* on, int id) { return Control(on, id)->IsWindowEnabled() != FALSE; }
    CString ComboText(CWnd* on, int id)
    {
        auto* combo = dynamic_cast<CComboBox*>(Control(on, id));
        CString text;
        // No selection gives an empty text, and so does a control that is not a combo box.
        if (combo != nullptr && combo->GetCurSel() >= 0)
            combo->GetLBText(combo->GetCurSel(), text);
        return text;
    }
    std::vector<std::string> ListTexts()
    {
        std::vector<std::string> texts;
        CListBox& list = page->GetList();
        for (int i = 0; i < list.GetCount(); ++i)
        {
            CString text;
            list.GetText(i, text);
            texts.emplace_back(text.GetString());
        }
        return texts;
    }

    StereotypeManager* manager = nullptr;
    // Collects message boxes over the whole test, across several sheets, until a test clears them.
    CScriptedModalHook hook;
    CSheetStereo* sheet = nullptr;
    CStereoGeneralPage* page = nullptr;
};
