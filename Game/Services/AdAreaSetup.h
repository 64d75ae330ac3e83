#pragma once
// AdAreaSetup: once the cloud services are ready, tells the ads service where its side placement
// may draw: the whole screen but a strip on the left as wide as 320 pixels per 768 of screen height.
// It also makes a companion object (kept inactive) once the overlay panel is available, and has the
// online services refresh the identity.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class AdAreaSetup : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AdAreaSetup, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kPlacement = "side_strip";
    // The device generation whose screen is taken as 2208 x 1242 whatever the screen reports.
    static constexpr int32_t kFixedSizeGeneration = 22;

    managed::Ref<ZelvoEngine::GameObject> CompanionPrefab;

    void Start();
    void OnDestroy();
    void OnServicesReady(bool ready);
    void SetUpArea();
    // The area, then the identity's refresh while the online services exist.
    void SetUpNow();
    void CreateCompanion();
    void OnPanelAvailable(bool available) { CreateCompanion(); }

    // The left strip's width for a screen of that height (the generation's own height for 22).
    static int32_t StripWidth(int32_t height, int32_t generation);
};
}  // namespace Game
