// Little-endian fields of browse-file records, shared by the readers and writers
// of the library's own classes (not a public header of the library).
#pragma once

#include "browsefile/vxlpriv.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <typeinfo>

namespace vxl {

// A record's payload, read in place from the buffer its CRC was checked in.
// The field readers below take their bytes straight from it: a record is
// made of many small fields, and a copy through the stream for each cost
// more than the rest of reading them.
class PayloadBuf final : public std::streambuf {
public:
    void Show(char* begin, size_t size) { setg(begin, begin, begin + size); }
    const char* Next() const { return gptr(); }
    size_t Left() const { return size_t(egptr() - gptr()); }
    void Skip(size_t size) { gbump(int(size)); }

protected:
    std::streamsize xsgetn(char* data, std::streamsize size) override
    {
        const std::streamsize got = std::min<std::streamsize>(size, egptr() - gptr());
        std::memcpy(data, gptr(), size_t(got));
        gbump(int(got));
        return got;
    }
};

// The payload `in` reads, when it reads one in place.
inline PayloadBuf* InPlace(std::istream& in)
{
    std::streambuf* buf = in.rdbuf();
    return buf != nullptr && typeid(*buf) == typeid(PayloadBuf) ? static_cast<PayloadBuf*>(buf) : nullptr;
}

// Other fields go straight to and from the stream's buffer: the stream's own
// read and write cost a guard object each, which a result of a million
// records feels. As with those, a stream that has failed reads and writes
// nothing more.
inline bool GetBytes(std::istream& in, char* data, size_t size)
{
    if (!in)
        return false;
    PayloadBuf* payload = InPlace(in);
    if (payload != nullptr && payload->Left() >= size) {
        std::memcpy(data, payload->Next(), size);
        payload->Skip(size);
        return true;
    }
    if (in.rdbuf()->sgetn(data, std::streamsize(size)) != std::streamsize(size)) {
        in.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
    }
    return true;
}

// Up to `size` bytes straight from the stream's buffer, as the stream's own
// read gives them without its guard object: none from a stream that is not
// good, and a short read leaves the stream failed. Answers how many came.
inline size_t TakeBytes(std::istream& in, char* data, size_t size)
{
    if (!in.good()) {
        in.setstate(std::ios::failbit);
        return 0;
    }
    std::streambuf* buf = in.rdbuf();
    std::streamsize got = 0;
    if (size <= 8) {
        // A number's few bytes one by one from the buffer's room: the
        // buffer's own read costs more than the copy.
        for (; got < std::streamsize(size); ++got) {
            const std::streambuf::int_type c = buf->sbumpc();
            if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof()))
                break;
            data[got] = std::streambuf::traits_type::to_char_type(c);
        }
    } else {
        got = buf->sgetn(data, std::streamsize(size));
    }
    if (got != std::streamsize(size))
        in.setstate(std::ios::eofbit | std::ios::failbit);
    return size_t(got);
}

inline void PutBytes(std::ostream& out, const char* data, size_t size)
{
    if (!out)
        return;
    std::streambuf* buf = out.rdbuf();
    // A number's few bytes go in one by one, straight into the buffer's room:
    // a call through the buffer's own write and a copy for each cost more.
    if (size <= 8) {
        for (size_t i = 0; i < size; ++i) {
            if (std::streambuf::traits_type::eq_int_type(buf->sputc(data[i]), std::streambuf::traits_type::eof())) {
                out.setstate(std::ios::badbit);
                return;
            }
        }
        return;
    }
    if (buf->sputn(data, std::streamsize(size)) != std::streamsize(size))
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

// File paths are kept once for the whole process, as long as a node holds
// them: a result names the same few files in millions of records. A node's
// file is always such a shared copy; its other texts are its own.
// SharePathText answers the shared copy of the first `length` bytes at
// `text`, made only when no copy is there yet; ReleasePathText lets go of a
// holder's share, the copy freed with its last holder.
char* SharePathText(const char* text, size_t length);
void ReleasePathText(char* text);
// One more holder of a shared copy, for a caller that holds one already;
// answers the copy.
char* AddPathHolder(char* shared);

inline void DropPath(char*& field)
{
    ReleasePathText(field);
    field = nullptr;
}

// The last path shared through it and a hold on the copy that gave: the
// same bytes again give that copy without a search of the shared paths.
struct LastSharedPath {
    std::string text;
    char* shared = nullptr;

    LastSharedPath() = default;
    LastSharedPath(const LastSharedPath&) = delete;
    LastSharedPath& operator=(const LastSharedPath&) = delete;
    ~LastSharedPath() { ReleasePathText(shared); }

    // The caller's own holder of the copy for `path`; `share` makes one for
    // other bytes than the last (SharePathText's or a variant's).
    template <class Share> char* Hold(std::string_view path, Share&& share)
    {
        if (shared != nullptr && path == text)
            return AddPathHolder(shared);
        char* made = share(path);
        try {
            text.assign(path);
        } catch (...) {
            ReleasePathText(made);
            throw;
        }
        ReleasePathText(shared);
        shared = AddPathHolder(made);
        return made;
    }
};

// Frees an owned text and leaves the field absent.
inline void Drop(char*& field)
{
    delete[] field;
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
