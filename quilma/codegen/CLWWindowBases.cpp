/*
 * Classifies a framework base class by looking its name up in fixed tables. The names are compared
 * whole and no inheritance is followed, so a user's class derived from a listed one counts as
 * unknown. Each function has its own answer for unknown names.
 */
#include "quilma/codegen/CLWWindowBases.h"

#include <iterator>

namespace
{
constexpr const char* kNotWindows[] = {
    "CObject",         "CCmdTarget",      "CWinApp",          "CWinThread",       "CDocument",
    "COleDocument",    "COleLinkingDoc",  "COleServerDoc",    "CRichEditDoc",     "CHtmlEditDoc",
    "CDocTemplate",    "CSingleDocTemplate", "CMultiDocTemplate", "CAsyncSocket",  "CSocket",
    "CRecordset",      "CDaoRecordset",   "CDatabase",        "CDaoDatabase",     "COleObjectFactory",
    "CConnectionPoint", "COleDataSource", "COleDropTarget",   "COleServerItem",   "COleClientItem",
};

constexpr const char* kDialogs[] = {
    "CDialog",      "CPropertyPage",   "CCommonDialog",      "CFileDialog", "CColorDialog",
    "CFontDialog",  "CPrintDialog",    "CPageSetupDialog",   "CFindReplaceDialog", "CPropertySheet",
};

// Windows made from a dialog resource that are not dialogs.
constexpr const char* kDialogResourceWindows[] = {
    "CFormView", "CRecordView", "CDaoRecordView", "COleDBRecordView", "CHtmlView", "CDialogBar",
};

bool Listed(const CString& name, const char* const* begin, const char* const* end)
{
    for (const char* const* entry = begin; entry != end; ++entry)
        if (name == *entry)
            return true;
    return false;
}
} // namespace

BOOL CLWHandlesWindowMessages(const CString& baseClass)
{
    for (const char* name : kNotWindows)
        if (baseClass == name)
            return FALSE;
    return TRUE;
}

// The tables come before hasDialog: CFormView gives FALSE even with a dialog resource, and CDialog
// gives TRUE even without one. Only a base in none of the three tables is decided by hasDialog, so
// a user's own base class bound to a dialog counts as a dialog.
BOOL CLWIsDialogClass(const CString& baseClass, BOOL hasDialog)
{
    if (Listed(baseClass, std::begin(kDialogs), std::end(kDialogs)))
        return TRUE;
    if (Listed(baseClass, std::begin(kDialogResourceWindows), std::end(kDialogResourceWindows)) ||
        Listed(baseClass, std::begin(kNotWindows), std::end(kNotWindows)))
        return FALSE;
    return hasDialog;
}

BOOL CLWDialogOnlyMessage(const CString& message)
{
    return message == "WM_INITDIALOG";
}
