/*
 * Each Update rebuilds the object's rotation so that its forward axis runs along the line from the
 * main camera to it, taking the roll from upReference or, without one, from the object's current
 * right axis.
 */
#include "Game/Contraption/CameraFacingBillboard.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::CameraFacingBillboard, Game::kGameImage, "", "CameraFacingBillboard")
{
    MANAGED_FIELD(upReference);
    MANAGED_METHOD(Update);
}

namespace Game
{
using ZelvoEngine::Vector3;

void CameraFacingBillboard::Update()
{
    managed::Ref<ZelvoEngine::Camera> camera = ZelvoEngine::Camera::get_main();
    if (!camera)
        return;
    managed::Ref<ZelvoEngine::Transform> own = get_transform();
    const Vector3 away = own->get_position() - camera->get_transform()->get_position();
    // At the camera's own position there is no direction to take, so the old rotation stays.
    if (!(away.get_sqrMagnitude() > 0))
        return;
    const Vector3 f = Vector3::Normalize(away);
    // With the reference up (0,1,0) and f (0,0,1), side is (1,0,0) and f cross side gives (0,1,0)
    // back.
    const Vector3 side = upReference ? Vector3::Cross(upReference->get_up(), f) : own->get_right();
    const Vector3 up = Vector3::Normalize(Vector3::Cross(f, side));
    own->set_rotation(ZelvoEngine::Quaternion::LookRotation(f, up));
}
}  // namespace Game
