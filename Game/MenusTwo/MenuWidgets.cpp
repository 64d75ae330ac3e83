/*
 * Holds three independent menu components: one slides its object back and forth, one carries an
 * animation's time over a disable and enable, and one shows a counter. The counter label listens
 * to the event hub only while enabled, and each matching event updates its text and then the icon
 * of its parent's tray item.
 */
#include "Game/MenusTwo/MenuWidgets.h"

#include <cmath>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Services/AltMaterialSet.h"
#include "Game/Utility/TrayItem.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Animation/AnimationClip.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/Shader.h"

MANAGED_REGISTER(Game::PingPongSlide, Game::kGameImage, "", "PingPongSlide")
{
    MANAGED_METHOD(Update);
    MANAGED_METHOD(SlideX);
}

MANAGED_REGISTER(Game::AnimationResume, Game::kGameImage, "", "AnimationResume")
{
    MANAGED_FIELD(anim);
    MANAGED_FIELD(savedTime);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
}

MANAGED_REGISTER(Game::CounterLabel, Game::kGameImage, "", "CounterLabel")
{
    MANAGED_FIELD(counterId);
    MANAGED_FIELD(text);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnCounter);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Vector3;

// The result rises from 0 to kReach and falls back at one unit per second. With R for kReach, time
// R gives R, 1.5R gives 0.5R and 2R gives 0 again; time -0.5R has phase 1.5R and so gives 0.5R.
float PingPongSlide::SlideX(float time)
{
    // The remainder towards minus infinity, so that times before 0 slide the same way.
    const float period = 2.0f * kReach;
    const float phase = time - std::floor(time / period) * period;
    return kReach - std::fabs(phase - kReach);
}

void PingPongSlide::Update()
{
    Ref<ZelvoEngine::Transform> own = get_transform();
    const Vector3 position = own->get_position();
    // The position is computed from the clock instead of being added up per frame, so the frame
    // rate does not change the path. Only the world x is replaced.
    own->set_position(Vector3(SlideX(ZelvoEngine::Time::get_time()), position.y, position.z));
}

void AnimationResume::OnEnable()
{
    // The animation is fetched anew on each enable, and OnDisable relies on this reference.
    anim = GetComponent<ZelvoEngine::Animation>();
    if (!anim || !anim->get_clip())
        return;
    Ref<String> clip = anim->get_clip()->get_name();
    // The saved time is put back before Play so that the clip goes on from there; on the first
    // enable it is the field's initial value.
    if (Ref<ZelvoEngine::AnimationState> state = anim->get_Item(clip))
        state->set_time(savedTime);
    anim->Play();
}

void AnimationResume::OnDisable()
{
    // An animation that is no longer playing leaves savedTime untouched, so the next enable uses
    // the time saved before.
    if (!anim || !anim->get_isPlaying() || !anim->get_clip())
        return;
    if (Ref<ZelvoEngine::AnimationState> state = anim->get_Item(anim->get_clip()->get_name()))
        savedTime = state->get_time();
}

void CounterLabel::OnEnable()
{
    text = GetComponent<ZelvoEngine::TextMesh>();
    Ref<String> store = GameConfig::get_StringA();
    // The shader is changed only when the flag is set, the store is one of the two named and the
    // screen is wider than kWideScreen; a width equal to it does not count. A null store name is
    // no match.
    const bool storeMatches = store && (store->View() == kFirstStore || store->View() == kSecondStore);
    if (GameConfig::get_FlagB() && storeMatches && ZelvoEngine::Screen::get_width() > kWideScreen)
        if (Ref<ZelvoEngine::Renderer> renderer = GetComponent<ZelvoEngine::Renderer>())
            if (Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(renderer->get_material()))
                material->set_shader(ZelvoEngine::Shader::Find(String::FromUtf8(kWideShader)));
    TypedEventHub<CounterValueChanged>::AddListener(
        TypedEventHub<CounterValueChanged>::Handler::FromMethod(Ref<CounterLabel>(this), &CounterLabel::OnCounter));
}

void CounterLabel::OnDisable()
{
    // The handler is built again from the same object and method as in OnEnable, so the two places
    // must name the same method for the listener to be found.
    TypedEventHub<CounterValueChanged>::RemoveListener(
        TypedEventHub<CounterValueChanged>::Handler::FromMethod(Ref<CounterLabel>(this), &CounterLabel::OnCounter));
}

void CounterLabel::OnCounter(CounterValueChanged value)
{
    // The label receives the changes of other counters too and drops those with a different id.
    if (value.id != counterId)
        return;
    if (text)
        text->set_text(managed::Int32::ToString(value.count));
    SwapIcon(value.count);
}

// The parent button's icon: an alternative icon takes entry 1 of the alternative set's first list
// at 0 and of its second list otherwise; any other takes the parent renderer's first material while
// there is a count, its second at 0.
void CounterLabel::SwapIcon(int32_t count)
{
    // Each step passes a null on, so a missing parent, tray item, icon or renderer ends in a null
    // target and nothing changes.
    Ref<ZelvoEngine::Transform> parent = get_transform()->get_parent();
    Ref<TrayItem> item = parent ? parent->GetComponent<TrayItem>() : nullptr;
    Ref<ZelvoEngine::GameObject> icon = item ? item->get_Icon() : nullptr;
    Ref<ZelvoEngine::Renderer> target = icon ? icon->GetComponent<ZelvoEngine::Renderer>() : nullptr;
    if (!target)
        return;
    Ref<ZelvoEngine::Object> current = target->get_sharedMaterial();
    // The test reads the material shown now, so the alternative set's entries need the prefix in
    // their names to be recognised at the next count.
    if (current && managed::StartsWith(current->get_name(), String::FromUtf8(kAltMaterialPrefix)))
    {
        Ref<AltMaterialSet> looks = AltMaterialSet::Load();
        Ref<AltMaterialSet::Materials> list = looks ? (count == 0 ? looks->materials : looks->materialsSecond) : nullptr;
        if (list && list->get_Count() > 1 && list->get_Item(1))
            target->set_sharedMaterial(list->get_Item(1));
        // An alternative icon stops here even when the set or its entry is missing, so it never
        // takes one of the parent's materials.
        return;
    }
    // The parent needs no check here, since a target is found only through it.
    Ref<ZelvoEngine::Renderer> source = parent->GetComponent<ZelvoEngine::Renderer>();
    if (!source)
        return;
    Ref<managed::Array<Ref<ZelvoEngine::Object>>> materials = source->get_sharedMaterials();
    // A count of 3 picks index 0 and a count of 0 picks index 1. If the parent has a single
    // material, a count of 0 leaves the icon as it was.
    const int32_t pick = count != 0 ? 0 : 1;
    if (materials && pick < materials->GetLength())
        target->set_sharedMaterial((*materials)[pick]);
}
}  // namespace Game
