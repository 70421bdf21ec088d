// Any bytes as a ClassWizard file, and the same bytes as the sources of the
// classes it names: reading ends with 0 or 1 and the zone readers give whole
// entries.

#include "quilma/codegen/CLWAnaliser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    CLWAnaliser analiser;
    analiser.ReadSectionsFrom(bytes);
    const int result = analiser.Analyse();
    if (result != 0 && result != 1)
        std::abort();
    int classes = 0;
    for (POSITION p = analiser.GetMap1()->GetStartPosition(); p != nullptr && classes < 8; ++classes)
    {
        CString name, description;
        analiser.GetMap1()->GetNextAssoc(p, name, description);
        CLWAnaliser::ReadMessageMapEntries(bytes, name);
        CLWAnaliser::ReadDataMemberEntries(bytes, name);
        CLWAnaliser::ReadDataMapEntries(bytes, name);
    }
    for (const auto& entry : CLWAnaliser::ReadMessageMapEntries(bytes, "CMyDlg"))
        if (entry.message.IsEmpty() && (entry.code.IsEmpty() || entry.controlId.IsEmpty()))
            std::abort();
    for (const auto& member : CLWAnaliser::ReadDataMemberEntries(bytes, "CMyDlg"))
        if (member.type.IsEmpty() || member.name.IsEmpty())
            std::abort();
    CLWAnaliser::ReadDataMapEntries(bytes, "CMyDlg");
    return 0;
}
