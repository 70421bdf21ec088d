/*
 * Registers the object lifeline for storing and loading at schema 37.
 */
#include "quilma/graphics/COMTInteractionObject.h"

IMPLEMENT_SERIAL(COMTInteractionObject, COMTInteractionInstance, VERSIONABLE_SCHEMA | 37)
