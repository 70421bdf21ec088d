#include "quilma/codegen/CLWWindowBases.h"

namespace
{
constexpr const char* kNotWindows[] = {
    "CObject",         "CCmdTarget",      "CWinApp",          "CWinThread",       "CDocument",
    "COleDocument",    "COleLinkingDoc",  "COleServerDoc",    "CRichEditDoc",     "CHtmlEditDoc",
    "CDocTemplate",    "CSingleDocTemplate", "CMultiDocTemplate", "CAsyncSocket",  "CSocket",
    "CRecordset",      "CDaoRecordset",   "CDatabase",        "CDaoDatabase",     "COleObjectFactory",
    "CConnectionPoint", "COleDataSource", "COleDropTarget",   "COleServerItem",   "COleClientItem",
};
} // namespace

BOOL CLWHandlesWindowMessages(const CString& baseClass)
{
    for (const char* name : kNotWindows)
        if (baseClass == name)
            return FALSE;
    return TRUE;
}
