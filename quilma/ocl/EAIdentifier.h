#pragma once
// A name: an attribute, role, parameter, declared or let name, or, with
// "#" before it (the literal marker), an enumeration value. The text is the
// name without "#".

#include "quilma/ocl/EAFeatureCall.h"

class EAIdentifier : public EAFeatureCall
{
public:
    virtual void SetLiteralMarker(int nMarker) { m_nLiteralMarker = nMarker; }
    virtual int GetLiteralMarker() const { return m_nLiteralMarker; }

private:
    int m_nLiteralMarker = 0;
};
