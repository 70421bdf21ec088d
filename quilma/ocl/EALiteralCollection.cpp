#include "quilma/ocl/EALiteralCollection.h"

#include "quilma/ocl/EACollection.h"
#include "quilma/ocl/EAExpressionList.h"

EALiteralCollection::~EALiteralCollection()
{
    delete m_pKind;
    delete m_pItems;
}
