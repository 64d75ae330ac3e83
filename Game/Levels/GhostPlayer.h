/*
 * Holds a run as a growing list of position objects, whose order is the only record of time.
 */
#pragma once
// GhostPlayer: a recorded run, the positions one after another.
#include "Platform/Managed/List.h"

namespace Game
{
class Coord final : public managed::Object
{
    MANAGED_CLASS(Coord, managed::Object)
public:
    float x = 0;
    float y = 0;
    float z = 0;

    Coord() = default;
    Coord(float x, float y, float z) : x(x), y(y), z(z) {}
};

class GhostPlayer final : public managed::Object
{
    MANAGED_CLASS(GhostPlayer, managed::Object)
public:
    using Coords = managed::List<managed::Ref<Coord>>;

    managed::Ref<Coords> coordList = managed::New<Coords>();

    // Hands out the list itself, not a copy: what a caller adds or removes changes the recording.
    managed::Ref<Coords> GetCoords() { return coordList; }
    void AddCoord(float x, float y, float z);
};
}  // namespace Game
