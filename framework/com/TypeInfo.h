#pragma once
// Member tables that stand for type information: what a dispatch interface
// offers (dispatch ids, names, kinds, types), and a type library made of them
// with its enumerations.

#include "framework/com/ComTypes.h"

#include <string>
#include <vector>

enum class DispKind
{
    Method,
    Property, // read and write
    PropertyGet, // read only
};

struct DispParamInfo
{
    std::string name;
    VARTYPE type = VT_VARIANT;
};

struct DispMemberInfo
{
    DISPID dispid = 0;
    std::string name;
    DispKind kind = DispKind::Method;
    VARTYPE type = VT_EMPTY; // the result of a method, the value of a property
    std::vector<DispParamInfo> params;
    std::string help;
};

// Type flags as the platform's type libraries keep them.
constexpr DWORD TYPEFLAG_FCANCREATE = 0x2;
constexpr DWORD TYPEFLAG_FHIDDEN = 0x10;
constexpr DWORD TYPEFLAG_FCONTROL = 0x20;
constexpr DWORD TYPEFLAG_FDISPATCHABLE = 0x1000;
constexpr DWORD LIBFLAG_FCONTROL = 0x2;

struct DispInterfaceInfo
{
    IID iid;
    std::string name;
    std::string help;
    DWORD flags = 0;
    std::vector<DispMemberInfo> members;

    const DispMemberInfo* FindMember(DISPID dispid) const;
    // Ignores case.
    const DispMemberInfo* FindMember(const char* name) const;
};

struct CoClassInfo
{
    CLSID clsid;
    std::string name;
    std::string help;
    DWORD flags = 0;
    IID defaultInterface;
    IID defaultSource;
};

// An enumeration of a type library: named 32-bit constants.
struct EnumConstantInfo
{
    std::string name;
    LONG value = 0;
};

struct EnumInfo
{
    GUID guid;
    std::string name;
    std::string help;
    std::vector<EnumConstantInfo> constants;

    // Ignores case.
    const EnumConstantInfo* FindConstant(const char* name) const;
};

struct TypeLibInfo
{
    GUID libid;
    std::string name;
    WORD major = 1;
    WORD minor = 0;
    LCID lcid = 0;
    std::string help;
    std::string helpFile;
    DWORD flags = 0;
    std::vector<EnumInfo> enums;
    std::vector<DispInterfaceInfo> interfaces;
    std::vector<CoClassInfo> coclasses;

    const DispInterfaceInfo* FindInterface(REFIID iid) const;
    const CoClassInfo* FindCoClass(REFCLSID clsid) const;
    // Ignores case.
    const EnumInfo* FindEnum(const char* name) const;
};
