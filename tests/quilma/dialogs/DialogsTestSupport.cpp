/*
 * Creates the one Qt application the dialog tests share and adds the menu and frame resources;
 * function statics make later calls do nothing.
 */
#include "DialogsTestSupport.h"

#include "framework/ui/Resources.h"
#include "quilma/resources/ui/QuilmaFrameResources.h"
#include "quilma/resources/ui/QuilmaMenus.h"

#include <QApplication>

void EnsureDialogsApp()
{
    // QApplication keeps referring to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "test_quilma_dialogs";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    static bool resources = [] {
        QlmAddMenus(*AfxGetAppResources());
        QlmAddFrameResources(*AfxGetAppResources());
        return true;
    }();
    (void)app;
    (void)resources;
}
