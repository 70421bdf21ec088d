/*
 * Asks the user, through message boxes, what to do when a file has changed on disk behind the
 * window's back; both functions only return the answer, and the caller does the saving or reading.
 */
#include "framework/ui/ChangedOnDisk.h"

#include "framework/core/PathUtil.h"
#include "framework/ui/ModalHook.h"

BOOL AfxAskOverwriteChanged(const std::vector<CString>& paths)
{
    // Nothing changed means nothing to ask, so the save goes ahead; this also keeps paths.front()
    // below valid.
    if (paths.empty())
        return TRUE;
    CString text;
    if (paths.size() == 1)
        text.Format("%s was changed on disk since this window read or last saved it, by another program or "
                    "window.\n\nDo you want to overwrite it with the changes made here?\nNo saves nothing and "
                    "keeps your changes here.",
                    AfxShortenPathForMessage(paths.front()).GetString());
    else
    {
        text = "These files were changed on disk since this window read or last saved them, by another program or "
               "window:";
        for (const CString& path : paths)
            text += "\n" + AfxShortenPathForMessage(path);
        text += "\n\nDo you want to overwrite them with the changes made here?\nNo saves nothing and keeps your "
                "changes here.";
    }
    // No is the default button, so a hasty Enter does not overwrite; any answer but Yes counts as
    // No.
    return AfxMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

BOOL AfxAskReadChangedAgain(LPCTSTR lpszPath, BOOL bUnsavedChanges)
{
    CString text;
    text.Format("%s was changed on disk by another program or window.\n\nDo you want to read it again?",
                AfxShortenPathForMessage(lpszPath != nullptr ? lpszPath : "").GetString());
    if (bUnsavedChanges)
        text += "\nThe changes made here since it was last saved would be lost.";
    return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}
