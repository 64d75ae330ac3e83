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
    MANAGED_FIELD(Backdrop);
    MANAGED_FIELD(Board);
    MANAGED_FIELD(PostText);
    MANAGED_FIELD(Network);
    MANAGED_FIELD(NetworkOn);
    MANAGED_FIELD(NetworkOff);
    MANAGED_FIELD(Send);
    MANAGED_FIELD(Close);
    MANAGED_FIELD(Banner);
    MANAGED_FIELD(BannerShared);
    MANAGED_FIELD(BannerFailed);
    MANAGED_FIELD(UnitsHigh);
    MANAGED_FIELD(postCharacterSize).Private();
    MANAGED_NATIVE_FIELD(m_Sharing);
    MANAGED_NATIVE_FIELD(m_KeysTaken);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Open);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnKey);
    MANAGED_METHOD(WritePost);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

namespace
{
void Show(const Ref<GameObject>& part, bool shown)
{
    if (part && part->get_activeSelf() != shown)
        part->SetActive(shown);
}

void ReplaceAll(std::string& text, const std::string& mark, const std::string& value)
{
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
}
}  // namespace

void SharingDialogPanel::Start()
{
    // The cloud services' other buttons show on the same test.
    Show(ShareButton, InstanceAndFlagQuery::IsSet());
    Draw();
}

void SharingDialogPanel::OnDisable() { TakeKeys(false); }

void SharingDialogPanel::OnDestroy()
{
    TakeKeys(false);
    m_Sharing.reset();
}

void SharingDialogPanel::OnKey(int32_t code)
{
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
    const Ref<managed::String> post = PostFor(ShownLevelName(), director ? director->get_FinishTime() : 0.0f);
    m_Sharing = std::make_unique<ResultSharing>(std::string(), post->ToUtf8());
    TakeKeys(m_Sharing->IsUp());
    WritePost(post);
    Draw();
}

void SharingDialogPanel::WritePost(Ref<managed::String> post, Ref<managed::String> code)
{
    if (!PostText)
        return;
    if (postCharacterSize <= 0)
        postCharacterSize = PostText->get_characterSize();
    // Sized as a label sizes its words: the post's size factor of the current language.
    Ref<LocalizationManager> texts = LocalizationManager::get_Instance();
    const float factor = texts ? texts->GetEntry(managed::String::FromUtf8(kPostKey), code)->sizeFactor : 1.0f;
    PostText->set_characterSize(postCharacterSize * factor);
    PostText->set_text(post);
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
    if (const bool up = m_Sharing && m_Sharing->IsUp(); up != m_KeysTaken)
        TakeKeys(up);
    Draw();
}

void SharingDialogPanel::Draw()
{
    const bool up = m_Sharing && m_Sharing->IsUp();
    SharingPlace screen = ResultSharing::Screen();
    screen.shown = up && m_Sharing->IsDimming();
    Place(Backdrop, screen);
    if (screen.shown && Backdrop)
    {
        const float unit = static_cast<float>(screen.height) / UnitsHigh;
        Backdrop->get_transform()->set_localScale(
            Vector3(static_cast<float>(screen.width) / unit, static_cast<float>(screen.height) / unit, 1));
    }
    if (up)
    {
        Place(Board, m_Sharing->Board());
        Place(Network, m_Sharing->Network());
        Show(NetworkOn, m_Sharing->NetworkSelected());
        Show(NetworkOff, !m_Sharing->NetworkSelected());
        Place(Send, m_Sharing->Send());
        Place(Close, m_Sharing->Close());
    }
    else
        for (const Ref<GameObject>& part : {Board, Network, Send, Close})
            Show(part, false);
    DrawBanner();
}

void SharingDialogPanel::DrawBanner()
{
    SharingPlace place;
    const ResultSharing::Banner banner = ResultSharing::ShownBanner(place);
    Place(Banner, place);
    Show(BannerShared, banner == ResultSharing::kSharedBanner);
    Show(BannerFailed, banner == ResultSharing::kFailedBanner);
    if (banner == ResultSharing::kNoBanner)
        return;
    // The strip as wide and high as the banner the platform laid out.
    const float unit = static_cast<float>(ResultSharing::Screen().height) / UnitsHigh;
    const Vector3 size(static_cast<float>(place.width) / unit, static_cast<float>(place.height) / unit, 1);
    for (const Ref<GameObject>& face : {BannerShared, BannerFailed})
        if (Ref<ZelvoEngine::Transform> strip = face ? face->get_transform()->Find(managed::String::FromUtf8(kStripName)) : nullptr)
            strip->set_localScale(size);
}

void SharingDialogPanel::Place(const Ref<GameObject>& part, const SharingPlace& place)
{
    Show(part, place.shown);
    if (!part || !place.shown)
        return;
    const SharingPlace screen = ResultSharing::Screen();
    const double width = screen.width, height = screen.height;
    const double unit = height / UnitsHigh;
    Ref<ZelvoEngine::Transform> transform = part->get_transform();
    const Vector3 at = transform->get_localPosition();
    transform->set_localPosition(Vector3(static_cast<float>((place.CentreX() - width / 2) / unit),
                                         static_cast<float>((height / 2 - place.CentreY()) / unit), at.z));
}
}  // namespace Game
