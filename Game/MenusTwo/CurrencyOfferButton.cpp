/*
 * Builds a private copy of a pop-up for an offer button and carries a press through that pop-up to
 * the Confirmed event. Awake fills Icon and Popup, which the layout, price, click and animation
 * methods use without a null test, so it has to run before them. SetPrice writes the price into
 * the pop-up and gives it a PriceCheck as its condition, while OnClick shows the pop-up and binds
 * its confirm widget back to OnConfirm. Nothing here takes coins: that is left to the subscribers.
 */
#include "Game/MenusTwo/CurrencyOfferButton.h"

#include "Game/Framework/GameScripts.h"
#include "Game/MenusTwo/LevelButton.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/UnlockOfferPanel.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/UiWidget.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::PriceCheck, Game::kGameImage, "", "PriceCheck")
{
    builder.Sealed();
    MANAGED_FIELD(Price);
    MANAGED_METHOD(CanAfford);
}

MANAGED_REGISTER(Game::CurrencyOfferButton, Game::kGameImage, "", "CurrencyOfferButton")
{
    MANAGED_FIELD(PopupPrefab);
    MANAGED_FIELD(ButtonCollider);
    MANAGED_FIELD(Background);
    MANAGED_FIELD(IconMargin);
    MANAGED_FIELD(Popup);
    MANAGED_FIELD(Icon);
    MANAGED_FIELD(OfferId);
    MANAGED_FIELD(SecondaryAction);
    MANAGED_FIELD(Confirmed);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(LayoutIcon);
    MANAGED_METHOD(SetScale);
    MANAGED_METHOD(GetSize);
    MANAGED_METHOD(GetColliderSize);
    MANAGED_METHOD(GetBaseSize);
    MANAGED_METHOD(SetPrice);
    MANAGED_METHOD(OnClick);
    MANAGED_METHOD(OnConfirm);
    MANAGED_METHOD(OnSecondaryAction);
    MANAGED_METHOD(PlayIconAnimation);
    MANAGED_METHOD(get_Popup);
    MANAGED_METHOD(get_OfferId);
    MANAGED_METHOD(set_OfferId);
    MANAGED_METHOD(add_Confirmed);
    MANAGED_METHOD(remove_Confirmed);
    MANAGED_METHOD(add_SecondaryAction);
    MANAGED_METHOD(remove_SecondaryAction);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

// Reads the coin balance at each call, so the answer follows coins earned after SetPrice. A price
// of 0 passes with a balance of 0; -1 fails whatever the balance.
bool PriceCheck::CanAfford() { return Price >= 0 && ProgressStore::GetCoins() >= Price; }

void CurrencyOfferButton::Awake()
{
    // The child is dereferenced at once, so the button must have a child called "Icon".
    Icon = get_transform()->Find(String::FromUtf8(kIconChild))->get_gameObject();
    Ref<GameObject> popup = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(PopupPrefab.Get()));
    Popup = popup->GetComponent<PopupPanel>();
    popup->get_transform()->set_position(Vector3(0, 0, -95));
    // The pop-up is created together with the button and stays hidden until OnClick shows it.
    Popup->Hide();
}

// Puts the icon's left edge IconMargin inside the button's left edge, assuming both are centred on
// their origins. With width 4, icon width 1 and margin 0.25, x is -2 + 0.5 + 0.25 = -1.25, so the
// icon starts at -1.75. The result isn't kept up to date: call this again after SetScale.
void CurrencyOfferButton::LayoutIcon()
{
    const float width = GetSize().x;
    const float iconWidth = Icon->GetComponent<ZelvoEngine::BoxCollider>()->get_size().x;
    Icon->get_transform()->set_localPosition(Vector3(-0.5f * width + 0.5f * iconWidth + IconMargin, 0, kIconDepth));
}

void CurrencyOfferButton::SetScale(float x, float y)
{
    // Background and collider get the same scale so that the drawn area and the touch area stay
    // matched.
    Background->get_transform()->set_localScale(Vector3(x, y, 0));
    ButtonCollider->get_transform()->set_localScale(Vector3(x, y, 0));
}

// The collider's size with its own local scale applied: size (2, 1) at scale (1.5, 2) gives (3,
// 2). Scales of parent objects are not included.
Vector2 CurrencyOfferButton::GetSize()
{
    const Vector3 size = ButtonCollider->get_size();
    const Vector3 scale = ButtonCollider->get_transform()->get_localScale();
    return Vector2(size.x * scale.x, size.y * scale.y);
}

// Leaves out the scale that GetSize applies, so SetScale does not change this result.
Vector2 CurrencyOfferButton::GetColliderSize()
{
    const Vector3 size = ButtonCollider->get_size();
    return Vector2(size.x, size.y);
}

Vector2 CurrencyOfferButton::GetBaseSize() { return Vector2(Background->width, Background->height); }

// May be called again for a new price: both texts are rewritten and a new PriceCheck replaces the
// former condition.
void CurrencyOfferButton::SetPrice(int32_t price)
{
    Ref<String> text = managed::Format(UnlockOfferPanel::kPriceFormat, price);
    Ref<Transform> popup = Popup->get_transform();
    popup->Find(String::FromUtf8(kPriceChild))->GetComponent<ZelvoEngine::TextMesh>()->set_text(text);
    // The shadow is a separate text object and has to be given the same string as the price.
    popup->Find(String::FromUtf8(kPriceShadowChild))->GetComponent<ZelvoEngine::TextMesh>()->set_text(text);
    Ref<PriceCheck> check = managed::New<PriceCheck>();
    check->Price = price;
    Popup->set_StateCondition(PopupPanel::Condition::FromMethod(check, &PriceCheck::CanAfford));
}

void CurrencyOfferButton::OnClick()
{
    Popup->Show();
    Ref<String> level = LevelContext::get_Instance()->GetLevelNameOrLoaded();
    // The key is the level name plus the suffix, so level "A" stores its offer id under "A_offer",
    // and a later press in that level overwrites it.
    SaveFileStoreHost::SetInt(level + String::FromUtf8(kOfferKeySuffix), OfferId);
    // A pop-up without a confirm child still opens, but has no route to OnConfirm from here. The
    // message text must stay equal to the method name registered above.
    if (Ref<Transform> confirm = Popup->get_transform()->Find(String::FromUtf8(kConfirmChild)))
        LevelButton::BindingOf(confirm->GetComponent<UiWidget>())->Bind(Ref<CurrencyOfferButton>(this), String::FromUtf8(kConfirmMessage));
}

void CurrencyOfferButton::OnConfirm()
{
    // The event is null until something subscribes.
    if (Confirmed)
        Confirmed->Invoke();
}

void CurrencyOfferButton::OnSecondaryAction()
{
    if (SecondaryAction)
        SecondaryAction->Invoke();
}

void CurrencyOfferButton::PlayIconAnimation() { Icon->GetComponent<ZelvoEngine::Animation>()->Play(); }

void CurrencyOfferButton::add_Confirmed(Ref<managed::MulticastDelegate> handler)
{
    // Combine returns the joined delegate, so its result has to be stored back in the field.
    Confirmed = OfferConfirmedHandler::Combine(Confirmed, managed::Cast<OfferConfirmedHandler>(handler));
}
void CurrencyOfferButton::remove_Confirmed(Ref<managed::MulticastDelegate> handler)
{
    Confirmed = OfferConfirmedHandler::Remove(Confirmed, managed::Cast<OfferConfirmedHandler>(handler));
}
void CurrencyOfferButton::add_SecondaryAction(Ref<managed::MulticastDelegate> handler)
{
    SecondaryAction = OfferSecondaryHandler::Combine(SecondaryAction, managed::Cast<OfferSecondaryHandler>(handler));
}
void CurrencyOfferButton::remove_SecondaryAction(Ref<managed::MulticastDelegate> handler)
{
    SecondaryAction = OfferSecondaryHandler::Remove(SecondaryAction, managed::Cast<OfferSecondaryHandler>(handler));
}
}  // namespace Game
