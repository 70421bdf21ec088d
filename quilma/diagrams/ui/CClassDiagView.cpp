#include "quilma/diagrams/ui/CClassDiagView.h"

IMPLEMENT_DYNCREATE(CClassDiagView, CGraficView)

CClassDiagView::CClassDiagView() = default;
CClassDiagView::~CClassDiagView() = default;
