#pragma once
// The plain records a TerrainData stores: splat layers, detail patches and
// prototypes, tree instances and prototypes, and the change flags that its
// users receive with "OnTerrainChanged".

#include <cstdint>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/PPtr.h"

class GameObject;
class Texture2D;

// Bit flags; receivers test single bits.
enum TerrainChangedFlags
{
    kTerrainHeightmapResolution = 1,  // samples or size changed: everything height-based is rebuilt
    kTerrainTreeInstances = 2,
    kTerrainDelayedHeightmapUpdate = 4,  // heights changed in place: patch errors are refreshed
    kTerrainFlushEverything = 8,  // content (re)loaded: cached rendering data is dropped
    kTerrainRemoveDirtyDetailsImmediately = 16,
    kTerrainWillBeDestroyed = 256,
};

struct SplatPrototype
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize = Vector2f(15.0f, 15.0f);
    Vector2f tileOffset = Vector2f(0.0f, 0.0f);
};

// Per layer slot L: PatchSamples x PatchSamples counts at L x samples^2,
// row after row.
struct DetailPatch
{
    AABB bounds;
    std::vector<uint8_t> layerIndices;
    std::vector<uint8_t> numberOfObjects;
    bool dirty = false;  // not stored
};

enum DetailRenderMode
{
    kDetailBillboard = 0,  // grass quads facing the camera
    kDetailMeshLit = 1,  // vertex-lit meshes
    kDetailMeshGrass = 2,  // waving grass meshes
    kDetailRenderModeCount = 3,
};

struct DetailPrototype
{
    PPtr<GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float maxHeight = 2.0f;
    float noiseSpread = 10.0f;
    float bendFactor = 1.0f;
    ColorRGBA healthyColor = ColorRGBA(67 / 255.0f, 249 / 255.0f, 42 / 255.0f, 1.0f);
    ColorRGBA dryColor = ColorRGBA(205 / 255.0f, 188 / 255.0f, 26 / 255.0f, 1.0f);
    float lightmapFactor = 1.0f;
    int32_t renderMode = kDetailMeshGrass;
    int32_t usePrototypeMesh = 0;

    // The prototype's mesh, made at run time (UVs already in the atlas).
    std::vector<Vector3f> vertices;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    std::vector<uint16_t> triangles;
};

struct TreeInstance
{
    // x and z normalised terrain coordinates; y the height over Scale.y.
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    float widthScale = 0.0f;
    float heightScale = 0.0f;
    ColorRGBA32 color;
    ColorRGBA32 lightmapColor;
    int32_t index = 0;
    // Squared distance to the camera of the last culling; not stored.
    float temporaryDistance = 0.0f;
};

struct TreePrototype
{
    PPtr<GameObject> prefab;
    float bendFactor = 1.0f;
};
