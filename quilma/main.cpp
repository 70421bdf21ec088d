// Quilma: the UML modelling workbench.
#include "framework/ui/CWinApp.h"
#include "framework/ui/Resources.h"
#include "quilma/resources/ui/QuilmaFrameResources.h"
#include "quilma/resources/ui/QuilmaMenus.h"
#include "quilma/shell/CQuilmaApp.h"

int main(int argc, char** argv)
{
    QlmAddMenus(*AfxGetAppResources());
    QlmAddFrameResources(*AfxGetAppResources());
    CQuilmaApp app;
    return AfxWinMain(argc, argv);
}
