#include "quilma/ocl/EAFeatureCall.h"

#include "quilma/ocl/EAExpressionList.h"
#include "quilma/ocl/EATypeSpecifier.h"

EAFeatureCall::~EAFeatureCall()
{
    delete m_pQualifiers;
    delete m_pPath;
    delete m_pPathFeature;
}
