#pragma once
// Builds the predefined-types library project "UMLPredefinedTypes" through
// the creation facade: the module "BasicTypes" with the scalar types, OclAny,
// OclType and Undefined and their operations, and the module
// "CollectionTypes". The shipped library file and the tests' fixtures are
// made with it; the same facade state always gives the same bytes.

#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"

#include <initializer_list>
#include <utility>
#include <vector>

class QLMKernelInterface;
class QLMType;

class PredefinedTypesBuilder
{
public:
    explicit PredefinedTypesBuilder(QLMKernelInterface& kernel) : m_kernel(kernel) {}

    // Makes the project (closing the facade's open one); its identifier.
    QLMKERNELID Build();
    // Adds the modules "BasicTypes" and "CollectionTypes" with their types
    // to the facade's open project (test fixtures build on it).
    void AddTypes();
    // Writes the facade's project as a project file without diagram files,
    // under a temporary name that is renamed over the path; FALSE when the
    // file cannot be written (the old one stays).
    bool Write(const CString& path);
    // The same, listing the diagram files (each the entity whose diagram it
    // holds and the file's name in the project's folder).
    bool Write(const CString& path, const std::vector<std::pair<QLMKERNELID, CString>>& diagramFiles);

    QLMKERNELID GetBasicTypesModule() const { return m_basicTypes; }
    QLMKERNELID GetCollectionTypesModule() const { return m_collectionTypes; }

private:
    QLMKERNELID AddClass(const char* name);
    // A public const method with its parameters ("name:Type" texts).
    QLMKERNELID AddOperation(QLMKERNELID cls, const char* name, const char* type,
                             std::initializer_list<const char*> parameters = {});

    struct Parameter
    {
        const char* name;
        QLMType* type;
    };
    // A public const method typed with the entities themselves (template
    // arguments, templates, instantiations).
    QLMKERNELID AddCollectionOperation(QLMKERNELID cls, const char* name, QLMType* type,
                                       std::initializer_list<Parameter> parameters = {});
    // "CollectionTypes": Collection(T) and Set, Bag, Sequence deriving from
    // it, with the OCL collection operations.
    void BuildCollectionTypes();

    QLMKernelInterface& m_kernel;
    QLMKERNELID m_basicTypes = 0;
    QLMKERNELID m_collectionTypes = 0;
};
