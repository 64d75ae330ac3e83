#pragma once
// The layout of a tile block and the checks a block passes before the tile mesh uses it. Blocks
// come from downloaded bundles and from carving: every count and offset is checked against the
// bytes given, and every index against its array, so a bad block is refused, never read past.

#include <cstddef>
#include <cstdint>

#include "Runtime/Navigation/TileLibrary/NavStatus.h"

struct NavMeshTileHeader;

// Byte offsets of the sections of a block, and its total size.
struct dtTileSections
{
    size_t vertices = 0;
    size_t polygons = 0;
    size_t links = 0;
    size_t detailSubMeshes = 0;
    size_t detailVertices = 0;
    size_t detailTriangles = 0;
    size_t boundsTree = 0;
    size_t connections = 0;
    size_t end = 0;
};

// False when a count is negative.
bool dtComputeTileSections(const NavMeshTileHeader& header, dtTileSections& sections);

// Magic (kDetailBadMagic) and version (kDetailBadVersion) first, then the block's shape:
// kStatusFailed | kDetailBadArgument for a block that is short, misaligned or inconsistent.
// kStatusSucceeded when the block can be inserted as it is.
dtQueryStatus dtCheckTileBlock(const uint8_t* data, int size);
