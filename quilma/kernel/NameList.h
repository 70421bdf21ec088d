#pragma once
// A singly linked list of C strings in nodes allocated with the C allocator;
// the first node is the list's handle. The OCL parser consults such lists for
// its predefined names.

struct NameList
{
    char* value;
    NameList* next;

    // A new node holding value and no next node (null when memory runs out).
    static NameList* New(char* value);
    // Inserts a new node holding value right after the first node.
    static void PushFront(NameList* list, char* value);
    // Frees every node, and each node's value unless keepValues is non-zero.
    static void Free(NameList* list, int keepValues);
    // The first value equal to the text, or null.
    static char* Find(NameList* list, const char* text);
};
