/*
 * Takes an edited body into its method and keeps the recorded positions in the same file in line
 * with the new text. The distance the body's end moved is subtracted from the method's own
 * postcondition and then from the methods that start behind the old end. That old end must be read
 * before the new one is stored, because both the distance and the choice of methods depend on it.
 */
#include "quilma/kernel/QLMMethodBodyEdit.h"

#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSemanticInfo.h"

#include <algorithm>

namespace
{

// A condition exists when its record holds a translation.
bool HasCondition(QLMSemanticInfo* record)
{
    return record != nullptr && !record->GetTranslation().IsEmpty();
}

} // namespace

void QLMStoreEditedBody(QLMMethod* method, const CString& text, int newEnd)
{
    if (method == nullptr)
        return;
    const int oldEnd = method->GetBodyEnd();
    method->SetBodyEnd(newEnd);
    // The clamps keep 0 <= start <= end <= length, so stale positions give a shorter or empty body
    // instead of a read outside the text.
    const int start = std::clamp(method->GetBodyStart(), 0, text.GetLength());
    const int end = std::clamp(newEnd, start, text.GetLength());
    method->GetBody()->SetExpression(CString(std::string(text.GetString() + start, std::size_t(end - start))));
    // Positive when the body shrank: an end moving from 500 to 480 gives 20, and a position of 620
    // becomes 600.
    const int delta = oldEnd - newEnd;
    if (HasCondition(method->GetPostcondition()))
    {
        method->SetPostconditionStart(method->GetPostconditionStart() - delta);
        method->SetPostconditionEnd(method->GetPostconditionEnd() - delta);
    }
    QLMProject* project = method->GetProject();
    if (project == nullptr || delta == 0)
        return;
    const CString file = method->GetBodyFile();
    // The others' positions still refer to the text before the edit.
    project->ForEachEntity([&](QLMKERNELID, QLMProjectEntity* entity) {
        auto* other = dynamic_cast<QLMMethod*>(entity);
        if (other == nullptr || other == method || other->GetBodyFile() != file || other->GetBodyStart() <= oldEnd)
            return;
        other->SetBodyStart(other->GetBodyStart() - delta);
        other->SetBodyEnd(other->GetBodyEnd() - delta);
        if (HasCondition(other->GetPrecondition()))
        {
            other->SetPreconditionStart(other->GetPreconditionStart() - delta);
            other->SetPreconditionEnd(other->GetPreconditionEnd() - delta);
        }
        if (HasCondition(other->GetPostcondition()))
        {
            other->SetPostconditionStart(other->GetPostconditionStart() - delta);
            other->SetPostconditionEnd(other->GetPostconditionEnd() - delta);
        }
    });
}
