#pragma once
// ParallaxLayers: on the object that moves with the view (the camera). It shifts the level's
// background layers (found by fixed tags) and every object added to it horizontally by a fixed
// share of the view's horizontal travel since start-up, so that far layers seem to move slower than
// near ones; the foreground also moves against the view's vertical travel, capped at its base
// height. Each layer object's home x is the one its TransformSnapshot recorded.
#include "Game/Contraption/LevelObjects/ParallaxLayerObject.h"
#include "Platform/Managed/Array.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class ParallaxLayers : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ParallaxLayers, ZelvoEngine::MonoBehaviour)
public:
    using Layer = managed::Array<managed::Ref<ZelvoEngine::GameObject>>;

    static constexpr float kForegroundFactor = -0.4f;
    static constexpr float kLayerAFactor = 0.7f;
    static constexpr float kLayerBFactor = 0.6f;
    static constexpr float kLayerCFactor = 0.4f;
    static constexpr float kLayerDFactor = 0.8f;
    static constexpr float kSkyFactor = 1.0f;
    // The foreground's share of the view's vertical travel, against it.
    static constexpr float kForegroundVerticalShare = 0.2f;

    managed::Ref<Layer> layerA;
    managed::Ref<Layer> layerB;
    managed::Ref<Layer> layerC;
    managed::Ref<Layer> layerD;
    managed::Ref<Layer> foregroundLayer;
    managed::Ref<Layer> skyLayer;
    float foregroundBaseY = 0;
    managed::Ref<managed::List<ParallaxLayerObject>> extraObjects;
    float travelX = 0;
    ZelvoEngine::Vector3 lastPosition;

    void Construct();
    void Start();
    // Runs after the view has moved for the frame.
    void LateUpdate();
    void AddLayerObject(managed::Ref<ZelvoEngine::GameObject> layerObject, float factor);

private:
    // The objects of the tag; none (and one error) when the level does not define the tag.
    managed::Ref<Layer> FindLayer(const char* tag);
    void PlaceLayer(const managed::Ref<Layer>& layer, float factor);
    static void PlaceAtHome(const managed::Ref<ZelvoEngine::GameObject>& object, float offset);
    static void Snapshot(const managed::Ref<Layer>& layer);
};
}  // namespace Game
