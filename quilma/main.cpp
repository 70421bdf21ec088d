// Quilma: the UML modelling workbench.
#include "quilma/shell/CQuilmaApp.h"
#include "quilma/shell/QuilmaMain.h"

int main(int argc, char** argv)
{
    CQuilmaApp app;
    return QuilmaMain(argc, argv, app);
}
