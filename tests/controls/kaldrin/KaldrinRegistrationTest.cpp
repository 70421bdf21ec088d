// The library's self-registration: class keys as the registry scripts write
// them, the type library's record, removal, and failures.
#include "KaldrinTestSupport.h"

#include "framework/com/TypeInfo.h"

#include <dlfcn.h>

#include <algorithm>
#include <map>

using namespace kaldrin_test;

namespace {

// Registers the built control module in a private component registry, then reads the result back
// through a freshly loaded CComRegistry, the type library loader, ProgID lookup and class
// creation. The fixture points the registry at a new directory before each test body runs, so a
// test finds nothing registered and has to call ComRegisterServer itself. Failing writes are
// provoked by a predicate installed in CComRegistry, which has to be taken out again before the
// next registration that is meant to succeed.
class KaldrinRegistration : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { App(); }
    // Built anew with the fixture object of each test. Its destructor clears the fault predicate
    // and the registry path, so this also happens when an ASSERT leaves a test early.
    RegistryDir reg{"reg"};
    // Registration is expected to store the resolved absolute path, so the build's path goes
    // through canonical(), which throws if the module does not exist.
    const std::string module = fs::canonical(KALDRIN_MODULE).string();
};

// What differs between the two classes; every other value in the key test is the same for both.
struct ClassKeys
{
    CLSID clsid;
    const char* name;
    const char* progId;
    // The ProgID without its version number. Its CurVer subkey has to lead back to progId.
    const char* independent;
    // The number after the comma in ToolboxBitmap32, as in "<module>, 101".
    int bitmap;
};

const ClassKeys kClasses[] = {
    {kORichEdit, "ORichEdit Class", "Kaldrin.ORichEdit.1", "Kaldrin.ORichEdit", 101},
    {kWebAddress, "WebAddress Class", "Kaldrin.WebAddress.1", "Kaldrin.WebAddress", 103},
};

TEST_F(KaldrinRegistration, WritesBothClassesKeysExactlyAsTheScriptsDo)
{
    ASSERT_EQ(ComRegisterServer(KALDRIN_MODULE), S_OK);
    CComRegistry r;
    ASSERT_TRUE(r.Load());
    for (const ClassKeys& c : kClasses) {
        const std::string clsid = StringFromGUID(c.clsid);
        const std::string key = "CLSID\\" + clsid;
        // key -> default value ("" for an empty key)
        const std::map<std::string, std::string> expected = {
            {"", c.name},
            {"\\ProgID", c.progId},
            {"\\VersionIndependentProgID", c.independent},
            {"\\Programmable", ""},
            {"\\InprocServer32", module},
            {"\\Control", ""},
            {"\\Insertable", ""},
            {"\\ToolboxBitmap32", module + ", " + std::to_string(c.bitmap)},
            {"\\MiscStatus", "0"},
            {"\\MiscStatus\\1", "131473"},
            {"\\TypeLib", StringFromGUID(kKaldrinLib)},
            {"\\Version", "1.0"},
        };
        // Existence and value are checked apart because value_or("") turns a missing value into an
        // empty one: for Programmable, Control and Insertable the comparison alone would pass
        // without the key.
        for (const auto& [sub, value] : expected) {
            EXPECT_TRUE(r.KeyExists(key + sub)) << key + sub;
            EXPECT_EQ(r.GetValue(key + sub).value_or(""), value) << key + sub;
        }
        // The loop above cannot notice a key too many, so the direct children are compared as a
        // whole. Sorting makes the stored order irrelevant, and being a byte order it puts
        // "ProgID" before "Programmable". "MiscStatus\1" is a level deeper and does not appear.
        std::vector<std::string> subkeys = r.SubKeys(key);
        std::sort(subkeys.begin(), subkeys.end());
        EXPECT_EQ(subkeys, (std::vector<std::string>{"Control", "InprocServer32", "Insertable", "MiscStatus",
                                                     "ProgID", "Programmable", "ToolboxBitmap32", "TypeLib",
                                                     "Version", "VersionIndependentProgID"}))
            << c.name;
        EXPECT_EQ(r.GetValue(key + "\\InprocServer32", "ThreadingModel").value_or(""), "Apartment");
        EXPECT_EQ(r.GetValue(c.progId).value_or(""), c.name);
        EXPECT_EQ(r.GetValue(std::string(c.progId) + "\\CLSID").value_or(""), clsid);
        EXPECT_EQ(r.GetValue(c.independent).value_or(""), c.name);
        EXPECT_EQ(r.GetValue(std::string(c.independent) + "\\CLSID").value_or(""), clsid);
        EXPECT_EQ(r.GetValue(std::string(c.independent) + "\\CurVer").value_or(""), c.progId);
        // The same link once more through the lookup that clients use: the ProgID without a
        // version has to resolve to the class id.
        CLSID found;
        EXPECT_EQ(CLSIDFromProgID(c.independent, &found), S_OK);
        EXPECT_EQ(found, c.clsid);
    }
}

TEST_F(KaldrinRegistration, TheTypeLibraryHoldsBothInterfacesTheEventsAndBothClasses)
{
    ASSERT_EQ(ComRegisterServer(KALDRIN_MODULE), S_OK);
    TypeLibInfo lib;
    ASSERT_EQ(LoadRegTypeLib(kKaldrinLib, 1, 0, &lib), S_OK);
    EXPECT_EQ(lib.name, "KALDRINLib");
    EXPECT_EQ(lib.help, "Kaldrin 1.0 Type Library");
    const DispInterfaceInfo* edit = lib.FindInterface(kIORichEdit);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->name, "IORichEdit");
    EXPECT_EQ(edit->help, "IORichEdit Interface");
    struct Member
    {
        DISPID id;
        const char* name;
        DispKind kind;
        VARTYPE type;
        std::vector<VARTYPE> params;
        const char* help;
    };
    // Listed in the order the library holds them, since the loop below pairs the entries by index.
    const std::vector<Member> members = {
        {1, "Text", DispKind::Property, VT_BSTR, {}, "property Text"},
        {2, "ReadOnly", DispKind::Property, VT_I4, {}, "property ReadOnly"},
        {3, "ClearReservedWords", DispKind::Method, VT_EMPTY, {}, "method ClearReservedWords"},
        {4, "AddReservedWord", DispKind::Method, VT_EMPTY, {VT_BSTR}, "method AddReservedWord"},
        {5, "addMark", DispKind::Method, VT_EMPTY, {VT_I4, VT_I4}, "method addMark"},
        {6, "clearMarks", DispKind::Method, VT_EMPTY, {}, "method clearMarks"},
    };
    // Has to stop the test on a mismatch, as the loop indexes edit->members by the length of the
    // expected list.
    ASSERT_EQ(edit->members.size(), members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const DispMemberInfo& m = edit->members[i];
        EXPECT_EQ(m.dispid, members[i].id);
        EXPECT_EQ(m.name, members[i].name);
        EXPECT_EQ(m.kind, members[i].kind) << m.name;
        EXPECT_EQ(m.type, members[i].type) << m.name;
        // Only the parameter types are compared, so addMark has to yield {VT_I4, VT_I4}, whatever
        // its parameters are called.
        std::vector<VARTYPE> params;
        for (const DispParamInfo& p : m.params) params.push_back(p.type);
        EXPECT_EQ(params, members[i].params) << m.name;
        EXPECT_EQ(m.help, members[i].help);
    }
    const DispInterfaceInfo* events = lib.FindInterface(kEvents);
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->name, "_IORichEditEvents");
    EXPECT_EQ(events->help, "_IORichEditEvents Interface");
    std::vector<std::pair<DISPID, std::string>> eventIds;
    for (const DispMemberInfo& m : events->members) eventIds.emplace_back(m.dispid, m.name);
    // Order counts here too. The negative numbers are the standard dispatch ids of the stock key
    // and click events; 100 and 101 are the control's own.
    EXPECT_EQ(eventIds, (std::vector<std::pair<DISPID, std::string>>{{-602, "KeyDown"},
                                                                      {-604, "KeyUp"},
                                                                      {-603, "KeyPress"},
                                                                      {-600, "Click"},
                                                                      {100, "ContextInfo"},
                                                                      {101, "Modified"}}));
    EXPECT_EQ(events->FindMember(-602)->params.size(), 2u);
    EXPECT_EQ(events->FindMember(-602)->params[0].type, VT_I2);
    EXPECT_EQ(events->FindMember(-603)->params.size(), 1u);
    EXPECT_TRUE(events->FindMember(101)->params.empty());
    const DispInterfaceInfo* web = lib.FindInterface(kIWebAddress);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->help, "IWebAddress Interface");
    EXPECT_TRUE(web->members.empty());
    const CoClassInfo* editClass = lib.FindCoClass(kORichEdit);
    ASSERT_NE(editClass, nullptr);
    EXPECT_EQ(editClass->help, "ORichEdit Class");
    EXPECT_EQ(editClass->defaultInterface, kIORichEdit);
    EXPECT_EQ(editClass->defaultSource, kEvents);
    const CoClassInfo* webClass = lib.FindCoClass(kWebAddress);
    ASSERT_NE(webClass, nullptr);
    EXPECT_EQ(webClass->help, "WebAddress Class");
    EXPECT_EQ(webClass->defaultInterface, kIWebAddress);
}

TEST_F(KaldrinRegistration, ReRegisteringDropsStaleSubkeysAndUnregisteringLeavesOthersAlone)
{
    // A bystander: its keys have to survive all that is done to the other library below.
    ASSERT_EQ(ComRegisterServer(OSTREL_MODULE), S_OK);
    ASSERT_EQ(ComRegisterServer(KALDRIN_MODULE), S_OK);
    const std::string editKey = "CLSID\\" + StringFromGUID(kORichEdit);
    {
        CComRegistry r;
        ASSERT_TRUE(r.Load());
        // One stray key directly under the class and one below Control, a key that registration
        // writes again. The second shows that the old subtree is removed first and not merely
        // written over.
        r.SetValue(editKey + "\\Stale", "", "left over");
        r.SetValue(editKey + "\\Control\\Extra", "", "x");
        // Without the commit the changes would stay in this object, and the next registration
        // would have nothing stale to drop.
        ASSERT_EQ(r.Commit(), S_OK);
    }
    ASSERT_EQ(ComRegisterServer(KALDRIN_MODULE), S_OK);
    {
        CComRegistry r;
        ASSERT_TRUE(r.Load());
        EXPECT_FALSE(r.KeyExists(editKey + "\\Stale"));
        EXPECT_FALSE(r.KeyExists(editKey + "\\Control\\Extra"));
        EXPECT_TRUE(r.KeyExists(editKey + "\\Control"));
    }
    ASSERT_EQ(ComUnregisterServer(KALDRIN_MODULE), S_OK);
    // Loaded after the removal; an object loaded earlier would not be a reading of the registry as
    // it is now.
    CComRegistry r;
    ASSERT_TRUE(r.Load());
    for (const ClassKeys& c : kClasses) {
        EXPECT_FALSE(r.KeyExists("CLSID\\" + StringFromGUID(c.clsid))) << c.name;
        EXPECT_FALSE(r.KeyExists(c.progId));
        EXPECT_FALSE(r.KeyExists(c.independent));
    }
    TypeLibInfo lib;
    EXPECT_EQ(LoadRegTypeLib(kKaldrinLib, 1, 0, &lib), TYPE_E_LIBNOTREGISTERED);
    // The shared CLSID root stays, because other libraries keep their classes under it.
    EXPECT_TRUE(r.KeyExists("CLSID"));
    EXPECT_TRUE(r.KeyExists("CLSID\\{A7121DB1-3A04-11D3-9B98-00400561FB65}")) << "Ostrel stays";
    EXPECT_TRUE(r.KeyExists("OSTREL.OstrelCtrl.1"));
    // Unregistering twice is no failure.
    EXPECT_EQ(ComUnregisterServer(KALDRIN_MODULE), S_OK);
}

TEST_F(KaldrinRegistration, FailingWritesAnswerTheTypeLibraryAndClassCodes)
{
    struct Case
    {
        // A prefix: each write to a key that begins with it fails. "Kaldrin.WebAddress" therefore
        // hits both the plain ProgID and "Kaldrin.WebAddress.1".
        const char* failingKey;
        bool unregister;
        HRESULT expected;
    };
    for (const Case& c : {Case{"TypeLib\\", false, SELFREG_E_TYPELIB}, Case{"CLSID\\", false, SELFREG_E_CLASS},
                          Case{"Kaldrin.WebAddress", false, SELFREG_E_CLASS},
                          Case{"TypeLib\\", true, SELFREG_E_TYPELIB}, Case{"Kaldrin.ORichEdit", true, SELFREG_E_CLASS}}) {
        // Each case starts out fully registered, whatever the failed call before it left behind,
        // so the unregister cases have keys to remove.
        ASSERT_EQ(ComRegisterServer(KALDRIN_MODULE), S_OK);
        std::string prefix = c.failingKey;
        // rfind with position 0 can match only at the start of the key, which makes it a
        // starts-with test. The lambda holds its own copy of the prefix.
        CComRegistry::SetFaultSeamForTests([prefix](const std::string& key) { return key.rfind(prefix, 0) == 0; });
        EXPECT_EQ(c.unregister ? ComUnregisterServer(KALDRIN_MODULE) : ComRegisterServer(KALDRIN_MODULE), c.expected)
            << c.failingKey;
        // Has to go before the next pass, whose first registration must succeed.
        CComRegistry::SetFaultSeamForTests(nullptr);
    }
}

TEST_F(KaldrinRegistration, TheLibraryCannotUnloadWhileALabelLives)
{
    ASSERT_EQ(ComRegisterServer(KALDRIN_MODULE), S_OK);
    // Opening a module that is already loaded yields the same instance, so the function looked up
    // here answers for the very library that CoCreateInstance uses.
    void* lib = ::dlopen(KALDRIN_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr);
    auto canUnload = reinterpret_cast<HRESULT (*)()>(::dlsym(lib, "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    // The starting point: with no object alive the library may go, so the S_FALSE further down is
    // due to the label alone.
    EXPECT_EQ(canUnload(), S_OK);
    IDispatch* disp = nullptr;
    ASSERT_EQ(CoCreateInstance(kWebAddress, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&disp)),
              S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    // Gives back the only reference, which ends the label and lets the answer return to S_OK.
    disp->Release();
    EXPECT_EQ(canUnload(), S_OK);
    ::dlclose(lib);
}

} // namespace
