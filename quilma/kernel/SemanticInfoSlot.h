#pragma once
// An owner's semantic record (a body, an initial value, a condition, a
// multiplicity ...) that is made on first use. Most members of a model never
// get one filled, and a large model holds hundreds of thousands of them: an
// absent record reads and writes the bytes of a blank one, and answers an
// empty expression.

#include "quilma/kernel/QLMSemanticInfo.h"

#include <memory>

class CArchive;

class SemanticInfoSlot
{
public:
    SemanticInfoSlot() = default;
    SemanticInfoSlot(const SemanticInfoSlot&) = delete;
    SemanticInfoSlot& operator=(const SemanticInfoSlot&) = delete;
    ~SemanticInfoSlot();

    // The record, made blank when there is none yet. It lives as long as the
    // slot's owner.
    QLMSemanticInfo* Get();
    // Whether a record has been made.
    bool Exists() const { return m_record != nullptr; }
    // The record's expression; empty without a record.
    CString GetExpression() const;
    // An empty expression needs no record when there is none.
    void SetExpression(const CString& expression);

    // The record's own Serialize and SerializeWithSchema, byte for byte. A
    // read into an absent record makes one only when it reads something.
    void Serialize(CArchive& ar);
    void SerializeWithSchema(CArchive& ar, int schema);

private:
    template <class Transfer> void Run(CArchive& ar, Transfer&& transfer);

    std::unique_ptr<QLMSemanticInfo> m_record;
};
