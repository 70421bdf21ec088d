#pragma once
// The process-wide values that steer the symbols: the general options
// ("Show back", "Redimension classes", "Graphic access specificators",
// "Diagrams style"), the association line's show-names value and the size of
// a stereotype icon drawn inside a symbol. Reset puts the start-up values
// back (tests).

#include "framework/core/WinTypes.h"

class GraphicsOptions
{
public:
    static BOOL GetShowBack() { return s_showBack; }
    static void SetShowBack(BOOL on) { s_showBack = on; }
    static BOOL GetRedimensionClasses() { return s_redimensionClasses; }
    static void SetRedimensionClasses(BOOL on) { s_redimensionClasses = on; }
    static BOOL GetGraphicAccessSpecificators() { return s_graphicAccess; }
    static void SetGraphicAccessSpecificators(BOOL on) { s_graphicAccess = on; }
    // 0 the program's own style, 1 UML.
    static int GetDiagramsStyle() { return s_diagramsStyle; }
    static void SetDiagramsStyle(int style) { s_diagramsStyle = style; }
    static int GetShowNames() { return s_showNames; }
    static void SetShowNames(int value) { s_showNames = value; }
    static int GetIconSize() { return s_iconSize; }
    static void SetIconSize(int size) { s_iconSize = size; }

    // "Show back" off, "Redimension classes" on, access bitmaps on, UML
    // style, show names 0, icons 16 x 16.
    static void Reset();

private:
    static BOOL s_showBack;
    static BOOL s_redimensionClasses;
    static BOOL s_graphicAccess;
    static int s_diagramsStyle;
    static int s_showNames;
    static int s_iconSize;
};
