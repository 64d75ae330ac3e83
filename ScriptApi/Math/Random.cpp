/*
 * Forwards seeding and drawing to the engine's random generator, keeping no state on the script
 * side, so these methods all act on the one shared sequence.
 */
#include "ScriptApi/Math/Random.h"

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

MANAGED_REGISTER(ZelvoEngine::Random, kEngineAssemblyName, "ZelvoEngine", "Random") { builder.Sealed(); }

namespace ZelvoEngine {

namespace {
const InternalCall<void(int32_t)> s_SetSeed("ZelvoEngine.Random::set_seed(System.Int32)");
const InternalCall<float(float, float)> s_Range("ZelvoEngine.Random::Range(System.Single,System.Single)");
// The integer draw is bound under a name of its own; the int overload of Range in the header
// reaches it through RandomRangeInt.
const InternalCall<int32_t(int32_t, int32_t)> s_RandomRangeInt("ZelvoEngine.Random::RandomRangeInt(System.Int32,System.Int32)");
const InternalCall<float()> s_GetValue("ZelvoEngine.Random::get_value()");
const InternalCall<void(Vector2f*)> s_GetRandomUnitCircle("ZelvoEngine.Random::GetRandomUnitCircle(ZelvoEngine.Vector2&)");
}  // namespace

void Random::set_seed(int32_t seed) { s_SetSeed(seed); }
float Random::Range(float min, float max) { return s_Range(min, max); }
int32_t Random::RandomRangeInt(int32_t min, int32_t max) { return s_RandomRangeInt(min, max); }
float Random::get_value() { return s_GetValue(); }

void Random::GetRandomUnitCircle(Vector2& output) {
    // The engine call writes to an engine-type local, so output changes in the assignment after
    // the call.
    Vector2f point = ToEngine(output);
    s_GetRandomUnitCircle(&point);
    output = FromEngine(point);
}

Vector2 Random::get_insideUnitCircle() {
    Vector2 point;
    GetRandomUnitCircle(point);
    return point;
}

}  // namespace ZelvoEngine
