/*
 * Ties the module diagram to its commands, its display settings and its own part of the diagram
 * file. MakeGraphicalInfo builds the settings with default values, and LoadKindPart starts from
 * such an object before putting the module record from the archive into it. GetKindGraphicalInfo
 * casts m_settings back without a check, so m_settings must hold the type these two return. The
 * use colour and the stored record are both read through that cast.
 */
#include "quilma/diagrams/CModuleDiagDoc.h"

#include "framework/core/CArchive.h"
#include "framework/ui/CCmdUI.h"
#include "quilma/diagrams/CModuleDiagGraphicalInfo.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/DiagramArchive.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/CModuleGraphicalInfo.h"
#include "quilma/resources/QuilmaCommands.h"

IMPLEMENT_DYNCREATE(CModuleDiagDoc, CGraficDoc)

BEGIN_MESSAGE_MAP(CModuleDiagDoc, CGraficDoc)
    ON_COMMAND(ID_MODULE_DIAGRAM_SHOW_HIDE, OnShowHideEntities)
    ON_COMMAND(ID_ADD_OBJECT_DIAGRAM, OnAddObjectDiagram)
    ON_UPDATE_COMMAND_UI(ID_ADD_OBJECT_DIAGRAM, OnUpdateAddObjectDiagram)
END_MESSAGE_MAP()

void CModuleDiagDoc::OnUpdateAddObjectDiagram(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsReadOnly());
}

void CModuleDiagDoc::OnAddObjectDiagram()
{
    CObjectDiagDoc::AddForModule(GetElementId());
}

void CModuleDiagDoc::OnShowHideEntities()
{
    if (IDiagramShell* shell = GetDiagramShell())
        shell->ShowHideEntities(this);
}

namespace
{
constexpr LONG kModuleVersion = 2;
}

CModuleDiagDoc::CModuleDiagDoc()
{
    m_cursorId = 1328;
    SetKindCode("MD");
}

CModuleDiagGraphicalInfo* CModuleDiagDoc::GetKindGraphicalInfo() const
{
    return static_cast<CModuleDiagGraphicalInfo*>(m_settings);
}

CDocGraphicalInfo* CModuleDiagDoc::MakeGraphicalInfo()
{
    auto* settings = new CModuleDiagGraphicalInfo(this);
    settings->ResetToDefaults();
    return settings;
}

// LoadKindPart reads in this same order, the version first and then the record. A change to what
// is written needs a higher kModuleVersion and a matching branch there.
void CModuleDiagDoc::StoreKindPart(CArchive& ar)
{
    ar << kModuleVersion;
    ar.WriteObject(GetKindGraphicalInfo()->GetModuleGraphicalInfo());
}

CDocGraphicalInfo* CModuleDiagDoc::LoadKindPart(CArchive& ar)
{
    LONG version = -1;
    ar >> version;
    CheckDiagramVersion(version, kModuleVersion, "its module part is of a newer version.");
    auto* settings = static_cast<CModuleDiagGraphicalInfo*>(MakeGraphicalInfo());
    // A part of version 1 holds no module record, so its settings keep the defaults from
    // MakeGraphicalInfo. From version 2 on the record must be there, and a null one counts as
    // damage.
    if (version > 1)
    {
        auto* info = static_cast<CModuleGraphicalInfo*>(ar.ReadObject(RUNTIME_CLASS(CModuleGraphicalInfo)));
        if (info == nullptr)
            ThrowDamagedDiagram("the module drawing attributes are missing.");
        settings->SetModuleGraphicalInfo(info);
    }
    return settings;
}

QLMKERNELID CModuleDiagDoc::GetDiagramEntity()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProjectEntity* element = kernel != nullptr && m_elementId != 0 ? kernel->GetEntity(m_elementId) : nullptr;
    auto* module = dynamic_cast<QLMComposedModule*>(element);
    // The cast gives null for a missing element as well as for one that is not a composed module,
    // and both end in 0.
    return module != nullptr ? module->RegisterDiagramEntity() : 0;
}

COLORREF CModuleDiagDoc::GetUseColor()
{
    CModuleDiagGraphicalInfo* settings = GetKindGraphicalInfo();
    CModuleGraphicalInfo* info = settings != nullptr ? settings->GetModuleGraphicalInfo() : nullptr;
    // Falls back to the interface's colour while there are no settings or no module record.
    return info != nullptr ? COLORREF(info->GetUseColor()) : IGraficDoc::GetUseColor();
}
