// What the started program shows on screen: toolbar images, the status line,
// the main window's size; the ports the windows reach the application by.

#include "AppTestSupport.h"

#include "framework/gdi/CGdiObject.h"
#include "framework/ui/CToolBar.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/LockKeys.h"
#include "quilma/dialogs/CEditToolBar.h"
#include "quilma/dialogs/CFlatToolBar.h"
#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/PropertiesPorts.h"
#include "quilma/shell/CMainFrame.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace
{

using AppWindow = AppTest;

CMainFrame* Frame(CQuilmaApp& app) { return dynamic_cast<CMainFrame*>(app.m_pMainWnd); }

// The pixels of a button's inside (its edges left out) that differ from the button face.
int InkInButton(const QImage& bar, const CRect& button)
{
    const DWORD face = GetSysColor(COLOR_BTNFACE);
    const QRgb faceRgb = qRgb(GetRValue(face), GetGValue(face), GetBValue(face));
    int ink = 0;
    for (int y = button.top + 2; y < button.bottom - 2; ++y)
        for (int x = button.left + 2; x < button.right - 2; ++x)
            if (x < bar.width() && y < bar.height() && (bar.pixel(x, y) & 0xFFFFFF) != (faceRgb & 0xFFFFFF))
                ++ink;
    return ink;
}

TEST_F(AppWindow, EveryToolbarButtonShowsAnImage)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame(*app);
    ASSERT_NE(frame, nullptr);
    const std::pair<const char*, CToolBar*> bars[] = {
        {"standard", frame->GetStandardToolBar()},
        {"tools", frame->GetToolsToolBar()},
        {"format", frame->GetFormatToolBar()},
        {"text", frame->GetTextToolBar()},
    };
    for (const auto& [name, bar] : bars)
    {
        ASSERT_NE(bar, nullptr) << name;
        ASSERT_NE(bar->GetWidget(), nullptr) << name;
        const QImage shown = bar->GetWidget()->grab().toImage();
        int buttons = 0;
        for (int i = 0; i < bar->GetCount(); ++i)
        {
            if (bar->GetButtonStyle(i) & (TBBS_SEPARATOR | TBBS_HIDDEN))
                continue;
            CRect r;
            bar->GetItemRect(i, &r);
            if (r.IsRectEmpty())
                continue;
            ++buttons;
            EXPECT_GE(InkInButton(shown, r), 6) << name << " button " << i << " (command " << bar->GetItemID(i)
                                                << ") shows no image";
        }
        EXPECT_GT(buttons, 0) << name;
    }
}

TEST_F(AppWindow, AToolbarWhoseImagesAreMissingDoesNotLoad)
{
    ASSERT_TRUE(Start());
    // A toolbar resource without a bitmap of its id.
    AfxGetAppResources()->AddToolBar({4711, 16, 15, {57600, 57601}});
    CToolBar bar;
    ASSERT_TRUE(bar.Create(Frame(*app)));
    EXPECT_FALSE(bar.LoadToolBar(4711));
    EXPECT_TRUE(bar.LoadToolBar(305));
    bar.DestroyWindow();
}

TEST_F(AppWindow, TheStatusLineIsIdleOnceTheStartIsDone)
{
    ASSERT_TRUE(Start());
    CStatusBar* status = Frame(*app)->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_STREQ(status->GetPaneText(0).GetString(), "Ready");
    // A new project (the predefined types' library opened again) ends idle too.
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    status->SetPaneText(0, "something else");
    app->OnNewProject();
    ASSERT_NE(Kernel().GetProject(), nullptr);
    EXPECT_STREQ(status->GetPaneText(0).GetString(), "Ready");
}

TEST_F(AppWindow, TheCapsPaneShowsWhileCapsLockIsOn)
{
    ASSERT_TRUE(Start());
    CStatusBar* status = Frame(*app)->GetStatusBar();
    const int caps = status->CommandToIndex(0xE701);
    ASSERT_GT(caps, 0);
    AfxResetLockKeys();
    AfxIdleUpdate();
    EXPECT_EQ(status->GetPaneStyle(caps), SBPS_DISABLED);
    QTest::keyClick(MainFrame()->GetWidget(), Qt::Key_CapsLock);
    AfxIdleUpdate();
    EXPECT_EQ(status->GetPaneStyle(caps), 0u);
    EXPECT_EQ(status->GetPaneStyle(status->CommandToIndex(0xE702)), SBPS_DISABLED);
    AfxResetLockKeys();
}

TEST_F(AppWindow, TheMainWindowOpensOnThreeQuartersOfTheScreen)
{
    ASSERT_TRUE(Start());
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    CRect window;
    Frame(*app)->GetWindowRect(&window);
    EXPECT_EQ(window.Width(), free.width() * 3 / 4);
    EXPECT_EQ(window.Height(), free.height() * 3 / 4);
    EXPECT_EQ(window.left - free.left(), free.right() + 1 - window.right) << "centred across";
    EXPECT_EQ(window.top - free.top(), free.bottom() + 1 - window.bottom) << "centred down";
}

} // namespace

namespace
{

using AppPorts = AppTest;

TEST_F(AppPorts, ThePropertyRowsReachTheOpenDiagramsThroughTheApplication)
{
    ASSERT_TRUE(Start());
    IPropertiesApplication* ports = CPropertiesObject::GetApplication();
    ASSERT_NE(ports, nullptr);
    CMDIChildWnd* active = MainFrame()->MDIGetActive();
    ASSERT_NE(active, nullptr);
    auto* diagram = dynamic_cast<CGraficDoc*>(active->GetActiveDocument());
    ASSERT_NE(diagram, nullptr);
    ASSERT_FALSE(diagram->GetObjectArray().empty());
    const QLMKERNELID shown = diagram->GetObjectAt(0)->GetEntityId();
    ASSERT_NE(shown, 0u);

    // One document per open diagram, the same one when asked again.
    const std::vector<IPropertiesDiagramDocument*> documents = ports->GetDiagramDocuments();
    ASSERT_EQ(documents.size(), app->GetOpenDiagrams().size());
    EXPECT_EQ(ports->GetDiagramDocuments(), documents);
    EXPECT_TRUE(documents.front()->FindSymbolOf(shown));
    EXPECT_FALSE(documents.front()->FindSymbolOf(Kernel().GetRootModule() + 100000));

    // A changed entity marks the diagrams that show it modified.
    diagram->SetModifiedFlag(FALSE);
    app->GetPropertiesObject().UpdateEntityDocuments(shown);
    EXPECT_TRUE(diagram->IsModified());

    // A link row's entity becomes the active diagram's selected one.
    ports->SetSelectedEntityInActiveView(shown);
    EXPECT_EQ(diagram->GetCurrentEntity(), shown);

    // The properties window follows the selection: one symbol shows its
    // entity, none shows the diagram's settings, each after the window's delay.
    QLMProjectEntity* entity = Kernel().GetEntity(shown);
    ASSERT_NE(entity, nullptr);
    CPropertiesObject& properties = app->GetPropertiesObject();
    ASSERT_EQ(ports->GetPropertiesObject(), &properties);
    diagram->SetCurrentEntity(0);
    // A loaded machine may run the delay's timer late: wait for it, bounded.
    diagram->SelectObject(nullptr, nullptr, diagram->GetObjectAt(0), TRUE);
    EXPECT_TRUE(QTest::qWaitFor([&] { return properties.GetShownObject() == entity; }, 10000));
    diagram->DeselectAll(nullptr, nullptr);
    diagram->UpdateProperties();
    EXPECT_TRUE(QTest::qWaitFor([&] { return properties.GetShownObject() == diagram->GetGraphicalInfo(); }, 10000));

    // The application takes its port back when it ends.
    answers = {IDNO};
    app->CloseProject();
    app->m_pMainWnd->DestroyWindow();
    app.reset();
    EXPECT_EQ(CPropertiesObject::GetApplication(), nullptr);
}

} // namespace
