#pragma once
// ContraptionShowcase: the attract mode of a showcase scene. It shows the stored contraptions of its
// resources folder one after another in a shuffled order: the camera zooms in on each and follows
// it; when it leaves the view, nears the right edge of the view the camera returns to, has been
// followed for 30 s or reports that it is done, its power is cut, so that it rolls to a stop still
// in the returning camera's view, where it is dismantled after the next one is built: the view
// always shows a contraption, and each whole.
//
// Camera modes: 0 waiting for a contraption, 1 zooming in (4 s), 2 following, 3 returning (3 s),
// 4 zooming in on the next one while the return finishes (5 s), then 2 again.
#include "Game/Contraption/Contraption.h"
#include "Game/Framework/ShowcaseDisplay.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/TextAsset.h"

namespace Game
{
class ContraptionShowcase : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ContraptionShowcase, ZelvoEngine::MonoBehaviour)
public:
    using Datasets = managed::List<managed::Ref<ZelvoEngine::TextAsset>>;

    static constexpr const char* kResourcesFolder = "Showcase";
    static constexpr const char* kCameraTag = "MainCamera";
    static constexpr float kZoomInTime = 4.0f;
    static constexpr float kReturnTime = 3.0f;
    static constexpr float kNextZoomTime = 5.0f;
    static constexpr float kFollowLimit = 30.0f;
    static constexpr float kDismantleDelay = 4.0f;
    static constexpr float kWideSize = 15.0f;
    static constexpr float kCloseSize = 8.0f;
    static constexpr float kCleanupInterval = 600.0f;
    // How far inside the home view's right edge the power of a followed contraption is cut.
    static constexpr float kStoppingRoom = 7.0f;

    managed::Ref<ShowcaseDisplay> displayTemplate;
    managed::Ref<Datasets> datasets;
    int32_t nextIndex = 0;
    managed::Ref<Contraption> contraption;
    managed::Ref<ShowcaseDisplay> display;
    float modeTime = 0;
    managed::Ref<ZelvoEngine::Camera> camera;
    managed::Ref<ZelvoEngine::GameObject> target;
    ZelvoEngine::Vector3 startPosition;
    float savedSize = 0;
    ZelvoEngine::Vector3 savedPosition;
    ZelvoEngine::Vector3 homePosition;
    int32_t mode = 0;
    float returnTime = 0;
    float cleanupTime = 0;

    void Construct();
    void Start();
    void Update();

    void Shuffle();
    void SpawnNext();
    void SetMode(int32_t value);
    ZelvoEngine::Vector3 GetTargetPoint();

    // QuadInOut over [0, 1] in d seconds; t is not clamped, so the curve falls again past d.
    static float Ease(float t, float d);

private:
    ZelvoEngine::Vector3 FollowPoint();
    void UpdateFollow();
    void UpdateReturn();
    void UpdateNextZoom(float frameTime);
    bool HasLeftView();
    bool NearsRestingViewEdge();
    void EndFollowing();
    void PlaceCamera(ZelvoEngine::Vector3 position, float size);
};
}  // namespace Game
