// Any bytes as a resource script: every dialog read has a caption when it
// has an identifier, and the dialogs stack downwards.

#include "quilma/codegen/RCAnaliser.h"

#include <cstddef>
#include <cstdint>
#include <climits>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RCAnaliser analiser("", "", 0);
    analiser.AnalyseText(CString(std::string_view(reinterpret_cast<const char*>(data), size)));
    long long offset = 0;
    for (const RCDialogTemplate& dialog : analiser.GetDialogs())
    {
        if (dialog.caption.IsEmpty() && !dialog.identifier.IsEmpty())
            std::abort();
        // Stacked downwards, 15 apart, centred on their own height.
        const long long centre = -offset - dialog.height / 2;
        if (centre >= INT_MIN && centre <= INT_MAX && dialog.centreY != centre)
            std::abort();
        offset += dialog.height + 15;
    }
    return 0;
}
