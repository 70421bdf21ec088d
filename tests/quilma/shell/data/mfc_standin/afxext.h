// A stand-in for the application framework's extensions header: nothing of
// it is used by the tests' projects, which include it as Visual C++ writes
// their precompiled header.
#pragma once
