#pragma once
// The map from C++ built-in type names to the names of the UML standard
// types, one process-wide instance built on first use.

#include "framework/core/CString.h"
#include "quilma/import/AVLTree.h"

namespace NSVexalor
{
struct CCpp2Uml
{
    const char* cppName;
    const char* umlName;
};

class CMapCppToUml : public CAVLTree<const CCpp2Uml*, const CCpp2Uml*>
{
public:
    // Inserts the twenty records in table order.
    CMapCppToUml();
    // The record whose C++ name equals the name (bytes, case-sensitive), or null.
    const CCpp2Uml* Lookup(const char* cppName) const;

    static const CMapCppToUml& Instance();
    // The table, in its order, and its size.
    static const CCpp2Uml* Table();
    static int TableSize();
};
} // namespace NSVexalor

// Replaces a C++ built-in name by its UML name: true when it did.
bool MapCppToUml(CString& name);
