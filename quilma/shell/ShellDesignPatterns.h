#pragma once
// What the design patterns ask of the application: the profile's folder
// lists, the message box, the libraries, the open diagrams and the command
// manager.

#include "quilma/diagrams/DesignPatternsManager.h"

class CQuilmaApp;

class ShellDesignPatterns : public IDesignPatternsApplication
{
public:
    explicit ShellDesignPatterns(CQuilmaApp& app) : m_app(app) {}

    CString GetDirectories(UINT valueNameId) override;
    void MessageBox(const CString& text) override;
    LibraryManager* GetLibraryManager() override;
    std::vector<CGraficDoc*> GetOpenDiagrams() override;
    BOOL ExecuteCommand(CmdCommand* command) override;

private:
    CQuilmaApp& m_app;
};
