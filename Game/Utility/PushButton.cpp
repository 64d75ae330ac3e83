/*
 * Drives a button from input events: a press starts a hold, Update follows the pointer while it
 * lasts, and it ends either as a click, through Release and Fire, or as a drop where the pointer
 * comes up. The held flag is the gate between the two, so one press gives the listener at most one
 * of them. Separately, a target, a component name and a method name are resolved by reflection
 * into a bound method, which InvokeBinding calls.
 */
#include "Game/Utility/PushButton.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/UiBinding.h"
#include "Platform/Managed/Method.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::PushButton, Game::kGameImage, "", "PushButton")
{
    MANAGED_FIELD(listener).Private().NotSerialized();
    MANAGED_FIELD(userData).Private().NotSerialized();
    MANAGED_FIELD(id);
    MANAGED_FIELD(dragEffectPrefab);
    MANAGED_FIELD(effectScale);
    MANAGED_FIELD(bindTarget);
    MANAGED_FIELD(bindComponent);
    MANAGED_FIELD(bindMethod);
    MANAGED_FIELD(bindArgument).Private().NotSerialized();
    MANAGED_FIELD(scaleOnHover);
    MANAGED_FIELD(boundComponent).Private();
    // Not serialized, so Awake resolves it again through Rebind.
    MANAGED_FIELD(boundMethod).Private().NotSerialized();
    MANAGED_FIELD(passArgument).Private();
    MANAGED_FIELD(argumentArray).Private().NotSerialized();
    MANAGED_FIELD(hovered).Private();
    MANAGED_FIELD(dragEffect).Private();
    MANAGED_FIELD(held).Private();
    MANAGED_FIELD(pressedLook).Private();
    MANAGED_FIELD(lastPointer).Private();
    MANAGED_METHOD(get_Listener);
    MANAGED_METHOD(SetListener).Virtual();
    MANAGED_METHOD(get_UserData);
    MANAGED_METHOD(set_UserData);
    MANAGED_METHOD(get_Id);
    MANAGED_METHOD(set_Id);
    MANAGED_METHOD(get_DragEffectPrefab);
    MANAGED_METHOD(set_DragEffectPrefab);
    MANAGED_METHOD(get_EffectScale);
    MANAGED_METHOD(set_EffectScale);
    MANAGED_METHOD(set_BindTarget);
    MANAGED_METHOD(set_BindComponent);
    MANAGED_METHOD(set_BindMethod);
    MANAGED_METHOD(set_BindArgument);
    MANAGED_METHOD(IsHeld);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnInputEvent).Virtual();
    MANAGED_METHOD(OnChainPress).Virtual();
    MANAGED_METHOD(OnChainRelease).Virtual();
    MANAGED_METHOD(ShowPressed);
    MANAGED_METHOD(Release);
    MANAGED_METHOD(Fire);
    MANAGED_METHOD(Rebind);
    MANAGED_METHOD(InvokeBinding);
    MANAGED_METHOD(OnButtonAwake).Virtual();
    MANAGED_METHOD(OnButtonUpdate).Virtual();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

// The binding setters may be called in any order: each resolves again, and Rebind leaves no method
// bound until target, component and method name are all there.
void PushButton::set_BindTarget(Ref<ZelvoEngine::GameObject> value)
{
    bindTarget = std::move(value);
    Rebind();
}

void PushButton::set_BindComponent(Ref<managed::String> value)
{
    bindComponent = std::move(value);
    Rebind();
}

void PushButton::set_BindMethod(Ref<managed::String> value)
{
    bindMethod = std::move(value);
    Rebind();
}

// Rebind copies the argument into the call's array, so a new argument needs it as well.
void PushButton::set_BindArgument(Ref<managed::Object> value)
{
    bindArgument = std::move(value);
    Rebind();
}

void PushButton::OnButtonAwake() {}
void PushButton::OnButtonUpdate() {}

void PushButton::Awake()
{
    // Resolved before the hook, so a derived button finds its binding in place.
    Rebind();
    OnButtonAwake();
    if (Ref<ZelvoEngine::Transform> look = get_transform()->Find(managed::String::FromUtf8(kPressedLookName)))
    {
        pressedLook = look->get_gameObject();
        // Only the renderer is switched off; the child object stays active, and SetLook toggles
        // the same renderer.
        if (Ref<ZelvoEngine::Renderer> renderer = pressedLook->get_renderer())
            renderer->set_enabled(false);
    }
}

void PushButton::Start()
{
    if (!dragEffectPrefab)
        return;
    // One copy is made here and then switched on and off, so a press creates nothing.
    dragEffect = managed::Cast<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(dragEffectPrefab.Get()));
    Ref<ZelvoEngine::Transform> effect = dragEffect->get_transform();
    // The parent is set first, so that the local scale and position below are measured against the
    // button.
    effect->set_parent(get_transform());
    effect->set_localScale(Vector3(effectScale, effectScale, 1));
    effect->set_localPosition(Vector3::get_zero());
    dragEffect->SetActive(false);
}

// Shows one look and hides the other. With no pressed child, true would merely hide the button's
// own renderer, which is why the press event tests pressedLook before calling this.
void PushButton::SetLook(bool pressed)
{
    if (pressedLook)
        if (Ref<ZelvoEngine::Renderer> look = pressedLook->get_renderer())
            look->set_enabled(pressed);
    if (Ref<ZelvoEngine::Renderer> own = get_renderer())
        own->set_enabled(!pressed);
}

void PushButton::ShowPressed() { SetLook(true); }

// The listener hears the click before the look returns to normal. The look is restored even when
// nothing was held and Fire did nothing.
void PushButton::Release()
{
    Fire();
    SetLook(false);
}

void PushButton::HideDragEffect()
{
    if (!dragEffect)
        return;
    dragEffect->SetActive(false);
    // Back on the button, so the next press does not show the effect where the last drag ended.
    dragEffect->get_transform()->set_localPosition(Vector3::get_zero());
}

void PushButton::Fire()
{
    if (!held)
        return;
    // Cleared before the listener is called, so a listener that releases the button again cannot
    // cause a second click.
    held = false;
    HideDragEffect();
    if (listener)
        listener->OnButtonClicked(Ref<PushButton>(this), id);
}

// The chain's press call completes the click, and its release call shows the pressed look.
void PushButton::OnChainPress() { Release(); }

void PushButton::OnChainRelease() { ShowPressed(); }

void PushButton::OnInputEvent(InputEvent event)
{
    switch (event.type)
    {
    case InputEvent::kPress:
        hovered = true;
        held = true;
        // The drop position to fall back on if the camera or input is gone before the pointer has
        // been followed once.
        lastPointer = get_transform()->get_position();
        if (dragEffect)
            dragEffect->SetActive(true);
        if (listener)
            listener->OnButtonPressed(Ref<PushButton>(this), id);
        if (pressedLook)
            SetLook(true);
        // The listener hears of the press before the look changes and of the selection after it.
        if (listener)
            listener->OnButtonSelected(Ref<PushButton>(this), id);
        break;
    case InputEvent::kClick:
        // Lets PulseScale shrink the button again. The hold is not ended here but in Fire, which
        // Release reaches.
        hovered = false;
        NotifyPressChain();
        // The sound is optional: without a router or a click sound the click is silent.
        if (Ref<InputRouter> router = InputRouter::get_Instance())
            if (Ref<ZelvoEngine::AudioSource> click = router->get_ClickSound())
                SoundPlayer::get_Instance()->PlayOneShotImpl(click);
        break;
    case InputEvent::kEnter:
        hovered = true;
        break;
    case InputEvent::kExit:
        hovered = false;
        break;
    default:
        break;
    }
}

// Ends the hold without a click. The flag is cleared before the listener runs, so the listener
// sees a button no longer held.
void PushButton::Drop(Vector3 at)
{
    HideDragEffect();
    held = false;
    if (listener)
        listener->OnButtonDropped(Ref<PushButton>(this), id, at);
}

void PushButton::FollowPointer()
{
    Ref<ZelvoEngine::Camera> camera = CameraUtil::FindTaggedCamera();
    Ref<InputState> input = InputRouter::GetActiveInput();
    if (!camera || !input)
    {
        // Without them the hold could never end: it ends here, once.
        ZelvoEngine::Debug::LogError(MANAGED_STR("PushButton: the interface camera or the input state is gone; the held button is dropped"),
                                     Ref<ZelvoEngine::Object>(this));
        Drop(lastPointer);
        return;
    }
    Vector3 p = camera->ScreenToWorldPoint(Vector3(input->x, input->y, input->z));
    // The depth from the camera is replaced: for a button at z 5 the effect, and any drop
    // reported, is at z 4.
    p.z = get_transform()->get_position().z - 1.0f;
    lastPointer = p;
    if (dragEffect)
        dragEffect->get_transform()->set_position(p);
    // Tested after the move, so the drop reports the position of the frame in which the pointer
    // came up.
    if (input->up)
        Drop(p);
}

void PushButton::PulseScale()
{
    const Ref<ZelvoEngine::Transform> own = get_transform();
    const Vector3 current = own->get_localScale();
    // Only x is read and then applied to y as well: a resting scale of (1, 2, 1) becomes (1, 1,
    // 1).
    float s = current.x;
    const float step = ZelvoEngine::Time::get_deltaTime() * kHoverRate;
    if (hovered && s < kHoverScale)
        s = std::min(s + step, kHoverScale);
    else if (!hovered && s > 1.0f)
        s = std::max(s - step, 1.0f);
    // A button at rest keeps its transform untouched, so nothing below it is marked changed.
    if (current.x != s || current.y != s || current.z != 1)
        own->set_localScale(Vector3(s, s, 1));
}

void PushButton::Update()
{
    if (held)
        FollowPointer();
    if (scaleOnHover)
        PulseScale();
    OnButtonUpdate();
}

void PushButton::Rebind()
{
    // Cleared first, so each early return leaves the button unbound instead of bound to the
    // previous method.
    boundMethod = nullptr;
    if (!bindTarget || managed::IsNullOrEmpty(bindComponent) || managed::IsNullOrEmpty(bindMethod))
        return;
    boundComponent = bindTarget->GetComponent(bindComponent);
    if (!boundComponent)
        return;
    const managed::Method* method = UiBinding::FindPublicMethod(boundComponent->GetClass(), bindMethod);
    if (method == nullptr)
        return;
    boundMethod = managed::New<managed::MethodInfo>(method);
    passArgument = false;
    if (method->GetParameterCount() > 0)
    {
        // The argument is passed only when the method's first parameter is a String; further
        // parameters are not looked at.
        passArgument = method->parameters[0]->klass == managed::ClassOf<managed::String>();
        argumentArray = managed::Array<Ref<managed::Object>>::New(1);
        argumentArray->Data()[0] = bindArgument;
    }
}

void PushButton::InvokeBinding()
{
    // An incomplete or unresolved binding makes the call do nothing.
    if (!bindTarget || boundMethod.IsNull())
        return;
    boundMethod->Invoke(boundComponent.Get(), passArgument ? argumentArray : Ref<managed::Array<Ref<managed::Object>>>());
}
}  // namespace Game
