#pragma once
// Copies the part of a clip between two times into another clip, with an
// optional extra key that closes a loop; used to add a frame range of a clip
// as a clip of its own.

#include "Runtime/Curves/AnimationCurve.h"

class AnimationClip;

// The curves of `source` between min(start, end) and max(start, end), shifted to
// start at the requested start, appended to the destination's lists.
void CopyClipRange(AnimationClip& source, AnimationClip& destination, float start, float end, bool addLoopFrame);

// The keys between lo and hi (split keys interpolated at the ends) into the
// destination, shifted by -lo; false when there is nothing to copy.
template <class T>
bool CutCurveRange(const AnimationCurveTpl<T>& curve, AnimationCurveTpl<T>& destination, float lo, float hi);
