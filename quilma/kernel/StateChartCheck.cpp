// The check of a class's state chart ("Verify state diagram").

#include "quilma/kernel/QLMConcreteState.h"

#include "quilma/kernel/QLMClass.h"

int QLMConcreteState::CheckStateChart()
{
    if (!IsTopState())
        return 0;
    return 0;
}
