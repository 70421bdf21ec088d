// Print preview: the view's pages drawn by its own printing, one or two at a
// time, paging, and printing from the preview.
#include "tests/framework/ui/UiTestApp.h"
#include "framework/gdi/CBrush.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CPreviewView.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

const COLORREF kPageColours[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};

// Logs each printing callback in order, so the tests can see which pages were drawn and when
// printing began and ended. The fixture must set log before any printing, since the callbacks use
// it unchecked.
class CPagesView : public CView
{
public:
    std::vector<std::string>* log = nullptr;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        // The last page is set before the base preparation, so the print job and the preview know
        // the range of 3 pages when they start.
        pInfo->SetMaxPage(3);
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC*, CPrintInfo* pInfo) override { log->push_back(pInfo->m_bPreview ? "begin preview" : "begin"); }
    void OnEndPrinting(CDC*, CPrintInfo*) override { log->push_back("end"); }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        EXPECT_TRUE(pDC->IsPrinting());
        CRect r = pInfo->m_rectDraw;
        // Takes a quarter off every side, so 400 across becomes the middle 200. The centre pixel
        // then carries the page's colour, which is what Centre reads.
        r.DeflateRect(r.Width() / 4, r.Height() / 4);
        // Pages count from 1 and the colours from 0: page 1 takes entry 0 and page 3 entry 2.
        pDC->FillSolidRect(&r, kPageColours[(pInfo->m_nCurPage - 1) % 3]);
        log->push_back("page " + std::to_string(pInfo->m_nCurPage));
    }
    void OnDraw(CDC*) override {}
};

COLORREF Centre(const QImage* image)
{
    // RGB() leaves the top byte zero, so this value for a missing image never equals a page
    // colour.
    if (!image) return 0xFFFFFFFF;
    QRgb p = image->pixel(image->width() / 2, image->height() / 2);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// A frame holding a view of pages that logs what printing asks of it.
class PrintPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "preview", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
        view = new CPagesView;
        view->log = &log;
        ASSERT_TRUE(
            view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
    }

    // The Qt application comes before the program's.
    const bool qtReady = [] { EnsureApp(); return true; }();
    CWinApp app{"Preview"};
    CFrameWnd* frame = nullptr;
    std::vector<std::string> log;
    CPagesView* view = nullptr;
};

} // namespace

TEST_F(PrintPreview, PagesOneOrTwoAtATimeAndPrinting)
{

    CPreviewView* preview = CPreviewView::DoPrintPreview(view);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPageCount(), 3u);
    EXPECT_EQ(preview->GetPagesShown(), 2u);
    EXPECT_STREQ(preview->GetPageDescription().GetString(), "Pages 1-2");
    ASSERT_NE(preview->GetPageImage(1), nullptr);
    EXPECT_EQ(preview->GetPageImage(0)->size(), QSize(595, 842));
    EXPECT_EQ(Centre(preview->GetPageImage(0)), kPageColours[0]);
    EXPECT_EQ(Centre(preview->GetPageImage(1)), kPageColours[1]);
    CRect first = preview->GetPageRect(0);
    CRect second = preview->GetPageRect(1);
    EXPECT_LT(first.right, second.left);
    EXPECT_EQ(first.Size(), second.Size());
    // Only the two pages shown have been drawn; page 3 waits until paging reaches it.
    EXPECT_EQ(log, (std::vector<std::string>{"begin preview", "page 1", "page 2"}));

    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    EXPECT_STREQ(preview->GetPageDescription().GetString(), "Pages 2-3");
    // GetPageImage takes the place on screen, not the page number: with pages 2-3 shown, place 1
    // holds page 3.
    EXPECT_EQ(Centre(preview->GetPageImage(1)), kPageColours[2]);
    EXPECT_FALSE(preview->GetDlgItem(AFX_ID_PREVIEW_NEXT)->IsWindowEnabled());
    // Sent straight to the preview, this gets past the disabled button, so the command handler has
    // to keep the limit itself.
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT); // no further
    EXPECT_STREQ(preview->GetPageDescription().GetString(), "Pages 2-3");

    // Switches between one and two pages and keeps the first page shown, so "Pages 2-3" becomes
    // "Page 2". The second place is then empty and the button offers the other mode.
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_STREQ(preview->GetPageDescription().GetString(), "Page 2");
    EXPECT_EQ(preview->GetPageImage(1), nullptr);
    CString label;
    preview->GetDlgItem(AFX_ID_PREVIEW_NUMPAGE)->GetWindowText(label);
    EXPECT_STREQ(label.GetString(), "&Two Page");
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    // Next has moved to page 3, where two pages would run to a page 4 that does not exist, so the
    // preview steps back to 2-3.
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE); // two pages from the last: back one
    EXPECT_STREQ(preview->GetPageDescription().GetString(), "Pages 2-3");
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PREV);
    EXPECT_STREQ(preview->GetPageDescription().GetString(), "Pages 1-2");
    EXPECT_FALSE(preview->GetDlgItem(AFX_ID_PREVIEW_PREV)->IsWindowEnabled());

    // Print closes the preview and asks the view's Print question.
    CScriptedModalHook hook;
    int printAsked = 0;
    hook.onCommon = [&](CCommonDialog* d) -> INT_PTR {
        if (dynamic_cast<CPrintDialog*>(d)) ++printAsked;
        // Cancelling the question means no real print starts, so the log gets the preview's "end"
        // but no "begin".
        return IDCANCEL;
    };
    log.clear();
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT);
    EXPECT_EQ(printAsked, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"end"}));
    frame->DestroyWindow();
}

TEST_F(PrintPreview, EscapeClosesThePreviewWhereverTheKeyboardIsInIt)
{
    for (bool onAButton : {false, true}) {
        CPreviewView* preview = CPreviewView::DoPrintPreview(view);
        ASSERT_NE(preview, nullptr);
        // The handle is kept because the pointer must not be used once Escape has closed the
        // preview; looking the handle up then shows whether the window is gone.
        HWND shown = preview->GetSafeHwnd();
        QWidget* target = onAButton ? preview->GetDlgItem(AFX_ID_PREVIEW_NEXT)->GetWidget() : preview->GetWidget();
        log.clear();
        QTest::keyClick(target, Qt::Key_Escape);
        // Lets messages still waiting run, so that a close finished by a posted message is
        // complete before the checks.
        AfxPumpMessages();
        EXPECT_EQ(CWnd::FromHandle(shown), nullptr) << (onAButton ? "from a button" : "from the preview");
        EXPECT_EQ(log, (std::vector<std::string>{"end"}));
    }
    frame->DestroyWindow();
}
