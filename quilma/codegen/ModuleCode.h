#pragma once
// Module headers: a composed module's header includes its contained modules
// (each generated into a folder of its own); a basic module's header holds
// its type declarations, forward declarations and the sections its classes
// append; the libraries module writes one header per attached library.

#include "framework/core/CString.h"

class QLMBasicModule;
class QLMComposedModule;
class QLMEnumeratedType;
class QLMStandardType;
class QLMSubdomainType;

namespace ModuleCode
{
void GenerateComposed(QLMComposedModule* module, const CString& folder, CString& log);
void GenerateBasic(QLMBasicModule* module, const CString& folder, CString& log);

CString StandardTypeDeclaration(QLMStandardType* type);
CString SubdomainTypeDeclaration(QLMSubdomainType* type);
CString EnumeratedTypeDeclaration(QLMEnumeratedType* type);
} // namespace ModuleCode
