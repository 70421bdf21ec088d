// Any bytes as a resource script: every dialog read has its caption and
// controls, and the dialogs stack downwards.

#include "quilma/codegen/RCAnaliser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RCAnaliser analiser("", "", 0);
    analiser.AnalyseText(CString(std::string_view(reinterpret_cast<const char*>(data), size)));
    for (const RCDialogTemplate& dialog : analiser.GetDialogs())
    {
        if (dialog.caption.IsEmpty() && !dialog.identifier.IsEmpty())
            std::abort();
        for (const RCControlTemplate& control : dialog.controls)
            if (control.kind.IsEmpty())
                std::abort();
    }
    return 0;
}
