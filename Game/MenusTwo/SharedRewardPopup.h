#pragma once
// SharedRewardPopup: a reward that a companion application of the same application group leaves
// for the game. The static part asks the shell for it, parks its answer in the progress store as a
// pending reward (kind 0 to 4 and an amount) and answers whether one is pending; the popup shows the
// pending reward and grants it into the kind's counter when the player claims it.
//
// The answer arrives as a message to a named object, which anything able to post such a message can
// send: it is taken only while a request made by RequestReward waits for its answer, and only with
// the amount the shell ever answers (1, or the old systems' "0,0", which grants nothing).
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class SharedRewardPopup : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SharedRewardPopup, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kKindKey = "sharedreward_kind";
    static constexpr const char* kAmountKey = "sharedreward_amount";
    static constexpr int32_t kLastKind = 4;
    static constexpr const char* kAnimatedChild = "ClaimEffect";
    static constexpr const char* kAnimatedText = "Label";
    static constexpr const char* kClaimClip = "Claim";
    static constexpr const char* kTextToken = "{reward}";
    static constexpr const char* kTextReplacement = "+1";
    static constexpr const char* kAmountFormat = "x{0}";

    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Renderer>>> kindIcons;
    managed::Ref<ZelvoEngine::TextMesh> amountText;
    bool claiming = false;

    // A request waits for the shell's answer.
    static bool requestPending;

    static void RequestReward(managed::Ref<ZelvoEngine::GameObject> receiver, managed::Ref<managed::String> method);
    static void OnRewardMessage(managed::Ref<managed::String> message);
    static int32_t GetPendingKind();
    static int32_t GetPendingAmount();
    static bool HasPendingReward();
    static void SetPendingReward(int32_t kind, int32_t amount);

    void Start();
    void OnClaimPressed();
    void OnClosePressed();
    void SkipAnimation();

private:
    static void Grant(int32_t kind, int32_t amount);
    managed::IEnumerator ClaimRoutine();
};
}  // namespace Game
