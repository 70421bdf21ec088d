#pragma once
// What the imports call of the windows: the status-bar progress, the message
// boxes and the association question, class- and module-diagram documents,
// their views and symbols, and the layout of the diagrams. Documents, views and
// symbols are opaque handles here. The application installs the
// implementation before it imports; tests install a recording fake.

#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"

#include <functional>
#include <set>
#include <vector>

using ImportDocument = void*;
using ImportView = void*;
using ImportSymbol = void*;

class IImportWindows
{
public:
    virtual ~IImportWindows() = default;

    // The main frame's progress bar; 100 or more removes it.
    virtual void SetProgress(int percent) = 0;
    // A message box with the text and an OK button.
    virtual void ShowMessage(const CString& text) = 0;
    // A question with Yes and No: true for Yes.
    virtual bool AskYesNo(const CString& text) = 0;
    // CYesNoYesToAll: 1 Yes, 3 Yes To All, 2 No (also Escape); 0 asks again.
    virtual int AskYesNoYesToAll(const CString& text) = 0;
    // A message box with the text and the buttons OK and Cancel: true for OK.
    virtual bool AskOkCancel(const CString& text)
    {
        ShowMessage(text);
        return true;
    }
    // While on, the message boxes the model itself shows when it refuses a
    // step (a generalisation, a module use) are kept instead of shown;
    // TakeModelMessages hands over the texts kept so far.
    virtual void CollectModelMessages(bool /*on*/) {}
    virtual std::vector<CString> TakeModelMessages() { return {}; }
    // Shows the output window with an information line.
    virtual void AddOutputInformation(const CString& /*text*/) {}

    // A new, empty class-diagram document, or null.
    virtual ImportDocument NewClassDiagram() = 0;
    virtual void SetElementId(ImportDocument document, QLMKERNELID id) = 0;
    virtual void SetParentElementId(ImportDocument document, QLMKERNELID id) = 0;
    // Records the document's path name as the entity's diagram file.
    virtual void SetDiskFile(QLMKERNELID id, ImportDocument document) = 0;
    virtual void UpdateFrameTitle(ImportDocument document) = 0;
    // Hides the six member groups of the class display settings (public,
    // protected and private attributes and methods).
    virtual void HideMemberGroups(ImportDocument document) = 0;

    // The first view of an open document whose element is the module, or null.
    virtual ImportView FindModuleView(QLMKERNELID module) = 0;
    virtual ImportView GetFirstView(ImportDocument document) = 0;
    virtual ImportDocument GetDocument(ImportView view) = 0;
    // The document's symbol of the entity, or null.
    virtual ImportSymbol FindSymbolOnDocument(ImportDocument document, QLMKERNELID id) = 0;
    // Places a symbol of the class at the centre of the view's client area.
    virtual void PlaceClassEntity(ImportView view, QLMKERNELID cls) = 0;
    // Makes the symbol its class's principal one (a class symbol through the
    // undoable command).
    virtual void SetPrincipal(ImportSymbol symbol) = 0;
    // The first symbol of the entity over the open diagrams (a principal
    // class symbol preferred), or null.
    virtual ImportSymbol FindSymbol(QLMKERNELID id) = 0;
    // Prepares the symbol, removes it from its own document and deletes it.
    virtual void RemoveSymbol(ImportSymbol symbol) = 0;

    virtual void ArrangeDiagram(ImportDocument document) = 0;
    // While held, the diagrams lay their symbols out again once, when the
    // hold ends, not at each symbol placed (classes replaced, templates shown).
    virtual void HoldDiagramLayouts(bool /*hold*/) {}
    // What an import reaches: the open diagram documents whose element is one
    // of the touched modules or holds one of them, and those that show one of
    // the classes it filled. No other diagram of the project is changed.
    // Arranges each reached document and redraws its views.
    virtual void ArrangeDiagrams(const std::set<QLMKERNELID>& touchedModules,
                                 const std::set<QLMKERNELID>& classes) = 0;
    // Lays out again each reached document (a class diagram first adds the
    // symbols of its module's classes that it does not show yet).
    virtual void Relayout(const std::set<QLMKERNELID>& touchedModules, const std::set<QLMKERNELID>& classes) = 0;

    // ---- what the Petal import adds; the defaults make nothing
    // A new, empty module-diagram document, or null.
    virtual ImportDocument NewModuleDiagram() { return nullptr; }
    // The document registers the diagram entity of the module it shows.
    virtual void RegisterDiagramEntity(ImportDocument /*document*/) {}
    // Every open diagram document fills and places itself again from the model.
    virtual void LayoutAllDiagrams() {}
    // The same, telling its progress (0 to 100, by the diagrams done).
    virtual void LayoutAllDiagramsWithProgress(const std::function<void(int)>& progress)
    {
        LayoutAllDiagrams();
        progress(100);
    }
};

class IProjectFiles;

// The ports the import uses; null ones are skipped (no windows: no boxes,
// questions answer No, no diagrams).
void SetImportWindows(IImportWindows* windows);
IImportWindows* GetImportWindows();
void SetImportFiles(IProjectFiles* files);
IProjectFiles* GetImportFiles();
