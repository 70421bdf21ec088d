// Quilma's dialogs where the user left the main window: Tools > Options
// (both its pages) and the stereotype manager (its general page and the
// page of a class's graphics) open centred over it, their controls apart
// and their combo boxes showing their selection.
#include "RoadTestSupport.h"

#include "quilma/kernel/QLMProject.h"
#include "quilma/properties/ui/CSheetStereo.h"
#include "quilma/shell/CMainFrame.h"

#include "tests/framework/ui/DialogTemplateCheck.h"

#include <gmock/gmock.h>

#include <QMenu>
#include <QMenuBar>

namespace
{

CPoint CentreOf(CWnd& w)
{
    CRect r;
    w.GetWindowRect(&r);
    return r.CenterPoint();
}

class DialogPlacementRoad : public RoadTest
{
protected:
    DialogPlacementRoad() { showFrame = false; }
    void SetUp() override
    {
        RoadTest::SetUp();
        // Small enough that a dialog centred over it stays on the screen.
        frame->MoveWindow(300, 200, 440, 420);
        frame->ShowWindow(SW_SHOW);
        const QLMKERNELID module = Kernel().AddTopModule(0);
        ASSERT_NE(app->OpenClassDiagramOf(module), nullptr);
        AfxPumpMessages();
    }
    // The item at the end of the path through the menu bar, chosen as the user does.
    void Choose(std::vector<const char*> path)
    {
        QMenuBar* bar = frame->GetWidget()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QList<QAction*> actions = bar->actions();
        for (std::size_t step = 0; step < path.size(); ++step)
        {
            QAction* found = nullptr;
            for (QAction* a : actions)
                if (a->text().section('\t', 0, 0) == path[step])
                    found = a;
            ASSERT_NE(found, nullptr) << path[step];
            if (step + 1 == path.size())
            {
                ASSERT_TRUE(found->isEnabled()) << path[step];
                found->trigger();
                AfxPumpMessages();
                return;
            }
            ASSERT_NE(found->menu(), nullptr) << path[step];
            emit found->menu()->aboutToShow();
            actions = found->menu()->actions();
        }
    }
    // What the user sees wrong on the sheet's active page.
    void CheckActivePage(CPropertySheet* sheet)
    {
        CPropertyPage* page = sheet->GetActivePage();
        ASSERT_NE(page, nullptr);
        const std::string caption = page->GetCaption().GetString();
        EXPECT_THAT(dialogcheck::Overlaps(*page), ::testing::IsEmpty()) << caption;
        EXPECT_THAT(dialogcheck::CombosHidingTheirText(*page), ::testing::IsEmpty()) << caption;
        pagesSeen.push_back(caption);
    }
    void CheckCentred(CWnd* window)
    {
        EXPECT_LE(std::abs(CentreOf(*window).x - CentreOf(*frame).x), 1);
        EXPECT_LE(std::abs(CentreOf(*window).y - CentreOf(*frame).y), 1);
    }

    std::vector<std::string> pagesSeen;
};

TEST_F(DialogPlacementRoad, OptionsShowsBothPagesCentredWithTheirControlsApartAndTheirChoicesShown)
{
    hook.onSheet = [&](CPropertySheet* sheet) -> INT_PTR
    {
        CheckCentred(sheet);
        CheckActivePage(sheet);
        sheet->SetActivePage(sheet->GetPageCount() - 1);
        CheckActivePage(sheet);
        return IDCANCEL;
    };
    Choose({"&Tools", "&Options..."});
    EXPECT_EQ(pagesSeen, (std::vector<std::string>{"Directories", "&General options"}));
}

TEST_F(DialogPlacementRoad, TheStereotypeManagerShowsItsPagesCentredWithTheirControlsApart)
{
    hook.onSheet = [&](CPropertySheet* opened) -> INT_PTR
    {
        auto* sheet = dynamic_cast<CSheetStereo*>(opened);
        if (sheet == nullptr)
            return IDCANCEL;
        CheckCentred(sheet);
        CheckActivePage(sheet);
        sheet->SelectKindPage(2); // a class's graphics
        sheet->SetActivePage(1);
        CheckActivePage(sheet);
        return IDCANCEL;
    };
    Choose({"&Tools", "Stereotypes", "Stereotype manager ..."});
    EXPECT_EQ(pagesSeen.size(), 2u);
}

} // namespace
