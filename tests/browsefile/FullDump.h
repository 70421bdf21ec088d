// Every field a record carries, and the flags a read leaves, one node a line:
// for comparing two ways of arriving at a result.
#pragma once

#include "browsefile/vxlpriv.h"

#include <string>

inline std::string FullDumpText(const char* text)
{
    return text != nullptr ? "\"" + std::string(text) + "\"" : "-";
}

inline std::string FullDump(const VxlNode* parent, int depth = 0)
{
    std::string out;
    for (VxlNode* n = parent->GetFirstChild(); n != nullptr; n = n->GetNextSibling()) {
        out += std::string(size_t(depth) * 2, ' ') + n->GetTag() + " kind " + std::to_string(n->GetKind()) +
               " flags " + std::to_string(n->GetFlags()) + " name " + FullDumpText(n->GetName()) + " second " +
               FullDumpText(n->GetSecondName()) + " line " + std::to_string(n->GetLine()) + " file " +
               FullDumpText(n->GetFile()) + " rel " + FullDumpText(n->GetRelativePath()) + " comment " +
               FullDumpText(n->GetComment()) + " first " + FullDumpText(n->GetFirstText()) + " text " +
               FullDumpText(n->GetSecondText()) + " in " + std::to_string(n->m_inProject);
        if (auto* a = dynamic_cast<const VxlAttribute*>(n))
            out += " access " + std::to_string(a->GetAttribute());
        out += "\n" + FullDump(n, depth + 1);
    }
    return out;
}
