#include "quilma/ocl/EAFeatureCall.h"

#include "quilma/ocl/EAExpressionList.h"
#include "quilma/ocl/EATypeSpecifier.h"

namespace {
int g_nAuxNumber = 0;
}

int EAFeatureCall::NextAuxNumber()
{
    return g_nAuxNumber++;
}

void EAFeatureCall::ResetAuxNumber()
{
    g_nAuxNumber = 0;
}

EAFeatureCall::~EAFeatureCall()
{
    delete m_pQualifiers;
    delete m_pPath;
    delete m_pPathFeature;
}
