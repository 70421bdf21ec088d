#pragma once
// The component registry: one shared text file of keys and values laid out as
// the platform's class registry ("CLSID\{...}\InprocServer32", ProgID keys,
// "TypeLib\{...}\1.0"). It lives at $MORVENT_STORE_DIR/components.ini, else
// $XDG_CONFIG_HOME/Morvent/components.ini, else ~/.config/Morvent/components.ini.
// Every change is one transaction: read, edit, write beside, flush and rename
// over, under a file lock that orders the transactions of all processes.

#include "framework/com/ComTypes.h"
#include "framework/com/TypeInfo.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class CComRegistry
{
public:
    static std::string GetPath();
    // Tests point the registry at a file of their own; an empty path restores the default.
    static void SetPathForTests(const std::string& path);
    // Tests make writes fail: the seam sees every key a commit would write or
    // delete, and a true answer fails the commit (nothing is written).
    using FaultSeam = std::function<bool(const std::string& keyPath)>;
    static void SetFaultSeamForTests(FaultSeam seam);

    // Reads the file; a missing file is an empty registry. FALSE when the file
    // exists but cannot be read.
    BOOL Load();
    // Writes every change made since Load; REGDB_E_WRITEREGDB on failure.
    HRESULT Commit();

    // Key paths use "\" between levels and compare ignoring case. The value
    // name "" is the key's default value.
    BOOL KeyExists(const std::string& key) const;
    std::optional<std::string> GetValue(const std::string& key, const std::string& name = "") const;
    void CreateKey(const std::string& key);
    void SetValue(const std::string& key, const std::string& name, const std::string& value);
    // Removes the key, its values and everything below it.
    void DeleteTree(const std::string& key);
    // The direct sub keys' last path element, in file order ("" lists the top keys).
    std::vector<std::string> SubKeys(const std::string& key) const;
    std::vector<std::pair<std::string, std::string>> Values(const std::string& key) const;

private:
    struct Key
    {
        std::string path;
        std::vector<std::pair<std::string, std::string>> values;
    };
    Key* Find(const std::string& key);
    const Key* Find(const std::string& key) const;
    Key* Add(const std::string& key);
    void Reindex();
    void Touch(const std::string& key);

    std::vector<Key> m_keys;
    // Key paths folded to lower case, to their place in m_keys.
    std::unordered_map<std::string, std::size_t> m_index;
    std::vector<std::string> m_touched;
};

// What a class registration writes (the class key, its ProgIDs, server and status).
struct ComClassRegistration
{
    CLSID clsid;
    std::string typeName; // the class key's default value
    std::string progId; // "OSTREL.OstrelCtrl.1"
    std::string versionIndependentProgId; // with CurVer = progId; empty for none
    std::string modulePath; // InprocServer32
    std::string threadingModel = "Apartment";
    bool control = false;
    bool insertable = false;
    bool programmable = false;
    int toolboxBitmap = 0; // resource id; 0 for none
    DWORD miscStatus = 0; // written when control
    GUID typeLib; // GUID_NULL for none
    std::string version; // type library version "1.0"
};

// Deletes the class key first, then writes it anew with its ProgID keys.
HRESULT ComRegisterClass(const ComClassRegistration& reg);
// Removes the ProgID keys and the class key with everything below them.
HRESULT ComUnregisterClass(REFCLSID clsid, const std::string& progId, const std::string& versionIndependentProgId);

// A type library's record: name, flags, path, and its member tables.
HRESULT RegisterTypeLib(const TypeLibInfo& lib, const std::string& modulePath);
HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor);
// Reads the member tables back (TYPE_E_LIBNOTREGISTERED when absent).
HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, TypeLibInfo* pLib);

// Resolves a ProgID (following CurVer of a version-independent one).
HRESULT CLSIDFromProgID(const char* progId, CLSID* pclsid);
// The in-process server of a class: REGDB_E_CLASSNOTREG when the class is unknown.
HRESULT ComGetInprocServer(REFCLSID clsid, std::string* pPath, std::string* pThreadingModel = nullptr);

// ---- the process's running class objects ----------------------------------

constexpr HRESULT CO_E_OBJNOTREG = HRESULT(0x800401FB);
constexpr HRESULT RPC_E_DISCONNECTED = HRESULT(0x80010108);
constexpr HRESULT RPC_E_WRONG_THREAD = HRESULT(0x8001010E);
constexpr DWORD REGCLS_SINGLEUSE = 0x0;
constexpr DWORD REGCLS_MULTIPLEUSE = 0x1;
// Creation by class id and by ProgID asks this table before the registry. A
// class known only here (a program's own application class) needs no entry in
// the registry file. The table is shared with the component libraries loaded
// into the process.

// Adds a class object (one reference is kept until it is revoked); the cookie
// for CoRevokeClassObject. progId may be null.
HRESULT ComRegisterRunningClass(REFCLSID clsid, const char* progId, IUnknown* pUnk, DWORD* pdwRegister);
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* pUnk, DWORD dwClsContext, DWORD flags, DWORD* lpdwRegister);
// CO_E_OBJNOTREG for a cookie not in the table.
HRESULT CoRevokeClassObject(DWORD dwRegister);
// The running class object of the class with one reference added, or null.
IUnknown* ComFindRunningClass(REFCLSID clsid);
// The ProgID of a class: the running table's, else the class key's "ProgID".
// REGDB_E_CLASSNOTREG when neither knows one.
HRESULT ProgIDFromCLSID(REFCLSID clsid, std::string* pProgId);

// The type library registered for a library file (the one whose path it
// names); TYPE_E_LIBNOTREGISTERED when none is.
HRESULT LoadTypeLibOfFile(const std::string& modulePath, TypeLibInfo* pLib);
