/*
 * Adds a given symbol to a diagram at a fixed point and removes it again on undo; a redo places
 * the same symbol at the same point. Both directions update the views, and return 0 with nothing
 * changed when document or symbol is null.
 */
#include "quilma/commands/CmdAdaugaObiect.h"

#include "framework/core/Assert.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/CObiectGrafic.h"

CmdAdaugaObiect::CmdAdaugaObiect(IGraficDoc* document, CObiectGrafic* symbol, int x, int y)
    : m_placeDocument(document), m_symbol(symbol), m_x(x), m_y(y)
{
    ASSERT(document != nullptr && symbol != nullptr);
}

int CmdAdaugaObiect::Execute()
{
    if (m_placeDocument == nullptr || m_symbol == nullptr)
        return 0;
    m_placeDocument->AddObject(m_symbol);
    m_symbol->Place(m_x, m_y);
    m_placeDocument->UpdateAllViews(0);
    return SetExecuted();
}

int CmdAdaugaObiect::Unexecute()
{
    if (m_placeDocument == nullptr || m_symbol == nullptr)
        return 0;
    m_placeDocument->RemoveObject(m_symbol);
    m_placeDocument->UpdateAllViews(0);
    return ClearExecuted();
}
