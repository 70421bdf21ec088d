#pragma once
// The collection kind written before "{" or "(": not a node of its own; the
// collection literal or type specifier that receives it owns it.

class EACollection
{
public:
    enum : int
    {
        Sequence = 0,
        Bag = 1,
        Set = 2,
        Collection = 3,
    };

    explicit EACollection(int nKind = Sequence) : m_nKind(nKind) {}

    void SetKind(int nKind) { m_nKind = nKind; }
    int GetKind() const { return m_nKind; }

private:
    int m_nKind;
};
