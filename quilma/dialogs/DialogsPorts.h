#pragma once
// What the dialogs and bars ask of the application. The application installs
// the implementation at start-up; tests install recording fakes.

#include "quilma/kernel/QLMKernelId.h"

class CObjectWithProperties;

class IDialogsApplication
{
public:
    virtual ~IDialogsApplication() = default;
    // Shows the entity's symbol in its diagram view: selects it, scrolls it
    // into view, activates and restores the frame (CQuilmaApp::ShowSymbol).
    virtual void ShowSymbol(QLMKERNELID id) = 0;
    // Lets the properties window show the object (CPropertiesObject::Refresh
    // of the application's properties controller).
    virtual void RefreshProperties(CObjectWithProperties* object) = 0;
    // Shows the entity as the find dialog does: its symbol alone selected
    // and centred in the view that shows it; failing that, the diagram that
    // is the entity's (or its owner's) comes forward. A member is shown
    // through its class.
    virtual void ShowEntity(QLMKERNELID id) { ShowSymbol(id); }
    // Shows a member inside its class's box: when the symbol the open
    // diagrams give for the member's class (CQuilmaApp::FindSymbol) is a
    // class box, the member becomes its highlighted member and the box is
    // shown as ShowSymbol shows it; otherwise nothing happens.
    virtual void ShowMember(QLMKERNELID member) { (void)member; }
};

// The application installed, or null.
IDialogsApplication* GetDialogsApplication();
void SetDialogsApplication(IDialogsApplication* application);
