/*
 * Ties a simple class to an association through a link entity whose source is the association and
 * whose target is the class. The constructor finds both from their symbols; Execute first saves
 * what the association looked like, then links, registers and draws; Unexecute unlinks and writes
 * the saved values back. The two end symbols are looked up by identifier on each run instead of
 * being kept from the constructor, and a missing one costs only the drawing, not the change to the
 * model.
 */
#include "quilma/commands/CmdNewAssociationClass.h"

#include "quilma/commands/CommandPorts.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/COMTClassAsoc.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"

CmdNewAssociationClass::CmdNewAssociationClass(IGraficDoc* document, CNod* classSymbol,
                                               CRelatieGrafica* associationLine, int first, int second, void*,
                                               void*, int addShape)
    : CmdNew(document, addShape), m_first(first), m_second(second)
{
    QLMProject* project = Project();
    // A symbol standing for another kind of entity gives null through the dynamic cast, and the
    // command is refused like one without a symbol.
    if (project != nullptr && classSymbol != nullptr)
        m_class = dynamic_cast<QLMSimpleClass*>(project->GetEntity(classSymbol->GetEntityId()));
    if (project != nullptr && associationLine != nullptr)
        m_association = dynamic_cast<QLMAssociation*>(project->GetEntity(associationLine->GetEntityId()));
    if (m_class == nullptr || m_association == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    // Chosen once; Execute sets it on the link at each run, so a redo has the same name.
    m_name = MakeAssociationClassName();
    SetEntity(new QLMAssociationClass(m_name, CString(), m_class->GetOwner()));
}

// The association's line decides in which document the class box is sought. Both results start as
// null and either may stay so; the box is never found without the line.
void CmdNewAssociationClass::FindSymbols(CRelatieGrafica*& associationLine, CNod*& classBox)
{
    associationLine = nullptr;
    classBox = nullptr;
    ICommandApplication* application = GetCommandPorts().application;
    if (application == nullptr)
        return;
    associationLine = dynamic_cast<CRelatieGrafica*>(application->FindSymbol(m_association->GetId()));
    IGraficDoc* document = associationLine != nullptr ? associationLine->GetDocument() : nullptr;
    classBox = document != nullptr ? dynamic_cast<CNod*>(document->FindSymbolOf(m_class->GetId())) : nullptr;
}

int CmdNewAssociationClass::Execute()
{
    if (HasFailed())
        return 0;
    auto* link = static_cast<QLMAssociationClass*>(GetEntity());
    // Read before SetAssociationClass and the stereotype reset below, since Unexecute needs the
    // state from before them.
    if (QLMKernelInterface* kernel = GetKernelInterface())
    {
        m_savedServerRole = kernel->GetServerRole(m_association->GetId());
        m_savedClientRole = kernel->GetClientRole(m_association->GetId());
    }
    m_savedName = m_association->GetName();
    m_savedStereotype = m_association->GetStereotype();
    m_association->SetAssociationClass(m_class);
    m_class->SetOwnedAssociation(m_association);
    m_association->SetStereotype(nullptr);
    link->SetSource(m_association);
    link->SetTarget(m_class);
    link->SetName(m_name);
    auto* module = dynamic_cast<QLMBasicModule*>(m_class->GetOwner());
    if (module != nullptr)
        module->AddAssociationClass(link);
    Register(link);
    if (m_addShape && m_document != nullptr)
    {
        CRelatieGrafica* associationLine = nullptr;
        CNod* classBox = nullptr;
        FindSymbols(associationLine, classBox);
        if (associationLine != nullptr && classBox != nullptr)
        {
            associationLine->CreateDecorations();
            CVarf* vertex = associationLine->GetControlVertex();
            // Cleared only once a line has been made: if the first run finds no symbols, a later
            // redo that finds them still makes the line.
            if (m_firstPlacement)
            {
                auto* line = new COMTClassAsoc(vertex, classBox);
                SetGraphicObject(line);
                line->SetEntityId(link->GetId());
                m_firstPlacement = 0;
            }
            if (auto* line = dynamic_cast<CRelatieGrafica*>(GetGraphicObject()))
            {
                classBox->AddLine(line);
                if (vertex != nullptr)
                    vertex->AddLine(line);
                m_document->AddObject(line);
                line->CreateDecorations();
            }
        }
    }
    Redraw();
    return SetExecuted();
}

int CmdNewAssociationClass::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* link = static_cast<QLMAssociationClass*>(GetEntity());
    if (auto* module = dynamic_cast<QLMBasicModule*>(m_class->GetOwner()))
        module->RemoveAssociationClass(link);
    Unregister(link);
    if (m_addShape && m_document != nullptr)
        if (auto* line = dynamic_cast<CRelatieGrafica*>(GetGraphicObject()))
        {
            CRelatieGrafica* associationLine = nullptr;
            CNod* classBox = nullptr;
            FindSymbols(associationLine, classBox);
            // Each end is unhooked only if it is found, but the line leaves the document in either
            // case.
            if (classBox != nullptr)
                classBox->RemoveLine(line);
            if (associationLine != nullptr && associationLine->GetControlVertex() != nullptr)
                associationLine->GetControlVertex()->RemoveLine(line);
            m_document->RemoveObject(line);
        }
    if (QLMKernelInterface* kernel = GetKernelInterface())
    {
        // Execute does not itself write the role records or the name, yet they are restored too,
        // which overwrites whatever happened to them since the run.
        kernel->SetServerRole(m_association->GetId(), m_savedServerRole);
        kernel->SetClientRole(m_association->GetId(), m_savedClientRole);
    }
    m_association->SetStereotype(m_savedStereotype);
    m_association->SetName(m_savedName);
    m_association->SetAssociationClass(nullptr);
    m_class->SetOwnedAssociation(nullptr);
    Redraw();
    return ClearExecuted();
}
