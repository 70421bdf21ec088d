// Vexalor: the C++ source analyser.
#include "framework/ui/CImageList.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/Resources.h"
#include "vexalor/engine/AnalyserHeap.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/resources/VexalorResources.h"
#include "vexalor/ui/CVexalorApp.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    StartWithHugeHeapPages(argv);
    ShareOneHeap();
    VxlAddResources(*AfxGetAppResources());
    AfxRegisterBitmapTables(*AfxGetAppResources());
    int code = 0;
    std::string programFolder;
    {
        CVexalorApp app;
        code = AfxWinMain(argc, argv);
        programFolder = app.GetProgramFolder();
    }
    // A parse the user stopped may still be running in the tools' libraries:
    // their static objects must not be torn down under it, so the process
    // ends here, with everything of its own already written.
    if (CAnalysisThread::ParsesLeftRunning(programFolder) != 0) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
