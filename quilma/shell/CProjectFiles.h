#pragma once
// The files tree on the project bar's third page: the project's code files
// under "Source files" and "Header files". An item's text is the path as
// reported, its data the identifier of the entity whose code the file
// holds. A double click opens the file in a text window, and finds it again
// when the project has moved.

#include "quilma/kernel/KernelPorts.h"
#include "quilma/shell/CFindList.h"

#include <string>
#include <unordered_set>

class CProjectFiles : public CFindList, public IProjectFiles
{
    DECLARE_DYNAMIC(CProjectFiles)
public:
    // What copying a found file into the project answers.
    enum CopyResult
    {
        kCopied = 0,
        kCannotCreate = 1,
        kCannotRead = 2,
    };

    virtual void RemoveAllFiles();
    void AddHeaderFile(const CString& fileName, QLMProjectEntity* entity) override;
    void AddSourceFile(const CString& fileName, QLMProjectEntity* entity) override;
    virtual void InsertRoots();
    // Lists again the code files of every module and class of the open
    // project and the open libraries.
    virtual void AddModuleFiles();
    // A new last child of the root, unless the root lists the path already.
    virtual void AddFile(const CString& fileName, HTREEITEM root, QLMProjectEntity* entity);

    HTREEITEM GetSourceRoot() const { return m_sourceRoot; }
    HTREEITEM GetHeaderRoot() const { return m_headerRoot; }

    // Opens the selected file's text window (see the class comment).
    void OpenSelectedFile();
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

    // Copies the file's bytes to the destination, which must lie inside the
    // folder (after resolving ".."): written under a temporary name beside
    // it, then renamed over it.
    static CopyResult CopyIntoFolder(const CString& source, const CString& destination, const CString& folder);

private:
    void Forget(HTREEITEM root);

    HTREEITEM m_sourceRoot = nullptr;
    HTREEITEM m_headerRoot = nullptr;
    // The paths each root lists, so that a fill never searches the tree.
    std::unordered_set<std::string> m_sources;
    std::unordered_set<std::string> m_headers;
};
