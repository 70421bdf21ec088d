// A readable dump of an entity tree, one node a line, for comparing results.
#pragma once

#include "browsefile/vxliterator.h"

#include <string>

// Walks the children of parent depth first and recurses below each node's own line, so parent
// itself is not printed and must not be null. A node without children adds an empty string, which
// ends the recursion.
inline std::string DumpTree(const VxlNode* parent, int depth = 0)
{
    std::string out;
    for (VxlNode* n = parent->GetFirstChild(); n != nullptr; n = n->GetNextSibling()) {
        // Null names become empty text, because building a std::string from a null pointer is
        // undefined.
        out += std::string(size_t(depth) * 2, ' ') + n->GetTag() + " " + (n->GetName() ? n->GetName() : "");
        if (n->GetKind() & VXL_KIND_SECONDNAME)
            out += " | " + std::string(n->GetSecondName() ? n->GetSecondName() : "");
        if (n->GetKind() == VXL_K_ATTRIBUTE || n->GetKind() == VXL_K_METHOD || n->GetKind() == VXL_K_ALIAS)
            out += " a" + std::to_string(static_cast<const VxlAttribute*>(n)->GetAttribute());
        if (n->GetKind() == VXL_K_CLASS && !n->IsScope())
            out += " (declared)";
        if (n->GetKind() & VXL_KIND_POSITION) {
            std::string file = n->GetFile() ? n->GetFile() : "";
            // With no slash, find_last_of gives npos and adding 1 wraps to 0, so the whole name
            // stays; "a/lib.h" becomes "lib.h", keeping folders out of the comparison.
            out += " @" + file.substr(file.find_last_of('/') + 1) + ":" + std::to_string(n->GetLine());
        }
        if (n->GetComment() != nullptr)
            out += " //" + std::string(n->GetComment());
        if (auto* m = dynamic_cast<const VxlPrivMethod*>(n); m != nullptr && m->GetBodyEnd() != 0) {
            std::string file = m->GetBodyFile() ? m->GetBodyFile() : "";
            out += " {" + file.substr(file.find_last_of('/') + 1) + " " + std::to_string(m->GetBodyStart()) + "-" +
                   std::to_string(m->GetBodyEnd()) + " line " + std::to_string(m->GetBodyLine()) + "}";
        }
        out += "\n" + DumpTree(n, depth + 1);
    }
    return out;
}
