#pragma once
// The project's framework library classes by name, as the class wizard's
// engine collects them (its mode: 0 the live classes, 1 all, 2 those marked
// deleted).

#include "quilma/codegen/CLWManager.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"

#include <map>
#include <string>

inline std::map<std::string, QLMAppFrameworkClass*> FrameworkClassesByName(int mode)
{
    CMapStringToOb map;
    CLWManager::GetInstance()->CollectFrameworkClasses(map, mode);
    std::map<std::string, QLMAppFrameworkClass*> classes;
    for (POSITION p = map.GetStartPosition(); p != nullptr;)
    {
        CString name;
        CObject* cls = nullptr;
        map.GetNextAssoc(p, name, cls);
        classes[name.str()] = dynamic_cast<QLMAppFrameworkClass*>(cls);
    }
    return classes;
}
