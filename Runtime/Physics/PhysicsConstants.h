#pragma once
// Values that several physics classes share.

#include <cstdint>

// The kit's default wake-up counter.
inline constexpr float kWakeUpCounter = 0.39999998f;
inline constexpr float kMinimumMass = 1e-7f;
inline constexpr int kDefaultSolverIterationCount = 6;
inline constexpr int kMaxSolverIterationCount = 100;
// Collider radii, heights and lengths never go below this.
inline constexpr float kMinimumColliderSize = 0.00001f;
// cos(90°) in single precision: the w of a half turn, which is not exactly 0.
inline constexpr float kHalfTurnW = -4.371139e-8f;
// Axes and vectors shorter than this count as zero.
inline constexpr float kDegenerateLength = 1e-5f;
// The field flags of values edited in place.
inline constexpr int32_t kEditableFieldFlags = 0x800;

// Bits of a game object's message mask that physics reads: some component
// handles "OnCollisionStay"; "OnCollisionEnter" or "OnCollisionExit"; "OnDidVelocityChange".
inline constexpr uint32_t kCollisionStayMessageBit = 1;
inline constexpr uint32_t kCollisionEnterExitMessageBit = 2;
inline constexpr uint32_t kVelocityChangeMessageBit = 32;
