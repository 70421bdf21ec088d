/*
 * Keeps C strings in a chain of malloc'd nodes that store the pointers as given, without copying,
 * so a list freed together with its values must hold only pointers that std::free accepts, each
 * once.
 */
#include "quilma/kernel/NameList.h"

#include <cstdlib>
#include <cstring>

NameList* NameList::New(char* value)
{
    auto* node = static_cast<NameList*>(std::malloc(sizeof(NameList)));
    if (node == nullptr)
        return nullptr;
    node->value = value;
    node->next = nullptr;
    return node;
}

void NameList::PushFront(NameList* list, char* value)
{
    if (list == nullptr)
        return;
    NameList* node = New(value);
    if (node == nullptr)
        return;
    // Second place, so the caller's handle to the first node stays valid.
    node->next = list->next;
    list->next = node;
}

void NameList::Free(NameList* list, int keepValues)
{
    while (list != nullptr)
    {
        NameList* next = list->next;
        if (keepValues == 0)
            std::free(list->value);
        std::free(list);
        list = next;
    }
}

char* NameList::Find(NameList* list, const char* text)
{
    if (text == nullptr)
        return nullptr;
    for (; list != nullptr; list = list->next)
    {
        if (list->value != nullptr && std::strcmp(list->value, text) == 0)
            return list->value;
    }
    return nullptr;
}
