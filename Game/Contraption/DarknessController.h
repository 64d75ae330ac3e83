#pragma once
// DarknessController: sets up a dark level. It puts the darkness overlay in front of the tracked view
// object, lights the build area while building, and when the contraption starts running attaches
// lights to its core part, to its kind-45 part, to every explosive and to every rocket. The lights
// are clones of one light prefab configured through their ColliderSetup; the DarknessMask is rebuilt
// from them a frame after they change. A lights switch changes the overlay's material and the
// mask's parameters and shows an extra overlay.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class GameObject;
class Material;
class Transform;
}  // namespace ZelvoEngine

namespace Game
{
class ColliderSetup;
class DarknessMask;
class GameplayDirector;
struct GameStateChange;

class DarknessController : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(DarknessController, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kLitOverlayPrefab = "Darkness/LitOverlay";
    static constexpr const char* kOverlayPrefab = "Darkness/Overlay";
    static constexpr const char* kLightPrefab = "Darkness/Light";
    static constexpr const char* kMaskPrefab = "Darkness/Mask";
    static constexpr const char* kGridLightName = "GridLight";
    static constexpr const char* kLightMountName = "LightMount";
    static constexpr const char* kLightsAchievement = "LightsSwitched";
    static constexpr int32_t kLightMountPartKind = 45;
    static constexpr float kPartLightSize = 2.0f;
    static constexpr float kExplosiveLightSize = 4.0f;

    managed::Ref<ZelvoEngine::Material> overlayMaterialDark;
    managed::Ref<ZelvoEngine::Material> overlayMaterialLit;
    ZelvoEngine::Vector2 maskParamsDark;
    ZelvoEngine::Vector2 maskParamsLit;
    bool restoreAfterRun = false;
    bool ready = false;
    bool lightsOn = false;
    managed::Ref<DarknessMask> mask;
    managed::Ref<ZelvoEngine::GameObject> lightPrefab;
    managed::Ref<GameplayDirector> director;
    managed::Ref<ColliderSetup> gridLight;
    managed::Ref<ZelvoEngine::GameObject> overlay;
    managed::Ref<ZelvoEngine::GameObject> litOverlay;

    void Start();
    void OnDestroy();
    void Setup(managed::Ref<GameplayDirector> owner);
    bool IsLightsOn() const { return lightsOn; }
    void ToggleLights();
    void OnGameStateChanged(GameStateChange change);
    void RefreshMask(bool deferred);

    // The grid light's size and position for a build area of that many rows and columns at `origin`.
    static float GridLightSize(int32_t rows, int32_t columns);
    static ZelvoEngine::Vector3 GridLightPosition(ZelvoEngine::Vector3 origin, int32_t rows, int32_t columns);

private:
    managed::IEnumerator DeferredRebuild();
    static managed::Ref<ZelvoEngine::GameObject> LoadPrefab(const char* name);
    static managed::Ref<ZelvoEngine::Transform> ViewTransform();
    // A clone of the light prefab switched on at `size`, parented at the parent's origin.
    void AttachLight(const managed::Ref<ZelvoEngine::Transform>& parent, float size);
    void AttachRunLights();
    ZelvoEngine::Vector3 BuildAreaOrigin() const;
};
}  // namespace Game
