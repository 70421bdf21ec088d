// Every dialog template of Quilma, opened as the user meets it: no two
// controls drawn over one another (a group box holds its members), every
// closed combo box shows its selection, every text stays readable when its
// control is greyed, Esc ends the dialog with IDCANCEL and the keyboard is in
// the dialog when it opens. A new template is in
// the table as soon as the resources hold it.
#include "quilma/resources/ui/QuilmaFrameResources.h"

#include "tests/framework/ui/DialogTemplateCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "test_quilma_resources";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

std::vector<UINT> TemplateIds()
{
    App(); // the resources may draw their pictures
    CResourceModule module("QuilmaDialogTemplates");
    QlmAddFrameResources(module);
    return module.DialogIds();
}

class QuilmaDialogTemplates : public ::testing::TestWithParam<UINT>
{
protected:
    static void SetUpTestSuite()
    {
        App();
        static const bool filled = (QlmAddFrameResources(*AfxGetAppResources()), true);
        (void)filled;
    }
};

TEST_P(QuilmaDialogTemplates, ControlsKeepApartAndShowTheirTexts)
{
    dialogcheck::OpenTemplate open(GetParam());
    ASSERT_NE(open.Dialog(), nullptr);
    EXPECT_THAT(dialogcheck::Overlaps(*open.Dialog()), ::testing::IsEmpty());
    EXPECT_THAT(dialogcheck::CombosHidingTheirText(*open.Dialog()), ::testing::IsEmpty());
    EXPECT_THAT(dialogcheck::TextsLostWhenGreyed(*open.Dialog()), ::testing::IsEmpty());
}

TEST_P(QuilmaDialogTemplates, EscapeCancelsWithTheKeyboardInTheDialog)
{
    const dialogcheck::EscapeOutcome outcome = dialogcheck::PressEscape(GetParam());
    EXPECT_EQ(outcome.result, IDCANCEL);
    EXPECT_TRUE(outcome.keyboardInside);
}

INSTANTIATE_TEST_SUITE_P(All, QuilmaDialogTemplates, ::testing::ValuesIn(TemplateIds()),
                         [](const ::testing::TestParamInfo<UINT>& info) {
                             return "Template" + std::to_string(info.param);
                         });

} // namespace
