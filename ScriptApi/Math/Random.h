#pragma once
// Random: the face of the engine's one process-wide generator. Setting the seed makes the
// sequence reproducible; every draw is an engine call.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector2.h"

namespace ZelvoEngine {

class Random final : public managed::Object {
    MANAGED_CLASS(Random, managed::Object)
public:
    static void set_seed(int32_t seed);
    // Both ends included.
    static float Range(float min, float max);
    // From min (included) towards max (excluded); min == max gives min without a draw.
    static int32_t Range(int32_t min, int32_t max) { return RandomRangeInt(min, max); }
    static int32_t RandomRangeInt(int32_t min, int32_t max);
    // In [0, 1], 1 included.
    static float get_value();
    // A point uniformly distributed in the unit disc.
    static void GetRandomUnitCircle(Vector2& output);
    static Vector2 get_insideUnitCircle();
};

}  // namespace ZelvoEngine
