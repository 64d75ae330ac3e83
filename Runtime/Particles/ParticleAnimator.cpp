/*
 * Steps legacy particles once per call: it ages them, drops the dead, recolours, pushes, turns and
 * grows the rest, and collects their bounds for the emitter. An update with no particles left may
 * instead destroy the game object, depending on a small state that remembers whether particles
 * were seen. The settings pass through one templated transfer for reading, writing and type
 * description. Registration at the end ties the class to its base and reseeds the shared random
 * stream on level load.
 */
#include "Runtime/Particles/ParticleAnimator.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
constexpr int32_t kAnimatorSettingFlag = 0x800;

// a + ((b - a) * w >> 8) per channel, two channels at a time.
uint32_t BlendColor(uint32_t a, uint32_t b, uint32_t w)
{
    // Each half holds two channels with eight empty bits above each, room for a product with a
    // weight up to 255. Negative differences wrap, but adding a back and masking leaves the right
    // bytes: 10 toward 180 at weight 128 gives 10 + (21760 >> 8) = 95.
    const uint32_t lowA = a & 0x00FF00FFu, lowB = b & 0x00FF00FFu;
    const uint32_t highA = (a >> 8) & 0x00FF00FFu, highB = (b >> 8) & 0x00FF00FFu;
    const uint32_t low = (lowA + (((lowB - lowA) * w) >> 8)) & 0x00FF00FFu;
    const uint32_t high = (highA + (((highB - highA) * w) >> 8)) & 0x00FF00FFu;
    return low | (high << 8);
}
}  // namespace

ParticleAnimator::ParticleAnimator(MemoryLabel label) : Component(label)
{
    // White throughout, fading in and then out over the life; index 0 is the colour at birth.
    const uint8_t alphas[kColorKeys] = {10, 180, 255, 180, 10};
    for (int i = 0; i < kColorKeys; ++i)
        colorAnimation[i] = ColorRGBA32(255, 255, 255, alphas[i]);
}

void ParticleAnimator::SetAutodestruct(bool on)
{
    // Switching on when already on keeps the current state, so the record of having seen particles
    // is not lost.
    if (!on)
        m_Autodestruct = kAutodestructOff;
    else if (m_Autodestruct == kAutodestructOff)
        m_Autodestruct = kAutodestructArmed;
}

bool ParticleAnimator::ShouldAutodestruct(const EmitterFrameInfo& info) const
{
    if (m_Autodestruct == kAutodestructOff || !IsPlayMode())
        return false;
    // The second condition covers an emitter that has emitted and stopped without this component
    // ever seeing a particle. The method does not check that the particles are gone;
    // UpdateParticles calls it only when the array is empty.
    return m_Autodestruct == kAutodestructSeenParticles || (info.everEmitted && !info.emit);
}

void ParticleAnimator::UpdateParticles(EmitterParticleArray& particles, EmitterFrameInfo& info, float deltaTime)
{
    if (particles.empty())
    {
        if (ShouldAutodestruct(info))
            if (GameObject* gameObject = GetGameObjectPtr())
                DestroyObjectDelayed(gameObject, -100.0f);
        return;
    }
    // Comes before the stopSimulation exit, so particles are noted as seen even while the
    // simulation is stopped.
    if (m_Autodestruct == kAutodestructArmed)
        m_Autodestruct = kAutodestructSeenParticles;
    if (stopSimulation)
        return;
    // The bounds must be cleared first, because AnimateParticles only extends them, once for each
    // surviving particle.
    info.ResetBounds();
    AnimateParticles(particles, info, deltaTime);
    // The largest size a particle can grow to over the longest life: with sizeGrow 1 and a maximum
    // energy of 3 the factor is 2 to the power 3, or 8. With negative growth the field is left
    // untouched.
    if (sizeGrow >= 0.0f)
        info.maxGrownParticleSize = info.maxParticleSize * std::pow(1.0f + sizeGrow, info.maxEnergy);
}

void ParticleAnimator::AnimateParticles(EmitterParticleArray& particles, EmitterFrameInfo& info, float deltaTime)
{
    const Vector3f forceStep = force * deltaTime;
    GameObject* gameObject = GetGameObjectPtr();
    auto* transform = gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
    Vector3f axis;
    // The two axes are summed in the space the particles live in, so only the one given in the
    // other space is rotated. Without a transform both are used as they are.
    if (info.useWorldSpace)
        axis = worldRotationAxis + (transform != nullptr ? transform->TransformDirection(localRotationAxis)
                                                         : localRotationAxis);
    else
        axis = localRotationAxis + (transform != nullptr ? transform->InverseTransformDirection(worldRotationAxis)
                                                         : worldRotationAxis);
    const Vector3f axisStep = axis * deltaTime;
    // Raising to the power of the time step makes the result independent of frame rate: damping
    // 0.5 over two half-second steps gives 0.707 * 0.707, the same 0.5 as one full second.
    const float dampStep = std::pow(damping, deltaTime);
    const float growStep = std::pow(sizeGrow + 1.0f, deltaTime);
    // Reversed because energy counts down: a newborn particle has f near 4 and must find
    // colorAnimation[0] at the end of the table.
    const uint32_t table[kColorKeys] = {colorAnimation[4].AsUInt32(), colorAnimation[3].AsUInt32(),
                                        colorAnimation[2].AsUInt32(), colorAnimation[1].AsUInt32(),
                                        colorAnimation[0].AsUInt32()};
    XorShift128& random = GetLegacyRandom(kLegacyAnimatorRandom);

    size_t count = particles.size();
    for (size_t i = 0; i < count;)
    {
        EmitterParticle& p = particles[i];
        p.energy -= deltaTime;
        // Written as a negation so that a non-number energy also counts as dead.
        if (!(p.energy > 0.0f))
        {
            // The last live particle fills the gap and i stays put, so the moved one is still
            // processed in this pass. The order of particles is not kept.
            p = particles[count - 1];
            --count;
            continue;
        }
        if (doesAnimateColor)
        {
            // A start energy of 0 (or a non-number) shows the last key.
            float f = p.energy * 4.0f / p.startEnergy;
            // Keeps k at 3 or less, so that table[k + 1] stays inside the five entries even at
            // full energy. With energy 2.5 of 4, f is 2.5, k is 2 and w is 128.
            f = f < 3.99999f ? f : 3.99999f;
            f = f > 0.0f ? f : 0.0f;
            const int k = static_cast<int>(f);
            const uint32_t w = static_cast<uint32_t>((f - static_cast<float>(k)) * 255.0f + 0.5f);
            p.color = ColorRGBA32::FromUInt32(BlendColor(table[k], table[k + 1], w));
        }
        Vector3f v = forceStep + p.velocity * dampStep;
        // Each axis gets a push between minus and plus rndForce, scaled by the step. A number is
        // drawn even where rndForce is 0, so every survivor advances the shared stream by three.
        for (int a = 0; a < 3; ++a)
            v[a] += rndForce[a] * deltaTime * (1.0f - 2.0f * random.GetFloat());
        // The turn acts on the velocity after force, damping and random push, and the position
        // below then moves by this new velocity.
        v = v + Cross(axisStep, v);
        p.velocity = v;
        p.position = p.position + v * deltaTime;
        p.size *= growStep;
        info.Grow(p.position);
        p.rotation += p.angularVelocity * deltaTime;
        ++i;
    }
    // Entries from count on are dead particles or leftovers of moved ones.
    particles.resize(count);
}

template <class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    static const char* const kKeyNames[kColorKeys] = {"colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]",
                                                      "colorAnimation[3]", "colorAnimation[4]"};
    Component::Transfer(transfer);
    // The order and the name strings are the stored layout, so they stay fixed even if a member is
    // renamed.
    transfer.Transfer(doesAnimateColor, "Does Animate Color?");
    transfer.Align();
    for (int i = 0; i < kColorKeys; ++i)
        TransferLegacyColor(transfer, colorAnimation[i], kKeyNames[i], kAnimatorSettingFlag);
    TransferLegacyVector(transfer, worldRotationAxis, "worldRotationAxis");
    TransferLegacyVector(transfer, localRotationAxis, "localRotationAxis");
    transfer.Transfer(sizeGrow, "sizeGrow", kAnimatorSettingFlag);
    TransferLegacyVector(transfer, rndForce, "rndForce", kAnimatorSettingFlag);
    TransferLegacyVector(transfer, force, "force", kAnimatorSettingFlag);
    transfer.Transfer(damping, "damping", kAnimatorSettingFlag);
    transfer.Transfer(stopSimulation, "stopSimulation", 1);
    // The three-way state is stored as a plain bool. On reading it goes back through
    // SetAutodestruct, so whether particles were seen is not saved.
    bool autodestruct = m_Autodestruct != kAutodestructOff;
    transfer.Transfer(autodestruct, "autodestruct");
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        SetAutodestruct(autodestruct);
    // A non-number lands on 0.
    damping = damping > 0.0f ? std::min(damping, 1.0f) : 0.0f;
}

void ParticleAnimator::TransferWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); }
void ParticleAnimator::TransferRead(BinaryReadTransfer& transfer) { Transfer(transfer); }
void ParticleAnimator::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // The fields declared here are numbers, colours, vectors and flags with no object references,
    // so only the base has anything to remap.
    Component::Transfer(transfer);
    damping = damping > 0.0f ? std::min(damping, 1.0f) : 0.0f;
}
// The fields hang under the class's root node, as every stored class's do.
void ParticleAnimator::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "ParticleAnimator", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace
{
void RegisterAnimatorRecord()
{
    // The record below names the component class as its parent, so that class is registered first.
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kParticleAnimatorClassID, kComponentClassID, "ParticleAnimator", sizeof(ParticleAnimator),
                          ProduceObject<ParticleAnimator>, false);
}

void InitializeAnimatorClass()
{
    GetGlobalCallbacks().levelLoaded.Register(ReseedLegacyAnimatorRandom);
}

void CleanupAnimatorClass()
{
    // Must name the same function as the registration above, or the callback would stay in the
    // list.
    GetGlobalCallbacks().levelLoaded.Unregister(ReseedLegacyAnimatorRandom);
}
}  // namespace

void RegisterParticleAnimatorClass()
{
    RegisterClassCallbacks(kParticleAnimatorClassID, RegisterAnimatorRecord, InitializeAnimatorClass, nullptr, CleanupAnimatorClass);
}
