/*
 * Implements a class's method: its naming rules, copying, display texts, the list of messages that
 * call it, and its archive form. Messages enter and leave that list themselves through AddMessage
 * and RemoveFirstMessage, and the method does not own them. Serialize lets the base class go first
 * and then handles the fields in one fixed order, with schema tests for what older files lack.
 * Deletion is passed to the kernel's commands and not carried out here.
 */
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMMessage.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMStdioFile.h"
#include "quilma/kernel/QLMType.h"

IMPLEMENT_SERIAL(QLMMethod, QLMMember, VERSIONABLE_SCHEMA | 37)

QLMMethod::QLMMethod(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMMember(name, description, owner)
{
    EnableAutomation();
}

CString QLMMethod::GetClassName()
{
    return "QLMMethod";
}

BOOL QLMMethod::IsA(const CString& className)
{
    return className == "QLMMethod" || QLMMember::IsA(className);
}

BOOL QLMMethod::Rename(const CString& name)
{
    if (!IsCppIdentifier(name) && !IsOperatorName(name) && !IsConversionOperatorName(name))
        return FALSE;
    QLMProjectEntity* owner = GetOwner();
    // Without an owner there is no class to compare with, so a well-formed name is enough.
    if (owner == nullptr)
    {
        SetName(name);
        return TRUE;
    }
    QLMProject* project = GetProject();
    QLMType* type = project != nullptr ? project->FindType(name) : nullptr;
    // The owning class's own name is let through; a name shared with another type of the project
    // is refused.
    if (type != nullptr && type != owner)
        return FALSE;
    if (owner->IsKindOf(RUNTIME_CLASS(QLMClass)))
    {
        QLMMethodArray& methods = static_cast<QLMClass*>(owner)->GetMethods();
        QLMParameterArray& mine = GetParameters();
        for (int i = 0; i < int(methods.GetSize()); ++i)
        {
            QLMMethod* other = methods[i];
            // Equal counts are established first, so that index k below is valid in both parameter
            // lists.
            if (other->GetName() != name || other->GetParameters().GetSize() != mine.GetSize())
                continue;
            bool same = true;
            // Types are compared by pointer, position by position. If the class has move(int),
            // renaming shift(int) to move is refused, while shift(double) may take the name. Two
            // methods without parameters clash on the name alone, since the loop does not run.
            for (int k = 0; k < int(mine.GetSize()) && same; ++k)
                same = mine[k]->GetType() == other->GetParameters()[k]->GetType();
            if (same)
                return FALSE;
        }
    }
    SetName(name);
    return TRUE;
}

BOOL QLMMethod::ShowInTree()
{
    const CString name = GetName();
    return !name.IsEmpty() && name != "~";
}

QLMProjectEntity* QLMMethod::Clone()
{
    auto* copy = new QLMMethod();
    CopyTo(copy);
    return copy;
}

void QLMMethod::CopyTo(QLMProjectEntity* other)
{
    // A target that is not a method is left untouched, base class fields included.
    auto* target = dynamic_cast<QLMMethod*>(other);
    if (target == nullptr)
        return;
    target->m_reservedValue = m_reservedValue;
    // The expressions are copied as text into the target's own slots, so later edits to one
    // method's conditions do not reach the other. The message list is not copied, because those
    // messages call this method and not the copy.
    target->m_precondition.SetExpression(m_precondition.GetExpression());
    target->BodySlot().SetExpression(BodySlot().GetExpression());
    target->m_postcondition.SetExpression(m_postcondition.GetExpression());
    // The state is not carried over as it is: 0 stays 0, and any other value, such as 1, becomes 4
    // in the copy.
    target->m_bodyTextState = m_bodyTextState != 0 ? 4 : 0;
    target->m_postconditionEnd = m_postconditionEnd;
    target->m_postconditionStart = m_postconditionStart;
    target->m_bodyFile = m_bodyFile;
    target->m_preconditionEnd = m_preconditionEnd;
    target->m_preconditionStart = m_preconditionStart;
    target->m_bodyEnd = m_bodyEnd;
    target->m_bodyStart = m_bodyStart;
    QLMMember::CopyTo(other);
}

int QLMMethod::GetImage()
{
    switch (GetAccess())
    {
    case 1:
        return 14;
    case 2:
        return 16;
    // Covers access 0, the initial value, and whatever else is not 1 or 2.
    default:
        return 5;
    }
}

bool QLMMethod::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    // A visitor that is not a kernel visitor gives false without being called.
    return kernelVisitor != nullptr && kernelVisitor->VisitMethod(this);
}

void QLMMethod::RemoveText(const CString& text)
{
    // Runs backwards because RemoveAt moves later entries down; going forwards, the second of two
    // equal neighbours would be skipped.
    for (int i = int(m_texts.GetSize()) - 1; i >= 0; --i)
    {
        if (m_texts[i] == text)
            m_texts.RemoveAt(i);
    }
}

CString QLMMethod::GetDeclarationText()
{
    return GetName() + "( " + GetParameterListText() + ")";
}

CString QLMMethod::GetCallText()
{
    CString text = GetName() + "(";
    QLMParameterArray& parameters = GetParameters();
    for (int i = 0; i < int(parameters.GetSize()); ++i)
    {
        if (i > 0)
            text += ",";
        text += parameters[i]->GetName();
    }
    return text + ")";
}

void QLMMethod::RemoveMessage(QLMMessage* message)
{
    // Drops every entry of the message, unlike RemoveFirstMessage, which takes out one.
    OwnedList::RemoveEvery(m_messages, message);
}

void QLMMethod::RemoveFirstMessage(QLMMessage* message)
{
    // AddMessage does not look for duplicates, so a message may be listed more than once. Taking
    // out a single entry matches the single one that SetOperation added.
    for (int i = 0; i < int(m_messages.GetSize()); ++i)
    {
        if (m_messages[i] == message)
        {
            m_messages.RemoveAt(i);
            return;
        }
    }
}

QLMMessage* QLMMethod::FindMessage(const CString& name)
{
    return OwnedList::FindByName(m_messages, name);
}

QLMMessageArray* QLMMethod::FindMessages(const CString& name)
{
    return OwnedList::FindAllByName(m_messages, name);
}

int QLMMethod::Delete()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    // Without a kernel or its commands the answer is 0 and the method stays as it was.
    return commands != nullptr ? commands->DeleteMethod(this) : 0;
}

void QLMMethod::ReportBodyFile()
{
    // The test also protects the next statement, which reads the last character and needs at least
    // one. "shape.h" is reported with true, "shape.cpp" with false.
    if (m_bodyFile.IsEmpty())
        return;
    QLMStdioFile(this, m_bodyFile[m_bodyFile.GetLength() - 1] == 'h').Report(m_bodyFile);
}

void QLMMethod::Serialize(CArchive& ar)
{
    QLMMember::Serialize(ar);
    if (ar.IsStoring())
    {
        // The reading half below depends on this exact order. A new field needs the same place in
        // both halves and a schema test on reading, or older files go out of step.
        m_precondition.SerializeWithSchema(ar, GetSchema());
        BodySlot().SerializeWithSchema(ar, GetSchema());
        m_postcondition.SerializeWithSchema(ar, GetSchema());
        WriteObjectList(ar, m_messages);
        ar << LONG(m_reservedValue);
        ar << LONG(m_isVirtual);
        ar << LONG(IsShownInDiagram());
        ar << LONG(IsStatic());
        ar << LONG(m_isPure);
        ar << LONG(m_bodyStart) << LONG(m_bodyEnd) << LONG(m_preconditionStart) << LONG(m_preconditionEnd)
           << LONG(m_postconditionStart) << LONG(m_postconditionEnd);
        ar << m_bodyFile;
        // The state is stored as a WORD and cast back to short on reading, so a negative value
        // survives: -1 is written as 65535 and returns as -1.
        ar << WORD(m_bodyTextState);
        m_texts.Serialize(ar);
        ReportBodyFile();
        return;
    }
    const int schema = GetSchema();
    m_precondition.SerializeWithSchema(ar, schema);
    BodySlot().SerializeWithSchema(ar, schema);
    m_postcondition.SerializeWithSchema(ar, schema);
    // The messages belong to their links: the list only refers to them.
    ReadObjectList(ar, m_messages, RUNTIME_CLASS(QLMMessage), false);
    LONG value = 0;
    ar >> value;
    m_reservedValue = value;
    ar >> value;
    m_isVirtual = value;
    // The tests follow the order of the fields in the file, not of the schema numbers. A schema 5
    // file gives the shown and static flags and the two dropped strings, then ends: the pure flag,
    // zones, body file and texts keep the values they had.
    if (SchemaAtLeast(schema, 2))
    {
        ar >> value;
        SetShownInDiagram(value);
    }
    if (SchemaAtLeast(schema, 3))
    {
        ar >> value;
        SetStatic(value);
    }
    // Files before schema 33 hold two strings here that are no longer kept. They must still be
    // read so that the next field starts at the right place.
    if (!SchemaAtLeast(schema, 33))
    {
        CString dropped;
        ar >> dropped;
        ar >> dropped;
    }
    if (SchemaAtLeast(schema, 6))
    {
        ar >> value;
        m_isPure = value;
    }
    if (SchemaAtLeast(schema, 7))
    {
        // The zones come as body, precondition, postcondition, whereas the expressions above start
        // with the precondition. The array takes the LONG values of the file before they go into
        // the int fields.
        LONG bounds[6] = {};
        for (LONG& bound : bounds)
            ar >> bound;
        m_bodyStart = bounds[0];
        m_bodyEnd = bounds[1];
        m_preconditionStart = bounds[2];
        m_preconditionEnd = bounds[3];
        m_postconditionStart = bounds[4];
        m_postconditionEnd = bounds[5];
        ar >> m_bodyFile;
        WORD state = 0;
        ar >> state;
        m_bodyTextState = short(state);
    }
    if (SchemaAtLeast(schema, 32))
        m_texts.Serialize(ar);
    if (QLMKernelInterface* kernel = GetKernelInterface())
        kernel->AddLoadedEntity(this);
    // Comes after the file name has been read. A file older than schema 7 has none, so for a new
    // method nothing is reported.
    ReportBodyFile();
}
