#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/UserOutputStream.h"

namespace physics3d
{
// This backend's world has no soft bodies yet: cloths are refused with an
// error rather than created without simulation.
Cloth* BulletScene::createCloth(const ClothDesc&)
{
    SDK().ReportError(kErrorInvalidOperation, "createCloth: this backend does not simulate cloth");
    return nullptr;
}

void BulletScene::releaseCloth(Cloth&)
{
}
}
