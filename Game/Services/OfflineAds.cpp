/*
 * Gathers the placements asked for within a frame and answers them together, in order of request,
 * from one coroutine.
 */
#include "Game/Services/OfflineAds.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Services/CoroutineHost.h"
#include "Game/Services/OnlineServices.h"

MANAGED_REGISTER(Game::OfflineAds, Game::kGameImage, "", "OfflineAds")
{
    builder.Sealed();
    MANAGED_FIELD(due);
    MANAGED_FIELD(answering);
    MANAGED_METHOD(AnswerNextFrame);
    MANAGED_METHOD(AnswerDue);
}

namespace Game
{
using managed::Ref;
using managed::String;

void OfflineAds::AnswerNextFrame(Ref<String> placement)
{
    if (!placement)
        return;
    if (!due)
        due = managed::New<managed::List<Ref<String>>>();
    due->Add(placement);
    // Three requests in one frame start one coroutine and get three answers.
    if (answering)
        return;
    answering = true;
    CoroutineHost::Get()->StartCoroutine(AnswerAfterOneFrame());
}

managed::IEnumerator OfflineAds::AnswerAfterOneFrame()
{
    co_yield Ref<managed::Object>();
    AnswerDue();
}

void OfflineAds::AnswerDue()
{
    // Flag and list are cleared before raising: a listener may ask again, which then starts a
    // fresh list instead of growing the one being walked.
    answering = false;
    Ref<managed::List<Ref<String>>> answered = due;
    due = nullptr;
    if (!answered)
        return;
    for (int32_t i = 0; i < answered->get_Count(); ++i)
        OnlineServices::RaiseAdStateChanged(answered->get_Item(i), kNoAdState);
}
}  // namespace Game
