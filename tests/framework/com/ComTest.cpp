/*
 * Exercises a COM-style layer through its calls and checks the exact HRESULT of each outcome: GUID
 * and VARIANT conversion, the file-backed component registry, self-registration, object creation,
 * dispatch calls, events and library unloading. Tests built on the fixture run against a registry
 * file in a temporary folder of their own, while the others need no registered component. The
 * usual path is to register the counter library, create its object through the registry, call it
 * by name or by DISPID, and release it. Loaded libraries are shared by the whole process, so a
 * reference left over in one test would change what a later one sees when it asks whether the
 * library can unload.
 */
#include "framework/com/ComClient.h"
#include "framework/com/ComModule.h"
#include "framework/com/ComRegistry.h"
#include "framework/com/Dispatch.h"
#include "framework/com/DispatchDriver.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// These ids must equal the ones the counter library registers, because the tests look up its
// records, create its object and find its event source by them. kDispId also serves as the
// interface id of the small dispatch maps defined further down.
const GUID kLibId = MakeGUID("{11111111-2222-3333-4444-555555555501}");
const IID kDispId = MakeGUID("{11111111-2222-3333-4444-555555555502}");
const IID kEventsId = MakeGUID("{11111111-2222-3333-4444-555555555503}");
const CLSID kClsid = MakeGUID("{11111111-2222-3333-4444-555555555504}");

// Gives each test an empty registry file, so a registration made in one test cannot satisfy a
// lookup in another. It does not reset libraries already loaded into the process.
class ComTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name together keep test processes that run side by side out
        // of each other's folders.
        dir = fs::temp_directory_path() / ("comtest-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder of the same name may remain from an earlier run that
        // was cut short. Its registry file would otherwise be read as this test's starting state.
        fs::remove_all(dir);
        fs::create_directories(dir);
        CComRegistry::SetPathForTests((dir / "components.ini").string());
        CComRegistry::SetFaultSeamForTests(nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT has left the test body early, so a fault seam
        // or a test path still installed at that point does not reach the next test.
        CComRegistry::SetFaultSeamForTests(nullptr);
        CComRegistry::SetPathForTests("");
        fs::remove_all(dir);
    }
    static std::string Counter() { return COUNTER_MODULE; }
    // What the loaded counter library answers to DllCanUnloadNow (E_FAIL when it is not loaded).
    static HRESULT CounterCanUnloadNow()
    {
        // RTLD_NOLOAD hands out a handle only when the library is already in the process, so
        // asking does not load it. A successful call still adds a loader reference, which the
        // dlclose below gives back.
        void* lib = ::dlopen(COUNTER_MODULE, RTLD_NOW | RTLD_NOLOAD);
        if (!lib) return E_FAIL;
        auto canUnload = reinterpret_cast<HRESULT (*)()>(::dlsym(lib, "DllCanUnloadNow"));
        // The answer is taken before dlclose, since the function pointer is good only while the
        // library stays mapped.
        HRESULT hr = canUnload ? canUnload() : E_FAIL;
        ::dlclose(lib);
        return hr;
    }

    // Registers the counter library, then creates its object. The caller owns the returned
    // reference and must release it. ASSERT macros cannot be used in a function that returns a
    // value, so a failure is recorded with EXPECT and callers check the pointer for null
    // themselves.
    IDispatch* CreateCounter()
    {
        EXPECT_EQ(ComRegisterServer(Counter()), S_OK);
        IDispatch* p = nullptr;
        EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&p)),
                  S_OK);
        return p;
    }

    // Holds components.ini and whatever files a test creates; it is removed with all its contents
    // in TearDown.
    fs::path dir;
};

TEST(ComTypes, GuidTextRoundTripsAndRejectsMalformedForms)
{
    GUID g;
    // Lower-case digits are accepted on input, while the text form that comes back is upper case.
    ASSERT_EQ(CLSIDFromString("{a7121db1-3a04-11d3-9b98-00400561fb65}", &g), S_OK);
    EXPECT_EQ(StringFromGUID(g), "{A7121DB1-3A04-11D3-9B98-00400561FB65}");
    EXPECT_EQ(g.Data1, 0xA7121DB1u);
    EXPECT_EQ(g.Data4[7], 0x65);
    // One defect per row: empty text, no braces, one digit short, a plus sign where a dash
    // belongs, and a letter that is not a hex digit.
    for (const char* bad : {"", "A7121DB1-3A04-11D3-9B98-00400561FB65", "{A7121DB1-3A04-11D3-9B98-00400561FB6}",
                            "{A7121DB1+3A04-11D3-9B98-00400561FB65}", "{G7121DB1-3A04-11D3-9B98-00400561FB65}"}) {
        EXPECT_EQ(CLSIDFromString(bad, &g), CO_E_CLASSSTRING) << bad;
        // On the first bad row g still holds the id parsed above, so this shows that a failed
        // parse clears the output instead of leaving the old id in place.
        EXPECT_EQ(g, GUID_NULL);
    }
}

TEST(ComTypes, VariantConversions)
{
    struct Case
    {
        VARIANT from;
        VARTYPE to;
        HRESULT hr;
        std::string text; // the result converted to a string, when it succeeded
    };
    // The rows fix the rules: spaces around a number are ignored, 99999 does not fit the 32767
    // limit of VT_I2, true is -1 as a number, any nonzero number is "True" as text, and an empty
    // variant counts as 0. The 2.5 row gives 2, which both truncation and rounding half to even
    // would produce, so it does not tell the two apart.
    std::vector<Case> cases = {
        {VARIANT(LONG(42)), VT_BSTR, S_OK, "42"},
        {VARIANT("17"), VT_I4, S_OK, "17"},
        {VARIANT(" -3 "), VT_I2, S_OK, "-3"},
        {VARIANT("abc"), VT_I4, DISP_E_TYPEMISMATCH, ""},
        {VARIANT("99999"), VT_I2, DISP_E_TYPEMISMATCH, ""},
        {VARIANT::Bool(true), VT_I4, S_OK, "-1"},
        {VARIANT(LONG(2)), VT_BOOL, S_OK, "True"},
        {VARIANT(2.5), VT_I4, S_OK, "2"},
        {VARIANT(), VT_I4, S_OK, "0"},
    };
    for (const Case& c : cases) {
        VARIANT out;
        EXPECT_EQ(VariantChangeType(&out, &c.from, c.to), c.hr) << c.text;
        if (c.hr != S_OK) continue;
        EXPECT_EQ(out.vt, c.to);
        // Converting the result on to text lets one string field check results of every type. For
        // example, 2 becomes a VT_BOOL and then "True".
        VARIANT s;
        ASSERT_EQ(VariantChangeType(&s, &out, VT_BSTR), S_OK);
        EXPECT_EQ(s.bstrVal, c.text);
    }
    std::string target = "old";
    VARIANT ref = VARIANT::ByRef(VT_BSTR, &target);
    // A store through a reference converts to the type the reference names, so the LONG 5 arrives
    // in the std::string as "5" and does not change what the variant refers to.
    EXPECT_EQ(VariantStoreByRef(ref, VARIANT(LONG(5))), S_OK);
    EXPECT_EQ(target, "5");
    EXPECT_EQ(VariantDeref(ref).bstrVal, "5");
}

TEST(ComRegistryPath, SharesTheSettingsStoreFolder)
{
    const char* saved = std::getenv("MORVENT_STORE_DIR");
    // The text is copied because the pointer from getenv may no longer be valid once setenv
    // changes the same variable.
    const std::string previous = saved ? saved : "";
    ::setenv("MORVENT_STORE_DIR", "/var/tmp/morvent-store", 1);
    // EXPECT rather than ASSERT matters here: leaving early would skip the restore below, and the
    // environment is shared by the whole process.
    EXPECT_EQ(CComRegistry::GetPath(), "/var/tmp/morvent-store/components.ini");
    if (saved)
        ::setenv("MORVENT_STORE_DIR", previous.c_str(), 1);
    else
        ::unsetenv("MORVENT_STORE_DIR");
}

TEST_F(ComTest, RegistryFileKeepsKeysValuesAndEscapes)
{
    CComRegistry r;
    ASSERT_TRUE(r.Load());
    // The line break and the backslash in this value, and the equals sign in the next name, would
    // all break a line-based name=value format if they were written unescaped.
    r.SetValue("A\\B", "", "line1\nline2 \\ end");
    r.SetValue("A\\B", "x=y", "v");
    r.SetValue("A\\B\\C", "n", "1");
    // An empty default value still creates its key, which the later checks on A\D rely on.
    r.SetValue("A\\D", "", "");
    ASSERT_EQ(r.Commit(), S_OK);

    // A second instance sees just what Commit put in the file, so these checks cover writing and
    // parsing together. The lookups use a different case on purpose, for the key and for the value
    // name.
    CComRegistry again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetValue("a\\b").value_or("?"), "line1\nline2 \\ end");
    EXPECT_EQ(again.GetValue("A\\B", "X=Y").value_or("?"), "v");
    // SubKeys lists direct children by their last name part, so C, which lies below B, is not in
    // the list.
    EXPECT_EQ(again.SubKeys("A"), (std::vector<std::string>{"B", "D"}));
    // Deleting a tree takes the keys below it as well, but not the sibling A\D.
    again.DeleteTree("A\\B");
    EXPECT_FALSE(again.KeyExists("A\\B\\C"));
    EXPECT_TRUE(again.KeyExists("A\\D"));
    ASSERT_EQ(again.Commit(), S_OK);
    // A third load shows that the deletion reached the file and not just the copy in memory.
    CComRegistry third;
    ASSERT_TRUE(third.Load());
    EXPECT_FALSE(third.KeyExists("A\\B"));
}

TEST_F(ComTest, DamagedRegistryLinesAreSkippedNotTrusted)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file. The "@" line sets a key's default value, and the key line without a
    // closing bracket is there to show where the value below it ends up.
    std::ofstream(dir / "components.ini") << "garbage before any key\n"
                                             "[CLSID\\{11111111-2222-3333-4444-555555555504}\\InprocServer32]\n"
                                             "no equals sign here\n"
                                             "@=relative/libx.so\n"
                                             "[TypeLib\\{11111111-2222-3333-4444-555555555501}\\1.0\\Types]\n"
                                             "Interface.0=not a guid|x|0|\n"
                                             "Interface.0.Member.0=%zz|bad\n"
                                             "CoClass.0={11111111-2222-3333-4444-555555555504}|C|%|h|x|y\n"
                                             "[Good]\n"
                                             "kept=1\n"
                                             "[Damaged key line \n"
                                             "stray=2\n";
    CComRegistry r;
    ASSERT_TRUE(r.Load());
    // The relative path is read back as written; it is refused later, when a class is to be
    // created from it.
    EXPECT_EQ(r.GetValue("CLSID\\{11111111-2222-3333-4444-555555555504}\\InprocServer32").value_or(""), "relative/libx.so");
    EXPECT_EQ(r.Values("Good"), (std::vector<std::pair<std::string, std::string>>{{"kept", "1"}}))
        << "values under a damaged key line join no other key";
    // A relative server path is refused, not loaded from the current folder.
    IUnknown* p = nullptr;
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&p)),
              E_ACCESSDENIED);
    TypeLibInfo lib;
    ASSERT_EQ(LoadRegTypeLib(kLibId, 1, 0, &lib), S_OK);
    EXPECT_TRUE(lib.interfaces.empty()) << "rows that do not parse are left out";
    ASSERT_EQ(lib.coclasses.size(), 1u);
    // A flags field that is not a number reads as 0 and the row is kept, whereas an interface row
    // whose id does not parse is dropped.
    EXPECT_EQ(lib.coclasses[0].flags, 0u);
}

TEST_F(ComTest, RegistrationWritesClassProgIdAndTypeLibraryRecords)
{
    ASSERT_EQ(ComRegisterServer(Counter()), S_OK);
    CComRegistry r;
    ASSERT_TRUE(r.Load());
    // The key of a class is its id in the braced, upper-case form that StringFromGUID produces.
    std::string key = "CLSID\\" + StringFromGUID(kClsid);
    EXPECT_EQ(r.GetValue(key).value_or(""), "Counter Class");
    EXPECT_EQ(r.GetValue(key + "\\InprocServer32").value_or(""), Counter());
    EXPECT_EQ(r.GetValue(key + "\\InprocServer32", "ThreadingModel").value_or(""), "Apartment");
    EXPECT_EQ(r.GetValue(key + "\\ProgID").value_or(""), "Test.Counter.1");
    EXPECT_EQ(r.GetValue(key + "\\TypeLib").value_or(""), StringFromGUID(kLibId));
    // The name without a version points to the current versioned one through CurVer, and
    // CLSIDFromProgID resolves that shorter name too.
    EXPECT_EQ(r.GetValue("Test.Counter\\CurVer").value_or(""), "Test.Counter.1");

    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID("Test.Counter", &clsid), S_OK);
    EXPECT_EQ(clsid, kClsid);
    EXPECT_EQ(CLSIDFromProgID("No.Such.1", &clsid), CO_E_CLASSSTRING);

    TypeLibInfo lib;
    ASSERT_EQ(LoadRegTypeLib(kLibId, 1, 0, &lib), S_OK);
    EXPECT_EQ(lib.name, "COUNTERLib");
    ASSERT_NE(lib.FindInterface(kDispId), nullptr);
    // Looked up in lower case here and called as "Add" elsewhere, so member names match regardless
    // of case.
    const DispMemberInfo* add = lib.FindInterface(kDispId)->FindMember("add");
    ASSERT_NE(add, nullptr);
    // Other tests call this member by the number 2 with a LONG and a text, so a change of its id
    // or parameters in the library breaks them as well.
    EXPECT_EQ(add->dispid, 2);
    EXPECT_EQ(add->type, VT_I4);
    ASSERT_EQ(add->params.size(), 2u);
    EXPECT_EQ(add->params[1].name, "why");
    EXPECT_EQ(add->params[1].type, VT_BSTR);
    ASSERT_NE(lib.FindCoClass(kClsid), nullptr);
    EXPECT_EQ(lib.FindCoClass(kClsid)->defaultSource, kEventsId);

    ASSERT_EQ(ComUnregisterServer(Counter()), S_OK);
    CComRegistry after;
    ASSERT_TRUE(after.Load());
    EXPECT_FALSE(after.KeyExists(key));
    EXPECT_FALSE(after.KeyExists("Test.Counter"));
    EXPECT_FALSE(after.KeyExists("Test.Counter.1"));
    // Both outcomes are accepted: the parent key may be gone or may remain without children.
    EXPECT_TRUE(after.KeyExists("CLSID") == FALSE || after.SubKeys("CLSID").empty());
    // The earlier load succeeded with the same id and version, so this failure shows that
    // unregistering removed the library's record too.
    EXPECT_EQ(LoadRegTypeLib(kLibId, 1, 0, &lib), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(ComTest, RegistrationFailuresAnswerTheSelfRegistrationCodes)
{
    struct Case
    {
        const char* failingKey;
        bool unregister;
        HRESULT expected;
    };
    // The code returned depends on the stage that failed: trouble under TypeLib gives the type
    // library code and trouble under CLSID the class code, for registering and unregistering
    // alike.
    for (const Case& c : {Case{"TypeLib\\", false, SELFREG_E_TYPELIB}, Case{"CLSID\\", false, SELFREG_E_CLASS},
                          Case{"TypeLib\\", true, SELFREG_E_TYPELIB}, Case{"CLSID\\", true, SELFREG_E_CLASS}}) {
        // A complete registration starts each round. It gives the unregister rounds something to
        // remove and overwrites whatever the failed round before left half done.
        ASSERT_EQ(ComRegisterServer(Counter()), S_OK);
        std::string prefix = c.failingKey;
        // The seam is asked with a key name, and answering true makes that operation fail. rfind
        // with position 0 tests whether the key starts with the prefix without searching further.
        CComRegistry::SetFaultSeamForTests(
            [prefix](const std::string& key) { return key.rfind(prefix, 0) == 0; });
        EXPECT_EQ(c.unregister ? ComUnregisterServer(Counter()) : ComRegisterServer(Counter()), c.expected)
            << c.failingKey << (c.unregister ? " unregister" : " register");
        // The seam has to go before the next round, whose first registration must succeed.
        CComRegistry::SetFaultSeamForTests(nullptr);
    }
    // Running out of memory while writing fails the stage it happens in, and throws nothing.
    for (const Case& c : {Case{"TypeLib\\", false, SELFREG_E_TYPELIB}, Case{"CLSID\\", false, SELFREG_E_CLASS},
                          Case{"TypeLib\\", true, SELFREG_E_TYPELIB}, Case{"CLSID\\", true, SELFREG_E_CLASS}}) {
        ASSERT_EQ(ComRegisterServer(Counter()), S_OK);
        std::string prefix = c.failingKey;
        CComRegistry::SetFaultSeamForTests([prefix](const std::string& key) -> bool {
            if (key.rfind(prefix, 0) == 0) throw std::bad_alloc();
            return false;
        });
        // No row expects E_UNEXPECTED, so if the call threw and left hr unassigned, the comparison
        // below would fail as well.
        HRESULT hr = E_UNEXPECTED;
        EXPECT_NO_THROW(hr = c.unregister ? ComUnregisterServer(Counter()) : ComRegisterServer(Counter()));
        EXPECT_EQ(hr, c.expected) << c.failingKey << (c.unregister ? " unregister" : " register");
        CComRegistry::SetFaultSeamForTests(nullptr);
    }
    EXPECT_EQ(ComRegisterServer(Counter()), S_OK) << "the registry is usable again";
    // A registry that cannot be written at all fails at the type library.
    CComRegistry::SetPathForTests("/dev/full/components.ini");
    // /dev/full is a device and not a folder, so no file can be created beneath it. The type
    // library is the first stage to need the registry, hence its code.
    EXPECT_EQ(ComRegisterServer(Counter()), SELFREG_E_TYPELIB);
    EXPECT_EQ(ComUnregisterServer(Counter()), S_OK); // nothing registered there: nothing to remove
}

TEST_F(ComTest, CreationFailuresAreReportedNotCrashed)
{
    // The pointer starts as a junk value, so finding null afterwards proves that a failed creation
    // clears it. Without that, a caller could release garbage.
    IUnknown* p = reinterpret_cast<IUnknown*>(0x1);
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&p)),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(p, nullptr);

    // A registered class whose library lacks the entry points.
    ComClassRegistration reg;
    reg.clsid = MakeGUID("{11111111-2222-3333-4444-5555555555AA}");
    reg.typeName = "Empty";
    reg.modulePath = EMPTY_MODULE;
    // Registering a class records its data and succeeds although the library has no entry points.
    // The error shows up at creation, when the library is loaded and asked for the class.
    ASSERT_EQ(ComRegisterClass(reg), S_OK);
    EXPECT_EQ(CoCreateInstance(reg.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&p)),
              CO_E_ERRORINDLL);
    EXPECT_EQ(ComRegisterServer(EMPTY_MODULE), CO_E_ERRORINDLL);
    EXPECT_EQ(ComUnregisterServer(EMPTY_MODULE), CO_E_ERRORINDLL);

    // Libraries load only from absolute paths not writable by others, and must exist.
    EXPECT_EQ(ComRegisterServer("libcounter.so"), E_ACCESSDENIED);
    EXPECT_EQ(ComRegisterServer((dir / "missing.so").string()), HRESULT_MOD_NOT_FOUND);
    // The copy is the same library that loaded above; just its mode differs. So the refusal below
    // comes from the write permission for others and not from the content.
    fs::path writable = dir / "writable.so";
    fs::copy_file(EMPTY_MODULE, writable);
    ::chmod(writable.c_str(), 0666);
    EXPECT_EQ(ComRegisterServer(writable.string()), E_ACCESSDENIED);
    // With mode 0644 this file passes the permission check, so the error comes from the loader
    // rejecting its content. It is the same code as for a path that does not exist.
    fs::path notLib = dir / "text.so";
    std::ofstream(notLib) << "not a library";
    ::chmod(notLib.c_str(), 0644);
    EXPECT_EQ(ComRegisterServer(notLib.string()), HRESULT_MOD_NOT_FOUND);
}

TEST_F(ComTest, DispatchByNameAndByIdConvertsArguments)
{
    IDispatch* counter = CreateCounter();
    ASSERT_NE(counter, nullptr);
    VARIANT result;
    // The text "10" is converted to the property's number type, and the name is matched ignoring
    // case.
    EXPECT_EQ(AfxInvokeByName(counter, "VALUE", DISPATCH_PROPERTYPUT, {VARIANT("10")}), S_OK);
    // Arguments are given in declared order: the number first, then the reason. The value was set
    // to 10 above, so adding 5 returns 15.
    EXPECT_EQ(AfxInvokeById(counter, 2, DISPATCH_METHOD, {VARIANT(LONG(5)), VARIANT("because")}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 15);
    EXPECT_EQ(AfxInvokeByName(counter, "LastReason", DISPATCH_METHOD, {}, &result), S_OK);
    EXPECT_EQ(result.bstrVal, "because");
    EXPECT_EQ(AfxInvokeByName(counter, "Value", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.lVal, 15);

    struct Bad
    {
        DISPID id;
        WORD flags;
        std::vector<VARIANT> args;
        HRESULT expected;
    };
    // In order: an unknown id, one argument where two are needed, a first argument that is not a
    // number, a property write to a method, and a member that raises an error of its own.
    for (const Bad& b : {Bad{99, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND},
                         Bad{2, DISPATCH_METHOD, {VARIANT(LONG(1))}, DISP_E_BADPARAMCOUNT},
                         Bad{2, DISPATCH_METHOD, {VARIANT("x"), VARIANT("y")}, DISP_E_TYPEMISMATCH},
                         Bad{2, DISPATCH_PROPERTYPUT, {VARIANT(LONG(1))}, DISP_E_MEMBERNOTFOUND},
                         Bad{4, DISPATCH_METHOD, {}, DISP_E_EXCEPTION}}) {
        // Invoke is called directly because the helpers used above do not hand back the exception
        // details or the index of the bad argument.
        DISPPARAMS params{b.args};
        EXCEPINFO info;
        // 99 is no valid index here, so reading 0 afterwards proves that the call wrote it. Index
        // 0 is the "x" that should have been a number, which shows that arguments are counted from
        // the first declared one.
        UINT argErr = 99;
        EXPECT_EQ(counter->Invoke(b.id, 0, b.flags, params, &result, &info, &argErr), b.expected) << b.id;
        if (b.expected == DISP_E_TYPEMISMATCH) {
            EXPECT_EQ(argErr, 0u);
        }
        if (b.expected == DISP_E_EXCEPTION) {
            EXPECT_EQ(info.bstrDescription, "refused");
        }
    }
    EXPECT_EQ(AfxInvokeByName(counter, "NoSuchMember", DISPATCH_METHOD, {}), DISP_E_UNKNOWNNAME);

    // The description is read while the counter is still held, and the test releases nothing for
    // it.
    const DispInterfaceInfo* info = nullptr;
    ASSERT_EQ(counter->GetTypeInfo(0, 0, &info), S_OK);
    EXPECT_EQ(info->name, "_DCounter");
    counter->Release();
}

TEST_F(ComTest, EventsReachEverySinkEvenWhenOneFails)
{
    IDispatch* counter = CreateCounter();
    ASSERT_NE(counter, nullptr);
    IConnectionPointContainer* cpc = nullptr;
    ASSERT_EQ(counter->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)), S_OK);
    IConnectionPoint* cp = nullptr;
    // kDispId is the interface the object serves itself, not one it fires events on, so there is
    // no connection point for it.
    EXPECT_EQ(cpc->FindConnectionPoint(kDispId, &cp), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(cpc->FindConnectionPoint(kEventsId, &cp), S_OK);

    // The handlers capture this vector by reference, so they must not run after the test ends. The
    // final release of the counter drops the sinks that are still connected.
    std::vector<std::string> heard;
    CEventSink* throwing = CEventSink::Create([&](DISPID, const std::vector<VARIANT>&) -> HRESULT {
        heard.push_back("throwing");
        throw std::runtime_error("sink broke");
    });
    CEventSink* failing = CEventSink::Create([&](DISPID, const std::vector<VARIANT>&) -> HRESULT {
        heard.push_back("failing");
        return E_FAIL;
    });
    CEventSink* good = CEventSink::Create([&](DISPID id, const std::vector<VARIANT>& args) -> HRESULT {
        heard.push_back("good " + std::to_string(id) + " " + std::to_string(args.at(0).lVal));
        return S_OK;
    });
    DWORD c1 = 0, c2 = 0, c3 = 0;
    ASSERT_EQ(cp->Advise(throwing, &c1), S_OK);
    ASSERT_EQ(cp->Advise(failing, &c2), S_OK);
    ASSERT_EQ(cp->Advise(good, &c3), S_OK);
    // The event is fired inside the property write. The write still succeeds when one sink throws
    // and another returns an error, and the sinks are called in the order they were connected.
    EXPECT_EQ(AfxInvokeByName(counter, "Value", DISPATCH_PROPERTYPUT, {VARIANT(LONG(7))}), S_OK);
    EXPECT_EQ(heard, (std::vector<std::string>{"throwing", "failing", "good 1 7"}));

    heard.clear();
    EXPECT_EQ(cp->Unadvise(c1), S_OK);
    // A cookie is good for one disconnection; using it again is reported as no connection.
    EXPECT_EQ(cp->Unadvise(c1), CONNECT_E_NOCONNECTION);
    // The value was 7, so adding 1 fires the same event 1 with the new total, 8.
    EXPECT_EQ(AfxInvokeById(counter, 2, DISPATCH_METHOD, {VARIANT(LONG(1)), VARIANT("")}), S_OK);
    EXPECT_EQ(heard, (std::vector<std::string>{"failing", "good 1 8"}));

    // These drop the test's own references. The two sinks still connected stay alive through the
    // references the connection point holds.
    throwing->Release();
    failing->Release();
    good->Release();
    cp->Release();
    cpc->Release();

    // The library stays in use while an object lives.
    void* lib = ::dlopen(COUNTER_MODULE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr);
    // The handle opened just above keeps the library mapped, so this pointer can still be called
    // after the last object is gone.
    auto canUnload = reinterpret_cast<HRESULT (*)()>(::dlsym(lib, "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_FALSE);
    counter->Release(); // the sinks still connected are released with the object
    EXPECT_EQ(canUnload(), S_OK);
    ::dlclose(lib);
}


TEST(ComTypes, NonNumbersAndOverflowsDoNotConvert)
{
    struct Case
    {
        VARIANT from;
        VARTYPE to;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Words such as "nan" and "inf" are refused even though C parsing functions accept them. The
    // other rows are out of range: 1e999 exceeds a double, 1e300 a float, 3e9 the VT_I4 limit of
    // 2147483647, and -1 the 0 to 255 of VT_UI1.
    std::vector<Case> cases = {
        {VARIANT("nan"), VT_I4},         {VARIANT("NaN"), VT_R8},       {VARIANT("inf"), VT_I2},
        {VARIANT("-infinity"), VT_R8},   {VARIANT("nan"), VT_BOOL},     {VARIANT("1e999"), VT_R8},
        {VARIANT(nan), VT_I4},           {VARIANT(nan), VT_UI1},        {VARIANT(1e300), VT_R4},
        {VARIANT(-1e300), VT_R4},        {VARIANT(3e9), VT_I4},         {VARIANT(LONG(-1)), VT_UI1},
    };
    for (const Case& c : cases) {
        // The target starts as a LONG, so a conversion that cleared or retyped it before failing
        // would be noticed.
        VARIANT out(LONG(7));
        EXPECT_EQ(VariantChangeType(&out, &c.from, c.to), DISP_E_TYPEMISMATCH)
            << "from type " << c.from.vt << " '" << c.from.bstrVal << "' to " << c.to;
        EXPECT_EQ(out.vt, VT_I4) << "a failed conversion leaves the target as it was";
    }
    VARIANT out;
    ASSERT_EQ(VariantChangeType(&out, &cases[0].from, VT_BSTR), S_OK); // a string stays a string
    // 3.0e38 lies just below the float maximum of about 3.4e38, so it must convert. The refusal is
    // about range and not about lost precision.
    VARIANT big(3.0e38);
    ASSERT_EQ(VariantChangeType(&out, &big, VT_R4), S_OK);
    EXPECT_FLOAT_EQ(out.fltVal, 3.0e38f);
}

TEST_F(ComTest, ValueNamesWithEscapesAndMarkersRoundTrip)
{
    // Each name carries a character with a meaning in the file: "@" stands for the default value,
    // "=" ends a name, a backslash starts an escape, and "[" opens a key line. The unnamed value
    // and the one named "@" must stay two separate values.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"", "default"},     {"@", "at sign"},       {"\\=", "backslash equals"}, {"=", "equals"},
        {"a=b", "x=y"},      {"\\", "backslash"},    {"x\\", "trailing"},         {"[Injected]", "bracketed"},
        {";c", "semicolon"}, {"n\nl", "v\r\n\\"},  {"\\\\=\\", "mixed"},       {"plain", "[v]"},
    };
    CComRegistry r;
    ASSERT_TRUE(r.Load());
    for (const auto& [name, value] : values) r.SetValue("K", name, value);
    // A value under a second key comes after the difficult ones, so a name or value that spilled
    // into extra lines would show up here or as an additional key.
    r.SetValue("Other", "", "still here");
    ASSERT_EQ(r.Commit(), S_OK);

    CComRegistry again;
    ASSERT_TRUE(again.Load());
    // Comparing whole lists checks the order of the values as well as their content.
    EXPECT_EQ(again.Values("K"), values);
    EXPECT_FALSE(again.KeyExists("Injected")) << "no name read back as a key";
    EXPECT_EQ(again.GetValue("Other").value_or("?"), "still here");
}

TEST_F(ComTest, AFileTooBigOrNotAFileIsNotReadAndNotOverwritten)
{
    const fs::path file = dir / "components.ini";
    {
        // ftruncate extends the file without writing data, so 64 MiB costs almost no disk space or
        // time.
        int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(64) << 20), 0); // sparse: one 64 MiB "line" of zero bytes
        ::close(fd);
    }
    CComRegistry r;
    EXPECT_FALSE(r.Load());
    CLSID clsid;
    // A registry that cannot be read gives its own code and is not treated as an empty one, which
    // would have answered CO_E_CLASSSTRING for this name.
    EXPECT_EQ(CLSIDFromProgID("Test.Counter", &clsid), REGDB_E_READREGDB);
    IUnknown* p = nullptr;
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&p)),
              REGDB_E_READREGDB);
    // Registration has to stop when the load fails. Committing after it would replace a file full
    // of records with just the new ones.
    EXPECT_EQ(ComRegisterServer(Counter()), SELFREG_E_TYPELIB);
    EXPECT_EQ(fs::file_size(file), std::uintmax_t(64) << 20) << "the file is left as it was";

    // The second round puts a folder where the file should be; loading and registering must fail
    // in the same way and leave the folder alone.
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_FALSE(r.Load());
    EXPECT_EQ(ComRegisterServer(Counter()), SELFREG_E_TYPELIB);
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(ComTest, DamagedTypeLibraryRowsLeaveOutOnlyThemselves)
{
    const std::string good = "{11111111-2222-3333-4444-555555555502}";
    const std::string other = "{11111111-2222-3333-4444-5555555555EE}";
    // "not a guid" has ten characters and replaces the first ten of a real id, so the damaged id
    // has the right length and is rejected for its characters alone. In Kept, %3A is an escaped
    // colon inside a parameter name, while %zz and a cut-off %4 are not valid escapes.
    std::ofstream(dir / "components.ini")
        << "[Interface\\" << other << "]\n@=Other\n"
        << "[TypeLib\\{11111111-2222-3333-4444-555555555501}\\1.0\\Types]\n"
        << "Interface.0=" << good << "|_DGood|4096|\n"
        << "Interface.0.Member.0=1|0|3|Kept|h|a:3,b%3Ax:8\n"
        << "Interface.0.Member.1=2|0|3|Bad%zzName||\n"
        << "Interface.0.Member.2=3|0|3|Cut%4||\n"
        << "Interface.0.Member.3=4|1|8|AlsoKept|%25|\n"
        << "Interface.1=not a guid" << other.substr(10) << "|_DBroken|0|\n"
        << "Interface.1.Member.0=9|0|3|Stray||\n";
    TypeLibInfo lib;
    ASSERT_EQ(LoadRegTypeLib(kLibId, 1, 0, &lib), S_OK) << "one damaged escape does not lose the library";
    ASSERT_EQ(lib.interfaces.size(), 1u);
    const DispInterfaceInfo& itf = lib.interfaces[0];
    // Members 1 and 2 are damaged, yet member 3 is still read, so reading goes on past a bad index
    // instead of stopping there.
    ASSERT_EQ(itf.members.size(), 2u) << "bad rows left out; the broken interface's member not moved over";
    EXPECT_EQ(itf.members[0].name, "Kept");
    ASSERT_EQ(itf.members[0].params.size(), 2u);
    // The colon that separates name from type is split off before the escape is decoded, so
    // "b%3Ax:8" gives the name "b:x" and the type 8.
    EXPECT_EQ(itf.members[0].params[1].name, "b:x");
    EXPECT_EQ(itf.members[1].name, "AlsoKept");
    EXPECT_EQ(itf.members[1].help, "%");
    EXPECT_EQ(itf.FindMember("Stray"), nullptr);

    // Unregistering removes the good interface's record only, never one a damaged row names.
    ASSERT_EQ(UnRegisterTypeLib(kLibId, 1, 0), S_OK);
    CComRegistry r;
    ASSERT_TRUE(r.Load());
    EXPECT_EQ(r.GetValue("Interface\\" + other).value_or(""), "Other");
}

TEST_F(ComTest, ProgIdsThatWouldReachOtherKeysAreRefused)
{
    ASSERT_EQ(ComRegisterServer(Counter()), S_OK);
    CComRegistry before;
    ASSERT_TRUE(before.Load());
    // A ProgID becomes a top-level key, so it must not equal one of the registry's own roots in
    // any case, hold a backslash that leads into another key, or hold a line break that starts a
    // new line in the file.
    for (const char* bad : {"CLSID", "typelib", "Interface", "CLSID\\{11111111-2222-3333-4444-555555555504}",
                            "Two\nLines", "Test.Counter\\CurVer"}) {
        ComClassRegistration reg;
        reg.clsid = MakeGUID("{11111111-2222-3333-4444-5555555555AB}");
        reg.typeName = "Bad";
        reg.modulePath = EMPTY_MODULE;
        reg.progId = bad;
        EXPECT_EQ(ComRegisterClass(reg), E_INVALIDARG) << bad;
        // With a valid ProgID the refusal must come from the version-independent name. The checks
        // after the loop also show that "Fine.1" was not written, so both names are checked before
        // anything is stored.
        reg.progId = "Fine.1";
        reg.versionIndependentProgId = bad;
        EXPECT_EQ(ComRegisterClass(reg), E_INVALIDARG) << bad;
        EXPECT_EQ(ComUnregisterClass(reg.clsid, bad, ""), E_INVALIDARG) << bad;
    }
    CComRegistry after;
    ASSERT_TRUE(after.Load());
    EXPECT_EQ(after.SubKeys(""), before.SubKeys(""));
    EXPECT_EQ(after.SubKeys("CLSID"), before.SubKeys("CLSID"));
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID("Test.Counter", &clsid), S_OK);
}

// A sink whose owner is freed once it is disconnected, as a host window's sink is.
struct OwnedSink
{
    // The sink's handler holds a raw pointer to this vector, so once it is reset, a further call
    // to the handler would write to freed memory.
    std::unique_ptr<std::vector<std::string>> owner = std::make_unique<std::vector<std::string>>();
    CEventSink* sink = nullptr;
    DWORD cookie = 0;
};

TEST(ComEvents, SinksDisconnectedOrPointDestroyedDuringFiringAreNotCalled)
{
    // The point is allocated with new and held by a plain pointer because one of the handlers
    // deletes it in the middle of a firing.
    auto* point = new CConnectionPoint(nullptr, IID_IDispatch);
    std::vector<std::string> heard;
    OwnedSink victim;
    victim.sink = CEventSink::Create([owner = victim.owner.get()](DISPID, const std::vector<VARIANT>&) -> HRESULT {
        owner->push_back("victim"); // the owner is gone once disconnected
        return S_OK;
    });
    CEventSink* late = CEventSink::Create([&](DISPID, const std::vector<VARIANT>&) -> HRESULT {
        heard.push_back("late");
        return S_OK;
    });
    DWORD lateCookie = 0, killerCookie = 0, selfCookie = 0;
    // Captures by reference, as the cookie is filled in by Advise after the handler has been
    // created. When called, it removes itself from the list being walked.
    CEventSink* self = CEventSink::Create([&](DISPID, const std::vector<VARIANT>&) -> HRESULT {
        heard.push_back("self");
        EXPECT_EQ(point->Unadvise(selfCookie), S_OK);
        return S_OK;
    });
    CEventSink* killer = CEventSink::Create([&](DISPID id, const std::vector<VARIANT>&) -> HRESULT {
        heard.push_back("killer " + std::to_string(id));
        // On event 1 the next sink in line is disconnected and its owner freed while the firing is
        // still running. The firing therefore has to check that a sink is still connected just
        // before it calls it.
        if (id == 1) {
            EXPECT_EQ(point->Unadvise(victim.cookie), S_OK);
            victim.owner.reset();
            EXPECT_EQ(point->Advise(late, &lateCookie), S_OK); // joins after this firing
        } else {
            // FireEvent is still on the call stack here, so after this handler returns it must not
            // touch any member of the point.
            delete point; // the object behind the point goes away
            point = nullptr;
        }
        return S_OK;
    });
    // The order of connection carries the test: victim must come after killer, so that it is still
    // waiting to be called when killer disconnects it.
    ASSERT_EQ(point->Advise(self, &selfCookie), S_OK);
    ASSERT_EQ(point->Advise(killer, &killerCookie), S_OK);
    ASSERT_EQ(point->Advise(victim.sink, &victim.cookie), S_OK);
    point->FireEvent(1, {});
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "killer 1"}));
    // Three sinks were connected, self and victim have left and late has joined, which leaves
    // killer and late.
    EXPECT_EQ(point->GetConnectionCount(), 2);

    heard.clear();
    point->FireEvent(2, {});
    // late is connected by now but comes after killer, so it is not called once the point is gone.
    EXPECT_EQ(heard, (std::vector<std::string>{"killer 2"})) << "the firing ends with the point";
    EXPECT_EQ(point, nullptr);
    // Drops the references held since Create. The sinks outlive the point that fired into them.
    for (CEventSink* s : {victim.sink, late, self, killer}) s->Release();
}

// A command target with a small dispatch map of its own.
class CProps : public CCmdTarget
{
public:
    CProps() { EnableAutomation(); }
    LONG GetCount() { return m_count; }
    void SetCount(LONG n) { m_count = n; }
    CString GetName() { return "props"; }
    void SetLabel(LPCTSTR text) { m_label = text; }
    CString GetLabel() { return m_label; }
    // Throws a plain int, which a handler for std::exception would not catch.
    void ThrowOther() { throw 42; }
    const AFX_DISPMAP* GetDispatchMap() const override
    {
        // The map is static, so it is built on the first call and the returned address stays
        // valid. Count and Label are declared with types that differ from what their setters take,
        // which forces a conversion on each write. Name has a null setter and is therefore
        // read-only; the cast gives the null a type for the template to deduce.
        static const AFX_DISPMAP map = DispatchMap<CProps>(kDispId, "_DProps")
                                           .Property(1, "Count", VT_VARIANT, &CProps::GetCount, &CProps::SetCount)
                                           .Property(2, "Name", VT_BSTR, &CProps::GetName,
                                                     static_cast<void (CProps::*)(LPCTSTR)>(nullptr))
                                           .Property(3, "Label", VT_I4, &CProps::GetLabel, &CProps::SetLabel)
                                           .Method(4, "ThrowOther", &CProps::ThrowOther)
                                           .Build();
        return &map;
    }
    LONG m_count = 0;
    CString m_label;
};

TEST(ComDispatch, PropertiesReadWhatTheSetterTakesAndReadOnlyStaysReadOnly)
{
    auto* target = new CProps;
    // FALSE asks for the interface without an extra reference, so the single ExternalRelease at
    // the end balances the creation.
    IDispatch* disp = target->GetIDispatch(FALSE);
    ASSERT_NE(disp, nullptr);
    // A VT_VARIANT property with a number setter: the argument arrives converted.
    EXPECT_EQ(AfxInvokeByName(disp, "Count", DISPATCH_PROPERTYPUT, {VARIANT("12")}), S_OK);
    EXPECT_EQ(target->m_count, 12);
    // The conversion fails before the setter is called, so the earlier value, 12, stays.
    EXPECT_EQ(AfxInvokeByName(disp, "Count", DISPATCH_PROPERTYPUT, {VARIANT("twelve")}), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(target->m_count, 12);
    // A number-typed property with a text setter gets the number's text.
    EXPECT_EQ(AfxInvokeById(disp, 3, DISPATCH_PROPERTYPUT, {VARIANT("5")}), S_OK);
    // The text "5" becomes a number for the declared type and then text again for the setter.
    EXPECT_EQ(target->m_label, "5");

    // Adding the get flag must not turn a write to a read-only property into a read that reports
    // success.
    for (WORD flags : {WORD(DISPATCH_PROPERTYPUT), WORD(DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYGET),
                       WORD(DISPATCH_PROPERTYPUTREF | DISPATCH_PROPERTYGET)})
        EXPECT_EQ(AfxInvokeById(disp, 2, flags, {VARIANT("x")}), DISP_E_MEMBERNOTFOUND) << flags;
    VARIANT result;
    EXPECT_EQ(AfxInvokeById(disp, 2, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.bstrVal, "props");
    EXPECT_EQ(AfxInvokeById(disp, 4, DISPATCH_METHOD, {}), DISP_E_EXCEPTION) << "no exception crosses the call";
    target->ExternalRelease();
}

// An object whose clients read its type library: its table still serves names and calls.
class CLibraryDescribed : public CCmdTarget
{
public:
    CLibraryDescribed() { EnableAutomation(); }
    LONG Twice(LONG n) { return 2 * n; }
    const AFX_DISPMAP* GetDispatchMap() const override
    {
        // WithoutTypeInfo withholds the interface description from clients, while the same table
        // goes on resolving names and dispatching calls.
        static const AFX_DISPMAP map = DispatchMap<CLibraryDescribed>(kDispId, "_DDescribed")
                                           .WithoutTypeInfo()
                                           .Method(7, "Twice", &CLibraryDescribed::Twice, {"n"})
                                           .Build();
        return &map;
    }
};

TEST(ComDispatch, AnObjectWithoutTypeInformationStillAnswersByName)
{
    auto* target = new CLibraryDescribed;
    IDispatch* disp = target->GetIDispatch(FALSE);
    // Starting at 5, and the pointer below at a junk value, shows that the zero and the null are
    // written by the calls.
    UINT count = 5;
    EXPECT_EQ(disp->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    const DispInterfaceInfo* info = reinterpret_cast<const DispInterfaceInfo*>(1);
    EXPECT_TRUE(FAILED(disp->GetTypeInfo(0, 0, &info)));
    EXPECT_EQ(info, nullptr);
    VARIANT result;
    EXPECT_EQ(AfxInvokeByName(disp, "twice", DISPATCH_METHOD, {VARIANT(LONG(21))}, &result), S_OK);
    EXPECT_EQ(result.lVal, 42);
    target->ExternalRelease();

    // A library's enumerations are found by name, their constants too, ignoring case.
    TypeLibInfo lib;
    lib.enums.push_back({MakeGUID("{ACBC7F33-53F0-11D4-A0FE-00400565623E}"), "ExportKind", "",
                         {{"Public", 0}, {"Private", 2}}});
    ASSERT_NE(lib.FindEnum("exportkind"), nullptr);
    ASSERT_NE(lib.FindEnum("exportkind")->FindConstant("PRIVATE"), nullptr);
    EXPECT_EQ(lib.FindEnum("exportkind")->FindConstant("PRIVATE")->value, 2);
    EXPECT_EQ(lib.FindEnum("ExportKind")->FindConstant("Protected"), nullptr);
    EXPECT_EQ(lib.FindEnum("Other"), nullptr);
}

TEST(ComModuleFactory, AFactoryOutlivesGrowthOfTheClassTable)
{
    // Static, so that the lambda can count without a capture. It is set to 0 separately because a
    // static keeps its value when the test is repeated in one process.
    static int made;
    made = 0;
    CComServerModule module(reinterpret_cast<const void*>(&MakeGUID));
    ComClassEntry entry;
    entry.reg.clsid = kClsid;
    entry.create = []() -> IUnknown* {
        // Any object with IUnknown will do here; a sink without a handler is the simplest one at
        // hand.
        ++made;
        return CEventSink::Create(nullptr);
    };
    module.AddClass(entry);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(module.GetClassObject(kClsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    // A factory in a client's hands counts as a lock on the module, which is what keeps the
    // library loaded.
    EXPECT_EQ(module.GetLockCount(), 1);
    // Adding many entries makes the class table grow. A factory that pointed into the table's old
    // storage would be left dangling, and the creation below would read freed memory.
    for (int i = 0; i < 64; ++i) {
        ComClassEntry more;
        more.reg.clsid = MakeGUID("{11111111-2222-3333-4444-5555555555CC}");
        module.AddClass(more);
    }
    IUnknown* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    EXPECT_EQ(made, 1);
    object->Release();
    factory->Release();
    EXPECT_EQ(module.CanUnloadNow(), S_OK);
}


TEST_F(ComTest, UnusedLibrariesUnloadOnlyWhenNothingOfThemLives)
{
    IDispatch* counter = CreateCounter();
    ASSERT_NE(counter, nullptr);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(kClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    // Probes without loading, and closes the handle it gets so that the probe does not keep the
    // library in the process itself.
    auto loaded = [] {
        void* h = ::dlopen(COUNTER_MODULE, RTLD_NOW | RTLD_NOLOAD);
        if (h) ::dlclose(h);
        return h != nullptr;
    };
    CoFreeUnusedLibraries();
    ASSERT_TRUE(loaded()) << "an object and a factory keep their library";
    VARIANT result;
    // Calling into the object after the sweep proves that its code is still mapped, beyond what
    // the loader reports.
    EXPECT_EQ(AfxInvokeByName(counter, "Add", DISPATCH_METHOD, {VARIANT(LONG(2)), VARIANT("x")}, &result), S_OK);
    counter->Release();
    CoFreeUnusedLibraries();
    ASSERT_TRUE(loaded()) << "the factory alone keeps it";
    IUnknown* second = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&second)), S_OK);
    // The factory goes first here and the object last, so the object must not depend on its
    // factory.
    factory->Release();
    second->Release();
    CoFreeUnusedLibraries();
    // Whether the loader really unmaps it is its own business; creating again must work either way.
    IDispatch* again = nullptr;
    ASSERT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&again)),
              S_OK);
    EXPECT_EQ(AfxInvokeByName(again, "Value", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    // The first counter had reached 2, so reading 0 shows that a new object was made.
    EXPECT_EQ(result.lVal, 0) << "a fresh object";
    again->Release();
    CoFreeUnusedLibraries();
}


TEST_F(ComTest, NullAndEmptyTextsAreErrorsNotCrashes)
{
    // A typed null picks the text constructor of VARIANT, which stores an empty string instead of
    // reading through the pointer.
    const char* none = nullptr;
    VARIANT text(none);
    EXPECT_EQ(text.vt, VT_BSTR);
    EXPECT_EQ(text.bstrVal, "");
    // Empty text is not a number and is refused, unlike an empty variant, which converts to 0.
    for (VARTYPE to : {VT_I2, VT_I4, VT_R8, VT_BOOL, VT_UI1}) {
        VARIANT out;
        EXPECT_EQ(VariantChangeType(&out, &text, to), DISP_E_TYPEMISMATCH) << to;
    }
    VARIANT nullRef = VARIANT::ByRef(VT_BSTR, nullptr);
    // Reading through a null reference gives an empty variant, and storing through it is an error;
    // neither follows the pointer.
    EXPECT_EQ(VariantDeref(nullRef).vt, VT_EMPTY);
    EXPECT_EQ(VariantStoreByRef(nullRef, VARIANT("x")), DISP_E_TYPEMISMATCH);

    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(none, &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromProgID("", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(none, &clsid), CO_E_CLASSSTRING);
    IUnknown* p = nullptr;
    EXPECT_EQ(CoCreateInstanceFromProgID(none, IID_IUnknown, reinterpret_cast<void**>(&p)), CO_E_CLASSSTRING);
    // An empty path is refused with the same code as a relative one.
    EXPECT_EQ(ComRegisterServer(""), E_ACCESSDENIED);

    IDispatch* counter = CreateCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(AfxInvokeByName(counter, none, DISPATCH_METHOD, {}), DISP_E_UNKNOWNNAME);
    // A null text argument arrives as an empty string.
    VARIANT result;
    EXPECT_EQ(AfxInvokeByName(counter, "Add", DISPATCH_METHOD, {VARIANT(LONG(1)), VARIANT(none)}, &result), S_OK);
    EXPECT_EQ(AfxInvokeByName(counter, "LastReason", DISPATCH_METHOD, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(result.bstrVal, "");
    counter->Release();
}


TEST_F(ComTest, TheDispatchDriverCallsConvertsAndRaisesFailures)
{
    ASSERT_EQ(ComRegisterServer(Counter()), S_OK);
    COleException error;
    COleDispatchDriver missing;
    // CreateDispatch does not throw. It returns FALSE and leaves the code in the exception object
    // passed to it.
    EXPECT_FALSE(missing.CreateDispatch("No.Such.Class", &error));
    EXPECT_EQ(error.m_sc, CO_E_CLASSSTRING);

    COleDispatchDriver counter;
    ASSERT_TRUE(counter.CreateDispatch("Test.Counter", &error));
    counter.SetProperty(1, VT_I4, 40);
    LONG total = 0;
    // The VTS constants are adjacent string literals that join into one description of the
    // variable arguments, so they must match the arguments that follow in number, order and type.
    // The value was set to 40, so adding 2 gives 42.
    counter.InvokeHelper(2, DISPATCH_METHOD, VT_I4, &total, VTS_I4 VTS_BSTR, 2, "why");
    EXPECT_EQ(total, 42);
    CString reason, asText;
    counter.InvokeHelper(3, DISPATCH_METHOD, VT_BSTR, &reason, VTS_NONE);
    EXPECT_EQ(reason, "why");
    // The requested type decides the conversion: the same 42 is read as text here and as a nonzero
    // BOOL below.
    counter.GetProperty(1, VT_BSTR, &asText);
    EXPECT_EQ(asText, "42");
    BOOL nonZero = FALSE;
    counter.GetProperty(1, VT_BOOL, &nonZero);
    EXPECT_TRUE(nonZero);

    try {
        // An error raised by the member itself arrives as COleDispatchException with the member's
        // own description. A failed call, as in the loop below, is checked through the code in
        // COleException.
        counter.InvokeHelper(4, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
        ADD_FAILURE() << "no exception";
    } catch (const COleDispatchException& e) {
        EXPECT_EQ(e.m_strDescription, "refused");
    }
    // Member 99 does not exist, and member 2 is called without its two arguments.
    for (DISPID id : {DISPID(99), DISPID(2)}) {
        try {
            counter.InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
            ADD_FAILURE() << "no exception for " << id;
        } catch (const COleException& e) {
            EXPECT_EQ(e.m_sc, id == 99 ? DISP_E_MEMBERNOTFOUND : DISP_E_BADPARAMCOUNT);
        }
    }

    // Copies share the object with a reference each; the last one standing keeps it alive.
    {
        COleDispatchDriver copy(counter);
        COleDispatchDriver assigned;
        assigned = copy;
        // The alias makes the next line a self-assignment, which must leave the reference count as
        // it was.
        COleDispatchDriver& same = assigned;
        assigned = same;
        counter.ReleaseDispatch();
        LONG value = 0;
        // The original driver has let go by now, so reading 42 shows that the copies hold
        // references of their own to the same object.
        assigned.GetProperty(1, VT_I4, &value);
        EXPECT_EQ(value, 42);
    }
    // S_OK needs every reference returned, and a library that is no longer loaded would give
    // E_FAIL instead.
    EXPECT_EQ(CounterCanUnloadNow(), S_OK) << "every copy released its reference once";
}


TEST_F(ComTest, RegistrationsFromSeveralThreadsAllLand)
{
    constexpr int kThreads = 8;
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes its own element and needs no lock.
    // E_FAIL marks an entry that was not written.
    std::vector<HRESULT> results(kThreads, E_FAIL);
    auto clsidOf = [](int i) {
        char text[40];
        // The number fills the last two hex digits, so 7 ends in 07. The text is 38 characters
        // long and fits the 40-byte buffer with its terminator.
        std::snprintf(text, sizeof text, "{11111111-2222-3333-4444-5555555556%02X}", i);
        return MakeGUID(text);
    };
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            ComClassRegistration reg;
            reg.clsid = clsidOf(i);
            reg.typeName = "Class " + std::to_string(i);
            reg.progId = "Threaded.Class" + std::to_string(i) + ".1";
            reg.modulePath = EMPTY_MODULE;
            results[i] = ComRegisterClass(reg);
        });
    // All threads must have finished before the results are read.
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(results[i], S_OK) << i;
        CLSID clsid;
        // Each registration loads the file, adds its class and writes the file back. Without a
        // lock around the whole sequence, the last writer would drop the classes of the others.
        EXPECT_EQ(CLSIDFromProgID(("Threaded.Class" + std::to_string(i) + ".1").c_str(), &clsid), S_OK) << i;
        EXPECT_EQ(clsid, clsidOf(i));
    }
}


// An install step registers components while a program may register too: each
// process's transaction holds the file lock, so no process's change is lost.
TEST_F(ComTest, RegistrationsFromSeveralProcessesAllLand)
{
    constexpr int kProcesses = 4;
    constexpr int kEach = 6;
    auto clsidOf = [](int i) {
        char text[40];
        std::snprintf(text, sizeof text, "{11111111-2222-3333-4444-5555555557%02X}", i);
        return MakeGUID(text);
    };
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        // The child inherits the test path set in SetUp, so all the processes write to the same
        // registry file.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            for (int k = 0; k < kEach; ++k) {
                // Gives every process a range of its own, 0 to 23 in all. Process 2 with k = 3
                // gets 15, whose id ends in 0F.
                const int i = p * kEach + k;
                ComClassRegistration reg;
                reg.clsid = clsidOf(i);
                reg.typeName = "Class " + std::to_string(i);
                reg.progId = "Forked.Class" + std::to_string(i) + ".1";
                reg.modulePath = EMPTY_MODULE;
                // The count of failures, at most 6, becomes the exit status. The child must leave
                // through _exit: returning would run the fixture's TearDown and delete the folder
                // the other processes are still using.
                failures += ComRegisterClass(reg) != S_OK;
            }
            ::_exit(failures);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child that crashed counts as a failure too, since its status is read only if it exited
        // normally.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int i = 0; i < kProcesses * kEach; ++i) {
        CLSID clsid;
        EXPECT_EQ(CLSIDFromProgID(("Forked.Class" + std::to_string(i) + ".1").c_str(), &clsid), S_OK) << i;
        EXPECT_EQ(clsid, clsidOf(i));
    }
    // The lock file stays beside the registry; no temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
}

// Keys differing only in case are one key, also after a deletion renumbers the rest.
TEST_F(ComTest, KeysAreFoundIgnoringCaseBeforeAndAfterDeletions)
{
    CComRegistry r;
    ASSERT_TRUE(r.Load());
    // Fifty keys put many entries behind Key3, so deleting it shifts the positions of those that
    // follow. A lookup index that was not updated would then find the wrong key.
    for (int i = 0; i < 50; ++i) r.SetValue("Key" + std::to_string(i) + "\\Sub", "v", std::to_string(i));
    r.DeleteTree("KEY3");
    r.SetValue("key40\\sub", "V", "changed");
    ASSERT_EQ(r.Commit(), S_OK);
    CComRegistry again;
    ASSERT_TRUE(again.Load());
    EXPECT_FALSE(again.KeyExists("Key3"));
    EXPECT_EQ(again.GetValue("KEY49\\SUB", "v").value_or(""), "49");
    EXPECT_EQ(again.GetValue("Key40\\Sub", "v").value_or(""), "changed");
    // Writing through another spelling changed the existing value and did not add a second one.
    EXPECT_EQ(again.Values("Key40\\Sub").size(), 1u);
}

TEST_F(ComTest, ClassObjectsAnswerUnknownClassesInterfacesAndAggregationWithoutLeaks)
{
    ASSERT_EQ(ComRegisterServer(Counter()), S_OK);
    // The registry names the library, but the library has no such class.
    ComClassRegistration reg;
    reg.clsid = MakeGUID("{11111111-2222-3333-4444-5555555555DD}");
    reg.typeName = "Not in the library";
    reg.modulePath = Counter();
    // The registry entry is valid, so the creation below gets as far as loading the library, and
    // the refusal comes from the library itself.
    ASSERT_EQ(ComRegisterClass(reg), S_OK);
    void* p = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(CoCreateInstance(reg.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, &p), REGDB_E_CLASSNOTREG)
        << "in-process only";
    // The class exists, but its object does not serve this interface. Whatever was created on the
    // way has to be freed again, which the last check of this test covers.
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    // Stands in as an outer object; any IUnknown is enough to ask for aggregation.
    IUnknown* outer = CEventSink::Create(nullptr);
    EXPECT_EQ(CoCreateInstance(kClsid, outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &p), CLASS_E_NOAGGREGATION);
    outer->Release();
    EXPECT_EQ(CoGetClassObject(kClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IDispatch, &p), E_NOINTERFACE);

    EXPECT_EQ(CounterCanUnloadNow(), S_OK) << "objects and factories refused on the way were all freed";
}


// Registry files made of the characters that matter to the format: reading
// never fails or crashes, and what was read is written back and read again unchanged.
TEST_F(ComTest, ArbitraryRegistryFilesReadSafelyAndRoundTrip)
{
    // Single markers, valid and broken escapes and whole key fragments are mixed, so that some
    // files reach the type library and class parsing. The zero byte is built as a string of length
    // 1, because a literal would end at it.
    const std::vector<std::string> pieces = {
        "[", "]", "=", "\\", "\n", "\r", "%", "|", ",", ":", ";", "@", "%7C", "%z", "\\=", "\\\\", "x", "Ab",
        "CLSID\\", "TypeLib\\", "{11111111-2222-3333-4444-555555555501}", "\\1.0\\Types", "Interface.0",
        "Interface.0.Member.0", ".", "CoClass.0", "InprocServer32", "1|0|3|N|h|a:3", std::string(1, '\0'), "\xff"};
    // The fixed seed makes each run produce the same files. Taking the remainder directly, without
    // a library distribution, keeps them the same across standard libraries too.
    std::mt19937 random(20261213);
    const fs::path file = dir / "components.ini";
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int count = int(random() % 60);
        for (int i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

        CComRegistry first;
        ASSERT_TRUE(first.Load()) << round;
        TypeLibInfo lib;
        const HRESULT hr = LoadRegTypeLib(kLibId, 1, 0, &lib);
        EXPECT_TRUE(hr == S_OK || hr == TYPE_E_LIBNOTREGISTERED) << round;
        CLSID clsid;
        (void)CLSIDFromProgID("Ab", &clsid);
        void* p = nullptr;
        // The fragments can form a class key for this id, but none contains a slash, so no server
        // path can be absolute and creation has to fail.
        EXPECT_TRUE(FAILED(CoCreateInstance(kLibId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p))) << round;

        first.CreateKey("Written"); // makes the commit write the file
        ASSERT_EQ(first.Commit(), S_OK) << round;
        CComRegistry second;
        ASSERT_TRUE(second.Load()) << round;
        // Every key, level by level.
        std::vector<std::string> keys = first.SubKeys("");
        EXPECT_EQ(second.SubKeys(""), keys) << round;
        // The list grows while it is walked, which visits the keys level by level. It is indexed
        // because push_back may move its storage, and the bound of 2000 limits the work per round.
        for (std::size_t i = 0; i < keys.size() && i < 2000; ++i) {
            const std::vector<std::string> below = first.SubKeys(keys[i]);
            EXPECT_EQ(second.SubKeys(keys[i]), below) << round << " " << keys[i];
            for (const std::string& sub : below) keys.push_back(keys[i] + "\\" + sub);
            EXPECT_EQ(second.Values(keys[i]), first.Values(keys[i])) << round << " " << keys[i];
        }
        EXPECT_TRUE(second.KeyExists("Written"));
    }
}


TEST(ComModuleFactory, ObjectsThatCannotBeMadeAnswerCodesNotExceptions)
{
    struct Case
    {
        std::function<IUnknown*()> create;
        HRESULT expected;
    };
    // Both forms of memory failure and a null result map to E_OUTOFMEMORY, and any other
    // exception, even one that is not a class, maps to E_FAIL.
    const std::vector<Case> cases = {
        {[]() -> IUnknown* { throw std::bad_alloc(); }, E_OUTOFMEMORY},
        {[]() -> IUnknown* { AfxThrowMemoryException(); }, E_OUTOFMEMORY},
        {[]() -> IUnknown* { throw std::runtime_error("no"); }, E_FAIL},
        {[]() -> IUnknown* { throw 7; }, E_FAIL},
        {[]() -> IUnknown* { return nullptr; }, E_OUTOFMEMORY},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A new module for each case, so the unload check at the end of the round counts that
        // case's locks alone.
        CComServerModule module(reinterpret_cast<const void*>(&MakeGUID));
        ComClassEntry entry;
        entry.reg.clsid = kClsid;
        entry.create = cases[i].create;
        module.AddClass(entry);
        IClassFactory* factory = nullptr;
        ASSERT_EQ(module.GetClassObject(kClsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        void* p = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &p), cases[i].expected) << i;
        EXPECT_EQ(p, nullptr);
        factory->Release();
        // A creation that failed must not leave its lock on the module behind, or the library
        // could not be unloaded any more.
        EXPECT_EQ(module.CanUnloadNow(), S_OK) << i;
    }
}

} // namespace

namespace
{
// A class object of the program itself: every creation answers its one object.
class CSingleFactory final : public IClassFactory
{
public:
    // Keeps the pointer without adding a reference, so the object has to outlive the factory.
    explicit CSingleFactory(IDispatch* object) : m_object(object) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = riid == IID_IUnknown || riid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : nullptr;
        if (*ppv == nullptr) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    // Reaching zero deletes nothing, because the factory lives on the test's stack. The count
    // starts at 1 for that owner and is public so that the test can read it.
    ULONG Release() override { return --refs; }
    // Creating is just another QueryInterface on the one object, so each caller gets a counted
    // reference to it and must release it.
    HRESULT CreateInstance(IUnknown*, REFIID riid, void** ppv) override { return m_object->QueryInterface(riid, ppv); }
    HRESULT LockServer(BOOL) override { return S_OK; }
    ULONG refs = 1;

private:
    IDispatch* m_object;
};
} // namespace

TEST_F(ComTest, RunningClassObjectsComeFirstAndLeaveNoRegistryTrace)
{
    IDispatch* counter = CreateCounter();
    ASSERT_NE(counter, nullptr);
    // The running-class table will point to this local variable, so the registration must be
    // revoked before the test returns.
    CSingleFactory factory(counter);
    const CLSID running = MakeGUID("{11111111-2222-3333-4444-5555555555AA}");
    DWORD cookie = 0;
    ASSERT_EQ(ComRegisterRunningClass(running, "Test.Running", &factory, &cookie), S_OK);
    EXPECT_EQ(factory.refs, 2u); // the table holds one

    // By ProgID and by class id: the running object, twice the same.
    CLSID clsid;
    // The name is found although it is spelled in another case and is not in the registry file.
    ASSERT_EQ(CLSIDFromProgID("test.running", &clsid), S_OK);
    EXPECT_EQ(clsid, running);
    IDispatch* first = nullptr;
    IDispatch* second = nullptr;
    ASSERT_EQ(CoCreateInstanceFromProgID("Test.Running", IID_IDispatch, reinterpret_cast<void**>(&first)), S_OK);
    ASSERT_EQ(CoCreateInstance(running, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&second)),
              S_OK);
    // Same pointer both times: the factory answered and no new counter was made.
    EXPECT_EQ(first, counter);
    EXPECT_EQ(second, counter);
    first->Release();
    second->Release();
    std::string progId;
    EXPECT_EQ(ProgIDFromCLSID(running, &progId), S_OK);
    EXPECT_EQ(progId, "Test.Running");
    EXPECT_EQ(ProgIDFromCLSID(kClsid, &progId), S_OK); // a registered class: its ProgID key
    EXPECT_EQ(progId, "Test.Counter.1");
    CComRegistry r;
    ASSERT_TRUE(r.Load());
    EXPECT_FALSE(r.KeyExists("Test.Running"));

    // Revoking gives back the table's reference, which the count below confirms; after that the
    // cookie is no longer known.
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(factory.refs, 1u);
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
    IDispatch* late = nullptr;
    EXPECT_NE(CoCreateInstanceFromProgID("Test.Running", IID_IDispatch, reinterpret_cast<void**>(&late)), S_OK);
    // The class was known through the table alone, so its ProgID is gone along with it.
    EXPECT_EQ(ProgIDFromCLSID(running, &progId), REGDB_E_CLASSNOTREG);
    counter->Release();
}

TEST_F(ComTest, TheTypeLibraryOfAFileIsTheOneRegisteredForIt)
{
    TypeLibInfo lib;
    // The library file exists, but the lookup goes by registration, so before registering there is
    // nothing to find.
    EXPECT_EQ(LoadTypeLibOfFile(Counter(), &lib), TYPE_E_LIBNOTREGISTERED);
    ASSERT_EQ(ComRegisterServer(Counter()), S_OK);
    ASSERT_EQ(LoadTypeLibOfFile(Counter(), &lib), S_OK);
    EXPECT_EQ(lib.name, "COUNTERLib");
    EXPECT_EQ(LoadTypeLibOfFile("/no/such/library.so", &lib), TYPE_E_LIBNOTREGISTERED);
}
