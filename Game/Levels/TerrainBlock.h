#pragma once
// TerrainBlock: what a level scene file gives a terrain piece: the fill and edge meshes as points
// and triangle indices, the fill's colour and texture, texture layer records, an encoded control
// image and whether the piece keeps its collider wall. The level scene builder reads one from the
// file and applies it to the piece's prefab clone (LevelSceneBuilder::ApplyTerrain); scenery placed
// in code can fill one and apply it the same way.
#include <cstdint>
#include <vector>

#include "Platform/Managed/Array.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
struct TerrainBlock
{
    struct MeshData
    {
        managed::Ref<managed::Array<ZelvoEngine::Vector2>> points;
        managed::Ref<managed::Array<int32_t>> triangles;
    };

    struct Layer
    {
        // Index into the builder's asset list; an asset that is not a texture clears the layer's.
        int32_t texture = 0;
        ZelvoEngine::Vector2 size{1, 1};
        bool flag = false;
        float value = 0;
    };

    ZelvoEngine::Vector2 fillOffset;
    MeshData fill;
    // RGBA, 8 bits each, red in the highest byte.
    uint32_t fillColour = 0xffffffff;
    // Index into the builder's asset list.
    int32_t fillTexture = 0;
    MeshData edge;
    // Change the terrain's first layers, and append past its count.
    std::vector<Layer> layers;
    // Null for none.
    managed::Ref<managed::Array<uint8_t>> image;
    bool hasCollider = true;
};
}  // namespace Game
