/*
 * Runs a camera show as a state machine that Update advances once a frame. Start loads the
 * datasets and builds the first contraption; mode picks the camera move, modeTime counts the
 * seconds spent in it, and PlaceCamera applies the result. EndFollowing starts the return, and
 * UpdateReturn builds the next contraption before the old one is due to be dismantled. SpawnNext
 * sets display, contraption and target together, so that the three belong to the same build.
 */
#include "Game/Framework/ContraptionShowcase.h"

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/Easing.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::ContraptionShowcase, Game::kGameImage, "", "ContraptionShowcase")
{
    MANAGED_FIELD(displayTemplate);
    MANAGED_FIELD(datasets).Private().NotSerialized();
    MANAGED_FIELD(nextIndex).Private().NotSerialized();
    MANAGED_FIELD(contraption).Private().NotSerialized();
    MANAGED_FIELD(display).Private().NotSerialized();
    MANAGED_FIELD(modeTime).Private().NotSerialized();
    MANAGED_FIELD(camera).Private().NotSerialized();
    MANAGED_FIELD(target).Private().NotSerialized();
    MANAGED_FIELD(startPosition).Private().NotSerialized();
    MANAGED_FIELD(savedSize).Private().NotSerialized();
    MANAGED_FIELD(savedPosition).Private().NotSerialized();
    MANAGED_FIELD(homePosition).Private().NotSerialized();
    MANAGED_FIELD(mode).Private().NotSerialized();
    MANAGED_FIELD(returnTime).Private().NotSerialized();
    MANAGED_FIELD(cleanupTime).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(Shuffle);
    MANAGED_METHOD(SpawnNext);
    MANAGED_METHOD(SetMode);
    MANAGED_METHOD(GetTargetPoint);
    MANAGED_METHOD(Ease);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Mathf;
using ZelvoEngine::Vector3;

namespace
{
// The weight belongs to a: a = 10, b = 20 and weight 0.25 give 17.5.
Vector3 WeightedBlend(Vector3 a, Vector3 b, float weightOfA) { return a * weightOfA + b * (1.0f - weightOfA); }
}  // namespace

void ContraptionShowcase::Construct()
{
    MonoBehaviour::Construct();
    datasets = managed::New<Datasets>();
}

float ContraptionShowcase::Ease(float t, float d) { return Easing::EaseInOutQuad(t, 0.0f, 1.0f, d); }

void ContraptionShowcase::Start()
{
    if (Ref<GameObject> holder = GameObject::FindGameObjectWithTag(managed::String::FromUtf8(kCameraTag)))
        camera = holder->GetComponent<ZelvoEngine::Camera>();
    if (camera)
        startPosition = camera->get_transform()->get_position();
    homePosition = startPosition;
    Ref<managed::Array<Ref<ZelvoEngine::Object>>> assets =
        ZelvoEngine::Resources::LoadAll(managed::String::FromUtf8(kResourcesFolder));
    // An asset that is no text asset goes in as null, and SpawnNext steps over it.
    for (int32_t i = 0; assets && i < assets->GetLength(); ++i)
        datasets->Add(managed::As<ZelvoEngine::TextAsset>((*assets)[i]));
    Shuffle();
    SpawnNext();
}

void ContraptionShowcase::Shuffle()
{
    const int32_t count = datasets->get_Count();
    for (int32_t i = 0; i < count - 1; ++i)
    {
        // A Fisher-Yates shuffle: the pick comes from i onwards, i itself included, so places
        // already settled stay as they are.
        const int32_t c = ZelvoEngine::Random::Range(i, count);
        Ref<ZelvoEngine::TextAsset> kept = datasets->get_Item(i);
        datasets->set_Item(i, datasets->get_Item(c));
        datasets->set_Item(c, kept);
    }
}

// Leaves display, contraption and target as they were when nothing can be built. The number of
// tries is bounded by the count, so a folder of unusable datasets cannot hang the frame.
void ContraptionShowcase::SpawnNext()
{
    if (!displayTemplate)
        return;
    // Entries that are no dataset, or build nothing, are passed over; each is tried once a call.
    for (int32_t tries = datasets->get_Count(); tries > 0; --tries)
    {
        Ref<ZelvoEngine::TextAsset> dataset = datasets->get_Item(nextIndex);
        nextIndex += 1;
        if (nextIndex >= datasets->get_Count())
        {
            nextIndex = 0;
            Shuffle();
        }
        if (!dataset)
            continue;
        Ref<GameObject> clone = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(displayTemplate->get_gameObject().Get()));
        clone->get_transform()->set_parent(get_transform());
        clone->get_transform()->set_localPosition(Vector3::get_zero());
        clone->SetActive(true);
        Ref<ShowcaseDisplay> built = clone->GetComponent<ShowcaseDisplay>();
        Ref<Contraption> result = built ? built->Build(dataset) : nullptr;
        Ref<Contraption::PartList> parts = result ? result->get_PartList() : nullptr;
        Ref<PartBase> first = parts && parts->get_Count() > 0 ? parts->get_Item(0) : nullptr;
        // A build without parts gives the camera nothing to follow, so both the contraption and
        // its display clone are removed.
        if (!first)
        {
            if (result)
                ZelvoEngine::Object::Destroy(result->get_gameObject().Get());
            ZelvoEngine::Object::Destroy(clone.Get());
            continue;
        }
        display = built;
        contraption = result;
        target = first->get_gameObject();
        return;
    }
}

void ContraptionShowcase::SetMode(int32_t value)
{
    mode = value;
    modeTime = 0;
    if (value == 0)
        target = nullptr;
    if (value == 3)
    {
        // The return eases from these values, so they must be the camera's present place and size,
        // or the picture would jump.
        savedPosition = camera ? camera->get_transform()->get_position() : startPosition;
        savedSize = camera ? camera->get_orthographicSize() : kWideSize;
        homePosition = startPosition;
    }
}

Vector3 ContraptionShowcase::GetTargetPoint()
{
    const Vector3 at = target ? target->get_transform()->get_position() : startPosition;
    const float z = camera ? camera->get_transform()->get_position().z : startPosition.z;
    // The limits keep a runaway target from pulling the camera along: x = 150 counts as 100. The z
    // is the camera's own, so following does not change its depth.
    return Vector3(Mathf::Clamp(at.x, -100.0f, 100.0f), Mathf::Clamp(at.y, -10.0f, 50.0f), z);
}

// The camera goes about two thirds of the way from its start to the target: start x 0 and target x
// 30 give 19.98. The target thus draws ahead of the view, which lets HasLeftView come true.
Vector3 ContraptionShowcase::FollowPoint() { return GetTargetPoint() * 0.666f + startPosition * 0.334f; }

void ContraptionShowcase::PlaceCamera(Vector3 position, float size)
{
    if (!camera)
        return;
    camera->get_transform()->set_position(position);
    camera->set_orthographicSize(size);
}

void ContraptionShowcase::Update()
{
    if (datasets->get_Count() == 0)
        return;
    const float frameTime = ZelvoEngine::Time::get_deltaTime();
    modeTime += frameTime;
    cleanupTime += frameTime;
    if (cleanupTime > kCleanupInterval)
    {
        cleanupTime = 0;
        ZelvoEngine::Resources::UnloadUnusedAssets();
    }
    switch (mode)
    {
    case 0:
        // Start may have set a target already; with none, building is tried again on each frame.
        if (!target)
        {
            SpawnNext();
            return;
        }
        mode = 1;
        modeTime = 0;
        break;
    case 1:
    {
        const float t = Ease(modeTime, kZoomInTime);
        // Halfway, after 2 s, the size is 11.5, midway between 15 and 8.
        PlaceCamera(Vector3::Slerp(homePosition, FollowPoint(), t), Mathf::Lerp(kWideSize, kCloseSize, t));
        if (modeTime > kZoomInTime)
        {
            mode = 2;
            modeTime = 0;
        }
        break;
    }
    case 2: UpdateFollow(); break;
    case 3: UpdateReturn(); break;
    case 4: UpdateNextZoom(frameTime); break;
    default: break;
    }
}

void ContraptionShowcase::UpdateFollow()
{
    // The target may be destroyed while it is followed; HasLeftView reads it unchecked and counts
    // on this test.
    if (!target)
    {
        SetMode(3);
        return;
    }
    // The camera moves first, because HasLeftView measures from where it now stands.
    PlaceCamera(FollowPoint(), kCloseSize);
    const bool done = contraption && contraption->IsDone();
    if (HasLeftView() || NearsRestingViewEdge() || modeTime > kFollowLimit || done)
        EndFollowing();
}

// The camera returns to its wide home view, and the next one's zoom narrows it again before the
// last part has gone: a contraption whose power is cut rolls on a few units, and must come to rest
// that far inside the home view's right edge.
bool ContraptionShowcase::NearsRestingViewEdge()
{
    if (!contraption)
        return false;
    // At aspect 1.5 and start x 0 the edge lies at 22.5, and the test comes true past 15.5.
    const float homeRight = startPosition.x + kWideSize * ShowcaseDisplay::ViewAspect();
    return contraption->GetViewBounds().get_xMax() > homeRight - kStoppingRoom;
}

bool ContraptionShowcase::HasLeftView()
{
    const float aspect = ShowcaseDisplay::ViewAspect();
    const Vector3 at = target->get_transform()->get_position();
    const Vector3 view = camera ? camera->get_transform()->get_position() : FollowPoint();
    const float halfWidth = kCloseSize * aspect, halfHeight = kCloseSize;
    // Right and top are measured from the camera, 5 units inside its edges; left and bottom are
    // fixed places in the world. At aspect 1.5 the target may be 7 units right of the camera,
    // which it passes about 21 units from the start; the left limit is -37.5.
    return at.x > view.x + halfWidth - 5.0f || at.x < -15.0f * aspect - 5.0f - 10.0f ||
           at.y > view.y + halfHeight - 5.0f || at.y < -15.0f;
}

void ContraptionShowcase::EndFollowing()
{
    if (display)
    {
        // Driven on, it would leave the view long before the return ends and the next one is built.
        display->CutPower();
        // The 4 s delay outlasts the 3 s return, so the old contraption stands for about a second
        // after the next is built.
        display->StartDismantleTimer(kDismantleDelay);
    }
    SetMode(3);
}

void ContraptionShowcase::UpdateReturn()
{
    // Two easings run at once: the way home takes 4 s, the blend from following onto it 3 s. At 3
    // s the camera is fully on the homeward path but only 0.875 of the way along; UpdateNextZoom
    // covers the rest.
    const float t = Ease(modeTime, 4.0f);
    const float s = Ease(modeTime, kReturnTime);
    const Vector3 back = Vector3::Slerp(savedPosition, homePosition, t);
    const Vector3 followed = target ? FollowPoint() : back;
    PlaceCamera(WeightedBlend(back, followed, s), Mathf::Lerp(savedSize, kWideSize, s));
    if (modeTime > kReturnTime)
    {
        // Carries the return's clock on, since modeTime starts again for the next zoom.
        returnTime = modeTime;
        mode = 4;
        modeTime = 0;
        SpawnNext();
    }
}

void ContraptionShowcase::UpdateNextZoom(float frameTime)
{
    returnTime += frameTime;
    const float p = Ease(modeTime, kNextZoomTime);
    const Vector3 ahead = Vector3::Slerp(homePosition, target ? FollowPoint() : homePosition, p);
    Vector3 behind = ahead;
    float c = 1.0f;
    // During the last second of the return the camera shifts from the homeward path to the zoom
    // path, c rising from 0 to 1. This test and the clamp keep both times within their durations,
    // past which Ease would fall again.
    if (returnTime < 4.0f)
    {
        behind = Vector3::Slerp(savedPosition, homePosition, Ease(returnTime, 4.0f));
        c = Ease(Mathf::Clamp(modeTime, 0.0f, 1.0f), 1.0f);
    }
    PlaceCamera(WeightedBlend(ahead, behind, c), Mathf::Lerp(kWideSize, kCloseSize, p));
    if (modeTime > kNextZoomTime)
    {
        mode = 2;
        modeTime = 0;
    }
}
}  // namespace Game
