#pragma once
// Typed reads of Petal parse nodes for the converter: a value of another kind
// than the one asked for counts as missing.

#include "quilma/import/ImportExportPtl.h"

namespace PtlAccess
{
using IE = ImportExport;

inline IE::PtlObject* AsObject(IE::PtlData* node)
{
    return node != nullptr && node->IsA("PtlObject") ? static_cast<IE::PtlObject*>(node) : nullptr;
}

inline IE::PtlObject* AsObject(IE::PtlData* node, const char* kind)
{
    IE::PtlObject* object = AsObject(node);
    return object != nullptr && object->GetKind() == kind ? object : nullptr;
}

inline IE::PtlList* AsList(IE::PtlData* node)
{
    return node != nullptr && node->IsA("PtlList") ? static_cast<IE::PtlList*>(node) : nullptr;
}

inline bool AsString(IE::PtlData* node, CString& text)
{
    if (node == nullptr || !node->IsA("PtlString"))
        return false;
    text = static_cast<IE::PtlString*>(node)->GetText();
    return true;
}

inline bool AsBool(IE::PtlData* node, int& value)
{
    if (node == nullptr || !node->IsA("PtlBool"))
        return false;
    value = static_cast<IE::PtlBool*>(node)->GetValue();
    return true;
}

inline bool StringAttribute(IE::PtlObject* object, const char* name, CString& text)
{
    return object != nullptr && AsString(object->GetAttribute(name), text);
}

inline bool BoolAttribute(IE::PtlObject* object, const char* name, int& value)
{
    return object != nullptr && AsBool(object->GetAttribute(name), value);
}

inline IE::PtlList* ListAttribute(IE::PtlObject* object, const char* name)
{
    return object != nullptr ? AsList(object->GetAttribute(name)) : nullptr;
}

// The object's name: its first head value when that is a string.
inline bool HeadString(IE::PtlObject* object, CString& text)
{
    return object != nullptr && AsString(object->GetValue(0), text);
}

// A name as the output window quotes it.
inline CString Quoted(const CString& name)
{
    return "\"" + name + "\"";
}

// The string attribute's text, or the fallback when it is missing.
inline CString StringOr(IE::PtlObject* object, const char* name, const CString& fallback)
{
    CString text;
    return StringAttribute(object, name, text) ? text : fallback;
}
} // namespace PtlAccess
