#pragma once
// TerrainStamp: a rotated rectangle over the 2D terrain of its object. It generates a height
// profile across the rectangle by mixing up to four height methods and splices it into the node
// line, smooths the covered nodes, paints their layers by height and slope, and keeps its own
// control points inside it. All work is in the rectangle's frame: x along its width, y along its
// height, the origin at its centre.
#include "Game/Levels/TerrainPreset.h"
#include "Platform/Managed/Array.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class Terrain2D;

class TerrainStamp final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TerrainStamp, ZelvoEngine::MonoBehaviour)
public:
    using Vector2 = ZelvoEngine::Vector2;
    using Vector3 = ZelvoEngine::Vector3;
    using FloatArray = managed::Array<float>;

    void Construct();

    bool replaceWholeCurve = true;
    float spacing = 0.5f;
    Vector2 centre{50, 50};
    Vector2 size{100, 100};
    float angle = 0;  // degrees about z
    managed::Ref<NoisePreset> noiseSettings;
    managed::Ref<PeakPreset> stepSettings;
    managed::Ref<DisplacementPreset> midpointSettings;
    managed::Ref<SlopeWalkPreset> slopeSettings;
    managed::Ref<managed::List<Vector2>> controlPoints;
    managed::Ref<FloatArray> generatorWeights;  // methods 0 to 3
    int32_t smoothPasses = 0;
    int32_t steepSurfaceType = 0;
    float steepAngle = 0;
    managed::Ref<managed::List<float>> surfaceWeights;
    managed::Ref<Terrain2D> terrain;
    managed::Ref<ZelvoEngine::Object> editorReference;

    int32_t get_SampleCount();
    Vector3 LocalToWorld(float x, float y, float z);
    Vector3 WorldToLocal(float x, float y, float z);
    ZelvoEngine::Rect GetLocalRect();
    // Bottom-left, top-left, top-right, bottom-right.
    managed::Ref<managed::Array<Vector3>> GetCorners();
    ZelvoEngine::Rect GetBounds();
    managed::Ref<Terrain2D> GetTerrain();
    // {first, last} of the nodes the rectangle covers; first = -2 when the line misses it.
    managed::Ref<managed::Array<int32_t>> FindCoveredRange();
    void SpliceIntoTerrain(const managed::Ref<managed::Array<Vector2>>& positions, bool replaceWhole);

    // Nothing happens without a terrain, with a size, spacing or angle that is not a finite
    // positive rectangle, or with more samples than a terrain holds (logged).
    void Generate();
    void Smooth();
    void PaintSurfaces();
    void ClampControlPoints();
    void ClearEditorReference() { editorReference = nullptr; }

private:
    bool GenerateNoise(const managed::Ref<FloatArray>& buffer);
    bool GenerateMidpoint(const managed::Ref<FloatArray>& buffer);
    bool GenerateSteps(const managed::Ref<FloatArray>& buffer);
    bool GenerateSlopeWalk(const managed::Ref<FloatArray>& buffer);
    managed::Ref<managed::List<Vector2>> MakeControlPoints(int32_t count, bool useOwn, float raiseProbability);
    bool CanGenerate(int32_t intervals);
    // 0 for a generator the stored weights do not reach.
    float WeightOf(int32_t generator);
    void RefreshTerrain();
    static void NormalizeProfile(const managed::Ref<FloatArray>& buffer);
};
}  // namespace Game
