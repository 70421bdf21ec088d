#pragma once
// The reader and rewriter of the attached project's ClassWizard file (".clw")
// and of the ClassWizard zones of its sources. Reading the ".clw" file gives
// two tables: class name -> "base|header|implementation" and class name ->
// dialog identifier. The zone readers and writers work on a source's bytes;
// the per-class file operations open, edit and write each file once.

#include "quilma/codegen/CAnaliser.h"
#include "quilma/codegen/CLWZone.h"

#include <utility>

class QLMAppFrameworkClass;
#include <vector>

// One line of a message map: a window message (message set) or a control
// notification (code and control set).
struct CLWMessageMapEntry
{
    CString message;
    CString code;
    CString controlId;
    // The handler function a control entry names, as the code spells it.
    CString function;
    bool IsControlEntry() const { return message.IsEmpty(); }
};

// One dialog data member: its C++ type and name.
struct CLWDataMember
{
    CString type;
    CString name;
};

// What the zone writers know of a framework class: its name, base class and
// the header and implementation file names as the ".clw" file gives them.
struct CLWClassFiles
{
    CString name;
    CString baseClass;
    CString headerFile;
    CString implementationFile;
};

// What the handler writers know of a class's message handlers: each named by
// its message or notification code, with its body text; the controls of the
// class's dialog by resource text, in the dialog's order.
struct CLWHandlerSpec
{
    CString name;
    CString body;
};

struct CLWControlSpec
{
    CString resourceText;
    std::vector<CLWHandlerSpec> handlers;
};

struct CLWClassHandlers
{
    std::vector<CLWHandlerSpec> messageHandlers;
    bool hasDialog = false;
    std::vector<CLWControlSpec> controls;
};

// A handler whose code was written: its control's index (-1 for a window
// message handler) and its index among that owner's handlers.
struct CLWHandlerRef
{
    int control;
    int handler;
    bool operator==(const CLWHandlerRef&) const = default;
};

class CLWAnaliser : public CAnaliser
{
public:
    // Reads the sections of folder + fileName at once.
    CLWAnaliser(const CString& folder, const CString& fileName, DWORD owner);
    // No file: for the per-class operations.
    CLWAnaliser();
    ~CLWAnaliser() override;

    // 0 when the sections were read without a format error, 1 otherwise.
    int Analyse() override;

    CMapStringToString* GetMap1() { return &m_classes; }
    CMapStringToString* GetMap2() { return &m_dialogs; }
    int GetSectionCount() const { return int(m_sections.size()); }
    const CLWZone* GetSection(int index) const;
    DWORD GetOwner() const { return m_owner; }
    // Appends the sections of a ".clw" file's bytes.
    void ReadSectionsFrom(const CString& bytes);
    // 1 when the general section lists a class ("ClassN=name") that has no
    // section of its own, as in a file cut short; the error names it.
    int CheckListedClasses();

    // The model read back from the sources of the analyser's folder: the
    // class's handlers from its message map, its control variables from its
    // data members and data map. 1 when the file cannot be opened (after the
    // messages), else 0; ReadDataZones adds the answers of both readers.
    int ReadMessageMap(QLMAppFrameworkClass* cls);
    // The buttons whose framework-routed virtual (OnOK, OnCancel) the class
    // overrides get their handler, named by that function; so does the class
    // for a window message routed so (WM_INITDIALOG, for OnInitDialog).
    void ReadFrameworkOverrides(QLMAppFrameworkClass* cls, const CString& implementation);
    // The functions the class's message map names for its controls'
    // handlers, for the handlers whose function the engine does not know
    // (not kept in the project file: after opening it, until a reload).
    static void LearnHandlerFunctions(const CString& folder, QLMAppFrameworkClass* cls);
    int ReadDataMembers(QLMAppFrameworkClass* cls);
    int ReadDataMap(QLMAppFrameworkClass* cls);
    int ReadDataZones(QLMAppFrameworkClass* cls);

    // The zone readers, on a source's bytes.
    static std::vector<CLWMessageMapEntry> ReadMessageMapEntries(const CString& source, const CString& className);
    static std::vector<CLWDataMember> ReadDataMemberEntries(const CString& header, const CString& className);
    // (member, control identifier) in file order.
    static std::vector<std::pair<CString, CString>> ReadDataMapEntries(const CString& implementation,
                                                                      const CString& className);

    // The zone writers, on a source's bytes: 0 done, 1 a needed zone is
    // missing, 3 the zone's markers are inconsistent (the bytes unchanged).
    static int RewriteDataMembersZone(CString& header, const CString& className, const CString& text);
    static int RewriteDataMapZone(CString& implementation, const CString& className, const CString& text);
    static int RewriteHeaderZone(CString& header, const CString& className, const CString& text, BOOL attributes);
    // 0 done, 4 inconsistent.
    static int RewriteImplementationZone(CString& implementation, const CLWClassFiles& cls, const CString& text);
    // The constructor's //{{AFX_DATA_INIT zone: a line "member = value;"
    // added for each (member, value) of starts that the zone assigns
    // nothing yet, the lines assigning a member of gone taken out, every
    // other line left as it is. 0 done, 1 the zone is missing, 3 its markers
    // are inconsistent (the bytes unchanged).
    static int RewriteDataInitZone(CString& implementation, const CString& className,
                                   const std::vector<std::pair<CString, CString>>& starts,
                                   const std::vector<CString>& gone);

    // The same on the class's files in the project folder, each file
    // written once; a file that cannot be opened or written answers 1 (2 for
    // the implementation zone) and keeps its bytes.
    static int WriteDataZones(const CString& folder, const CLWClassFiles& cls, const CString& memberDeclarations,
                              const CString& dataExchangeLines);
    static int WriteHeaderZone(const CString& folder, const CLWClassFiles& cls, const CString& text,
                               BOOL attributes);
    static int WriteImplementationZone(const CString& folder, const CLWClassFiles& cls, const CString& text);

    // The handlers present in the implementation file's message map: key
    // message name (value "") or control resource text + "|" + code (value
    // the resource text), kept when the engine's tables know them and, for
    // controls, when the class's dialog has the control. 1 when the file
    // cannot be opened.
    static int CollectCodeHandlers(const CString& folder, const CLWClassFiles& cls, const CLWClassHandlers& handlers,
                                   CMapStringToString& present);
    // Writes the declarations, message-map entries and definitions of the
    // handlers the implementation file lacks; written lists those whose code
    // is now present. The sum of the two insert results.
    static int AddNewHandlers(const CString& folder, const CLWClassFiles& cls, const CLWClassHandlers& handlers,
                              std::vector<CLWHandlerRef>& written);
    // Removes the declarations and message-map entries of handlers the class
    // no longer has; the definitions stay, and a message box lists them.
    static int RemoveDeletedHandlers(const CString& folder, const CLWClassFiles& cls,
                                     const CLWClassHandlers& handlers);

    // The same on the bytes of the class's header and implementation (one
    // string passed twice when the class keeps both in one file). Every zone
    // an operation edits is checked before either text changes: a zone that
    // is not whole adds what is wrong with it to problems, answers 1 and
    // leaves both texts as they were. What is already there is recognised:
    // a message-map entry present leaves its handler alone, a declaration or
    // definition present is not written again.
    static void CollectCodeHandlersIn(const CString& implementation, const CLWClassFiles& cls,
                                      const CLWClassHandlers& handlers, CMapStringToString& present,
                                      CMapStringToString* functions = nullptr);
    static int InsertNewHandlers(CString& header, CString& implementation, const CLWClassFiles& cls,
                                 const CLWClassHandlers& handlers, std::vector<CLWHandlerRef>& written,
                                 std::vector<CString>& problems);
    // report: the user's note on the handlers taken out, empty when none was.
    static int TakeOutDeletedHandlers(CString& header, CString& implementation, const CLWClassFiles& cls,
                                      const CLWClassHandlers& handlers, CString& report,
                                      std::vector<CString>& problems);

    // Where the body of className::methodName lies in a C++ source: (begin,
    // end) as byte offsets, (0, 0) when no definition matches.
    std::pair<int, int> LocateMethodBody(const CString& file, const CString& className, const CString& methodName);

    // The texts of message handlers.
    static CString MakeHandlerName(const CString& notificationCode, const CString& controlId);
    // The handler name in the engine's window-message table, "" without it.
    static CString GetMessageHandlerName(const CString& message);
    static CString MakeCallDefault(const CString& prototype);
    // tableText: a prototype, "|" and a body template.
    static CString MakeMessageHandlerBody(const CString& tableText, const CLWClassFiles& cls);
    static CString MakeControlHandlerBody(const CString& handlerName, const CLWClassFiles& cls,
                                          const CString& bodyText, BOOL notify);

    // The zone markers.
    static CString StartMarker(const char* zone, const CString& className);
    static CString EndMarker(const char* zone);

private:
    void ReadSections();

    DWORD m_owner = 0;
    std::vector<CLWZone*> m_sections;
    // The file's line number of each section line.
    std::vector<std::vector<int>> m_lineNumbers;
    int m_lineCount = 0;
    CMapStringToString m_classes{10};
    CMapStringToString m_dialogs{10};
};
