// Any bytes as the message-handler database: it is refused or read, and
// every value read is at most 255 bytes.

#include "quilma/codegen/CLWConfigEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

// Writes the input to a file, since the engine opens its database by path, then reads the records
// back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The process number keeps parallel fuzzing processes off each other's file.
    static const std::string path = "/tmp/qlm_fuzz_messagedb_" + std::to_string(::getpid()) + ".mdb";
    {
        // The inner block closes the stream, so the bytes are on file before the engine opens it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    {
        CLWConfigEngine engine(path.c_str());
        std::vector<CMessageRecord> records;
        // Only records reported from a database that is not open count as a failure.
        if (engine.GetRecords(records) != engine.IsOpen() && !engine.IsOpen())
            std::abort();
        for (const CMessageRecord& r : records)
            if (r.owner.GetLength() > 255 || r.title.GetLength() > 255 || r.description.GetLength() > 255 ||
                r.extra.GetLength() > 255)
                std::abort();
    }
    ::unlink(path.c_str());
    return 0;
}
