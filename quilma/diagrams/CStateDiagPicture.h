#pragma once
// How a state diagram's symbols stand at one moment: the drawing order, who
// holds whom (a state its regions, a region its nested symbols, a node its
// lines) and every symbol's geometry, the regions' included. A state
// diagram's gestures nest symbols and add or drop regions, which a geometry
// snapshot alone cannot take back; restoring puts all of it back exactly.

#include "framework/core/WinTypes.h"

#include <memory>
#include <vector>

class CDocSnapshot;
class CGraficDoc;
class CObiectGrafic;
class COrtogonal;
class CRelatieGrafica;
class CSimbol;

class CStateDiagPicture
{
public:
    explicit CStateDiagPicture(CGraficDoc& document);
    ~CStateDiagPicture();
    CStateDiagPicture(const CStateDiagPicture&) = delete;
    CStateDiagPicture& operator=(const CStateDiagPicture&) = delete;

    void RestoreInto(CGraficDoc& document) const;
    // Takes the geometry again, where the document holds the very symbols
    // and nesting of this picture (only places changed); else keeps it.
    void Retake(CGraficDoc& document);
    // The symbols of the drawing order and the regions of its states.
    bool Holds(const CObiectGrafic* object) const;
    const std::vector<CObiectGrafic*>& GetObjects() const { return m_order; }
    const std::vector<COrtogonal*>& GetRegions() const { return m_allRegions; }

private:
    struct Held
    {
        CObiectGrafic* object;
        CSimbol* owner;
        std::vector<CObiectGrafic*> children;
        std::vector<CRelatieGrafica*> lines;
        std::vector<COrtogonal*> regions;
        COrtogonal* currentRegion;
        CRect bounds;
    };
    void Take(CObiectGrafic* object);

    std::vector<CObiectGrafic*> m_order;
    std::vector<COrtogonal*> m_allRegions;
    std::vector<Held> m_held;
    std::unique_ptr<CDocSnapshot> m_geometry;
};
