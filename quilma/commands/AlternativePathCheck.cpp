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
    association->GetSemanticInfo()->SetExpression(path);
    return 1;
}
} // namespace AlternativePathCheck
