#pragma once
// UnlockOfferPanel: the pop-up that offers to open a locked level set at once for coins. The set's
// button fills in the kind of counted item the set needs, how many the player has and needs, and
// the price; the panel shows the kind's icon for the current language, the requirement line and
// the price.
#include "Game/MenusTwo/LanguageSprite.h"
#include "Game/MenusTwo/PopupPanel.h"
#include "Game/Utility/AtlasSprite.h"

namespace Game
{
class UnlockOfferPanel : public PopupPanel
{
    MANAGED_CLASS(UnlockOfferPanel, PopupPanel)
public:
    static constexpr const char* kIconChild = "Icon";
    static constexpr const char* kRequirementChild = "Requirement";
    static constexpr const char* kPriceChild = "Price";
    static constexpr const char* kPriceShadowChild = "PriceShadow";
    // The line that says the coins do not reach the price; hidden until a buy is refused for it.
    static constexpr const char* kShortOfCoinsChild = "ShortOfCoins";
    // {0} the price.
    static constexpr const char* kPriceFormat = "{0}";
    // The requirement of a kind: the texts' "<kind>.progress" in the form for the required count,
    // {0} have, {1} required; of no kind, the two numbers alone.
    static constexpr const char* kKindAKey = "stars";
    static constexpr const char* kKindBKey = "gems";
    static constexpr const char* kProgressText = ".progress";
    static constexpr const char* kNoKindRequirementFormat = "{0}/{1}";

    managed::Ref<LanguageSprite::Entries> KindBIcons;
    managed::Ref<LanguageSprite::Entries> KindAIcons;
    // 1 the first kind, 0 the second; others show no icon change and no noun.
    int32_t ForKindA = 0;
    int32_t Have = 0;
    int32_t Required = 0;
    int32_t Price = 0;
    managed::Ref<AtlasSprite> Icon;
    managed::Ref<ZelvoEngine::TextMesh> RequirementMesh;
    managed::Ref<ZelvoEngine::TextMesh> PriceMesh;
    managed::Ref<ZelvoEngine::TextMesh> PriceShadowMesh;

    int32_t get_ForKindA() { return ForKindA; }
    void set_ForKindA(int32_t value) { ForKindA = value; }
    int32_t get_Have() { return Have; }
    void set_Have(int32_t value) { Have = value; }
    int32_t get_Required() { return Required; }
    void set_Required(int32_t value) { Required = value; }
    int32_t get_Price() { return Price; }
    void set_Price(int32_t value) { Price = value; }

    // A missing child is a null-reference error.
    void Awake();
    void Start() { RefreshIfHidden(); }
    void RefreshIfHidden();
    void SetIcon();
    void Refresh();
    void Open();
    void Close() { Hide(); }
    // A buy refused for too few coins: the panel stays open and says so.
    void ShowShortOfCoins();
    // The set's name over the offer, from the text key of its title, in the current language (and
    // again after a language change).
    void ShowSetName(managed::Ref<managed::String> titleKey);
    // The kind's text key as ForKindA gives it ("stars", "gems"); null for no kind.
    static const char* KindKey(int32_t forKindA);
    // The requirement line in the current language.
    static managed::Ref<managed::String> RequirementText(int32_t forKindA, int32_t have, int32_t required);

private:
    void SetShortOfCoinsShown(bool shown);
};
}  // namespace Game
