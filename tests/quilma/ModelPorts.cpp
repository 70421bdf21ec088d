// The whole model for the test programs above the kernel: code generation,
// the class-wizard engine and the OCL analysis installed in the kernel's
// ports, as Quilma's start-up installs them.

#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/ocl/OclConstraintAnalysis.h"

#include <gtest/gtest.h>

namespace
{
class ModelPortsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        QLMRegisterCodegenClasses();
        QLMRegisterOclAnalysis();
    }
};

const auto* const g_modelPortsEnvironment = ::testing::AddGlobalTestEnvironment(new ModelPortsEnvironment);
} // namespace
