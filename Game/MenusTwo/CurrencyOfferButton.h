#pragma once
// CurrencyOfferButton: a level-menu button that offers something for coins. It sizes itself and puts
// its icon at its left edge; a press opens its confirmation pop-up, which shows the price and its
// content for an affordable price or for an unaffordable one; confirming raises Confirmed, to which
// the configuring menu subscribes.
#include "Game/Menus/NinePieceFrame.h"
#include "Game/MenusTwo/PopupPanel.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Physics/BoxCollider.h"

namespace Game
{
class PriceCheck final : public managed::Object
{
    MANAGED_CLASS(PriceCheck, managed::Object)
public:
    int32_t Price = 0;

    bool CanAfford();
};

class CurrencyOfferButton : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CurrencyOfferButton, ZelvoEngine::MonoBehaviour)
public:
    using OfferSecondaryHandler = managed::Delegate<void()>;
    using OfferConfirmedHandler = managed::Delegate<void()>;

    static constexpr const char* kIconChild = "Icon";
    static constexpr const char* kPriceChild = "Price";
    static constexpr const char* kPriceShadowChild = "PriceShadow";
    static constexpr const char* kConfirmChild = "Confirm";
    static constexpr const char* kConfirmMessage = "OnConfirm";
    static constexpr const char* kOfferKeySuffix = "_offer";
    static constexpr float kIconDepth = -5.1f;

    managed::Ref<ZelvoEngine::GameObject> PopupPrefab;
    managed::Ref<ZelvoEngine::BoxCollider> ButtonCollider;
    managed::Ref<NinePieceFrame> Background;
    float IconMargin = 0;
    managed::Ref<PopupPanel> Popup;
    managed::Ref<ZelvoEngine::GameObject> Icon;
    int32_t OfferId = 0;
    managed::Ref<OfferSecondaryHandler> SecondaryAction;
    managed::Ref<OfferConfirmedHandler> Confirmed;

    void Awake();
    void Start() { LayoutIcon(); }
    void LayoutIcon();
    void SetScale(float x, float y);
    ZelvoEngine::Vector2 GetSize();
    ZelvoEngine::Vector2 GetColliderSize();
    ZelvoEngine::Vector2 GetBaseSize();
    // A negative price is no price: the pop-up shows its unaffordable content.
    void SetPrice(int32_t price);
    void OnClick();
    void OnConfirm();
    void OnSecondaryAction();
    void PlayIconAnimation();

    managed::Ref<PopupPanel> get_Popup() { return Popup; }
    int32_t get_OfferId() { return OfferId; }
    void set_OfferId(int32_t value) { OfferId = value; }
    // The handlers are checked against the event's delegate type: another type throws
    // InvalidCastException.
    void add_Confirmed(managed::Ref<managed::MulticastDelegate> handler);
    void remove_Confirmed(managed::Ref<managed::MulticastDelegate> handler);
    void add_SecondaryAction(managed::Ref<managed::MulticastDelegate> handler);
    void remove_SecondaryAction(managed::Ref<managed::MulticastDelegate> handler);
};
}  // namespace Game
