/*
 * Flies a camera view, a position and an orthographic-like size, along a smooth curve through a
 * list of points. Awake pads the list and adjusts the final view; after that each Advance call
 * moves the shared segment and time state on and writes the new view into the caller's variables.
 * Easing is applied within each segment, not over the whole flight, and a press speeds the rest of
 * it up. Once finished is set, Advance leaves the view alone.
 */
#include "Game/Utility/CameraFlyPath.h"

#include <cmath>

#include "Game/Contraption/Contraption.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/InputState.h"
#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/Time.h"

namespace Game
{
MANAGED_ENUM(CameraEasing, kGameImage, "", "CameraEasing")
MANAGED_ENUM_NAMES(CameraEasing, {"Linear", CameraEasing::Linear}, {"EaseIn", CameraEasing::EaseIn},
                   {"EaseOut", CameraEasing::EaseOut}, {"EaseInOut", CameraEasing::EaseInOut})
}  // namespace Game

MANAGED_REGISTER(Game::CameraPathPoint, Game::kGameImage, "", "CameraPathPoint")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(position);
    MANAGED_FIELD(size);
}

MANAGED_REGISTER(Game::CameraFlyPath, Game::kGameImage, "", "CameraFlyPath")
{
    MANAGED_FIELD(easing);
    MANAGED_FIELD(points);
    MANAGED_FIELD(duration);
    MANAGED_FIELD(segment).Private().NotSerialized();
    MANAGED_FIELD(segmentTime).Private().NotSerialized();
    MANAGED_FIELD(finished).Private().NotSerialized();
    MANAGED_FIELD(speedFactor).Private().NotSerialized();
    MANAGED_METHOD(IsFinished);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Ease);
    MANAGED_METHOD(CatmullRom);
}

namespace Game
{
using managed::Ref;

namespace
{
// The configuration flag makes the last view this much larger.
constexpr float kFlagSizeGrowth = 0.35f;
constexpr int32_t kTallGridRows = 7;
constexpr float kTallGridDrop = 0.5f;
constexpr float kTallGridGrowth = 0.5f;
}  // namespace

void CameraFlyPath::Awake()
{
    // A shorter list stays unpadded, so Advance finds fewer than five entries and ends the flight
    // at once.
    if (!points || points->get_Count() < 3)
        return;
    // The curve needs a neighbour on both sides of each segment, so the ends are repeated: A, B, C
    // becomes A, A, B, C, C. The repeats are the same objects, so a change through last below
    // alters both closing entries together.
    points->Insert(0, points->get_Item(0));
    Ref<CameraPathPoint> last = points->get_Item(points->get_Count() - 1);
    points->Add(last);
    if (GameConfig::get_FlagB() && last)
        last->size += kFlagSizeGrowth;

    // A tall construction grid with the part panel's larger setting needs a lower, wider build view.
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<BuildScreenController> ui = director ? director->get_ConstructionUi() : nullptr;
    const int32_t panel = ui ? ui->GetPanelValue() : 0;
    // The director needs no null check here: panel is above 0 only when ui came from it.
    if (panel >= 2 && director->gridRowsDefault && director->gridRowsDefault->get_Count() >= kTallGridRows && last)
    {
        last->position.y -= kTallGridDrop;
        last->size += kTallGridGrowth;
    }
    if (ui)
        ui->SetPanelValue(panel);
}

// The router is tested first, so a scene without one simply reports no press.
bool CameraFlyPath::PressBeganThisFrame()
{
    if (!InputRouter::get_IsInstantiated())
        return false;
    Ref<InputState> input = InputRouter::GetActiveInput();
    return input && input->down;
}

// Maps 0 to 0 and 1 to 1 for each curve; only the pace between differs. At u = 0.5 EaseIn gives
// 0.25, EaseOut 0.75 and EaseInOut 0.5, where its two halves meet.
float CameraFlyPath::Ease(CameraEasing easing, float u)
{
    switch (easing)
    {
    case CameraEasing::EaseIn: return u * u;
    case CameraEasing::EaseOut: return -u * (u - 2);
    case CameraEasing::EaseInOut:
    {
        const float h = 2 * u;
        return h < 1 ? 0.5f * h * h : -0.5f * ((h - 1) * (h - 3) - 1);
    }
    default: return u;
    }
}

// Runs from b at u = 0 to c at u = 1; a and d only bend the path, so that neighbouring segments
// join without a corner.
float CameraFlyPath::CatmullRom(float a, float b, float c, float d, float u)
{
    return 0.5f * (2 * b + (c - a) * u + (2 * a - 5 * b + 4 * c - d) * u * u + (3 * b - a - 3 * c + d) * u * u * u);
}

void CameraFlyPath::Advance(ZelvoEngine::Vector3& position, float& size)
{
    if (finished)
        return;
    const int32_t count = points ? points->get_Count() : 0;
    // Fewer than three way points (five entries with the repeated ends) make no flight.
    if (count < 5 || segment < 1 || segment + 2 >= count)
    {
        finished = true;
        return;
    }
    // The faster pace outlasts the press, as nothing in this method sets the factor back.
    if (PressBeganThisFrame())
        speedFactor = kTouchSpeedFactor;
    segmentTime += ZelvoEngine::Time::get_deltaTime() * static_cast<float>(speedFactor);
    // The two repeated ends add no segments: five entries make two, so a duration of 6 gives each
    // 3 seconds.
    const float length = duration / static_cast<float>(count - 3);

    Ref<CameraPathPoint> end = points->get_Item(segment + 1);
    bool arrived = false;
    if (segmentTime > length)
    {
        segmentTime = length;
        arrived = true;
    }
    else if (end)
    {
        // A view already close enough to the segment's end counts as arrived before the time is
        // up. This judges the values the caller passes in, so it should hand back those from the
        // previous call.
        const float dx = position.x - end->position.x;
        const float dy = position.y - end->position.y;
        arrived = std::sqrt(dx * dx + dy * dy) < kArrivalDistance && std::fabs(size - end->size) < kArrivalDistance;
    }
    if (arrived)
    {
        segment += 1;
        // Time beyond the segment's length is dropped, not carried into the next one.
        segmentTime = 0;
        // With five entries, segments 1 and 2 are flown and 3 ends the flight. The early return
        // leaves the caller's view as it came in on that last call.
        if (segment == count - 2)
        {
            finished = true;
            return;
        }
    }

    // A zero length would divide by zero, so it counts as the segment's end. Just after an arrival
    // u is otherwise 0, which is the point the previous segment ended on, so the view does not
    // jump back.
    const float u = Ease(easing, length > 0 ? segmentTime / length : 1.0f);
    Ref<CameraPathPoint> p[4];
    for (int i = 0; i < 4; ++i)
    {
        // Segment 1 reads entries 0 to 3 and travels from entry 1 to entry 2; an empty entry ends
        // the flight before the view is touched.
        p[i] = points->get_Item(segment - 1 + i);
        if (!p[i])
        {
            finished = true;
            return;
        }
    }
    position.x = CatmullRom(p[0]->position.x, p[1]->position.x, p[2]->position.x, p[3]->position.x, u);
    position.y = CatmullRom(p[0]->position.y, p[1]->position.y, p[2]->position.y, p[3]->position.y, u);
    // Size follows the same curve and u as the position, so zoom and movement arrive together; z
    // is never written.
    size = CatmullRom(p[0]->size, p[1]->size, p[2]->size, p[3]->size, u);
}
}  // namespace Game
