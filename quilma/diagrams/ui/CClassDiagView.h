#pragma once
// The class-diagram view: the diagram view with the class diagram's tools
// and commands.

#include "quilma/diagrams/ui/CGraficView.h"

class CClassDiagView : public CGraficView
{
    DECLARE_DYNCREATE(CClassDiagView)
public:
    CClassDiagView();
    ~CClassDiagView() override;
};
