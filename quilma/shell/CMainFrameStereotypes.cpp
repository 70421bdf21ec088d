// The main frame's stereotype commands: the manager's sheet, and the
// exchange file written from and read into the stereotype manager.

#include "quilma/shell/CMainFrame.h"

#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/COstrel.h"
#include "quilma/kernel/StereotypeManager.h"
#include "quilma/properties/ui/CDlgStereoFilter.h"
#include "quilma/properties/ui/CSheetStereo.h"

#include <memory>

namespace
{
// Description and pattern are parted by a bar and the double bar ends the list; export and import
// share it.
constexpr const char* kExchangeFilter = "Stereotypes eXport/Import files (*.sei) | *.sei ||";
}

void CMainFrame::OnStereotypeManager()
{
    CSheetStereo sheet("Stereotypes", this, 0);
    sheet.DoModal();
}

void CMainFrame::OnStereotypesExport()
{
    // Owned here and declared before the dialog that gets its bare pointer, so it is destroyed
    // after that dialog.
    std::unique_ptr<CObList> candidates(StereotypeManager::GetInstance()->GetEditableStereotypes());
    CDlgStereoFilter filter(this);
    filter.SetCandidates(candidates.get());
    const INT_PTR answer = filter.DoModal();
    // Wrapped before the answer is looked at, so that the list is freed on Cancel too.
    std::unique_ptr<CObList> chosen(filter.GetResult());
    if (answer != IDOK)
        return;
    if (chosen == nullptr)
    {
        // OK with nothing to write: the user is told rather than left guessing.
        AfxMessageBox(candidates == nullptr || candidates->IsEmpty()
                          ? "The project has no stereotypes of its own to export."
                          : "No stereotypes were chosen: nothing was exported.",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A name typed without an extension gets "sei": "types" is saved as "types.sei". Cancel here
    // writes nothing, as Export has not run yet.
    CFileDialog dialog(FALSE, "sei", "*.sei", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kExchangeFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    StereotypeManager::GetInstance()->Export(dialog.GetPathName(), chosen.get());
}

void CMainFrame::OnStereotypesImport()
{
    CFileDialog dialog(TRUE, nullptr, "*.sei", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kExchangeFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    StereotypeManager* manager = StereotypeManager::GetInstance();
    CString failure;
    // A null list means the import failed; the reason may still be empty, so it is tested below
    // before it is shown.
    std::unique_ptr<CObList> imported(manager->Import(dialog.GetPathName(), &failure));
    if (imported == nullptr)
    {
        // The output window has the line and why, naming the file; one box says the same.
        ShowOutputBar(TRUE);
        if (COstrel* output = GetOutputCtrl())
        {
            output->AddError("Could not import stereotypes! Wrong file format.", 1, 1);
            if (!failure.IsEmpty())
                output->AddError(failure, 1, 1);
        }
        if (!failure.IsEmpty())
            AfxMessageBox(failure, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Import hands back candidates; the user's choice among them goes to AddStereotypes below.
    CDlgStereoFilter filter(this);
    filter.SetCandidates(imported.get());
    const INT_PTR answer = filter.DoModal();
    std::unique_ptr<CObList> chosen(filter.GetResult());
    // OK with nothing chosen ends here without a message, unlike in the export.
    if (answer != IDOK || chosen == nullptr)
        return;
    // False stands for name clashes, in which the existing stereotypes win, so it gets an
    // information line and no message box.
    if (!manager->AddStereotypes(chosen.get()))
    {
        ShowOutputBar(TRUE);
        if (COstrel* output = GetOutputCtrl())
            output->AddInformation("There were some name clashes. Existing stereotypes were prefered in this case.",
                                   1, 1);
    }
}
