// Random: the script API's draws from the process-wide generator.
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/ScriptingCalls/RandomGenerator.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"

namespace randomcalls_detail
{
// The cast keeps the bit pattern, so -1 seeds with 4294967295. Seeding restarts the sequence for
// all the calls here, because they share one generator.
void Random_SetSeed(int32_t seed)
{
    GetScriptRandomGenerator().SetSeed(static_cast<uint32_t>(seed));
}

// Takes one draw even when both bounds are equal, unlike the integer version, so swapping one for
// the other shifts all later numbers.
float Random_Range(float min, float max)
{
    return GetScriptRandomGenerator().Range(min, max);
}

int32_t Random_RangeInt(int32_t min, int32_t max)
{
    return GetScriptRandomGenerator().RangeInt(min, max);
}

float Random_GetValue()
{
    return GetScriptRandomGenerator().NextFloat();
}

// The point is returned through the pointer, which must be set. It costs two draws, one for the
// angle and one for the radius.
void Random_GetUnitCircle(Vector2f* output)
{
    GetScriptRandomGenerator().UnitCircle(output->x, output->y);
}
}  // namespace randomcalls_detail

using namespace randomcalls_detail;

void RegisterRandomCalls()
{
    RegisterInternalCall("ZelvoEngine.Random::set_seed", &Random_SetSeed);
    RegisterInternalCall("ZelvoEngine.Random::Range", &Random_Range);
    RegisterInternalCall("ZelvoEngine.Random::RandomRangeInt", &Random_RangeInt);
    RegisterInternalCall("ZelvoEngine.Random::get_value", &Random_GetValue);
    RegisterInternalCall("ZelvoEngine.Random::GetRandomUnitCircle", &Random_GetUnitCircle);
}
