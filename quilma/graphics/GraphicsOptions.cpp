/*
 * Defines the shared option values with their start-up settings; Reset repeats the same literals,
 * so a new default must be entered in both places.
 */
#include "quilma/graphics/GraphicsOptions.h"

BOOL GraphicsOptions::s_showBack = FALSE;
BOOL GraphicsOptions::s_redimensionClasses = TRUE;
BOOL GraphicsOptions::s_graphicAccess = TRUE;
int GraphicsOptions::s_diagramsStyle = 1;
int GraphicsOptions::s_showNames = 0;
int GraphicsOptions::s_iconSize = 16;

void GraphicsOptions::Reset()
{
    s_showBack = FALSE;
    s_redimensionClasses = TRUE;
    s_graphicAccess = TRUE;
    s_diagramsStyle = 1;
    s_showNames = 0;
    s_iconSize = 16;
}
