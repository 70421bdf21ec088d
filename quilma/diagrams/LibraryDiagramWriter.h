#pragma once
// Writes the class diagram of a module of the facade's open project as a
// diagram file, filled from the model and laid out: the shipped library
// projects carry such diagrams beside their project files.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"
#include "quilma/kernel/QLMKernelId.h"

#include <map>

class LibraryDiagramWriter
{
public:
    // The module's classes and class relations on a new class diagram,
    // written under a temporary name that is renamed over the path; FALSE
    // when the file cannot be written (an old one stays as it was).
    static bool WriteClassDiagram(QLMKERNELID module, const CString& path);
    // The same, with the boxes of the classes listed centred where given
    // (their lines following) after the layout.
    static bool WriteClassDiagram(QLMKERNELID module, const CString& path, const std::map<QLMKERNELID, CPoint>& places);
};
