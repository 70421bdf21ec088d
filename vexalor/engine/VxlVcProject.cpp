/*
 * Builds a project node by running the analyser over one dependency file twice, and registers the
 * factory that makes empty nodes for the "vcp" tag.
 */
#include "vexalor/engine/VxlVcProject.h"

#include "browsefile/vxliterator.h"
#include "vexalor/engine/DepFileAnalyzer.h"

VxlVcProject::VxlVcProject()
{
    m_tag = "vcp";
    m_displayName = "Visual C++ Project";
    m_kind = VXL_K_PROJECT;
}

// The delegated constructor sets tag, name and kind first.
VxlVcProject::VxlVcProject(LPCTSTR lpszDepFile) : VxlVcProject()
{
    DepFileAnalyzer first(lpszDepFile, 0);
    DepFileAnalyzer second(lpszDepFile, 1);
    m_firstList.Copy(first.GetSources());
    m_secondList.Copy(second.GetSources());
    m_strDepFile = lpszDepFile;
}

void RegisterAnalyserNodes()
{
    RegisterPrivNodes();
    RegisterNodeTag("vcp", [] { return static_cast<VxlNode*>(new VxlVcProject); });
}
