#pragma once
// What the dialogs and bars ask of the application: showing an element's
// symbol in its diagram and showing an object in the properties window.

#include "quilma/dialogs/DialogsPorts.h"

class CQuilmaApp;

class ShellDialogsApplication : public IDialogsApplication
{
public:
    explicit ShellDialogsApplication(CQuilmaApp& app) : m_app(app) {}

    // The diagram showing the element's own symbol comes forward, restored,
    // with the symbol alone selected and in the middle of the window.
    void ShowSymbol(QLMKERNELID id) override;
    void RefreshProperties(CObjectWithProperties* object) override;
    // A member is shown through its class; an entity without a symbol
    // brings forward its own diagram, or its owner's.
    void ShowEntity(QLMKERNELID id) override;
    void ShowMember(QLMKERNELID member) override;

private:
    CQuilmaApp& m_app;
};
