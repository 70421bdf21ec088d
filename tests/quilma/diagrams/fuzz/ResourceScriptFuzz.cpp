// Feeds arbitrary bytes, cut into lines, to the resource-script reader of
// "Insert dialogs...", then stacks, draws and frees the mock-ups it made.

#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/diagrams/ResourceScriptDialogs.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/kernel/GarbageCollector.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Splits the input into script lines, reads them as dialogs, then stacks, draws, hit-tests and
// deletes each result. The dialogs belong to the caller, and the collector is emptied at the end
// of each input. The function here keeps leaks inside the font and Qt libraries out of the leak
// report.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\nleak:libQt6Core\nleak:libQt6Gui\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<CString> lines;
    std::string line;
    for (std::size_t i = 0; i < size; ++i)
    {
        if (data[i] == '\n')
        {
            lines.emplace_back(line.c_str());
            line.clear();
        }
        else if (data[i] != '\r')
            line += char(data[i]);
    }
    // The rest after the last newline is a line as well, so even empty input hands the reader one
    // empty line.
    lines.emplace_back(line.c_str());
    std::vector<CDialogObject*> dialogs = ReadResourceDialogs(lines);
    StackDialogMockups(dialogs);
    RecordingDevice device(CSize(200, 200));
    CDC dc;
    dc.SetDevice(&device);
    for (CDialogObject* dialog : dialogs)
    {
        dialog->Draw(&dc, TRUE);
        dialog->HitTestPart(0, 0);
        delete dialog;
    }
    GarbageCollector::GetInstance()->FreeAll();
    return 0;
}
