#pragma once
// One conversion table of the component wrappers ("ReturnTypes.txt",
// "ReturnParamTypes.txt"): lines of a key, one space and the type name it
// stands for, kept in file order.

#include "framework/core/CString.h"

class CReturnTypes
{
public:
    // Reads the table; a file that does not open says so in a message box and
    // leaves the table empty.
    explicit CReturnTypes(const CString& path);
    virtual ~CReturnTypes();
    CReturnTypes(const CReturnTypes&) = delete;
    CReturnTypes& operator=(const CReturnTypes&) = delete;

    // The key of the first entry whose type name equals the name ignoring
    // case; "VT_EMPTY" when none does.
    CString Lookup(const CString& name) const;
    int GetCount() const;

private:
    struct Node
    {
        CString key;
        CString value;
        Node* next = nullptr;
    };
    void Append(const CString& line);

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
};
