#pragma once
// Where an avatar's skeleton lies in a transform hierarchy: the transform below the start one
// (that one included) under which the most skeleton nodes match by path, the first of equals in
// pre-order; or, without a transform hierarchy, the one with the most direct children named as
// skeleton nodes. Null when nothing matches.

#include <cstdint>

class Transform;

namespace stridon
{
struct Skeleton;
}

Transform* FindAvatarRoot(const stridon::Skeleton& skeleton, const uint32_t* nameIDs, uint32_t nameCount,
                          Transform& start, bool hasTransformHierarchy);
