#pragma once
// Steps of Quilma's start-up that stand on their own: the build counter in the
// profile, the check that the required components are installed, and the
// reading of the command line's file name.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <functional>
#include <string>

class CAppProfile;

// The text every build of this program writes as "Last modified".
extern const char* const kQuilmaBuildStamp;

// When the profile's "General"/"Last modified" differs from the stamp, the
// version text after its first two characters is counted up by one
// ("0.0041" becomes "0.0042"; a first run writes "0.0001") and both are written.
void UpdateBuildCounter(CAppProfile& profile, const char* buildStamp = kQuilmaBuildStamp);

// Creates and releases one object of each required component in order; the
// first that cannot be made is named in string 116 through showMessage, and
// the answer is FALSE without trying the others.
BOOL CheckRequiredComponents(const std::function<void(const CString&)>& showMessage);

// TRUE when the name ends in ".prj", in any letter case.
BOOL IsProjectFileName(const char* fileName);

// The first "*.prj" file of the folder in the file system's order; empty when none.
std::string FirstProjectFileIn(const std::string& folder);
