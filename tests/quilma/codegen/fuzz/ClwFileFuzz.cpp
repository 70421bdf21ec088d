// Any bytes as a ClassWizard file, and the same bytes as the sources of the
// classes it names: reading ends with 0 or 1 and the zone readers give whole
// entries; the handler writers either change the sources or leave both as
// they were and say why.

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Takes one input through three stages: reading it as a ClassWizard file, reading the zones of the
// classes found there and of CMyDlg, then writing handlers in and taking them out again. A broken
// rule ends in abort, which the fuzzer records as a crash; a return of 0 means that the rules
// held.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    CLWAnaliser analiser;
    analiser.ReadSectionsFrom(bytes);
    const int result = analiser.Analyse();
    if (result != 0 && result != 1)
        std::abort();
    int classes = 0;
    // At most 8 classes are read, so an input naming thousands of them cannot make one run slow.
    for (POSITION p = analiser.GetMap1()->GetStartPosition(); p != nullptr && classes < 8; ++classes)
    {
        CString name, description;
        analiser.GetMap1()->GetNextAssoc(p, name, description);
        CLWAnaliser::ReadMessageMapEntries(bytes, name);
        CLWAnaliser::ReadDataMemberEntries(bytes, name);
        CLWAnaliser::ReadDataMapEntries(bytes, name);
    }
    // An entry may lack its message only if it has both a notification code and a control
    // identifier.
    for (const auto& entry : CLWAnaliser::ReadMessageMapEntries(bytes, "CMyDlg"))
        if (entry.message.IsEmpty() && (entry.code.IsEmpty() || entry.controlId.IsEmpty()))
            std::abort();
    for (const auto& member : CLWAnaliser::ReadDataMemberEntries(bytes, "CMyDlg"))
        if (member.type.IsEmpty() || member.name.IsEmpty())
            std::abort();
    CLWAnaliser::ReadDataMapEntries(bytes, "CMyDlg");

    // The engine is a singleton that outlives this call, so its message maps are filled by the
    // first input and found filled by later ones.
    CLWManager* engine = CLWManager::GetInstance();
    if (engine->GetControlMessageMap()->IsEmpty())
    {
        engine->GetWindowMessageMap()->SetAt("WM_PAINT", "void OnPaint()|\t@;");
        engine->GetControlMessageMap()->SetAt("BN_CLICKED", "afx_msg");
        engine->GetControlMessageMap()->SetAt("NM_CLICK", "NMHDR");
    }
    const CLWClassFiles files{"CMyDlg", "CDialog", "MyDlg.h", "MyDlg.cpp"};
    CLWClassHandlers model;
    model.messageHandlers = {{"WM_PAINT", ""}};
    model.hasDialog = true;
    model.controls = {{"IDOK", {{"BN_CLICKED", ""}}}, {"IDC_LIST1", {{"NM_CLICK", ""}}}};
    // In the second round source refers to header itself, so declarations and bodies go into one
    // text; in the first they go into two separate copies.
    for (bool oneFile : {false, true})
    {
        CString header = bytes;
        CString implementation = bytes;
        CString& source = oneFile ? header : implementation;
        std::vector<CLWHandlerRef> written;
        std::vector<CString> problems;
        if (CLWAnaliser::InsertNewHandlers(header, source, files, model, written, problems) != 0 &&
            (problems.empty() || !(header == bytes) || !(source == bytes)))
            std::abort();
        // The same two controls with no notifications: a model in which no handler is wanted any
        // more.
        CLWClassHandlers none;
        none.hasDialog = true;
        none.controls = {{"IDOK", {}}, {"IDC_LIST1", {}}};
        CString report;
        problems.clear();
        // The insertion above may have changed the texts, so a refused removal is compared with
        // these copies and not with the input.
        const CString headerBefore = header;
        const CString sourceBefore = source;
        if (CLWAnaliser::TakeOutDeletedHandlers(header, source, files, none, report, problems) != 0 &&
            (problems.empty() || !(header == headerBefore) || !(source == sourceBefore)))
            std::abort();
    }
    return 0;
}
