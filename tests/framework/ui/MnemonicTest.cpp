// Mnemonics of the controls a dialog template makes: "&X" underlines X and
// Alt+X reaches the control, "&&" shows one "&"; the window text stays as
// the template gives it. Also what a message box does where no window shows.
#include "framework/ui/CDialog.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace {

void EnsureMnemonicApp()
{
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

constexpr UINT kTemplate = 391;

void AddTemplate()
{
    static bool done = false;
    if (done) return;
    done = true;
    DialogResource d;
    d.nID = kTemplate;
    d.style = WS_POPUP | WS_CAPTION;
    d.cx = 220;
    d.cy = 100;
    d.caption = "Choose Folder";
    d.items = {{"STATIC", "&Folder name:", 0xFFFF, 7, 7, 80, 10, WS_VISIBLE, 0},
               {"EDIT", "", 1001, 90, 5, 120, 12, WS_VISIBLE | WS_TABSTOP, 0},
               {"STATIC", "Fish && Chips", 0xFFFF, 7, 25, 80, 10, WS_VISIBLE, 0},
               {"STATIC", "Tom && &Jerry", 0xFFFF, 7, 40, 80, 10, WS_VISIBLE, 0},
               {"EDIT", "", 1002, 90, 38, 120, 12, WS_VISIBLE | WS_TABSTOP, 0},
               {"STATIC", "R&&D as is", 0xFFFF, 7, 55, 80, 10, WS_VISIBLE | SS_NOPREFIX, 0},
               {"BUTTON", "&Add", 1003, 7, 75, 50, 14, WS_VISIBLE | WS_TABSTOP, 0},
               {"BUTTON", "Salt && Pepper", 1004, 60, 75, 80, 14, WS_VISIBLE | WS_TABSTOP, 0}};
    AfxGetAppResources()->AddDialog(d);
}

// A label as it paints.
QImage Picture(QWidget* label)
{
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label->render(&image);
    return image;
}

// A plain label of the same font, size and alignment showing the text as it is.
QImage PlainPicture(QLabel* like, const QString& text)
{
    QLabel plain;
    plain.setFont(like->font());
    plain.setAlignment(like->alignment());
    plain.setWordWrap(like->wordWrap());
    plain.setTextFormat(Qt::PlainText);
    plain.setText(text);
    plain.resize(like->size());
    plain.setPalette(like->palette());
    return Picture(&plain);
}

// The columns in which two pictures of one size differ.
std::pair<int, int> DifferingColumns(const QImage& a, const QImage& b)
{
    int first = -1, last = -1;
    for (int x = 0; x < a.width(); ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST(Mnemonic, TemplateLabelsAndButtonsShowTheirMnemonicsAndOneAmpersandForTwo)
{
    EnsureMnemonicApp();
    AddTemplate();
    CScriptedModalHook hook;
    CModalHook* previous = AfxSetModalHook(&hook);
    bool checked = false;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        dialog->ShowWindow(SW_SHOW);
        QWidget* top = dialog->GetWidget();
        QList<QLabel*> labels = top->findChildren<QLabel*>();
        std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        EXPECT_EQ(labels.size(), 4);
        if (labels.size() != 4) return IDCANCEL;
        auto* folder = qobject_cast<QLineEdit*>(dialog->GetDlgItem(1001)->GetWidget());
        auto* second = qobject_cast<QLineEdit*>(dialog->GetDlgItem(1002)->GetWidget());

        // The label's own text stays as the template has it.
        EXPECT_EQ(labels[0]->text(), "&Folder name:");

        // "&&" shows one "&": as a plain label showing "Fish & Chips".
        EXPECT_EQ(Picture(labels[1]), PlainPicture(labels[1], "Fish & Chips"));
        // "&F" shows "Folder name:" with only the F marked: no "&" anywhere.
        const QImage folderPicture = Picture(labels[0]);
        const QImage plainFolder = PlainPicture(labels[0], "Folder name:");
        const auto [first, last] = DifferingColumns(folderPicture, plainFolder);
        const int fWidth = labels[0]->fontMetrics().horizontalAdvance('F');
        EXPECT_TRUE(first < 0 || last <= fWidth + 1) << first << " " << last;
        // Without prefix processing the text shows as it is.
        EXPECT_EQ(Picture(labels[3]), PlainPicture(labels[3], "R&&D as is"));

        // Alt+F and Alt+J take the focus to the control after the label.
        top->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(top));
        QTest::keyClick(top, Qt::Key_J, Qt::AltModifier);
        EXPECT_TRUE(second->hasFocus());
        QTest::keyClick(top, Qt::Key_F, Qt::AltModifier);
        EXPECT_TRUE(folder->hasFocus());

        // Buttons: "&Add" is Alt+A, "&&" one "&".
        auto* add = qobject_cast<QAbstractButton*>(dialog->GetDlgItem(1003)->GetWidget());
        auto* salt = qobject_cast<QAbstractButton*>(dialog->GetDlgItem(1004)->GetWidget());
        EXPECT_EQ(QKeySequence::mnemonic(add->text()), QKeySequence(Qt::ALT | Qt::Key_A));
        EXPECT_TRUE(QKeySequence::mnemonic(salt->text()).isEmpty());
        checked = true;
        return IDOK;
    };
    CDialog dialog(kTemplate);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    AfxSetModalHook(previous);
}

// A caption with a mnemonic (a dialog whose caption is also a menu item's
// text) shows without the "&" in the title bar; the window text stays the
// template's.
TEST(Mnemonic, ATitleShowsTheCaptionWithoutTheMnemonic)
{
    EnsureMnemonicApp();
    DialogResource d;
    d.nID = kTemplate + 1;
    d.style = WS_POPUP | WS_CAPTION;
    d.cx = 100;
    d.cy = 40;
    d.caption = "&Code generation options";
    d.items = {{"BUTTON", "OK", IDOK, 7, 7, 50, 14, WS_VISIBLE | WS_TABSTOP, 0}};
    AfxGetAppResources()->AddDialog(d);
    CScriptedModalHook hook;
    CModalHook* previous = AfxSetModalHook(&hook);
    std::string title;
    std::string text;
    std::string retitled;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        title = dialog->GetWidget()->windowTitle().toStdString();
        CString caption;
        dialog->GetWindowText(caption);
        text = caption.GetString();
        dialog->SetWindowText("Fish && &Chips");
        retitled = dialog->GetWidget()->windowTitle().toStdString();
        return IDOK;
    };
    CDialog dialog(kTemplate + 1);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(title, "Code generation options");
    EXPECT_EQ(text, "&Code generation options");
    EXPECT_EQ(retitled, "Fish & Chips");
    AfxSetModalHook(previous);
}

TEST(Mnemonic, AMessageBoxWhereNoWindowShowsWritesToStandardErrorAndAnswersAsIfClosed)
{
    EnsureMnemonicApp();
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    CModalHook* previous = AfxSetModalHook(nullptr);
    const CString title = AfxGetAppTitle();
    AfxSetAppTitle("Quilma");
    const struct
    {
        UINT type;
        int answer;
    } rows[] = {{MB_OK | MB_ICONERROR, IDOK}, {MB_YESNOCANCEL, IDCANCEL}, {MB_YESNO, IDYES},
                {MB_YESNO | MB_DEFBUTTON2, IDNO}};
    for (const auto& row : rows) {
        testing::internal::CaptureStderr();
        const int answer = AfxMessageBox("Unexpected end of file while reading /x.prj.", row.type);
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, row.answer) << row.type;
        EXPECT_EQ(written, "Quilma: Unexpected end of file while reading /x.prj.\n");
    }
    AfxSetAppTitle(title);
    AfxSetModalHook(previous);
}

} // namespace
