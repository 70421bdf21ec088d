/*
 * Adds the menu and frame resources before AfxWinMain runs, and returns -1 without starting it
 * when app is not the object AfxGetApp reports.
 */
#include "quilma/shell/QuilmaMain.h"

#include "framework/ui/CWinApp.h"
#include "framework/ui/Resources.h"
#include "quilma/resources/ui/QuilmaFrameResources.h"
#include "quilma/resources/ui/QuilmaMenus.h"
#include "quilma/shell/CQuilmaApp.h"

int QuilmaMain(int argc, char** argv, CQuilmaApp& app)
{
    QlmAddMenus(*AfxGetAppResources());
    QlmAddFrameResources(*AfxGetAppResources());
    if (AfxGetApp() != &app) return -1; // the one application object of the process
    return AfxWinMain(argc, argv);
}
