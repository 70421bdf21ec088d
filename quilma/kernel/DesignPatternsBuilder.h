#pragma once
// Builds the design-pattern library project "DesignPatterns" through the
// creation facade: its root module "DesignPatterns" holds one module per
// pattern ("Singleton", "Observer", "Composite", "Adapter") with the
// pattern's classes, members and relations. Members are typed with the
// pattern's own classes or "Undefined", which comes from the predefined
// types the project uses as a library. The shipped library file and the
// tests' fixtures are made with it; the same facade state always gives the
// same bytes.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"
#include "quilma/kernel/QLMKernelId.h"

#include <map>
#include <utility>
#include <vector>

class QLMKernelInterface;

class DesignPatternsBuilder
{
public:
    explicit DesignPatternsBuilder(QLMKernelInterface& kernel) : m_kernel(kernel) {}

    // Makes the project (closing the facade's open one) using the predefined
    // types of the file (through the facade's library manager); its
    // identifier, 0 when the types cannot be loaded.
    QLMKERNELID Build(const CString& predefinedTypesPath);
    // The pattern modules in order, each with its name.
    const std::vector<std::pair<QLMKERNELID, CString>>& GetPatterns() const { return m_patterns; }
    // Where each class stands on its pattern's diagram (the centre of its
    // box, y upward): parents above their children.
    const std::map<QLMKERNELID, CPoint>& GetPlaces() const { return m_places; }

private:
    QLMKERNELID AddPattern(const char* name);
    QLMKERNELID AddClass(const char* name, CPoint centre);
    // A method typed "Undefined", its parameters pointers to the class given.
    QLMKERNELID AddMethod(QLMKERNELID cls, const char* name, std::vector<std::pair<const char*, QLMKERNELID>> parameters = {});

    QLMKernelInterface& m_kernel;
    QLMKERNELID m_module = 0;
    std::vector<std::pair<QLMKERNELID, CString>> m_patterns;
    std::map<QLMKERNELID, CPoint> m_places;
};
