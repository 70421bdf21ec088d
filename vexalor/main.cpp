// Vexalor: the C++ source analyser.
#include "framework/ui/CImageList.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/Resources.h"
#include "vexalor/resources/VexalorResources.h"
#include "vexalor/ui/CVexalorApp.h"

int main(int argc, char** argv)
{
    VxlAddResources(*AfxGetAppResources());
    AfxRegisterBitmapTables(*AfxGetAppResources());
    CVexalorApp app;
    return AfxWinMain(argc, argv);
}
