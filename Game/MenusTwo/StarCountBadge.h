#pragma once
// StarCountBadge: a one-shot badge showing how many of one star counter the player holds, out of a
// maximum. It fades in, glides up into place, accelerates up out of view, fades out and deactivates.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
class StarCountBadge : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(StarCountBadge, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kBadgeChild = "Badge";
    static constexpr const char* kFadeChild = "Backdrop";
    static constexpr const char* kCountChild = "Count";
    static constexpr const char* kColorProperty = "_Color";
    // Pads a one-digit count.
    static constexpr const char* kLeadingText = " ";
    static constexpr const char* kSeparator = "/";
    static constexpr float kStartY = -17.0f;
    static constexpr float kRestY = 0.05f;
    static constexpr float kOutY = 17.0f;
    static constexpr float kFadeRate = 4.0f;
    static constexpr float kGlideRate = 4.0f;
    static constexpr float kFlyRate = 12.0f;

    int32_t CounterKind = 0;
    int32_t MaxCount = 45;
    managed::Ref<ZelvoEngine::Transform> Badge;
    managed::Ref<ZelvoEngine::Material> BadgeMaterial;
    float Alpha = 0;

    void Start();
    managed::IEnumerator CreateFlyRoutine();
    static managed::Ref<managed::String> CountText(int32_t count, int32_t maxCount);

private:
    void SetAlpha(float alpha);
};
}  // namespace Game
