#pragma once
// A project file opened read-only under a library number: its item in the
// browser, the delegates through which a project uses its classes, the
// lookup of its classes by name and the rewriting of its method body files.

#include "quilma/kernel/Project.h"

class Visitor;

class Library : public Project
{
public:
    explicit Library(const CString& path) : Project(path) {}
    ~Library() override = default;

    virtual bool Accept(Visitor* visitor);

    // Inserts the library's item, with its modules below, as the last child of the parent.
    void InsertIntoTree(QLMTreeItem parent);
    void RemoveTreeItem();
    QLMTreeItem GetTreeItem() const { return m_treeItem; }
    // The tree dropped every item: the library's own went with it.
    void ForgetTreeItem() { m_treeItem = nullptr; }

    // The delegate in the container's project of the library class (made,
    // with a symbol on the collector's diagram when asked, when missing); 0
    // for an identifier that names no class of the library or a project
    // without the library's collector.
    QLMKERNELID DelegateClass(QLMKERNELID classId, Project* container, BOOL addSymbol);
    QLMKERNELID FindDelegate(QLMKERNELID classId, Project* container);
    // The first class of that name, depth first from the root module; 0 when none.
    QLMKERNELID FindClassByName(const CString& name);
    // Replaces the first occurrence of the old text in each method's body file.
    void ReplaceInMethodFiles(const CString& oldText, const CString& newText);

private:
    QLMTreeItem m_treeItem = nullptr;
};
