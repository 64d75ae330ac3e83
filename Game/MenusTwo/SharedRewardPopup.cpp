/*
 * Carries a reward from a native query to a counter in two stages joined by two stored numbers.
 * RequestReward raises requestPending and calls the shell; OnRewardMessage lowers it, checks the
 * answer and stores kind and amount. A popup started later reads them back, and a claim deletes
 * them, grants the reward and plays the closing animation before the object goes. The static half
 * needs no popup to exist, and -1 stands for a number that is not stored.
 */
#include "Game/MenusTwo/SharedRewardPopup.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
// The shell's plug-ins are native entries that script code binds by name, as the script API binds
// the engine's functions: script-level code reaches what lies below it only through internal calls.
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::SharedRewardPopup, Game::kGameImage, "", "SharedRewardPopup")
{
    MANAGED_FIELD(kindIcons);
    MANAGED_FIELD(amountText);
    MANAGED_FIELD(claiming);
    MANAGED_STATIC_FIELD(requestPending);
    MANAGED_METHOD(RequestReward);
    MANAGED_METHOD(OnRewardMessage);
    MANAGED_METHOD(GetPendingKind);
    MANAGED_METHOD(GetPendingAmount);
    MANAGED_METHOD(HasPendingReward);
    MANAGED_METHOD(SetPendingReward);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnClaimPressed);
    MANAGED_METHOD(OnClosePressed);
    MANAGED_METHOD(SkipAnimation);
    MANAGED_METHOD(ClaimRoutine).Private();
}

namespace Game
{
using managed::Ref;
using managed::String;

bool SharedRewardPopup::requestPending = false;

namespace
{
const InternalCall<void(managed::String*, managed::String*)> s_CheckReward(
    "RewardQuery::checkReward(System.String,System.String)");

Ref<String> RewardText(const char* text) { return String::FromUtf8(text); }

// The only answers the shell gives: a kind with one unit, or "0,0" on the old systems.
bool IsShellAnswer(int32_t kind, int32_t amount) { return amount == 1 || (kind == 0 && amount == 0); }
}  // namespace

void SharedRewardPopup::RequestReward(Ref<ZelvoEngine::GameObject> receiver, Ref<String> method)
{
    if (!receiver)
        return;
    // Raised before the native call, so that an answer arriving during the call would still be
    // taken.
    requestPending = true;
    // Held in a local so the string outlives the call, which gets only a raw pointer.
    Ref<String> name = receiver->get_name();
    s_CheckReward(name.Get(), method.Get());
}

void SharedRewardPopup::OnRewardMessage(Ref<String> message)
{
    if (!requestPending || message.IsNull())
        return;
    // One answer per request: later messages are nobody's answer.
    requestPending = false;
    // A message that fails a check from here on stores nothing, and the request is spent all the
    // same. "2,1" stores kind 2, amount 1; "5,1" fails on the kind, "2,3" on the amount and
    // "2,1,0" on the count of parts.
    Ref<managed::StringArray> parts = managed::Split(message, u",");
    if (parts->GetLength() != 2 || managed::IsNullOrEmpty((*parts)[0]) || managed::IsNullOrEmpty((*parts)[1]))
        return;
    int32_t kind = 0;
    if (!managed::Int32::TryParse((*parts)[0], kind) || kind < 0 || kind > kLastKind)
        return;
    int32_t amount = 0;
    if (managed::Int32::TryParse((*parts)[1], amount) && IsShellAnswer(kind, amount))
        SetPendingReward(kind, amount);
}

int32_t SharedRewardPopup::GetPendingKind()
{
    return ProgressStore::GetInt(RewardText(kKindKey), -1, ProgressStore::LocalStore, nullptr);
}

int32_t SharedRewardPopup::GetPendingAmount()
{
    return ProgressStore::GetInt(RewardText(kAmountKey), -1, ProgressStore::LocalStore, nullptr);
}

// Amount 0 counts as pending: after "0,0" Start keeps the popup, yet a claim grants nothing.
bool SharedRewardPopup::HasPendingReward() { return GetPendingKind() != -1 && GetPendingAmount() >= 0; }

void SharedRewardPopup::SetPendingReward(int32_t kind, int32_t amount)
{
    ProgressStore::SetInt(RewardText(kKindKey), kind, ProgressStore::LocalStore);
    ProgressStore::SetInt(RewardText(kAmountKey), amount, ProgressStore::LocalStore);
}

void SharedRewardPopup::Start()
{
    if (kindIcons.IsNull() || !HasPendingReward())
    {
        Destroy(get_gameObject().Get());
        return;
    }
    const int32_t kind = GetPendingKind();
    for (int32_t i = 0; i < kindIcons->GetLength(); ++i)
        if (Ref<ZelvoEngine::Renderer> icon = (*kindIcons)[i])
            icon->set_enabled(i == kind);
    if (amountText)
        amountText->set_text(managed::Format(kAmountFormat, GetPendingAmount()));
}

void SharedRewardPopup::OnClaimPressed()
{
    // Both are read before the keys go; afterwards they would come back as -1.
    const int32_t kind = GetPendingKind();
    const int32_t amount = GetPendingAmount();
    // Gone before it is granted, so a second press grants nothing.
    ProgressStore::DeleteKey(RewardText(kKindKey), ProgressStore::LocalStore);
    ProgressStore::DeleteKey(RewardText(kAmountKey), ProgressStore::LocalStore);
    // A second press finds -1 here, so it starts no second ClaimRoutine either.
    if (kind == -1 || amount <= 0)
        return;
    Grant(kind, amount);
    StartCoroutine(ClaimRoutine());
}

// The kind is not the counter's number: kind 0 raises consumable 5, kind 4 consumable 1.
// OnClaimPressed passes only amounts above 0.
void SharedRewardPopup::Grant(int32_t kind, int32_t amount)
{
    switch (kind)
    {
    case 0: ProgressStore::AddConsumable5(amount); break;
    case 1: ProgressStore::AddConsumable3(amount); break;
    case 2: ProgressStore::AddConsumable4(amount); break;
    case 3: ProgressStore::AddConsumable2(amount); break;
    case 4: ProgressStore::AddConsumable1(amount); break;
    default: break;
    }
}

void SharedRewardPopup::OnClosePressed() { Destroy(get_gameObject().Get()); }

// Works only while ClaimRoutine runs. The reward was granted before the routine started, so
// cutting the animation short loses nothing.
void SharedRewardPopup::SkipAnimation()
{
    if (claiming)
        Destroy(get_gameObject().Get());
}

// Each part of the effect may be absent; with no animation the routine runs through without a wait
// and destroys the popup at once.
managed::IEnumerator SharedRewardPopup::ClaimRoutine()
{
    claiming = true;
    Ref<ZelvoEngine::Transform> effect = get_transform()->Find(RewardText(kAnimatedChild));
    Ref<ZelvoEngine::Animation> animation;
    if (effect)
    {
        // The token is replaced in the text the mesh already has, so "{reward} item" becomes "+1
        // item".
        if (Ref<ZelvoEngine::Transform> label = effect->Find(RewardText(kAnimatedText)))
            if (Ref<ZelvoEngine::TextMesh> mesh = label->GetComponent<ZelvoEngine::TextMesh>())
                if (Ref<String> text = mesh->get_text())
                    mesh->set_text(managed::Replace(text, RewardText(kTextToken), RewardText(kTextReplacement)));
        animation = effect->GetComponent<ZelvoEngine::Animation>();
    }
    Ref<String> clip = RewardText(kClaimClip);
    if (animation)
    {
        animation->Play(clip);
        while (animation && animation->IsPlaying(clip))
            co_yield Ref<managed::Object>();
    }
    claiming = false;
    Destroy(get_gameObject().Get());
}
}  // namespace Game
