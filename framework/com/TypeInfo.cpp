/*
 * Looks up entries of the type tables by id or by name, scanning each vector from the front, so
 * the first of several equal entries wins. Results point into the tables themselves: callers do
 * not own them, and changing the vector searched can leave them dangling. Null means not found.
 */
#include "framework/com/TypeInfo.h"

#include <strings.h>

const DispMemberInfo* DispInterfaceInfo::FindMember(DISPID dispid) const
{
    for (const DispMemberInfo& m : members)
        if (m.dispid == dispid) return &m;
    return nullptr;
}

const DispMemberInfo* DispInterfaceInfo::FindMember(const char* memberName) const
{
    // A null name counts as not found, since strcasecmp needs two real strings.
    if (!memberName) return nullptr;
    for (const DispMemberInfo& m : members)
        if (strcasecmp(m.name.c_str(), memberName) == 0) return &m;
    return nullptr;
}

const DispInterfaceInfo* TypeLibInfo::FindInterface(REFIID iid) const
{
    for (const DispInterfaceInfo& i : interfaces)
        if (i.iid == iid) return &i;
    return nullptr;
}

const CoClassInfo* TypeLibInfo::FindCoClass(REFCLSID clsid) const
{
    for (const CoClassInfo& c : coclasses)
        if (c.clsid == clsid) return &c;
    return nullptr;
}

const EnumConstantInfo* EnumInfo::FindConstant(const char* constantName) const
{
    if (!constantName) return nullptr;
    for (const EnumConstantInfo& c : constants)
        if (strcasecmp(c.name.c_str(), constantName) == 0) return &c;
    return nullptr;
}

const EnumInfo* TypeLibInfo::FindEnum(const char* enumName) const
{
    if (!enumName) return nullptr;
    for (const EnumInfo& e : enums)
        if (strcasecmp(e.name.c_str(), enumName) == 0) return &e;
    return nullptr;
}
