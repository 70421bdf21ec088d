// The entities of one entity of the outermost level, handed over once built.
#include "outside/frontend/BuiltEntities.h"

#include "browsefile/vxlpriv.h"

#include <cstring>

namespace frontend {

namespace {

// What each kind's node class gives a new node: its tag, kind and flags.
struct KindFacts {
    char tag[4];
    uint32_t kind;
    uint32_t flags;
};

template <class Node> KindFacts FactsOf()
{
    // The facts are read from a default-made node, so they follow the node class without a second
    // list here.
    const Node node;
    KindFacts facts{};
    // Three characters are copied; the fourth byte stays zero and ends the tag.
    std::memcpy(facts.tag, node.GetTag(), 3);
    facts.kind = node.GetKind();
    facts.flags = node.GetFlags();
    return facts;
}

const KindFacts& Facts(EntityKind kind)
{
    // The order must match EntityKind, whose value is the index. A new kind needs its entry at the
    // same place here.
    static const KindFacts facts[] = {FactsOf<VxlNameSpace>(), FactsOf<VxlClass>(), FactsOf<VxlAttribute>(),
                                      FactsOf<VxlMethod>(), FactsOf<VxlAlias>()};
    return facts[static_cast<int>(kind)];
}

} // namespace

// The reference holds until the next Add, which may move the entities as the vector grows. A
// reused slot still has its former values, so each field has to be reset here, a newly added one
// too.
BuiltEntities::Entity& BuiltEntities::Add(EntityKind kind, uint32_t depth)
{
    if (m_size == m_entities.size())
        m_entities.emplace_back();
    Entity& e = m_entities[m_size++];
    e.kind = kind;
    e.depth = depth;
    e.flags = Facts(kind).flags;
    e.line = 0;
    e.file = nullptr;
    e.access = -1;
    e.hasComment = false;
    e.name.clear();
    e.secondName.clear();
    e.comment.clear();
    return e;
}

void BuiltEntities::MarkLibrary(size_t first)
{
    for (size_t i = first; i < m_size; ++i)
        if (Facts(m_entities[i].kind).kind & VXL_KIND_POSITION)
            m_entities[i].flags |= VXL_F_INPROJECT;
}

// The texts are passed as pointers into this object's strings, which Add overwrites once a slot is
// reused after Clear.
bool BuiltEntities::HandOver(const VxlEntityReceiver& receiver) const
{
    for (size_t i = 0; i < m_size; ++i) {
        const Entity& built = m_entities[i];
        const KindFacts& facts = Facts(built.kind);
        VxlHandedEntity e{};
        std::memcpy(e.tag, facts.tag, 3);
        e.flags = built.flags;
        e.depth = built.depth;
        e.line = built.line;
        e.attribute = built.access;
        e.inProject = (built.flags & VXL_F_INPROJECT) ? 1 : 0;
        e.name = built.name.c_str();
        e.secondName = built.secondName.c_str();
        e.file = built.file;
        // Null tells "no comment" apart from an empty one.
        e.comment = built.hasComment ? built.comment.c_str() : nullptr;
        VxlPrepareHanded(e, facts.kind);
        if (receiver.take(receiver.context, &e) == 0)
            return false;
    }
    return true;
}

} // namespace frontend
