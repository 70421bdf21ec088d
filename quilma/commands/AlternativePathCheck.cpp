#include "quilma/commands/AlternativePathCheck.h"

#include "quilma/kernel/QLMAssociation.h"

namespace
{
AlternativePathCheck::Check& Installed()
{
    static AlternativePathCheck::Check check;
    return check;
}
} // namespace

namespace AlternativePathCheck
{
void Install(Check check)
{
    Installed() = std::move(check);
}

int Run(QLMAssociation* association, const CString& path, CString& message)
{
    if (Installed())
        return Installed()(association, path, message);
    // The model's check (OCL analysis of the path); a refused path leaves the
    // stored text as it was.
    if (association->CheckAlternativePath(path, message) == 0)
        return 0;
    association->GetSemanticInfo()->SetExpression(path);
    return 1;
}
} // namespace AlternativePathCheck
