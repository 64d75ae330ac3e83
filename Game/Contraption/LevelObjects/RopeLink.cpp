/*
 * Keeps one chain link's local pose and hinge settings, and puts them back through a coroutine
 * spread over fixed updates. SetUp records first and then starts the reset, so there is always a
 * pose to return to. Later resets reuse the snapshot until TakeSnapshot runs again.
 */
#include "Game/Contraption/LevelObjects/RopeLink.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/YieldInstructions.h"

MANAGED_REGISTER(Game::RopeLink, Game::kGameImage, "", "RopeLink")
{
    MANAGED_FIELD(kinematicAfterReset);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(SetUp);
    MANAGED_METHOD(TakeSnapshot);
    MANAGED_METHOD(StartReset);
    MANAGED_METHOD(RestoreHinge);
    MANAGED_METHOD(ResetLinkBody);
    MANAGED_METHOD(LinkResetRoutine).Private();
}

namespace Game
{
using managed::Ref;

void RopeLink::Awake()
{
    body = GetComponent<ZelvoEngine::Rigidbody>();
    cachedTransform = get_transform();
    hinge = GetComponent<ZelvoEngine::HingeJoint>();
}

void RopeLink::SetUp(bool kinematic)
{
    kinematicAfterReset = kinematic;
    freezeWhileBuilding = false;
    TakeSnapshot();
    StartReset();
}

void RopeLink::TakeSnapshot()
{
    if (!cachedTransform)
        cachedTransform = get_transform();
    savedLocalPosition = cachedTransform->get_localPosition();
    savedLocalRotation = cachedTransform->get_localRotation();
    if (!hinge)
        hinge = GetComponent<ZelvoEngine::HingeJoint>();
    // A link without a hinge gets no snapshot, which later tells RestoreHinge not to add one.
    if (hinge)
    {
        if (!hingeSnapshot)
            hingeSnapshot = managed::New<HingeSnapshot>();
        hingeSnapshot->Record(hinge);
    }
}

void RopeLink::StartReset()
{
    // A coroutine needs an active object; an inactive link is put back the next time it is built.
    if (get_gameObject()->get_activeInHierarchy())
        StartCoroutine(LinkResetRoutine());
}

managed::IEnumerator RopeLink::LinkResetRoutine()
{
    // Kinematic first, so that physics does not move the link between the waits while its pose and
    // hinge are being replaced.
    if (body)
        body->set_isKinematic(true);
    co_yield managed::New<ZelvoEngine::WaitForFixedUpdate>();
    cachedTransform->set_localPosition(savedLocalPosition);
    cachedTransform->set_localRotation(savedLocalRotation);
    // The hinge follows the pose, so it is set up on a link already in its recorded place.
    RestoreHinge();
    co_yield managed::New<ZelvoEngine::WaitForFixedUpdate>();
    ResetLinkBody();
}

void RopeLink::RestoreHinge()
{
    // A hinge that is gone is added anew, but only if one was recorded.
    if (!hinge && hingeSnapshot)
        hinge = get_gameObject()->AddComponent<ZelvoEngine::HingeJoint>();
    if (hinge && hingeSnapshot)
        hingeSnapshot->ApplyTo(hinge);
}

void RopeLink::ResetLinkBody()
{
    if (!body)
        return;
    body->Sleep();
    body->set_isKinematic(kinematicAfterReset);
    if (!kinematicAfterReset)
        body->WakeUp();
}
}  // namespace Game
