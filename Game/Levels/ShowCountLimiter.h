#pragma once
// ShowCountLimiter: lets its object appear on a limited number of starts, counted in the progress
// store under a key of its own; from then on the object removes itself when it starts.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ShowCountLimiter : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ShowCountLimiter, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kShowCountPrefix = "ShowCount_";

    void Construct();
    void Start();

    managed::Ref<managed::String> counterId;
    int32_t maxShows = 1;
};
}  // namespace Game
