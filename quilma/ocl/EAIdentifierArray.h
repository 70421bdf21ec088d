#pragma once
// An owned array of identifiers: the literals of an enumeration type.

#include <vector>

class EAIdentifier;

class EAIdentifierArray
{
public:
    EAIdentifierArray() = default;
    EAIdentifierArray(const EAIdentifierArray&) = delete;
    EAIdentifierArray& operator=(const EAIdentifierArray&) = delete;
    // Deletes every element.
    ~EAIdentifierArray();

    // Appends an element that the array then owns; returns 1.
    int Add(EAIdentifier* pIdentifier);
    // Takes the first element equal to the pointer out without deleting it:
    // 1 when found, else 0.
    int Remove(EAIdentifier* pIdentifier);
    // Empties the array without deleting the elements; returns 1.
    int RemoveAll();
    int Contains(const EAIdentifier* pIdentifier) const;
    const std::vector<EAIdentifier*>& GetArray() const { return m_elements; }

private:
    std::vector<EAIdentifier*> m_elements;
};
