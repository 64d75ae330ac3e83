#pragma once
// LevelChallenge: an optional target of a level (finish in time, deliver a part, ...). The director
// collects, numbers and initializes the challenges; the concrete kinds override the tests.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class LevelChallenge : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LevelChallenge, ZelvoEngine::MonoBehaviour)
public:
    static constexpr int32_t kTimeKind = 1;

    managed::Ref<ZelvoEngine::Object> displaySlots;
    managed::Ref<ZelvoEngine::Object> reference;
    int32_t kind = 0;
    int32_t number = 0;
    // Seconds of a time challenge; 0 or less: no limit.
    float timeLimit = 0;

    int32_t GetKind() const { return kind; }
    managed::Ref<ZelvoEngine::Object> GetDisplaySlots() const { return displaySlots; }
    int32_t GetNumber() const { return number; }
    void SetNumber(int32_t value) { number = value; }
    virtual void Initialize();
    virtual bool IsMet();
    virtual float GetTimeLimit();
    // Adds seconds to a time challenge's own limit.
    void ExtendTime(float seconds) { timeLimit += seconds; }
};
}  // namespace Game
