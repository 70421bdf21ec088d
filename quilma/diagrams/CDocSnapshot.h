#pragma once
// The geometry of every object of a diagram at one moment: for each object a
// copy of its class holding only its geometry. Restoring puts each copy's
// geometry back onto the object it was taken from, and only while that
// object is still in the document and of the copy's class, so objects that
// left the document or changed places since are never touched.

#include <utility>
#include <vector>

class CGraficDoc;
class CObiectGrafic;

class CDocSnapshot
{
public:
    // Copies the geometry of every object of the document, in index order.
    explicit CDocSnapshot(CGraficDoc& document);
    // Frees the copies through the reclaimer, in order.
    ~CDocSnapshot();
    CDocSnapshot(const CDocSnapshot&) = delete;
    CDocSnapshot& operator=(const CDocSnapshot&) = delete;

    // Answers how many objects took their geometry back.
    int RestoreInto(CGraficDoc& document) const;
    int GetCount() const { return int(m_copies.size()); }
    // The copy taken of the object at index i (null past the end).
    CObiectGrafic* GetCopy(int i) const;

private:
    // The object the copy was taken from, and the copy.
    std::vector<std::pair<CObiectGrafic*, CObiectGrafic*>> m_copies;
};
