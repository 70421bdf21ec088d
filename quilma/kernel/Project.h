#pragma once
// A project file taken as a whole: its path, version text, the project
// entity read from it, its diagram files and the diagram documents opened
// from them. The base of a library; also a temporary wrapper around the open
// project (Attach ... Detach) that lends it the library operations.

#include "framework/core/Collections.h"
#include "framework/core/CString.h"
#include "quilma/kernel/KernelPorts.h"

class Library;
class QLMKernelInterface;
class QLMProject;
class QLMProjectEntity;

class Project
{
public:
    explicit Project(const CString& path);
    // Closes the documents and frees a held project entity (an attached one too).
    virtual ~Project();
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    // ReadFile, then with bit 0 of the flags OpenDocuments.
    bool Load(int flags);
    // Reads the file's project and its diagram-file list; FALSE when a
    // project is held or the file fails to read (nothing of it is left).
    bool ReadFile();
    // Opens every diagram file; FALSE (closing what this call opened) when one fails.
    bool OpenDocuments();
    void CloseDocuments();
    void Close();

    // The project's name; read from the file when no project is held.
    CString GetName();
    CString GetFileTitle() const;
    const CString& GetPath() const { return m_path; }
    const CString& GetVersion() const { return m_version; }
    QLMProject* GetProjectEntity() const { return m_project; }
    QLMProjectEntity* GetEntity(QLMKERNELID id);
    // The high byte of the project entity's identifier (0 for the open project).
    WORD GetLibraryNumber();
    void SetLibraryNumber(WORD number);
    void MarkAsLibrary();
    void SetDocumentsReadOnly();
    CGraficDoc* FindDocument(QLMKERNELID key);
    void AddDocument(CGraficDoc* document) { m_documents.Add(document); }
    void RenumberDocuments();
    bool IsModified();
    CStringArray& GetDocumentFiles() { return m_documentFiles; }
    CArray<CGraficDoc*, CGraficDoc*>& GetDocuments() { return m_documents; }

    // Borrows the facade's version text, open project and its documents.
    void Attach(QLMKernelInterface* kernel);
    // Lets go of what Attach borrowed, freeing nothing.
    void Detach();

    void GetUsedLibraryFiles(CStringArray& files);
    CGraficDoc* FindLibrariesDocument();
    CGraficDoc* FindLibraryDocument(Library* library);
    bool UsesLibrary(Library* library) { return FindLibraryDocument(library) != nullptr; }
    bool IsLibraryLinked(Library* library);
    // The collector's "Delegated classes" document, made with what it needs.
    CGraficDoc* GetDelegatedClassesDocument(Library* library);
    CGraficDoc* CreateLibrariesDocument();
    // The libraries module's diagram and the collectors' "Delegated classes"
    // diagrams are read-only, however they were opened (a reopened project
    // reads them from its files like any other diagram).
    void SetLibrariesDocumentsReadOnly();
    void RemoveLibrary(Library* library);
    void RemoveLibrariesModule();

protected:
    static IKernelDocuments* Documents();

private:
    // Closes the document, forgets its diagram-file record and deletes its file.
    void DropDocument(CGraficDoc* document);

    CString m_path;
    CString m_version;
    QLMProject* m_project = nullptr;
    CStringArray m_documentFiles;
    CArray<CGraficDoc*, CGraficDoc*> m_documents;
};
