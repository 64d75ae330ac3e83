/*
 * Start puts the object at the beginning of the path; each Update then moves the target along
 * until it is out of reach and takes one step towards it.
 */
#include "Game/Utility/ShapePathFollower.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/IMGUI/Gizmos.h"

MANAGED_REGISTER(Game::ShapePathFollower, Game::kGameImage, "", "ShapePathFollower")
{
    builder.Sealed();
    MANAGED_FIELD(path);
    MANAGED_FIELD(step);
    MANAGED_FIELD(t);
    MANAGED_FIELD(cachedTransform).Private();
    MANAGED_FIELD(target).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDrawGizmos);
}

namespace Game
{
using ZelvoEngine::Vector3;

// Callers check path and points first. Only the path object's position is added; its rotation and
// scale have no effect.
Vector3 ShapePathFollower::PathPoint(float at)
{
    return path->points->Evaluate(path->closed, at, path->get_transform()->get_position());
}

void ShapePathFollower::Start()
{
    cachedTransform = get_transform();
    if (!path || !path->points)
        return;
    target = PathPoint(0);
    cachedTransform->set_position(target);
}

void ShapePathFollower::Update()
{
    if (!path || !path->points)
        return;
    const float delta = ZelvoEngine::Time::get_deltaTime();
    // Bounded: a wrap of t (or no progress at all) ends the catch-up for this frame.
    float advanced = 0;
    // A frame time of zero skips the loop, since t could not move.
    while ((cachedTransform->get_position() - target).get_magnitude() <= step && advanced <= 1 && delta > 0)
    {
        t += delta;
        advanced += delta;
        // The excess is dropped: 0.99 + 0.02 restarts at 0, not 0.01. On an open path the object
        // then heads straight back to the start.
        if (t > 1)
            t = 0;
        target = PathPoint(t);
    }
    cachedTransform->set_position(Vector3::StepTowards(cachedTransform->get_position(), target, step));
}

void ShapePathFollower::OnDrawGizmos()
{
    if (ZelvoEngine::Application::get_isPlaying() && cachedTransform)
        ZelvoEngine::Gizmos::DrawLine(cachedTransform->get_position(), target);
}
}  // namespace Game
