#include "quilma/dialogs/DLGCodeGeneration.h"

#include "framework/ui/DDXRadio.h"

IMPLEMENT_DYNAMIC(DLGCodeGeneration, CDialog)

DLGCodeGeneration::DLGCodeGeneration(WORD invariantForm, WORD version, BOOL mfcProject, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_invariantForm(invariantForm), m_version(version), m_mfcProject(mfcProject)
{
}

void DLGCodeGeneration::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    int mfc = m_mfcProject ? 1 : 0;
    // Radio indices: comments, assertion, exception; test, final. An unknown
    // invariant form shows as assertion and an unknown version as test.
    int invariant = m_invariantForm == 0 ? 0 : m_invariantForm == 2 ? 2 : 1;
    int version = m_version == 1 ? 1 : 0;
    DDX_Check(pDX, kMfcProject, mfc);
    DDX_Radio(pDX, kComments, invariant);
    DDX_Radio(pDX, kTest, version);
    if (pDX->m_bSaveAndValidate)
    {
        m_mfcProject = mfc != 0;
        m_invariantForm = WORD(invariant == 0 ? 0 : invariant == 1 ? 1 : 2);
        m_version = WORD(version == 0 ? 0 : 1);
    }
}
