#include "quilma/ocl/EATypeSpecifier.h"

#include "quilma/ocl/EACollection.h"
#include "quilma/ocl/EAIdentifierArray.h"

EATypeSpecifier::~EATypeSpecifier()
{
    delete m_pLiterals;
    delete m_pInner;
    delete m_pCollectionKind;
    delete m_pQualifier;
}
