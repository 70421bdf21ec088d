// Little-endian fields of browse-file records, shared by the readers and writers
// of the library's own classes (not a public header of the library).
#pragma once

#include "browsefile/vxlpriv.h"

#include <cstdint>
#include <istream>
#include <ostream>

namespace vxl {

// The fields go straight to and from the stream's buffer: a record is made
// of many small fields, and the stream's own read and write cost a guard
// object each, which a result of a million records feels. As with those, a
// stream that has failed reads and writes nothing more.
inline bool GetBytes(std::istream& in, char* data, size_t size)
{
    if (!in)
        return false;
    if (in.rdbuf()->sgetn(data, std::streamsize(size)) != std::streamsize(size)) {
        in.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
    }
    return true;
}

inline void PutBytes(std::ostream& out, const char* data, size_t size)
{
    if (out && out.rdbuf()->sputn(data, std::streamsize(size)) != std::streamsize(size))
        out.setstate(std::ios::badbit);
}

// A short read leaves the stream failed and gives 0.
inline uint32_t ReadU32(std::istream& in)
{
    unsigned char b[4] = {0, 0, 0, 0};
    if (!GetBytes(in, reinterpret_cast<char*>(b), 4))
        return 0;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

inline uint16_t ReadU16(std::istream& in)
{
    unsigned char b[2] = {0, 0};
    if (!GetBytes(in, reinterpret_cast<char*>(b), 2))
        return 0;
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

inline uint8_t ReadU8(std::istream& in)
{
    char c = 0;
    if (!GetBytes(in, &c, 1))
        return 0;
    return static_cast<uint8_t>(c);
}

inline void WriteU32(std::ostream& out, uint32_t v)
{
    const char b[4] = {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
    PutBytes(out, b, 4);
}

inline void WriteU16(std::ostream& out, uint16_t v)
{
    const char b[2] = {char(v & 0xFF), char(v >> 8 & 0xFF)};
    PutBytes(out, b, 2);
}

inline void WriteU8(std::ostream& out, uint8_t v)
{
    const char c = static_cast<char>(v);
    PutBytes(out, &c, 1);
}

// File paths read from browse files are kept once for the whole process, as
// long as a node holds them: a result names the same few files in millions
// of records. SharePathText answers the shared copy of the first `length`
// bytes at `text`, made only when no copy is there yet; FreeText lets go of
// a shared copy (freed with its last holder) or frees any other text.
char* SharePathText(const char* text, size_t length);
void FreeText(char* text);

// Frees an owned text and leaves the field absent.
inline void Drop(char*& field)
{
    FreeText(field);
    field = nullptr;
}

// VxlNode::FileExists; while a file is read on this thread, the answer for
// the file the previous record named is kept and given again.
bool FileExistsWhileReading(const char* path);

// The factory of a registered tag.
template <class T>
VxlNode* Make()
{
    return new T;
}

} // namespace vxl
