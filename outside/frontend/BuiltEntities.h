// The entities of one entity of the outermost level while it is built: in
// the order a result lists them (each before its children), with their
// depth, their texts in strings that keep their room from one entity of the
// outermost level to the next. Handed over whole once it is built.
#pragma once

#include "browsefile/vxlhandoff.h"

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

// The kinds of entity the front end finds, each as its node class of the
// browse-file library makes it.
enum class EntityKind { NameSpace, Class, Attribute, Method, Alias };

class BuiltEntities {
public:
    struct Entity {
        EntityKind kind = EntityKind::NameSpace;
        uint32_t depth = 0;
        uint32_t flags = 0;    // the node class's own, with the builder's changes
        uint32_t line = 0;
        const char* file = nullptr;   // lives as long as the builder
        int32_t access = -1;   // a member's; -1 for a kind that has none
        bool hasComment = false;
        std::string name, secondName, comment;
    };

    // A new entity at the end, its flags its node class's; the slot and its
    // strings' room are reused.
    Entity& Add(EntityKind kind, uint32_t depth);
    size_t Size() const { return m_size; }
    Entity& At(size_t index) { return m_entities[index]; }
    // Marks the entities from `first` on as the library's (the browser's
    // Library Entities option hides them).
    void MarkLibrary(size_t first);
    // Hands them over in order, by the writer's rules; false when the
    // receiver ended the hand-off. Throws VXL_E_WRITE as VxlPrepareHanded does.
    bool HandOver(const VxlEntityReceiver& receiver) const;
    // Empty again, the room kept.
    void Clear() { m_size = 0; }

private:
    std::vector<Entity> m_entities;
    size_t m_size = 0;
};

} // namespace frontend
