/*
 * Start looks up the renderer, goal and camera once, and Update uses them to place the line's two
 * points and set its opacity. The opacity carries over between frames, so the line fades instead
 * of switching.
 */
#include "Game/Menus/GoalPointerLine.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Mathf.h"

MANAGED_REGISTER(Game::GoalPointerLine, Game::kGameImage, "", "GoalPointerLine")
{
    MANAGED_FIELD(lineMaterial);
    MANAGED_FIELD(line);
    MANAGED_FIELD(goal);
    MANAGED_FIELD(alpha);
    MANAGED_FIELD(viewCamera);
    MANAGED_FIELD(clippedEnd);
    MANAGED_FIELD(gap);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

void GoalPointerLine::Start()
{
    line = get_gameObject()->GetComponent<ZelvoEngine::LineRenderer>();
    if (!line)
        line = get_gameObject()->AddComponent<ZelvoEngine::LineRenderer>();
    line->SetVertexCount(2);
    line->set_material(lineMaterial);
    // Without a director the goal stays null and Update returns early.
    if (SceneRefs::GetGameplayDirector())
        goal = GameplayDirector::FindGoalTransform();
    if (Ref<GameObject> tagged = GameObject::FindGameObjectWithTag(managed::String::FromUtf8(kCameraTag)))
        viewCamera = tagged->GetComponent<ZelvoEngine::Camera>();
    // Levels whose world camera is not the main one.
    if (!viewCamera)
        if (Ref<GameObject> world = GameObject::FindGameObjectWithTag(managed::String::FromUtf8(kWorldCameraTag)))
            viewCamera = world->GetComponent<ZelvoEngine::Camera>();
}

void GoalPointerLine::Update()
{
    if (!goal)
        return;
    Vector3 c = viewCamera ? viewCamera->get_transform()->get_position() : Vector3();
    Vector3 t = goal->get_position();
    // Depth is dropped so that direction and distances lie in the level's plane.
    c.z = 0;
    t.z = 0;
    const Vector3 d = Vector3::Normalize(t - c);
    const Vector3 p0 = c - d;
    const Vector3 p1 = t + d * 0.5f;
    clippedEnd = SceneRefs::ClampWorldSegmentToViewport(p0, p1);
    gap = Vector3::Distance(p1, clippedEnd);
    // With the camera at x 0 and the goal at x 10, p1 is 10.5; clipped at 6, the line runs from 4
    // to 5 and the gap is 4.5.
    line->SetPosition(0, clippedEnd - d * 2.0f);
    line->SetPosition(1, clippedEnd - d);
    const float step = kFadeRate * ZelvoEngine::Time::get_deltaTime();
    // Since p1 lies half a unit past the goal, fading out starts once the goal is within half a
    // unit of the edge along the line. At rate 5 a full fade takes 0.2 seconds.
    alpha = ZelvoEngine::Mathf::Clamp01(gap < kInViewGap ? alpha - step : alpha + step);
    const ZelvoEngine::Color colour(1, 1, 1, alpha);
    line->SetColors(colour, colour);
}
}  // namespace Game
