/*
 * Changes an attribute's default value or its derived flag, and undoes either. The constructors
 * save the whole expression records and the parameter list, because clearing the flag also empties
 * the derivation and detaches the parameters. Execute and Unexecute test the same saved pair of
 * values, so the parameters are put back exactly when they were taken away. Both end in Show,
 * which redraws the diagrams and refreshes the properties window.
 */
#include "quilma/commands/CmdChgAttribute.h"

#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"

using namespace ChangeSupport;

CmdChgAttribute::CmdChgAttribute(QLMProjectEntity* entity, int code, INT_PTR value)
    : CmdChange(entity, code, value), m_attribute(static_cast<QLMAttribute*>(entity))
{
    Save();
}

CmdChgAttribute::CmdChgAttribute(QLMProjectEntity* entity, int code, const CString& text)
    : CmdChange(entity, code, text), m_attribute(static_cast<QLMAttribute*>(entity))
{
    Save();
}

CmdChgAttribute::~CmdChgAttribute() = default;

void CmdChgAttribute::Save()
{
    if (m_code == 15)
    {
        m_oldText = m_attribute->GetInitialValue()->GetExpression();
        // The whole record is kept, not just the text, so undo also brings back translation, valid
        // flag and history.
        m_oldRecord.SaveFrom(m_attribute->GetInitialValue());
    }
    else if (m_code == 16)
    {
        m_oldValue = m_attribute->IsDerived();
        m_derivation.SaveFrom(m_attribute->GetDerivationRecord());
        m_parameters.Copy(m_attribute->GetParameters());
    }
}

CString CmdChgAttribute::GetDescription()
{
    if (m_code == 15)
        return Changing("attribute's default value");
    if (m_code == 16)
        return Changing("attribute's derived property");
    return Changing("undefined");
}

void CmdChgAttribute::Show()
{
    RedrawDiagramsOf(m_attribute);
    RefreshWindow(m_attribute);
}

int CmdChgAttribute::Execute()
{
    if (HasFailed())
        return 0;
    if (m_code == 15)
    {
        CString error;
        // A refused text ends here with the attribute's id as error code, before anything is shown
        // or marked executed.
        if (!m_attribute->SetInitialValueText(m_newText, error))
        {
            SetErrorCode(int(m_attribute->GetId()));
            SetError(error);
            return 0;
        }
        Show();
    }
    else if (m_code == 16)
    {
        m_attribute->SetDerived(BOOL(m_newValue));
        // Only a real change from derived to not derived drops the parameters: old 1 and new 0
        // enters, while 0 to 0 and 0 to 1 just set the flag.
        if (m_newValue == 0 && m_oldValue != 0)
        {
            // The parameters stay alive in the command for the undo.
            m_attribute->GetDerivationRecord()->SetExpression("");
            // Captured before the loop, as detaching the parameters changes the uses that undo has
            // to bring back.
            m_usesBefore = ModuleUseState::Capture();
            QLMProject* project = m_attribute->GetProject();
            QLMProjectEntity* cls = m_attribute->GetOwner();
            // The loop walks the command's own copy of the list, which stays whole when the
            // attribute's list is emptied below.
            for (int i = 0; i < m_parameters.GetSize(); ++i)
            {
                QLMParameter* parameter = m_parameters[i];
                parameter->DetachTypeUses(cls);
                if (project != nullptr)
                    project->UnregisterEntity(parameter->GetId());
            }
            m_attribute->GetParameters().RemoveAll();
        }
        Show();
    }
    return SetExecuted();
}

int CmdChgAttribute::Unexecute()
{
    if (HasFailed())
        return 1;
    if (m_code == 15)
    {
        m_oldRecord.RestoreTo(m_attribute->GetInitialValue());
        Show();
    }
    else if (m_code == 16)
    {
        m_attribute->SetDerived(BOOL(m_oldValue));
        // The same test as in Execute, so a flag that was merely switched on does not get its
        // parameters added a second time.
        if (m_newValue == 0 && m_oldValue != 0)
        {
            m_derivation.RestoreTo(m_attribute->GetDerivationRecord());
            QLMProject* project = m_attribute->GetProject();
            QLMProjectEntity* cls = m_attribute->GetOwner();
            // Must come before the loop, so that attaching each parameter meets the uses already
            // in place.
            m_usesBefore.PutBackMissing();
            for (int i = 0; i < m_parameters.GetSize(); ++i)
            {
                QLMParameter* parameter = m_parameters[i];
                m_attribute->AddParameter(parameter);
                parameter->AttachTypeUses(cls);
                if (project != nullptr)
                    project->RegisterEntity(parameter);
            }
            // The uses put back beforehand were found (no new ones made); now
            // their counts are those from before too.
            m_usesBefore.Restore();
        }
        Show();
    }
    return ClearExecuted();
}
