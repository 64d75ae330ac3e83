#include "Runtime/Physics2D/Physics2DSettings.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Physics2DTransfer.h"
#include "Runtime/Physics2D/Physics2DTuning.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/RenamedFieldRegistry.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace physics2dsettings_detail
{
const Vector2f kDefaultGravity(0.0f, -9.81f);
constexpr float kMinimumValue = 0.0001f;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

void ClampSetting(float& value, float high, float fallback)
{
    value = ClampStoredValue(value, kMinimumValue, high, fallback);
}

bool IsLayer(int layer)
{
    return layer >= 0 && layer < Physics2DSettings::kLayerCount;
}

// Wakes what a new gravity would pull.
void WakeBodiesUnderGravity(b2World& world)
{
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f)
            body->SetAwake(true);
}
}

using namespace physics2dsettings_detail;

Physics2DSettings::Physics2DSettings(MemoryLabel label) : GlobalGameManager(label), m_Gravity(kDefaultGravity)
{
    m_LayerCollisionMatrix.assign(kLayerCount, kAllLayers);
}

void Physics2DSettings::InitializeClass()
{
    RegisterRenamedField("Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks");
    InitializePhysics2DModule();
}

void Physics2DSettings::CleanupClass()
{
    CleanupPhysics2DModule();
}

void Physics2DSettings::Reset()
{
    GlobalGameManager::Reset();
    m_Gravity = kDefaultGravity;
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_MinPenetrationForPenalty = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_RaycastsHitTriggers = true;
    m_RaycastsStartInColliders = true;
    m_ChangeStopsCallbacks = false;
    // Entries already present are kept.
    if (m_LayerCollisionMatrix.size() < static_cast<size_t>(kLayerCount))
        m_LayerCollisionMatrix.resize(kLayerCount, kAllLayers);
    ApplyTuning();
}

void Physics2DSettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    m_VelocityIterations = std::max(m_VelocityIterations, 1);
    m_PositionIterations = std::max(m_PositionIterations, 1);
    ClampSetting(m_VelocityThreshold, kLargestStoredValue2D, 1.0f);
    ClampSetting(m_MaxLinearCorrection, kLargestStoredValue2D, 0.2f);
    ClampSetting(m_MaxAngularCorrection, kLargestStoredValue2D, 8.0f);
    ClampSetting(m_MaxTranslationSpeed, kLargestStoredValue2D, 100.0f);
    ClampSetting(m_MaxRotationSpeed, kLargestStoredValue2D, 360.0f);
    ClampSetting(m_MinPenetrationForPenalty, 1.0f, 0.01f);
    ClampSetting(m_BaumgarteScale, kLargestStoredValue2D, 0.2f);
    ClampSetting(m_BaumgarteTimeOfImpactScale, kLargestStoredValue2D, 0.75f);
    ClampSetting(m_TimeToSleep, kLargestStoredValue2D, 0.5f);
    ClampSetting(m_LinearSleepTolerance, kLargestStoredValue2D, 0.01f);
    ClampSetting(m_AngularSleepTolerance, kLargestStoredValue2D, 2.0f);
    // A gravity of infinity or NaN would spread into every dynamic body.
    if (!IsFiniteVector2(m_Gravity))
    {
        WarningStringObject("Physics2DSettings: the stored gravity is infinity or nan; the default gravity is used.",
                            GetInstanceID());
        m_Gravity = kDefaultGravity;
    }
}

void Physics2DSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    if (b2World* world = GetPhysics2DWorld())
    {
        world->SetGravity(b2Vec2(m_Gravity.x, m_Gravity.y));
        if (m_Gravity.x != 0.0f || m_Gravity.y != 0.0f)
            WakeBodiesUnderGravity(*world);
    }
    ApplyTuning();
}

void Physics2DSettings::ApplyTuning() const
{
    Physics2DTuning& tuning = GetPhysics2DTuning();
    tuning.linearSlop = m_MinPenetrationForPenalty;
    tuning.velocityThreshold = m_VelocityThreshold;
    tuning.maxLinearCorrection = m_MaxLinearCorrection;
    tuning.maxAngularCorrection = m_MaxAngularCorrection * kDegreesToRadians2D;
    tuning.maxTranslation = m_MaxTranslationSpeed;
    tuning.maxTranslationSquared = tuning.maxTranslation * tuning.maxTranslation;
    tuning.maxRotation = m_MaxRotationSpeed * kDegreesToRadians2D;
    tuning.maxRotationSquared = tuning.maxRotation * tuning.maxRotation;
    tuning.baumgarte = m_BaumgarteScale;
    tuning.toiBaumgarte = m_BaumgarteTimeOfImpactScale;
    tuning.timeToSleep = m_TimeToSleep;
    tuning.linearSleepTolerance = m_LinearSleepTolerance;
    tuning.angularSleepTolerance = m_AngularSleepTolerance * kDegreesToRadians2D;

    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            fixture->SetRestitutionThreshold(tuning.velocityThreshold);
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (!IsLayer(layer1) || !IsLayer(layer2))
    {
        ErrorString(FormatString("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d",
                                 kLayerCount - 1));
        return false;
    }
    // A stored matrix may be short: a missing entry collides with every layer.
    const size_t entry = static_cast<size_t>(layer1);
    if (entry >= m_LayerCollisionMatrix.size())
        return false;
    return ((m_LayerCollisionMatrix[entry] >> layer2) & 1u) == 0;
}

void Physics2DSettings::SetIgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!IsLayer(layer1) || !IsLayer(layer2))
    {
        ErrorString(FormatString("Failed SetIgnoreLayerCollision : layer numbers must be between 0 and %d",
                                 kLayerCount - 1));
        return;
    }
    if (m_LayerCollisionMatrix.size() < static_cast<size_t>(kLayerCount))
        m_LayerCollisionMatrix.resize(kLayerCount, kAllLayers);
    const int pairs[2][2] = {{layer1, layer2}, {layer2, layer1}};
    for (const auto& pair : pairs)
    {
        uint32_t& entry = m_LayerCollisionMatrix[static_cast<size_t>(pair[0])];
        const uint32_t bit = 1u << pair[1];
        entry = ignore ? (entry & ~bit) : (entry | bit);
    }
}

// ---- stored form ----

template <class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    TransferVector2(transfer, m_Gravity, "m_Gravity");
    int32_t material = m_DefaultMaterial.GetInstanceID();
    transfer.TransferPPtr(material, "m_DefaultMaterial", "PPtr<PhysicsMaterial2D>");
    m_DefaultMaterial.SetInstanceID(material);
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Transfer(m_RaycastsStartInColliders, "m_RaycastsStartInColliders");
    transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
    transfer.Align();
    transfer.TransferVectorOfValues(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
}

void Physics2DSettings::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Physics2DSettings::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    CheckConsistency();
}

void Physics2DSettings::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    int32_t material = m_DefaultMaterial.GetInstanceID();
    transfer.RemapPPtr(material);
    m_DefaultMaterial.SetInstanceID(material);
}

void Physics2DSettings::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Physics2DSettings", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

Physics2DSettings* GetPhysics2DSettings()
{
    Object* settings = GetManagerPtrFromContext(ManagerContext::kPhysics2DSettings);
    if (settings == nullptr || !settings->IsDerivedFrom(kPhysics2DSettingsClassID))
        return nullptr;
    return static_cast<Physics2DSettings*>(settings);
}

namespace physics2dsettings_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kPhysics2DSettingsClassID, kGlobalGameManagerClassID, "Physics2DSettings",
                          sizeof(Physics2DSettings), ProduceObject<Physics2DSettings>, false);
}
}

void RegisterPhysics2DSettingsClass()
{
    RegisterClassCallbacks(kPhysics2DSettingsClassID, physics2dsettings_detail::RegisterClass,
                           Physics2DSettings::InitializeClass, nullptr, Physics2DSettings::CleanupClass);
}
