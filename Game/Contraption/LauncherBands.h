#pragma once
// LauncherBands: the two elastic bands of a sling, drawn by two line renderers from fixed anchor
// points to a pouch. The owner pulls the pouch by an offset; the pouch turns against the pull, and
// while not released the bands spring back on their own (by 5% a frame).
#include "Game/Framework/BaseBehaviour.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/LineRenderer.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
class LauncherBands : public BaseBehaviour
{
    MANAGED_CLASS(LauncherBands, BaseBehaviour)
public:
    static constexpr const char* kPouchName = "Pouch";
    static constexpr const char* kFrontBandName = "FrontBand";
    static constexpr const char* kBackBandName = "BackBand";
    static constexpr float kFrontDepth = -0.012f;
    static constexpr float kBackDepth = -0.38f;

    managed::Ref<ZelvoEngine::Material> bandMaterial;
    bool released = false;
    managed::Ref<ZelvoEngine::LineRenderer> frontBand;
    managed::Ref<ZelvoEngine::LineRenderer> backBand;
    managed::Ref<ZelvoEngine::GameObject> pouch;
    ZelvoEngine::Vector3 pouchRest;
    ZelvoEngine::Vector3 offset;
    // The bands' pouch ends, as last set (the line renderer keeps no readable points).
    ZelvoEngine::Vector3 frontEnd;
    ZelvoEngine::Vector3 backEnd;

    void Start();
    void Update();
    void SetOffset(ZelvoEngine::Vector3 value);
    bool IsReady() const { return !released; }
    void Release();
    void ResetBands() { released = false; }

    // The pouch's turn about z for a pull (degrees, before the world rotation is set).
    static float PouchAngle(ZelvoEngine::Vector3 pull, bool released);

private:
    managed::Ref<ZelvoEngine::LineRenderer> MakeBand(const char* name, ZelvoEngine::Vector3 anchor, float depth);
};
}  // namespace Game
