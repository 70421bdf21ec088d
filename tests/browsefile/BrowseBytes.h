// Builds browse-file bytes by hand, field by field, independently of the library's writer.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace bytes {

using Bytes = std::string;

// Bitwise CRC-32 (reflected 0xEDB88320), written here so expected bytes never use the library.
inline uint32_t Crc32(const Bytes& data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

inline Bytes U8(unsigned v)
{
    return Bytes(1, char(v & 0xFF));
}

inline Bytes U16(unsigned v)
{
    return Bytes{char(v & 0xFF), char(v >> 8 & 0xFF)};
}

inline Bytes U32(uint32_t v)
{
    return Bytes{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

// Packed string: 16-bit length, then the bytes.
inline Bytes S(const std::string& text)
{
    return U16(unsigned(text.size())) + text;
}

// Plain string: the bytes, then a NUL.
inline Bytes Z(const std::string& text)
{
    return text + Bytes(1, '\0');
}

inline Bytes Tag(const char* tag)
{
    Bytes t(tag, std::strlen(tag));
    t.resize(4, '\0');
    return t;
}

inline const Bytes& Header()
{
    static const Bytes header = Bytes("Vexalor Reverse Engineering Browse File\n") +
                                Bytes("\x00\x1A\x01\x00\xF9\x64\xD5\x25", 8);
    return header;
}

inline const Bytes EndMarker()
{
    return Bytes(4, '\0');
}

// Packed record: tag, flags, L = 6 + payload size, payload, CRC-32 over flags..payload.
inline Bytes Packed(const char* tag, uint32_t flags, const Bytes& payload)
{
    Bytes checked = U32(flags) + U16(unsigned(6 + payload.size())) + payload;
    return Tag(tag) + checked + U32(Crc32(checked));
}

// Plain record: tag, flags, payload; no length, no checksum.
inline Bytes Plain(const char* tag, uint32_t flags, const Bytes& payload)
{
    return Tag(tag) + U32(flags) + payload;
}

// The position fields of an entity with no position: no file, line 0, no text.
inline const Bytes kNoPos = S("") + U32(0) + S("");

inline Bytes ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
}

// Hex dump for readable failure messages.
inline std::string Hex(const Bytes& data)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < data.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (i != 0)
            out += (i % 16 == 0) ? '\n' : ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace bytes
