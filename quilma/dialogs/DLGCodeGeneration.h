#pragma once
// "&Code generation options": how invariants are generated, the build version
// and whether the project is an MFC project, asked before every generation.

#include "framework/ui/CDialog.h"

class DLGCodeGeneration : public CDialog
{
    DECLARE_DYNAMIC(DLGCodeGeneration)
public:
    static constexpr UINT IDD = 316;
    static constexpr UINT kComments = 1395;
    static constexpr UINT kAssertion = 1396;
    static constexpr UINT kException = 1397;
    static constexpr UINT kMfcProject = 1398;
    static constexpr UINT kTest = 1526;
    static constexpr UINT kFinal = 1527;

    // Invariant form 0 comments, 1 assertion, 2 exception; version 0 test, 1 final.
    DLGCodeGeneration(WORD invariantForm, WORD version, BOOL mfcProject, CWnd* pParentWnd = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    // The choices after DoModal ended with OK (the given values otherwise).
    WORD GetInvariantForm() const { return m_invariantForm; }
    WORD GetVersion() const { return m_version; }
    BOOL IsMfcProject() const { return m_mfcProject; }

private:
    WORD m_invariantForm;
    WORD m_version;
    BOOL m_mfcProject;
};
