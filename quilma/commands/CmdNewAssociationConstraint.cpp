/*
 * Links two associations of one module by a constraint, which joins the relation lists of both and
 * the module's list of constraints, and can draw it as a line between the control vertices of the
 * two association lines. The constructor settles the ends and may refuse them; Execute and
 * Unexecute then link and unlink the same constraint and line.
 */
#include "quilma/commands/CmdNewAssociationConstraint.h"

#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/COMTConstraint.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMProject.h"

namespace
{
// Gives null for a missing line, no open project, or a line that stands for something other than
// an association; the constructor turns that null into an error.
QLMAssociation* AssociationOf(CRelatieGrafica* line, QLMProject* project)
{
    if (line == nullptr || project == nullptr)
        return nullptr;
    return dynamic_cast<QLMAssociation*>(project->GetEntity(line->GetEntityId()));
}
} // namespace

CmdNewAssociationConstraint::CmdNewAssociationConstraint(IGraficDoc* document, CRelatieGrafica* firstLine,
                                                         CRelatieGrafica* secondLine, QLMAssociation* first,
                                                         QLMAssociation* second, int addShape)
    : CmdNew(document, addShape), m_secondLine(secondLine), m_firstLine(firstLine), m_second(second), m_first(first)
{
    if (addShape)
    {
        // With add shape the lines decide and the associations passed in are overwritten; without
        // it the passed ones count and no line is made.
        m_first = AssociationOf(firstLine, Project());
        m_second = AssociationOf(secondLine, Project());
        if (firstLine != nullptr && secondLine != nullptr)
        {
            // Decorations are created first, and only then are the control vertices, which become
            // the ends of the new line, asked for.
            firstLine->CreateDecorations();
            secondLine->CreateDecorations();
            SetGraphicObject(new COMTConstraint(firstLine->GetControlVertex(), secondLine->GetControlVertex()));
        }
    }
    if (m_first == nullptr || m_second == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    // The constraint gets the owner of the first association and is listed in that one module, so
    // both ends have to belong to it.
    if (m_first->GetOwner() != m_second->GetOwner())
    {
        SetErrorCode(int(m_first->GetId()));
        SetError("Associations must be in the same module.");
        return;
    }
    SetEntity(new QLMAssociationConstraint(CString(), CString(), m_first->GetOwner()));
}

int CmdNewAssociationConstraint::Execute()
{
    if (HasFailed())
        return 0;
    auto* constraint = static_cast<QLMAssociationConstraint*>(GetEntity());
    constraint->SetSource(m_first);
    constraint->SetTarget(m_second);
    m_first->AddRelation(constraint);
    // A constraint of an association with itself goes into the one list once; Unexecute makes the
    // same test.
    if (m_second != m_first)
        m_second->AddRelation(constraint);
    if (auto* module = dynamic_cast<QLMBasicModule*>(constraint->GetOwner()))
        module->AddAssociationConstraint(constraint);
    // Named on the first run only: a redo keeps the name (the relation
    // itself would otherwise make its own default name look taken).
    if (constraint->GetName().IsEmpty())
        constraint->Rename(constraint->MakeDefaultName());
    Register(constraint);
    if (m_addShape && m_document != nullptr)
        if (auto* line = dynamic_cast<CRelatieGrafica*>(GetGraphicObject()))
        {
            line->SetEntityId(constraint->GetId());
            if (CNod* source = line->GetSource())
                source->AddLine(line);
            if (CNod* target = line->GetTarget(); target != nullptr && target != line->GetSource())
                target->AddLine(line);
            m_document->AddObject(line);
            line->CreateDecorations();
        }
    Redraw();
    return SetExecuted();
}

int CmdNewAssociationConstraint::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* constraint = static_cast<QLMAssociationConstraint*>(GetEntity());
    m_first->RemoveRelation(constraint);
    if (m_second != m_first)
        m_second->RemoveRelation(constraint);
    if (auto* module = dynamic_cast<QLMBasicModule*>(constraint->GetOwner()))
        module->RemoveAssociationConstraint(constraint);
    Unregister(constraint);
    if (m_addShape && m_document != nullptr)
        if (auto* line = dynamic_cast<CRelatieGrafica*>(GetGraphicObject()))
        {
            // The ends come from the line itself, so no symbol has to be looked up to unhook it.
            if (CNod* source = line->GetSource())
                source->RemoveLine(line);
            if (CNod* target = line->GetTarget(); target != nullptr && target != line->GetSource())
                target->RemoveLine(line);
            m_document->RemoveObject(line);
        }
    Redraw();
    return ClearExecuted();
}
