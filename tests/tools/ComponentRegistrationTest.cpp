/*
 * Checks that registering component libraries makes their classes creatable through COM, and that
 * unregistering takes this back. The fixture points the component registry at a file in a
 * temporary folder, which has to happen before a test creates or registers anything. The tests
 * then call RegisterComponents with library paths and ask for each class by its CLSID, reading the
 * outcome from the HRESULT, the return value and the text written to the two streams.
 */
#include "tools/components/RegisterComponents.h"

#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Component
{
    const char* library;
    const char* clsid;
};

// The components Quilma's start-up creates, as the build made them.
const Component kComponents[] = {
    {OSTREL_MODULE, "{A7121DB1-3A04-11D3-9B98-00400561FB65}"},
    {KALDRIN_MODULE, "{A74618B0-78FA-11D4-A14D-00400565623E}"},
    {PRAXTEL_MODULE, "{7B914A5B-6271-11D2-86B8-0040055C08D9}"},
    {ZELQUAD_MODULE, "{24FFD1ED-5EA9-11D2-86B1-0040055C08D9}"},
    {COBRIX_MODULE, "{C9460283-3EED-11D0-A647-00A0C91EF7B9}"},
};

class ComponentRegistration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // registry; a folder left by an earlier process with the same id is cleared first.
        dir = fs::temp_directory_path() / ("components-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        CComRegistry::SetPathForTests((dir / "components.ini").string());
    }
    void TearDown() override
    {
        CComRegistry::SetPathForTests("");
        fs::remove_all(dir);
    }
    static HRESULT Create(const char* clsid)
    {
        IUnknown* p = nullptr;
        const HRESULT hr = CoCreateInstance(MakeGUID(clsid), nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER |
                                                                         CLSCTX_LOCAL_SERVER,
                                            IID_IUnknown, reinterpret_cast<void**>(&p));
        // Only the HRESULT matters, so the reference is given back at once; p stays null when
        // creation fails.
        if (p) p->Release();
        return hr;
    }
    fs::path dir;
};

TEST_F(ComponentRegistration, RegisteredComponentsCanBeCreatedAndUnregisteredOnesCannot)
{
    std::vector<std::string> libraries;
    for (const Component& c : kComponents) {
        libraries.push_back(c.library);
        // Shows that the registry starts empty, without which the later S_OK would prove nothing.
        EXPECT_EQ(Create(c.clsid), REGDB_E_CLASSNOTREG) << c.library;
    }
    std::ostringstream out, err;
    EXPECT_EQ(RegisterComponents(libraries, false, out, err), 0) << err.str();
    for (const Component& c : kComponents) EXPECT_EQ(Create(c.clsid), S_OK) << c.library;
    EXPECT_NE(out.str().find("registered " + std::string(ZELQUAD_MODULE)), std::string::npos) << out.str();

    // Unregistering one leaves the others in place.
    EXPECT_EQ(RegisterComponents({ZELQUAD_MODULE}, true, out, err), 0) << err.str();
    // Entry 3 of kComponents is the ZELQUAD library just unregistered, so the index depends on the
    // order of the array.
    EXPECT_EQ(Create(kComponents[3].clsid), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(Create(kComponents[0].clsid), S_OK);
}

TEST_F(ComponentRegistration, AMissingLibraryIsReportedAndTheOthersStillRegister)
{
    std::ostringstream out, err;
    const std::string missing = (dir / "NoSuchComponent.so").string();
    // The missing library comes first on purpose: the other one is registered only if the loop
    // goes on after a failure.
    EXPECT_EQ(RegisterComponents({missing, ZELQUAD_MODULE}, false, out, err), 1);
    EXPECT_NE(err.str().find("cannot register " + missing), std::string::npos) << err.str();
    EXPECT_EQ(Create(kComponents[3].clsid), S_OK);
}

} // namespace
