/*
 * Turns the kind, the two counts and the price into an icon, a requirement line and two copies of
 * the price text. Awake must run first, because SetIcon and Refresh use the child components
 * unchecked. The setters only store a number, so a change shows at the next Refresh. Open redraws
 * before it shows the panel, and a refused buy afterwards only switches one more line on.
 */
#include "Game/MenusTwo/UnlockOfferPanel.h"

#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/SpriteAtlas.h"
#include "Game/Utility/TextLabel.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::UnlockOfferPanel, Game::kGameImage, "", "UnlockOfferPanel")
{
    MANAGED_FIELD(KindBIcons);
    MANAGED_FIELD(KindAIcons);
    MANAGED_FIELD(ForKindA);
    MANAGED_FIELD(Have);
    MANAGED_FIELD(Required);
    MANAGED_FIELD(Price);
    MANAGED_FIELD(Icon);
    MANAGED_FIELD(RequirementMesh);
    MANAGED_FIELD(PriceMesh);
    MANAGED_FIELD(PriceShadowMesh);
    MANAGED_METHOD(get_ForKindA);
    MANAGED_METHOD(set_ForKindA);
    MANAGED_METHOD(get_Have);
    MANAGED_METHOD(set_Have);
    MANAGED_METHOD(get_Required);
    MANAGED_METHOD(set_Required);
    MANAGED_METHOD(get_Price);
    MANAGED_METHOD(set_Price);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(RefreshIfHidden);
    MANAGED_METHOD(SetIcon);
    MANAGED_METHOD(Refresh);
    MANAGED_METHOD(Open);
    MANAGED_METHOD(ShowShortOfCoins);
    MANAGED_METHOD(ShowSetName);
    MANAGED_METHOD(Close);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::TextMesh;

namespace
{
template <class T>
Ref<T> OfferChild(ZelvoEngine::Component* panel, const char* name)
{
    return panel->get_transform()->Find(String::FromUtf8(name))->GetComponent<T>();
}
}  // namespace

void UnlockOfferPanel::Awake()
{
    Icon = OfferChild<AtlasSprite>(this, kIconChild);
    RequirementMesh = OfferChild<TextMesh>(this, kRequirementChild);
    PriceMesh = OfferChild<TextMesh>(this, kPriceChild);
    PriceShadowMesh = OfferChild<TextMesh>(this, kPriceShadowChild);
    // The four component refs are already filled when the base class's Awake runs.
    PopupPanel::Awake();
}

void UnlockOfferPanel::RefreshIfHidden()
{
    // An open panel is left as it was drawn; Start comes through here too, so it does not redraw a
    // panel that is already shown.
    if (IsShown)
        return;
    SetIcon();
    Refresh();
}

void UnlockOfferPanel::SetIcon()
{
    Ref<SpriteAtlas> atlas = SpriteAtlas::get_Instance();
    // Kinds other than 0 and 1 must stop here, since the choice below would give a kind of 2 the
    // KindBIcons.
    if (!atlas || (ForKindA != 0 && ForKindA != 1))
        return;
    Ref<LanguageSprite::Entries> icons = ForKindA == 1 ? KindAIcons : KindBIcons;
    Ref<LocalizationManager> localization = LocalizationManager::get_Instance();
    Ref<String> name = LanguageSprite::PickSpriteName(icons, localization->get_CurrentLanguage());
    // A sprite the atlas does not know leaves the icon as it is.
    if (Ref<SpriteDef> entry = atlas->GetSprite(name))
        Icon->SetSprite(entry, true);
}

const char* UnlockOfferPanel::KindKey(int32_t forKindA)
{
    if (forKindA == 1)
        return kKindAKey;
    if (forKindA == 0)
        return kKindBKey;
    return nullptr;
}

// The noun follows the required count, not the owned one: kind 1 with 12 of 30 looks up
// "stars.progress" in the form for 30 and fills in 12 and 30. Kind 7 has no key and gives "12/30".
Ref<String> UnlockOfferPanel::RequirementText(int32_t forKindA, int32_t have, int32_t required)
{
    const char* kind = KindKey(forKindA);
    if (kind == nullptr)
        return managed::Format(kNoKindRequirementFormat, have, required);
    return LocalizationManager::FormatText(LocalizationManager::CountedKey((std::string(kind) + kProgressText).c_str(), required),
                                           have, required);
}

void UnlockOfferPanel::Refresh()
{
    // One string serves both the price and its shadow, so the two cannot differ.
    Ref<String> priceText = managed::Format(kPriceFormat, Price);
    RequirementMesh->set_text(RequirementText(ForKindA, Have, Required));
    PriceShadowMesh->set_text(priceText);
    PriceMesh->set_text(priceText);
}

void UnlockOfferPanel::Open()
{
    SetIcon();
    Refresh();
    // Clears the line a refused buy may have left on at an earlier opening.
    SetShortOfCoinsShown(false);
    Show();
}

void UnlockOfferPanel::ShowShortOfCoins() { SetShortOfCoinsShown(true); }

void UnlockOfferPanel::ShowSetName(Ref<String> titleKey)
{
    // Without a title mesh or a key the title stays as it is.
    if (!TitleMesh || managed::IsNullOrEmpty(titleKey))
        return;
    // The title is set first, because the label is then asked to localize the text it currently
    // holds.
    set_Title(titleKey);
    if (Ref<TextLabel> label = TitleMesh->GetComponent<TextLabel>(); label && LocalizationManager::get_Instance())
        label->LocalizeCurrentText(nullptr);
}

void UnlockOfferPanel::SetShortOfCoinsShown(bool shown)
{
    // Looked up at each call and allowed to be missing, unlike the children that Awake collects.
    if (managed::Ref<ZelvoEngine::Transform> line = get_transform()->Find(managed::String::FromUtf8(kShortOfCoinsChild)))
        line->get_gameObject()->SetActive(shown);
}
}  // namespace Game
