/*
 * Frees the three child nodes, which belong to the declarator.
 */
#include "quilma/ocl/EADeclarator.h"

#include "quilma/ocl/EAIdentifier.h"
#include "quilma/ocl/EATypeSpecifier.h"

EADeclarator::~EADeclarator()
{
    delete m_pTypeSpecifier;
    delete m_pIdentifier;
    delete m_pInitialValue;
}
