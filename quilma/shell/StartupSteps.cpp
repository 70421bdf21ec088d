/*
 * Holds independent start-up helpers: one counts builds in the profile, one tries to create the
 * COM components the program needs, and two recognise and find project files. They share no state
 * and can be called separately.
 */
#include "quilma/shell/StartupSteps.h"

#include "framework/com/ComClient.h"
#include "framework/core/Assert.h"
#include "framework/system/AppProfile.h"
#include "quilma/resources/QuilmaStrings.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <strings.h>

const char* const kQuilmaBuildStamp = "Tue Jul 17 11:35:34 2001";

namespace {

constexpr const char* kGeneral = "General";

struct RequiredComponent
{
    const char* name;
    const char* clsid;
};

// In the order they are checked.
const RequiredComponent kRequired[] = {
    {"Cobrix", "{C9460283-3EED-11D0-A647-00A0C91EF7B9}"},
    {"Ostrel", "{A7121DB1-3A04-11D3-9B98-00400561FB65}"},
    {"Zelquad", "{24FFD1ED-5EA9-11D2-86B1-0040055C08D9}"},
    {"Praxtel", "{7B914A5B-6271-11D2-86B8-0040055C08D9}"},
    {"Kaldrin", "{A74618B0-78FA-11D4-A14D-00400565623E}"},
};

} // namespace

// An unchanged stamp ends the call before anything is written, so running the same build again
// leaves the number alone.
void UpdateBuildCounter(CAppProfile& profile, const char* buildStamp)
{
    const CString stored = profile.GetProfileString(kGeneral, "Last modified", "");
    if (std::strcmp(stored.GetString(), buildStamp) == 0) return;
    const CString version = profile.GetProfileString(kGeneral, "Version number", "");
    const char* text = version.GetString();
    // Skips the leading "0."; a text of two characters or fewer counts as no number and leads to
    // "0.0001".
    const char* rest = std::strlen(text) > 2 ? text + 2 : "";
    // Like the C library's reading of a number: leading digits, 0 when there are none.
    long number = 0;
    while (*rest == ' ' || *rest == '\t') ++rest;
    const bool negative = *rest == '-';
    if (*rest == '-' || *rest == '+') ++rest;
    // The limit stops reading after nine significant digits, which keeps the value within a 32-bit
    // long.
    for (; std::isdigit(static_cast<unsigned char>(*rest)) && number < 100000000; ++rest) number = number * 10 + (*rest - '0');
    if (negative) number = -number;
    char next[32];
    // Four digits is a minimum width: "0.9999" is followed by "0.10000", which the next build
    // reads back as 10000.
    std::snprintf(next, sizeof next, "0.%04ld", number + 1);
    profile.WriteProfileString(kGeneral, "Last modified", buildStamp);
    profile.WriteProfileString(kGeneral, "Version number", next);
}

BOOL CheckRequiredComponents(const std::function<void(const CString&)>& showMessage)
{
    for (const RequiredComponent& component : kRequired) {
        IUnknown* object = nullptr;
        const HRESULT hr = CoCreateInstance(MakeGUID(component.clsid), nullptr,
                                            CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                            IID_IUnknown, reinterpret_cast<void**>(&object));
        // The object was made just to prove that the component can be created, so it is released
        // at once.
        if (SUCCEEDED(hr) && object) {
            object->Release();
            continue;
        }
        // The message is formatted from a string id, so the strings have to be registered first.
        QLMRegisterQuilmaStrings();
        CString message;
        message.Format(UINT(IDS_MISSING_COMPONENT), component.name);
        if (showMessage) showMessage(message);
        return FALSE;
    }
    return TRUE;
}

BOOL IsProjectFileName(const char* fileName)
{
    ASSERT(fileName != nullptr);
    if (!fileName) return FALSE;
    const std::size_t length = std::strlen(fileName);
    // A name of four characters or fewer is compared whole, so ".prj" itself counts as a project
    // file.
    const char* tail = length > 4 ? fileName + length - 4 : fileName;
    return strcasecmp(tail, ".prj") == 0;
}

std::string FirstProjectFileIn(const std::string& folder)
{
    std::error_code ec;
    // Errors go into ec instead of being thrown; a folder that cannot be opened gives an empty
    // result.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The file test keeps out a subfolder whose name ends in ".prj".
        if (IsProjectFileName(name.c_str()) && it->is_regular_file(ec)) return it->path().string();
    }
    return {};
}
