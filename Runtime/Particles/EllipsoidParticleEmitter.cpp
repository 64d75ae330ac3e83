/*
 * Gives each new legacy particle its random energy, position, velocity, spin and size, and stores
 * and registers the emitter class that does so. InitNewParticles runs InitParticle over the newly
 * added tail of the array and widens the frame's bounds by each result. All the random values come
 * from one shared legacy generator, so the order of the draws is part of the behaviour. The
 * generator is reseeded through the level-loaded callback that the class's initialize and cleanup
 * functions add and remove.
 */
#include "Runtime/Particles/EllipsoidParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
constexpr float kEllipsoidTwoPi = 6.28318530718f;
constexpr float kMaxEllipsoidEnergy = 1e20f;

// `v` over its length, or zero when that is not above 1e-5.
Vector3f NormalizedOrZero(const Vector3f& v, float length)
{
    return length > 0.00001f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}
}  // namespace

void EllipsoidParticleEmitter::InitNewParticles(EmitterParticleArray& particles, const Vector3f& emitterVelocity,
                                                const Matrix3x3f& rotation, size_t firstIndex)
{
    // Particles below firstIndex are already alive and stay untouched.
    for (size_t i = firstIndex; i < particles.size(); ++i)
    {
        InitParticle(particles[i], emitterVelocity, rotation, m_FrameDeltaTime);
        m_FrameInfo.Grow(particles[i].position);
    }
}

void EllipsoidParticleEmitter::InitParticle(EmitterParticle& particle, const Vector3f& emitterVelocity,
                                            const Matrix3x3f& rotation, float deltaTime)
{
    // Adding, removing or reordering a draw below changes the values of everything drawn after it,
    // for later particles too.
    XorShift128& random = GetLegacyRandom(kLegacyEllipsoidRandom);
    const float r1 = random.GetFloat();
    float energy = minEnergy * r1 + maxEnergy * (1.0f - r1);
    // The comparison also turns an energy that is not a number into 0.
    energy = energy > 0.0f ? std::min(energy, kMaxEllipsoidEnergy) : 0.0f;
    particle.startEnergy = energy;
    // The remaining energy starts a little above startEnergy: 2 with a deltaTime of 0.02 becomes
    // 2.021.
    particle.energy = energy + deltaTime + 0.001f;

    const float r2 = random.GetFloat();
    // Two independent draws spread the particles of one frame, so they don't all start at one
    // point: r2 picks how much of the frame's emitter velocity to apply, r3 a point along the
    // emitter's actual move.
    particle.position = m_PreviousEmitterPosition + emitterVelocity * ((1.0f - r2) * deltaTime);
    const float r3 = random.GetFloat();
    particle.position = particle.position + (m_EmitterPosition - m_PreviousEmitterPosition) * r3;

    // A uniform height u and a uniform angle give directions spread evenly over the sphere.
    const float u = 1.0f - 2.0f * random.GetFloat();
    const float theta = (1.0f - random.GetFloat()) * kEllipsoidTwoPi;
    const float r6 = random.GetFloat();
    // The cube root makes the density even by volume instead of crowding the centre.
    // minEmitterRange therefore bounds the cubed radius: 0.125 keeps particles outside half the
    // ellipsoid, and 1 puts them all on its surface.
    const float radius = std::cbrt(minEmitterRange * r6 + (1.0f - r6));
    const float ring = std::sqrt(std::max(1.0f - u * u, 0.0f));
    const Vector3f offset =
        Vector3f(ring * std::cos(theta) * ellipsoid.x, ring * std::sin(theta) * ellipsoid.y, u * ellipsoid.z) * radius;
    particle.position = particle.position + rotation.MultiplyVector3(offset);

    particle.velocity = emitterVelocity;
    const float u2 = 1.0f - 2.0f * random.GetFloat();
    const float theta2 = (1.0f - random.GetFloat()) * kEllipsoidTwoPi;
    // The same cube root fills a unit ball evenly; rndVelocity then stretches it along each local
    // axis before the rotation.
    const float rho = std::cbrt(random.GetFloat());
    const float ring2 = std::sqrt(std::max(1.0f - u2 * u2, 0.0f));
    const Vector3f spread = Vector3f(ring2 * std::cos(theta2), ring2 * std::sin(theta2), u2) * rho;
    particle.velocity = particle.velocity + rotation.MultiplyVector3(Scale(spread, rndVelocity));

    particle.rotation = rndRotation ? (1.0f - random.GetFloat()) * kEllipsoidTwoPi : 0.0f;
    // The spin is set in degrees and stored in radians: 90 becomes about 1.571.
    particle.angularVelocity = (angularVelocity + rndAngularVelocity * (1.0f - 2.0f * random.GetFloat())) / 360.0f *
                               kEllipsoidTwoPi;

    const Vector3f& o = offset;
    // d1 is perpendicular to the unrotated offset, since o.z·o.x - o.x·o.z = 0, so
    // tangentVelocity.x drives the particle around the local y axis.
    const Vector3f d1 = NormalizedOrZero(Vector3f(o.z, 0.0f, -o.x), std::sqrt(o.x * o.x + o.z * o.z));
    const Vector3f d2 = NormalizedOrZero(Vector3f(o.x, 0.0f, -o.y), std::sqrt(o.x * o.x + o.y * o.y));
    // d3 points from the centre through the particle, so a positive tangentVelocity.z pushes
    // outwards and a negative one inwards.
    const Vector3f d3 = NormalizedOrZero(o, Magnitude(o));
    particle.velocity = particle.velocity + rotation.MultiplyVector3(d1 * tangentVelocity.x);
    particle.velocity = particle.velocity + rotation.MultiplyVector3(d2 * tangentVelocity.y);
    particle.velocity = particle.velocity + rotation.MultiplyVector3(d3 * tangentVelocity.z);

    particle.color = ColorRGBA32(255, 255, 255, 255);
    const float r12 = random.GetFloat();
    particle.size = minSize * r12 + maxSize * (1.0f - r12);
}

template <class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    // The base fields come first, and the order of these calls is the stored layout.
    ParticleEmitter::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.SetVersion(2);
    transfer.Align();
    TransferLegacyVector(transfer, ellipsoid, "m_Ellipsoid", 0x800);
    transfer.Transfer(minEmitterRange, "m_MinEmitterRange");
}

void EllipsoidParticleEmitter::TransferWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); }
void EllipsoidParticleEmitter::TransferRead(BinaryReadTransfer& transfer) { Transfer(transfer); }
// The two fields added here hold no object references, so the base class's remapping is enough.
void EllipsoidParticleEmitter::TransferRemapPPtrs(RemapPPtrTransfer& transfer) { ParticleEmitter::TransferRemapPPtrs(transfer); }
// The fields hang under the class's root node, as every stored class's do.
void EllipsoidParticleEmitter::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "EllipsoidParticleEmitter", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace
{
void RegisterEllipsoidRecord()
{
    // The parent's record has to exist before this class names it as its base.
    RegisterBaseClassIfMissing(kParticleEmitterClassID);
    Object::RegisterClass(kEllipsoidParticleEmitterClassID, kParticleEmitterClassID, "EllipsoidParticleEmitter",
                          sizeof(EllipsoidParticleEmitter), ProduceObject<EllipsoidParticleEmitter>, false);
}

void InitializeEllipsoidClass()
{
    GetGlobalCallbacks().levelLoaded.Register(ReseedLegacyEllipsoidRandom);
}

void CleanupEllipsoidClass()
{
    // This must name the same function as the Register call, or the callback would stay in the
    // list.
    GetGlobalCallbacks().levelLoaded.Unregister(ReseedLegacyEllipsoidRandom);
}
}  // namespace

void RegisterEllipsoidParticleEmitterClass()
{
    RegisterClassCallbacks(kEllipsoidParticleEmitterClassID, RegisterEllipsoidRecord, InitializeEllipsoidClass, nullptr, CleanupEllipsoidClass);
}
