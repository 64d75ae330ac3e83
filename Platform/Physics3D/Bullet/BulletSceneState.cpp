// What a Bullet scene keeps for its callers: its description, its counts and the receivers of its
// reports.
#include "Platform/Physics3D/Bullet/BulletPhysics.h"

namespace physics3d
{
// Copies the whole stored description, the same record getGravity reads, so the two agree.
void BulletScene::saveToDesc(SceneDesc& desc) const { desc = m_Desc; }
Vec3 BulletScene::getGravity() const { return m_Desc.gravity; }
uint32_t BulletScene::getNbActors() const { return static_cast<uint32_t>(m_Actors.size()); }
uint32_t BulletScene::getNbJoints() const { return static_cast<uint32_t>(m_Joints.size()); }
uint32_t BulletScene::getNbCloths() const { return static_cast<uint32_t>(m_Cloths.size()); }
// The scene keeps the bare pointer of each receiver, here and in the two setters below. A receiver
// must therefore stay alive until it is replaced, and setting a new one drops the old.
void BulletScene::setUserTriggerReport(UserTriggerReport* report) { m_TriggerReport = report; }
UserTriggerReport* BulletScene::getUserTriggerReport() const { return m_TriggerReport; }
void BulletScene::setUserContactReport(UserContactReport* report) { m_ContactReport = report; }
UserContactReport* BulletScene::getUserContactReport() const { return m_ContactReport; }
void BulletScene::setUserNotify(UserNotify* notify) { m_Notify = notify; }
UserNotify* BulletScene::getUserNotify() const { return m_Notify; }
// Neither this nor flushCaches changes anything in the scene.
void BulletScene::flushStream() {}
void BulletScene::flushCaches() {}
}
