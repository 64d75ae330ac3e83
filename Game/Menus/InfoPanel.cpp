/*
 * Lays out the information panel's buttons from the configuration and the current language, and
 * handles its links, pages and closing. Awake must record the buttons' home positions before Start
 * places them, since Start computes from those homes. Children are looked up by name each time,
 * and a missing one is skipped.
 */
#include "Game/Menus/InfoPanel.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/LocalizationManager.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::InfoPanel, Game::kGameImage, "", "InfoPanel")
{
    MANAGED_FIELD(firstButtonHome);
    MANAGED_FIELD(secondButtonHome);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Close);
    MANAGED_METHOD(OpenLink);
    MANAGED_METHOD(PlayCloseAnimation);
    MANAGED_METHOD(ShowPage);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

Ref<Transform> InfoPanel::ChildNamed(const char* name) { return get_transform()->Find(managed::String::FromUtf8(name)); }

void InfoPanel::Awake()
{
    if (Ref<Transform> first = ChildNamed(kFirstButton))
        firstButtonHome = first->get_localPosition();
    if (Ref<Transform> second = ChildNamed(kSecondButton))
        secondButtonHome = second->get_localPosition();
}

void InfoPanel::OnEnable()
{
    // Only the large layout changes the content; otherwise it stays as authored.
    if (!GameConfig::IsStringDEqualToLiteral())
        return;
    if (Ref<Transform> content = ChildNamed(kLargeLayoutChild))
    {
        content->set_localScale(Vector3(1.5f, 1.5f, 1.5f));
        content->set_localPosition(Vector3(0, 0, 0));
    }
}

void InfoPanel::Start()
{
    Ref<Transform> first = ChildNamed(kFirstButton);
    Ref<Transform> second = ChildNamed(kSecondButton);
    Ref<Transform> third = ChildNamed(kThirdButton);
    // The large layout hides the extra buttons and the first two, then returns: nothing is left to
    // shift, and the third button keeps its state.
    if (GameConfig::IsStringDEqualToLiteral())
    {
        for (const char* name : kExtraButtons)
            if (Ref<Transform> extra = ChildNamed(name))
                extra->get_gameObject()->SetActive(false);
        for (const Ref<Transform>& button : {first, second})
            if (button)
                button->get_gameObject()->SetActive(false);
        return;
    }
    Ref<LocalizationManager> localization = LocalizationManager::get_Instance();
    // Without a localization manager the language is null, which counts as not compact, so FlagC
    // alone decides about the third button.
    Ref<managed::String> language = localization ? localization->get_CurrentLanguage() : nullptr;
    const bool compact = language && managed::StringEquals(language, managed::String::FromUtf8(kCompactLanguage));
    const bool showThird = !compact && !GameConfig::get_FlagC();
    if (third)
        third->get_gameObject()->SetActive(showThird);
    // The shift is added to the home, not to the current position, so repeating it would not add
    // up. With the third button hidden, a home x of 2 becomes -1.74; with it shown, the button
    // stays at 2.
    const Vector3 shift = showThird ? Vector3(0, 0, 0) : Vector3(-kShiftLeft, 0, 0);
    if (first)
        first->set_localPosition(firstButtonHome + shift);
    if (second)
        second->set_localPosition(secondButtonHome + shift);
}

void InfoPanel::Close() { get_gameObject()->SetActive(false); }

void InfoPanel::OpenLink(int32_t kind) { GameConfig::OpenLink(kind); }

// Plays the clip only; the panel stays active until Close is called.
void InfoPanel::PlayCloseAnimation()
{
    if (Ref<ZelvoEngine::Animation> animation = GetComponent<ZelvoEngine::Animation>())
        animation->Play(managed::String::FromUtf8(kCloseClip));
}

void InfoPanel::ShowPage(Ref<managed::String> name)
{
    if (Ref<Transform> page = name ? get_transform()->Find(name) : nullptr)
        page->get_gameObject()->SetActive(true);
}
}  // namespace Game
