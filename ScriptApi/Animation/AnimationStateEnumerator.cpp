/*
 * Walks the states of an Animation by index, asking the component itself for the count and for
 * each state. Callers advance with MoveNext before reading get_Current, which passes the index on
 * unchecked.
 */
#include "ScriptApi/Animation/AnimationStateEnumerator.h"

#include "ScriptApi/Animation/AnimationState.h"

MANAGED_REGISTER(ZelvoEngine::AnimationStateEnumerator, ZelvoEngine::kEngineImage, "ZelvoEngine",
                 "AnimationStateEnumerator")
{
    builder.Sealed().template Implements<managed::Enumerator>();
    MANAGED_FIELD(outer).Private();
    MANAGED_FIELD(currentIndex).Private();
    MANAGED_METHOD(MoveNext);
    MANAGED_METHOD(get_Current);
    MANAGED_METHOD(Reset);
}

namespace ZelvoEngine {
bool AnimationStateEnumerator::MoveNext()
{
    const int32_t count = outer->GetStateCount();
    // From the starting -1 the first call lands on 0; with three states, indices 0 to 2 give true
    // and 3 ends the walk.
    ++currentIndex;
    return currentIndex < count;
}

managed::Ref<managed::Object> AnimationStateEnumerator::get_Current() { return outer->GetStateAtIndex(currentIndex); }
}  // namespace ZelvoEngine
