#pragma once
// Design patterns: small models kept in the library project
// "DesignPatterns.prj", one module of its root per pattern, each drawn on
// its module's class diagram. Applying one copies the classes, their
// members and relations into the module of a class diagram at a point, as
// two undoable steps: the classes with their names and members, then the
// relations.

#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"

#include <vector>

class CGraficDoc;
class CmdCommand;
class CmdCopyPatternMembers;
class Library;
class LibraryManager;
class QLMClass;
class QLMModule;
class QLMType;

enum : UINT
{
    IDS_CANNOT_LOAD_DESIGN_PATTERNS = 133,
    IDS_DESIGN_PATTERNS_FILE = 61243,
    IDS_DESIGN_PATTERNS_FOLDERS = 61244,
};

// What the patterns need of the application; the shell installs it, tests a fake.
class IDesignPatternsApplication
{
public:
    virtual ~IDesignPatternsApplication() = default;
    // The folder list of the profile section "Directories" under the value
    // named by the string id.
    virtual CString GetDirectories(UINT valueNameId) = 0;
    virtual void MessageBox(const CString& text) = 0;
    virtual LibraryManager* GetLibraryManager() = 0;
    virtual std::vector<CGraficDoc*> GetOpenDiagrams() = 0;
    // Runs the command through the command manager; FALSE when it refused
    // (the command is then still the caller's).
    virtual BOOL ExecuteCommand(CmdCommand* command) = 0;
};

IDesignPatternsApplication* GetDesignPatternsApplication();
void SetDesignPatternsApplication(IDesignPatternsApplication* application);

// The strings of the patterns (the file name and the load failure).
void QLMRegisterDesignPatternStrings();

// The loaded library project named "DesignPatterns"; null when none is.
Library* FindDesignPatternsModule();
// The names of the patterns in module order ("Libraries" and "Garbage",
// the library's own modules, are none); empty without the library.
std::vector<CString> GetDesignPatternNames();
// The first pattern module of the library's root of that name; null when none.
QLMModule* FindModuleByName(Library* library, const CString& name);
// The new class standing where the type stands among the pattern classes.
QLMClass* FindCorrespondingClass(QLMType* type, const std::vector<QLMClass*>& patternClasses,
                                 const std::vector<QLMClass*>& newClasses);

class DesignPatternsManager
{
public:
    virtual ~DesignPatternsManager() = default;

    // Opens "DesignPatterns.prj" from the first folder of the list that
    // holds it; after the message of string 133, FALSE when none does.
    // Changes nothing on the undo list.
    static BOOL LoadDesignPatterns();
    // Copies the pattern at the logical point of the class diagram (two
    // steps on the undo list); FALSE, with nothing inserted, when the name
    // names no pattern or its diagram is not open.
    static BOOL ApplyDesignPattern(CGraficDoc* document, int x, int y, const CString& name);
    // Makes, for the command, the copies of the pattern class's attributes
    // and methods (with their parameters) for the new class: a type that is
    // one of the pattern classes becomes the corresponding new class, any
    // other "Undefined"; the modifiers stay. FALSE when a class is missing.
    static BOOL CopyPatternMembers(QLMClass* patternClass, QLMClass* newClass,
                                   const std::vector<QLMClass*>& patternClasses,
                                   const std::vector<QLMClass*>& newClasses, CmdCopyPatternMembers& copy);
};
