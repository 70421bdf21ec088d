#pragma once
// A project file whose owner references run in a circle is damaged: a walk
// up the owners of an entity on that circle never reaches the project. So is
// one in which two entities have the same identifier: only one of them can
// be found by it, and the other (the project itself, it may be) would keep
// a number nothing renumbers. The read refuses such a file, naming it,
// before anything walks the owners or looks an identifier up.

#include "framework/core/CException.h"
#include "framework/core/CString.h"

class QLMProject;
class QLMProjectEntity;

// The refusal of a project file that reads but is not sound: names the file
// and says what is wrong with it.
class CProjectFileException : public CArchiveException
{
public:
    CProjectFileException(const CString& fileName, const CString& reason);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
    using CException::GetErrorMessage;

private:
    CString m_reason;
};

// Whether the owners above the entity lead round in a circle (a walk in
// constant room, at most twice as long as the chain up to the circle).
bool OwnersLoop(QLMProjectEntity* entity);
// Whether that holds for an entity of the project's identifier list (each
// owner chain is walked once: linear in the entities).
bool HasOwnerLoop(QLMProject* project);

// Watches one project file's read (reads nest: each watch its own). The
// read's registration tells it of the entities it found no project for, and
// of those whose identifier another entity read has taken.
class ProjectFileWatch
{
public:
    ProjectFileWatch();
    ~ProjectFileWatch();
    ProjectFileWatch(const ProjectFileWatch&) = delete;
    ProjectFileWatch& operator=(const ProjectFileWatch&) = delete;

    // An entity read that leads to no project: noted when its owners loop.
    // TRUE when they do.
    static bool NoteUnplaced(QLMProjectEntity* entity);
    // An entity read whose identifier another entity read already has.
    static void NoteSharedId();
    // Throws the refusal of the file when an unplaced entity's owners loop,
    // or those of an entity the project registered, or when two entities
    // have the same identifier.
    void Refuse(QLMProject* project, const CString& fileName) const;

private:
    ProjectFileWatch* m_outer;
    bool m_found = false;
    bool m_sharedId = false;
};
