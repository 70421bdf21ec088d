/*
 * Makes the diagram symbol and line classes known to the framework's runtime class registry,
 * together with what they build on. A single function first runs the kernel, properties and
 * access-bitmap registrations, then hands over its own list of runtime classes in one call. A
 * program therefore needs only this entry point, and it has to run before the first diagram file
 * is read, since reading creates objects from their class names.
 */
#include "quilma/graphics/GraphicsRegistration.h"

#include "quilma/graphics/CBoxaText.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTClassAsoc.h"
#include "quilma/graphics/COMTConstraint.h"
#include "quilma/graphics/COMTDerivation.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/graphics/COMTFinalState.h"
#include "quilma/graphics/COMTHistoryState.h"
#include "quilma/graphics/COMTInitialState.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/COMTInteractionInstance.h"
#include "quilma/graphics/COMTInteractionInstantiatedActor.h"
#include "quilma/graphics/COMTInteractionObject.h"
#include "quilma/graphics/COMTLink.h"
#include "quilma/graphics/COMTObject.h"
#include "quilma/graphics/CInteractionMessage.h"
#include "quilma/graphics/CControlObject.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/graphics/COMTActivation.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/graphics/COMTUseCase.h"
#include "quilma/graphics/COMTUseCaseExtends.h"
#include "quilma/graphics/COMTUseCaseInclude.h"
#include "quilma/graphics/COMTCommunicates.h"
#include "quilma/graphics/COMTActorInheritance.h"
#include "quilma/graphics/COMTActor.h"
#include "quilma/graphics/COMTInstantiatedActor.h"
#include "quilma/graphics/COMTState.h"
#include "quilma/graphics/COrtogonal.h"
#include "quilma/graphics/COMTTransition.h"
#include "quilma/graphics/CComentariu.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieDeComentariu.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/CRelatieGraficaDubla.h"
#include "quilma/graphics/CRelatieGraficaSimpla.h"
#include "quilma/graphics/CSimbol.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/PropertiesRegistration.h"
#include "quilma/resources/AccessBitmaps.h"

// Keeps no record of having run, so a second call repeats all four registrations. It returns
// nothing, so a caller learns of no failure from it.
void QLMRegisterGraphicsClasses()
{
    // A diagram program gets the kernel and properties classes through these calls and need not
    // register them itself; a test that uses only the symbols gets them as well.
    QLMRegisterKernelClasses();
    QLMRegisterPropertiesClasses();
    QLMRegisterAccessBitmaps();
    // Each entry refers to the class's static runtime information, so the class header must be
    // included above and a misspelt name fails to compile. Leaving a class out, by contrast,
    // compiles without complaint and shows only when something looks the class up by name, for
    // instance while loading a diagram that contains it. A new symbol or line class that is stored
    // in diagram files therefore needs both its include and an entry in this list.
    AfxRegisterClasses({
        RUNTIME_CLASS(CPunct),
        RUNTIME_CLASS(CObiectGrafic),
        RUNTIME_CLASS(CSimbol),
        RUNTIME_CLASS(CNod),
        RUNTIME_CLASS(CVarf),
        RUNTIME_CLASS(CBoxaText),
        RUNTIME_CLASS(CComentariu),
        RUNTIME_CLASS(CRelText),
        RUNTIME_CLASS(CRelatieGrafica),
        RUNTIME_CLASS(CRelatieGraficaSimpla),
        RUNTIME_CLASS(CRelatieGraficaCompusa),
        RUNTIME_CLASS(COMTClass),
        RUNTIME_CLASS(COMTTemplateClass),
        RUNTIME_CLASS(COMTInstantiatedClass),
        RUNTIME_CLASS(COMTAssociation),
        RUNTIME_CLASS(COMTGeneralization),
        RUNTIME_CLASS(COMTDerivation),
        RUNTIME_CLASS(COMTConstraint),
        RUNTIME_CLASS(COMTClassAsoc),
        RUNTIME_CLASS(COrtogonal),
        RUNTIME_CLASS(COMTState),
        RUNTIME_CLASS(COMTInitialState),
        RUNTIME_CLASS(COMTFinalState),
        RUNTIME_CLASS(COMTHistoryState),
        RUNTIME_CLASS(COMTTransition),
        RUNTIME_CLASS(COMTModule),
        RUNTIME_CLASS(COMTUse),
        RUNTIME_CLASS(CRelatieDeComentariu),
        RUNTIME_CLASS(CRelatieGraficaDubla),
        RUNTIME_CLASS(COMTInteractionInstance),
        RUNTIME_CLASS(COMTInteractionObject),
        RUNTIME_CLASS(COMTInteractionInstantiatedActor),
        RUNTIME_CLASS(CInteractionMessage),
        RUNTIME_CLASS(COMTObject),
        RUNTIME_CLASS(COMTLink),
        RUNTIME_CLASS(CDialogObject),
        RUNTIME_CLASS(CControlObject),
        RUNTIME_CLASS(COMTActivation),
        RUNTIME_CLASS(COMTUseCase),
        RUNTIME_CLASS(COMTUseCaseExtends),
        RUNTIME_CLASS(COMTUseCaseInclude),
        RUNTIME_CLASS(COMTCommunicates),
        RUNTIME_CLASS(COMTActorInheritance),
        RUNTIME_CLASS(COMTActor),
        RUNTIME_CLASS(COMTInstantiatedActor),
    });
}
