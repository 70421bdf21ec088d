// The kernel's tests run without code generation and OCL: project files are
// written and read with the blank class-wizard record.

#include "BlankClassWizardEngine.h"

#include <gtest/gtest.h>

namespace
{
class PortsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InstallClassWizardEngine(&m_engine); }
    void TearDown() override { InstallClassWizardEngine(nullptr); }

private:
    BlankClassWizardEngine m_engine;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PortsEnvironment);
} // namespace
