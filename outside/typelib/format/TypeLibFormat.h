#pragma once
// Reads the binary type-library layout ("MSFT") that the platform's tools
// write, alone in a file or as resource TYPELIB 1 of a PE file (32- or
// 64-bit). The bytes are only read, never loaded as code. Loading checks the
// whole file first and builds a plain model; a file that fails to check
// gives an empty library, so nothing read later can leave the file's bounds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace typelib {

// Type kinds as the layout numbers them.
enum : uint16_t
{
    TKIND_ENUM = 0,
    TKIND_RECORD = 1,
    TKIND_MODULE = 2,
    TKIND_INTERFACE = 3,
    TKIND_DISPATCH = 4,
    TKIND_COCLASS = 5,
    TKIND_ALIAS = 6,
    TKIND_UNION = 7,
};

struct Parameter
{
    std::string name;
    std::string type; // C text of the type ("BSTR", "IFoo*")
};

struct Function
{
    std::string name;
    std::string doc;
    std::string returnType;
    int32_t memberId = 0;
    uint16_t invokeKind = 1; // 1 method, 2 get, 4 put, 8 put by reference
    std::vector<Parameter> params;
};

struct Variable
{
    std::string name;
    std::string type;
    int32_t memberId = 0;
};

struct Type
{
    std::string name;
    uint16_t kind = TKIND_ENUM;
    std::vector<Function> functions;
    std::vector<Variable> variables;
    std::vector<int> implemented; // indices into Library::types
};

struct Library
{
    // The file's own types first (localCount of them), then the types of
    // other libraries that they refer to: IUnknown and IDispatch with their
    // functions, any other by its interface identifier's text, without members.
    std::vector<Type> types;
    int localCount = 0;
};

// Limits of the checks.
constexpr int kMaxDescriptorDepth = 16;
constexpr int kMaxImplementedDepth = 64;
constexpr std::size_t kMaxFileSize = std::size_t(64) << 20;

// Checks and reads the bytes of a file; false (with an empty library and the
// reason in why) when they are not a sound type library.
bool Load(const uint8_t* data, std::size_t size, Library& out, std::string* why = nullptr);
// Reads a regular file of at most kMaxFileSize bytes and loads it.
bool LoadFile(const std::string& path, Library& out, std::string* why = nullptr);

// The C text of an automation type number (VT_...), or an empty text.
std::string AutomationTypeText(uint16_t vt);

} // namespace typelib
