/*
 * Runs one sharing dialog at a time for the results screen. Open composes the post and creates the
 * ResultSharing that m_Sharing owns; Update then polls it, releasing it when it is done and
 * matching the key capture to whether the dialog is up. OnDisable and OnDestroy hand the keys back
 * when that polling ends.
 */
#include "Game/MenusTwo/SharingDialogPanel.h"

#include <string>

#include "Game/Framework/AdsState.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Menus/LevelResultStore.h"
#include "Game/MenusTwo/LevelTimerDisplay.h"
#include "Game/Services/ResultSharing.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/UiEventHub.h"

MANAGED_REGISTER(Game::SharingDialogPanel, Game::kGameImage, "", "SharingDialogPanel")
{
    MANAGED_FIELD(ShareButton);
    MANAGED_NATIVE_FIELD(m_Sharing);
    MANAGED_NATIVE_FIELD(m_KeysTaken);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Open);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnKey);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;

namespace
{
void Show(const Ref<GameObject>& part, bool shown)
{
    if (part && part->get_activeSelf() != shown)
        part->SetActive(shown);
}

void ReplaceAll(std::string& text, const std::string& mark, const std::string& value)
{
    // The search goes on behind the inserted value, so a value that contains the mark is not
    // filled again: "{0}!" with "a{0}" gives "a{0}!" and resumes at index 4. The mark must not be
    // empty, or the loop would never end.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
}
}  // namespace

void SharingDialogPanel::Start()
{
    // The cloud services' other buttons show on the same test.
    Show(ShareButton, InstanceAndFlagQuery::IsSet());
}

void SharingDialogPanel::OnDisable() { TakeKeys(false); }

void SharingDialogPanel::OnDestroy()
{
    TakeKeys(false);
    m_Sharing.reset();
}

void SharingDialogPanel::OnKey(int32_t code)
{
    // Cancel does not free the object here; Update does so once the dialog is finished and no
    // longer up.
    if (code == kBackKey && m_Sharing)
        m_Sharing->Cancel();
}

void SharingDialogPanel::TakeKeys(bool take)
{
    Ref<SharingDialogPanel> self(this);
    UiEventHub::CaptureKeys(self, UiEventHub::KeyHandler::FromMethod(self, &SharingDialogPanel::OnKey), take, m_KeysTaken);
}

void SharingDialogPanel::Open()
{
    if (m_Sharing)
        return;
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // Without a director the post gives a time of 0.
    const Ref<managed::String> post = PostFor(ShownLevelName(), director ? director->get_FinishTime() : 0.0f);
    m_Sharing = std::make_unique<ResultSharing>(std::string(), post->ToUtf8());
    // If the dialog is not up yet, Update takes the keys as soon as it is.
    TakeKeys(m_Sharing->IsUp());
}

Ref<managed::String> SharingDialogPanel::PostFor(Ref<managed::String> level, float seconds, Ref<managed::String> code)
{
    std::string post = LocalizationManager::Translate(managed::String::FromUtf8(kPostKey), code)->ToUtf8();
    ReplaceAll(post, "{0}", level ? level->ToUtf8() : std::string());
    ReplaceAll(post, "{1}", LevelTimerDisplay::FormatClock(seconds)->ToUtf8());
    return managed::String::FromUtf8(post);
}

Ref<managed::String> SharingDialogPanel::ShownLevelName(Ref<managed::String> code)
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    if (!context || context->get_LevelSource() == static_cast<int32_t>(LevelSource::None))
        return LevelResultStore::LevelKey();
    std::string name = LocalizationManager::Translate(managed::String::FromUtf8(kLevelNameKey), code)->ToUtf8();
    ReplaceAll(name, "{0}", context->GetLevelLabel()->ToUtf8());
    return managed::String::FromUtf8(name);
}

void SharingDialogPanel::Update()
{
    // Let go a turn after the last report, never inside it.
    if (m_Sharing && m_Sharing->IsFinished() && !m_Sharing->IsUp())
        m_Sharing.reset();
    // Comes after the release above, so a dialog let go in this turn gives the keys back in the
    // same turn; with no dialog, up is false.
    if (const bool up = m_Sharing && m_Sharing->IsUp(); up != m_KeysTaken)
        TakeKeys(up);
}

}  // namespace Game
