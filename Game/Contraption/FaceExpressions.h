#pragma once
// The expressions of the pilot and face parts and the face-animator states that show them. A face's
// animator is a VisualStateSwitcher whose states carry these names; its eye controller an EyeTracker.
#include <cstdint>

namespace Game
{
namespace FaceExpressions
{
constexpr int32_t kIdle = 0, kHappy = 1, kMoving = 2, kFear = 3, kFalling = 4, kHurt = 5, kBlink = 6, kFast = 7;
constexpr int32_t kCount = 13;
constexpr const char* kFaceName = "Face";
constexpr const char* kEyesName = "Eyes";
constexpr const char* kPupilName = "Pupil";

// The animator state of an expression, or null when the expression has none on that face.
const char* PilotStateName(int32_t expression);
const char* FaceStateName(int32_t expression);
}  // namespace FaceExpressions
}  // namespace Game
