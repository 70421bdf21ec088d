// A result handed from the front end to the analyser within one process: the
// records a result file would hold, passed one entity at a time as plain
// fields, built on the analyser's side into the very nodes a read of that
// file gives. The two sides are separate libraries, each with its own copy of
// the node classes, so nothing but these fields crosses between them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class VxlNode;
class VxlReadWatch;

extern "C" {

// One record's fields as its writer gives them. The texts are the writer's
// own, valid during the call only; a null or empty text is absent, as an
// empty string of a record reads back.
struct VxlHandedEntity {
    char tag[4];
    uint32_t flags;      // the record's flags word as written
    uint32_t depth;      // 0 for an entity of the outermost level
    uint32_t line;
    int32_t attribute;   // the member's access; -1 for a kind that has none
    uint8_t inProject;
    const char* name;
    const char* secondName;
    const char* file;
    const char* relativePath;
    const char* comment;
    const char* firstText;
    const char* secondText;
};

// Takes one entity, in the order a result file lists them (an entity, then
// its children); 0 ends the hand-off.
typedef int (*VxlEntityTaker)(void* context, const VxlHandedEntity* entity);

struct VxlEntityReceiver {
    void* context;
    VxlEntityTaker take;
};

} // extern "C"

// The writer's rules for one entity of the given kind, its fields given as
// its node holds them: the flags as WriteBase writes them, an empty comment
// as none, the fields the kind's record does not carry left out. Throws
// VXL_E_WRITE for a record WriteRecord refuses (past its size), or for a kind
// whose record holds more than the base fields and an access.
void VxlPrepareHanded(VxlHandedEntity& entity, uint32_t kind);

// The reader's side: the entities handed over, built under a root as
// ReadFile builds a file's records, on the thread that takes them. An entity
// that a read would refuse (or memory running out) leaves it damaged; the
// watch, asked as a read asks it, may stop it. Either ends the hand-off.
class VxlHandedTree {
public:
    explicit VxlHandedTree(VxlReadWatch* watch = nullptr);
    ~VxlHandedTree();
    VxlHandedTree(const VxlHandedTree&) = delete;
    VxlHandedTree& operator=(const VxlHandedTree&) = delete;

    // What the writer's side is given to call.
    VxlEntityReceiver Receiver();
    // 1 when taken, 0 when the hand-off is to end.
    int Take(const VxlHandedEntity& entity);

    bool Damaged() const { return m_damaged; }
    bool Stopped() const { return m_stopped; }
    size_t Entities() const { return m_entities; }
    // The root whose children are the entities taken; null once damaged or stopped.
    std::unique_ptr<VxlNode> TakeRoot();
    // The entities taken so far, below a root of their own; the tree goes on
    // taking, the next entity at the outermost level. Null once damaged or stopped.
    std::unique_ptr<VxlNode> TakeEntities();

private:
    static int TakeFrom(void* context, const VxlHandedEntity* entity);
    void Build(const VxlHandedEntity& entity);

    struct Reading;   // what a read keeps while it lasts on its thread
    std::unique_ptr<Reading> m_reading;
    std::unique_ptr<VxlNode> m_root;
    std::vector<VxlNode*> m_open;   // the node each depth's entities go below
    VxlReadWatch* m_watch;
    size_t m_entities = 0;
    bool m_damaged = false;
    bool m_stopped = false;
};
