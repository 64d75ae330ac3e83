#pragma once
// The checks a constant read from outside passes once, right after reading, so that the
// evaluation can trust it: every index inside the array it addresses, every array that another
// one's count describes of that count, parents before children, no unknown condition mode and
// no NaN where the evaluation compares or divides. False with the first fault in `error`.

#include <string>

namespace stridon
{
struct AvatarConstant;
struct ClipMuscleConstant;
struct ControllerConstant;

bool ValidateControllerConstant(const ControllerConstant& constant, std::string& error);
bool ValidateAvatarConstant(const AvatarConstant& constant, std::string& error);
// The key stream walked to its end, dense samples for every frame, curve indices inside the clip.
bool ValidateClipMuscleConstant(const ClipMuscleConstant& clip, std::string& error);
}  // namespace stridon
