#pragma once

#include <string>

// The checkout, the build tree and this test folder's data folder. The build
// links each test program with its own values, so that no test source has a
// folder compiled into it and a checkout in another folder compiles the same.
std::string QlmSourceDir();
std::string QlmBinaryDir();
std::string QlmTestDataDir();
