#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"
#include "framework/com/Dispatch.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const GUID kLibId = MakeGUID("{11111111-2222-3333-4444-555555555501}");
const IID kDispId = MakeGUID("{11111111-2222-3333-4444-555555555502}");
const IID kEventsId = MakeGUID("{11111111-2222-3333-4444-555555555503}");
const CLSID kClsid = MakeGUID("{11111111-2222-3333-4444-555555555504}");

class ComTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("comtest-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        CComRegistry::SetPathForTests((dir / "components.ini").string());
        CComRegistry::SetFaultSeamForTests(nullptr);
    }
    void TearDown() override
    {
        CComRegistry::SetFaultSeamForTests(nullptr);
        CComRegistry::SetPathForTests("");
        fs::remove_all(dir);
    }
    static std::string Counter() { return COUNTER_MODULE; }

    IDispatch* CreateCounter()
    {
        EXPECT_EQ(ComRegisterServer(Counter()), S_OK);
        IDispatch* p = nullptr;
        EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&p)),
                  S_OK);
        return p;
    }

    fs::path dir;
};

TEST(ComTypes, GuidTextRoundTripsAndRejectsMalformedForms)
{
    GUID g;
    ASSERT_EQ(CLSIDFromString("{a7121db1-3a04-11d3-9b98-00400561fb65}", &g), S_OK);
    EXPECT_EQ(StringFromGUID(g), "{A7121DB1-3A04-11D3-9B98-00400561FB65}");
    EXPECT_EQ(g.Data1, 0xA7121DB1u);
    EXPECT_EQ(g.Data4[7], 0x65);
    for (const char* bad : {"", "A7121DB1-3A04-11D3-9B98-00400561FB65", "{A7121DB1-3A04-11D3-9B98-00400561FB6}",
                            "{A7121DB1+3A04-11D3-9B98-00400561FB65}", "{G7121DB1-3A04-11D3-9B98-00400561FB65}"}) {
        EXPECT_EQ(CLSIDFromString(bad, &g), CO_E_CLASSSTRING) << bad;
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
        VARIANT s;
        ASSERT_EQ(VariantChangeType(&s, &out, VT_BSTR), S_OK);
        EXPECT_EQ(s.bstrVal, c.text);
    }
    std::string target = "old";
    VARIANT ref = VARIANT::ByRef(VT_BSTR, &target);
    EXPECT_EQ(VariantStoreByRef(ref, VARIANT(LONG(5))), S_OK);
    EXPECT_EQ(target, "5");
    EXPECT_EQ(VariantDeref(ref).bstrVal, "5");
}

TEST(ComRegistryPath, SharesTheSettingsStoreFolder)
{
    const char* saved = std::getenv("MORVENT_STORE_DIR");
    const std::string previous = saved ? saved : "";
    ::setenv("MORVENT_STORE_DIR", "/var/tmp/morvent-store", 1);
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
    r.SetValue("A\\B", "", "line1\nline2 \\ end");
    r.SetValue("A\\B", "x=y", "v");
    r.SetValue("A\\B\\C", "n", "1");
    r.SetValue("A\\D", "", "");
    ASSERT_EQ(r.Commit(), S_OK);

    CComRegistry again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetValue("a\\b").value_or("?"), "line1\nline2 \\ end");
    EXPECT_EQ(again.GetValue("A\\B", "X=Y").value_or("?"), "v");
    EXPECT_EQ(again.SubKeys("A"), (std::vector<std::string>{"B", "D"}));
    again.DeleteTree("A\\B");
    EXPECT_FALSE(again.KeyExists("A\\B\\C"));
    EXPECT_TRUE(again.KeyExists("A\\D"));
    ASSERT_EQ(again.Commit(), S_OK);
    CComRegistry third;
    ASSERT_TRUE(third.Load());
    EXPECT_FALSE(third.KeyExists("A\\B"));
}

TEST_F(ComTest, DamagedRegistryLinesAreSkippedNotTrusted)
{
    std::ofstream(dir / "components.ini") << "garbage before any key\n"
                                             "[CLSID\\{11111111-2222-3333-4444-555555555504}\\InprocServer32]\n"
                                             "no equals sign here\n"
                                             "@=relative/libx.so\n"
                                             "[TypeLib\\{11111111-2222-3333-4444-555555555501}\\1.0\\Types]\n"
                                             "Interface.0=not a guid|x|0|\n"
                                             "Interface.0.Member.0=%zz|bad\n"
                                             "CoClass.0={11111111-2222-3333-4444-555555555504}|C|%|h|x|y\n";
    CComRegistry r;
    ASSERT_TRUE(r.Load());
    EXPECT_EQ(r.GetValue("CLSID\\{11111111-2222-3333-4444-555555555504}\\InprocServer32").value_or(""), "relative/libx.so");
    // A relative server path is refused, not loaded from the current folder.
    IUnknown* p = nullptr;
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&p)),
              E_ACCESSDENIED);
    TypeLibInfo lib;
    ASSERT_EQ(LoadRegTypeLib(kLibId, 1, 0, &lib), S_OK);
    EXPECT_TRUE(lib.interfaces.empty()) << "rows that do not parse are left out";
    ASSERT_EQ(lib.coclasses.size(), 1u);
    EXPECT_EQ(lib.coclasses[0].flags, 0u);
}

TEST_F(ComTest, RegistrationWritesClassProgIdAndTypeLibraryRecords)
{
    ASSERT_EQ(ComRegisterServer(Counter()), S_OK);
    CComRegistry r;
    ASSERT_TRUE(r.Load());
    std::string key = "CLSID\\" + StringFromGUID(kClsid);
    EXPECT_EQ(r.GetValue(key).value_or(""), "Counter Class");
    EXPECT_EQ(r.GetValue(key + "\\InprocServer32").value_or(""), Counter());
    EXPECT_EQ(r.GetValue(key + "\\InprocServer32", "ThreadingModel").value_or(""), "Apartment");
    EXPECT_EQ(r.GetValue(key + "\\ProgID").value_or(""), "Test.Counter.1");
    EXPECT_EQ(r.GetValue(key + "\\TypeLib").value_or(""), StringFromGUID(kLibId));
    EXPECT_EQ(r.GetValue("Test.Counter\\CurVer").value_or(""), "Test.Counter.1");

    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID("Test.Counter", &clsid), S_OK);
    EXPECT_EQ(clsid, kClsid);
    EXPECT_EQ(CLSIDFromProgID("No.Such.1", &clsid), CO_E_CLASSSTRING);

    TypeLibInfo lib;
    ASSERT_EQ(LoadRegTypeLib(kLibId, 1, 0, &lib), S_OK);
    EXPECT_EQ(lib.name, "COUNTERLib");
    ASSERT_NE(lib.FindInterface(kDispId), nullptr);
    const DispMemberInfo* add = lib.FindInterface(kDispId)->FindMember("add");
    ASSERT_NE(add, nullptr);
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
    EXPECT_TRUE(after.KeyExists("CLSID") == FALSE || after.SubKeys("CLSID").empty());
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
    for (const Case& c : {Case{"TypeLib\\", false, SELFREG_E_TYPELIB}, Case{"CLSID\\", false, SELFREG_E_CLASS},
                          Case{"TypeLib\\", true, SELFREG_E_TYPELIB}, Case{"CLSID\\", true, SELFREG_E_CLASS}}) {
        ASSERT_EQ(ComRegisterServer(Counter()), S_OK);
        std::string prefix = c.failingKey;
        CComRegistry::SetFaultSeamForTests(
            [prefix](const std::string& key) { return key.rfind(prefix, 0) == 0; });
        EXPECT_EQ(c.unregister ? ComUnregisterServer(Counter()) : ComRegisterServer(Counter()), c.expected)
            << c.failingKey << (c.unregister ? " unregister" : " register");
        CComRegistry::SetFaultSeamForTests(nullptr);
    }
    // A registry that cannot be written at all fails at the type library.
    CComRegistry::SetPathForTests("/dev/full/components.ini");
    EXPECT_EQ(ComRegisterServer(Counter()), SELFREG_E_TYPELIB);
    EXPECT_EQ(ComUnregisterServer(Counter()), S_OK); // nothing registered there: nothing to remove
}

TEST_F(ComTest, CreationFailuresAreReportedNotCrashed)
{
    IUnknown* p = reinterpret_cast<IUnknown*>(0x1);
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&p)),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(p, nullptr);

    // A registered class whose library lacks the entry points.
    ComClassRegistration reg;
    reg.clsid = MakeGUID("{11111111-2222-3333-4444-5555555555AA}");
    reg.typeName = "Empty";
    reg.modulePath = EMPTY_MODULE;
    ASSERT_EQ(ComRegisterClass(reg), S_OK);
    EXPECT_EQ(CoCreateInstance(reg.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&p)),
              CO_E_ERRORINDLL);
    EXPECT_EQ(ComRegisterServer(EMPTY_MODULE), CO_E_ERRORINDLL);
    EXPECT_EQ(ComUnregisterServer(EMPTY_MODULE), CO_E_ERRORINDLL);

    // Libraries load only from absolute paths not writable by others, and must exist.
    EXPECT_EQ(ComRegisterServer("libcounter.so"), E_ACCESSDENIED);
    EXPECT_EQ(ComRegisterServer((dir / "missing.so").string()), HRESULT_MOD_NOT_FOUND);
    fs::path writable = dir / "writable.so";
    fs::copy_file(EMPTY_MODULE, writable);
    ::chmod(writable.c_str(), 0666);
    EXPECT_EQ(ComRegisterServer(writable.string()), E_ACCESSDENIED);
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
    EXPECT_EQ(AfxInvokeByName(counter, "VALUE", DISPATCH_PROPERTYPUT, {VARIANT("10")}), S_OK);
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
    for (const Bad& b : {Bad{99, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND},
                         Bad{2, DISPATCH_METHOD, {VARIANT(LONG(1))}, DISP_E_BADPARAMCOUNT},
                         Bad{2, DISPATCH_METHOD, {VARIANT("x"), VARIANT("y")}, DISP_E_TYPEMISMATCH},
                         Bad{2, DISPATCH_PROPERTYPUT, {VARIANT(LONG(1))}, DISP_E_MEMBERNOTFOUND},
                         Bad{4, DISPATCH_METHOD, {}, DISP_E_EXCEPTION}}) {
        DISPPARAMS params{b.args};
        EXCEPINFO info;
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
    EXPECT_EQ(cpc->FindConnectionPoint(kDispId, &cp), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(cpc->FindConnectionPoint(kEventsId, &cp), S_OK);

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
    EXPECT_EQ(AfxInvokeByName(counter, "Value", DISPATCH_PROPERTYPUT, {VARIANT(LONG(7))}), S_OK);
    EXPECT_EQ(heard, (std::vector<std::string>{"throwing", "failing", "good 1 7"}));

    heard.clear();
    EXPECT_EQ(cp->Unadvise(c1), S_OK);
    EXPECT_EQ(cp->Unadvise(c1), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(AfxInvokeById(counter, 2, DISPATCH_METHOD, {VARIANT(LONG(1)), VARIANT("")}), S_OK);
    EXPECT_EQ(heard, (std::vector<std::string>{"failing", "good 1 8"}));

    throwing->Release();
    failing->Release();
    good->Release();
    cp->Release();
    cpc->Release();

    // The library stays in use while an object lives.
    void* lib = ::dlopen(COUNTER_MODULE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr);
    auto canUnload = reinterpret_cast<HRESULT (*)()>(::dlsym(lib, "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_FALSE);
    counter->Release(); // the sinks still connected are released with the object
    EXPECT_EQ(canUnload(), S_OK);
    ::dlclose(lib);
}

} // namespace
