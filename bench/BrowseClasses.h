#pragma once
// Classes of an analysis result made for the analyser's benchmarks: each
// named as the analyser names a class it found.

#include "browsefile/vxliterator.h"

#include <string>

namespace bench
{

// A class called `name` added under `parent`.
inline VxlNode* AppendClass(VxlNode* parent, const std::string& name)
{
    VxlNode* cls = parent->AppendChild(new VxlPrivClass);
    cls->SetString(cls->m_name, name.c_str());
    cls->SetFullName(("class " + name).c_str());
    cls->SetString(cls->m_secondName, "class");
    return cls;
}

} // namespace bench
