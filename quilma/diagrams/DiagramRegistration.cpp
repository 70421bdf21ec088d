/*
 * Makes the diagram layer's classes known to the framework in one call, taking the graphics
 * classes and the design pattern strings along first.
 */
#include "quilma/diagrams/DiagramRegistration.h"

#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CClassDiagGraphicalInfo.h"
#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/CModuleDiagGraphicalInfo.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CObjectDiagGraphicalInfo.h"
#include "quilma/diagrams/CStateDiagDoc.h"
#include "quilma/diagrams/CStateDiagGraphicalInfo.h"
#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/diagrams/CUseCaseDiagGraphicalInfo.h"
#include "quilma/diagrams/DesignPatternsManager.h"
#include "quilma/graphics/GraphicsRegistration.h"

// A new kind of diagram needs both its settings class and its document class in this list. The
// shared bases CDocGraphicalInfo and CGraficDoc are listed beside the classes of the five kinds of
// diagram.
void QLMRegisterDiagramClasses()
{
    QLMRegisterGraphicsClasses();
    QLMRegisterDesignPatternStrings();
    AfxRegisterClasses({
        RUNTIME_CLASS(CDocGraphicalInfo),
        RUNTIME_CLASS(CModuleDiagGraphicalInfo),
        RUNTIME_CLASS(CClassDiagGraphicalInfo),
        RUNTIME_CLASS(CStateDiagGraphicalInfo),
        RUNTIME_CLASS(CObjectDiagGraphicalInfo),
        RUNTIME_CLASS(CUseCaseDiagGraphicalInfo),
        RUNTIME_CLASS(CGraficDoc),
        RUNTIME_CLASS(CModuleDiagDoc),
        RUNTIME_CLASS(CClassDiagDoc),
        RUNTIME_CLASS(CStateDiagDoc),
        RUNTIME_CLASS(CObjectDiagDoc),
        RUNTIME_CLASS(CUseCaseDiagDoc),
    });
}
