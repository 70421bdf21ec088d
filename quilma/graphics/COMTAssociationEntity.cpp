// The association line's entity under a point and its link to the
// association class.

#include "quilma/graphics/COMTAssociation.h"

#include "framework/core/Assert.h"
#include "quilma/graphics/AssociationClassLink.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMRole.h"

// The answer is the line's own identifier wherever the point lies; a hit at an end additionally
// brings that end's role into the properties through the shell.
QLMKERNELID COMTAssociation::GetEntityAt(int x, int y)
{
    auto* association = dynamic_cast<QLMAssociation*>(GetEntity());
    if (association == nullptr)
    {
        AfxAssertFailedLine("Omtob", __LINE__, "the line shows an association");
        return m_entityId;
    }
    const int end = EndAt(x, y);
    QLMRole* role = end == 1 ? association->GetClientRole() : end == 2 ? association->GetServerRole() : nullptr;
    IDiagramShell* shell = GetDiagramShell();
    if (role != nullptr && shell != nullptr)
        shell->ShowInProperties(role);
    return m_entityId;
}

// The line changes itself first, because the link's Show calls back only a line whose visibility
// still differs from the one asked for; by then this one agrees and the calls end.
void COMTAssociation::Show(BOOL visible, BOOL withLines)
{
    CRelatieGraficaCompusa::Show(visible, withLines);
    CObiectGrafic* link = FindAssociationClassLinkSymbol(dynamic_cast<QLMAssociation*>(GetEntity()));
    if (link != nullptr && link != this)
        link->Show(visible, withLines);
}
