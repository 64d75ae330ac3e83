#include "Game/Levels/CameraViewport.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Math/Matrix4x4.h"

MANAGED_REGISTER(Game::CameraViewport, Game::kGameImage, "", "CameraViewport")
{
    MANAGED_FIELD(viewport);
    MANAGED_METHOD(ApplyViewport);
    MANAGED_METHOD(SetViewport);
    MANAGED_METHOD(Start);
}

namespace Game
{
using ZelvoEngine::Matrix4x4;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Rect;
using ZelvoEngine::Vector3;

void CameraViewport::ApplyViewport(managed::Ref<ZelvoEngine::Camera> camera, Rect r)
{
    if (r.x < 0)
    {
        r.width += r.x;
        r.x = 0;
    }
    if (r.y < 0)
    {
        r.height += r.y;
        r.y = 0;
    }
    r.width = std::min(1 - r.x, r.width);
    r.height = std::min(1 - r.y, r.height);

    camera->set_rect(Rect(0, 0, 1, 1));
    camera->ResetProjectionMatrix();
    const Matrix4x4 full = camera->get_projectionMatrix();
    camera->set_rect(r);
    // Scale the full picture up by the rectangle's share of the screen, then shift it so that the
    // part under the rectangle fills it.
    const Matrix4x4 a = Matrix4x4::TRS(Vector3(1 / r.width - 1, 1 / r.height - 1, 0), Quaternion::get_identity(),
                                       Vector3(1 / r.width, 1 / r.height, 1));
    const Matrix4x4 b = Matrix4x4::TRS(Vector3(-2 * r.x / r.width, -2 * r.y / r.height, 0), Quaternion::get_identity(),
                                       Vector3(1, 1, 1));
    camera->set_projectionMatrix(b * a * full);
}

void CameraViewport::SetViewport(float x, float y, float width, float height) { viewport = Rect(x, y, width, height); }

void CameraViewport::Start() { ApplyViewport(GetComponent<ZelvoEngine::Camera>(), viewport); }
}  // namespace Game
