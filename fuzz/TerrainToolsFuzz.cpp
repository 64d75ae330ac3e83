// Arbitrary generator settings and stamp rectangles applied to a small terrain, and shape meshes
// built from arbitrary point lists. Every value a level file could hold (not-a-number, infinities,
// zero and negative sizes, huge counts) must end in a bounded run: no crash, no sanitizer report,
// no hang, no allocation beyond the terrain's node limit.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "Game/Levels/Terrain2D.h"
#include "Game/Levels/TerrainStamp.h"
#include "Game/Utility/ShapeMesh.h"
#include "Platform/Managed/Exception.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "TestSupport/GameMachine/GameSceneEngine.h"

namespace
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

// The input read as a stream of values; past its end every value is 0.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    // Takes the four bytes as a raw bit pattern, so not-a-number, infinities and denormals all
    // come through; the bytes 00 00 80 3F give 1.0.
    float Float()
    {
        const int32_t bits = Int();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    int32_t Int()
    {
        // Built low byte first whatever the host's byte order: 01 02 00 00 gives 513. The bits
        // gather in an unsigned value because shifting a byte of 0x80 or more by 24 would not fit
        // a signed int.
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(bits);
    }
    // The position stops at the size, so reads past the end are harmless but never signal it. A
    // loop that reads until the input runs out has to ask AtEnd.
    uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    bool Bool() { return (Byte() & 1) != 0; }
    bool AtEnd() const { return m_At >= m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

Ref<Game::Terrain2D> SmallTerrain()
{
    Ref<GameObject> object = GameObject::Create(managed::String::FromUtf8("Ground"));
    // The object stays inactive while the nodes and layers are filled in, so whatever the terrain
    // does on activation sees complete lists.
    object->SetActive(false);
    Ref<Game::Terrain2D> terrain = object->AddComponent<Game::Terrain2D>();
    for (Vector2 node : {Vector2(0, 0), Vector2(4, 1), Vector2(8, 0), Vector2(12, 2)})
        terrain->nodes->Add(managed::New<Game::TerrainNode>(node.x, node.y));
    terrain->layers->Add(managed::New<Game::TerrainTextureLayer>());
    terrain->layers->Add(managed::New<Game::TerrainTextureLayer>());
    object->SetActive(true);
    // No shader runs here: the fill gets a plain engine material.
    ::Object* material = ::Object::CreateByClassID(kMaterialClassID, 0, kMemBaseObject, kCreateObjectDefault);
    // Relies on the terrain having its TerrainFill child by now; nothing in this function makes
    // one.
    object->get_transform()->Find(managed::String::FromUtf8("TerrainFill"))->get_gameObject()->get_renderer()->set_sharedMaterial(
        managed::Cast<ZelvoEngine::Object>(Ref<managed::Object>(ObjectToScriptingWrapper(material))));
    return terrain;
}

void Stamp(Reader& in)
{
    Ref<Game::Terrain2D> terrain = SmallTerrain();
    Ref<Game::TerrainStamp> stamp = terrain->get_gameObject()->AddComponent<Game::TerrainStamp>();
    // The order of these reads is the input format. Moving or adding one shifts the meaning of the
    // bytes after it in saved inputs.
    stamp->replaceWholeCurve = in.Bool();
    stamp->centre = Vector2(in.Float(), in.Float());
    stamp->size = Vector2(in.Float(), in.Float());
    stamp->angle = in.Float();
    stamp->spacing = in.Float();
    for (int32_t k = 0; k < 4; ++k)
        (*stamp->generatorWeights)[k] = in.Float();
    stamp->noiseSettings->octaves = in.Int();
    stamp->noiseSettings->frequency = in.Float();
    stamp->noiseSettings->persistence = in.Float();
    stamp->midpointSettings->frequency = in.Float();
    stamp->midpointSettings->roughness = in.Float();
    stamp->midpointSettings->useKeyPoints = in.Bool();
    // Kept to 0 to 3, so a byte of 7 picks mode 3; the numbers around it go in unbounded.
    stamp->stepSettings->shapeMode = in.Byte() % 4;
    stamp->stepSettings->frequency = in.Float();
    stamp->stepSettings->peakChance = in.Float();
    stamp->stepSettings->shapeParam = in.Float();
    stamp->stepSettings->useKeyPoints = in.Bool();
    stamp->slopeSettings->slopeScale = in.Float();
    stamp->slopeSettings->frequency = in.Float();
    stamp->slopeSettings->rangeFactor = in.Float();
    // The count is read once, before the points: a byte of 6 gives two points, and there are never
    // more than three.
    for (int32_t i = in.Byte() % 4; i > 0; --i)
        stamp->controlPoints->Add(Vector2(in.Float(), in.Float()));
    // A single byte limits this to 255 passes.
    stamp->smoothPasses = in.Byte();
    stamp->steepAngle = in.Float();
    // Two weights, one for each texture layer that SmallTerrain adds.
    stamp->surfaceWeights = managed::New<managed::List<float>>();
    stamp->surfaceWeights->Add(in.Float());
    stamp->surfaceWeights->Add(in.Float());
    // The four steps share one stamp and terrain, so each starts from what the earlier ones left.
    // A managed exception in one skips the rest and is caught by the entry point.
    stamp->Generate();
    stamp->Smooth();
    stamp->PaintSurfaces();
    stamp->ClampControlPoints();
}

void Shape(Reader& in)
{
    Ref<GameObject> object = GameObject::Create(managed::String::FromUtf8("Shape"));
    Ref<Game::ShapePath> path = object->AddComponent<Game::ShapePath>();
    path->sampleCount = in.Int();
    path->closed = in.Bool();
    path->points = managed::New<Game::ShapePointList>();
    // A point takes seven floats, 28 bytes. The end is tested only between points, so 30 remaining
    // bytes make two points, the second mostly zeros. Without that test a short input would always
    // be padded to 64 points.
    while (!in.AtEnd() && path->points->Count() < 64)
        path->points->Add(Vector3(in.Float(), in.Float(), in.Float()), Vector3(in.Float(), in.Float(), 0),
                          Vector3(in.Float(), in.Float(), 0));
    Ref<Game::ShapeMesh> shape = object->AddComponent<Game::ShapeMesh>();
    shape->outlineWidth = 0.5f;
    shape->Build();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gamescene::StartOnce();
    const int classIDs[4] = {kGameObjectClassID, kMeshClassID, kTexture2DClassID, kMaterialClassID};
    std::vector<std::set<int32_t>> before;
    // Taken after StartOnce so that the engine's own objects count as already there. Each set
    // stands at the same index as its class in classIDs.
    for (int classID : classIDs)
        before.push_back(gamescene::LiveObjects(classID));
    try
    {
        Reader in(data, size);
        // An even first byte runs the stamp and an odd one the shape. Empty input reads as 0, so
        // it runs the stamp with zero settings.
        if ((in.Byte() & 1) == 0)
            Stamp(in);
        else
            Shape(in);
    }
    catch (const managed::ManagedException&)
    {
        // A clear script-level error is a sound end for bad input.
    }
    // Outside the try block, so objects are also removed after a caught exception and do not pile
    // up from one input to the next.
    gamescene::DestroyMadeSince(before, classIDs);
    return 0;
}
