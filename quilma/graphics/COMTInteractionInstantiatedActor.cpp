/*
 * Registers the actor lifeline for storing and loading at schema 37.
 */
#include "quilma/graphics/COMTInteractionInstantiatedActor.h"

IMPLEMENT_SERIAL(COMTInteractionInstantiatedActor, COMTInteractionInstance, VERSIONABLE_SCHEMA | 37)
