// A selectable's trigger transition on a real animator: the engine's Animator on the selectable's
// own object, playing a controller with the four trigger parameters, receives the triggers.
#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/ControllerRuntime.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/Image.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/Selectable.h"
#include "ScriptApi/UI/Tests/UIAssetFixture.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"

namespace uitest
{
namespace
{
using managed::Ref;
using namespace animatorbuilders;

// Builds the smallest controller that can hold the triggers: one layer, one idle state and one
// still clip. The test reads the parameters straight from the animator's memory, so it sees what
// the selectable set without playing any transition.
class SelectableAnimatorTest : public UIAssetTest
{
protected:
    void SetUp() override
    {
        UIAssetTest::SetUp();
        m_Canvas = MakeCanvas("canvas", 0);
        m_System = Add<ZelvoEngine::UI::EventSystem>(MakeObject("events"));
        ClipDesc still{"Still"};
        still.curves = {FloatCurveDesc("Unused", {{0, 0}, {1, 0}})};
        m_Clip = &NewAnimatorClip(still);
        ControllerDesc controller;
        // The first four names must match the triggers that the selectable's transition sets and
        // resets, because parameters are found by name.
        controller.parameters = {{"Normal", 9}, {"Highlighted", 9}, {"Pressed", 9}, {"Disabled", 9}, {"Unused", 1}};
        controller.machines = {StateMachineDesc{"Base Layer", {StateDesc{"Idle", {ClipMotion(0)}}}}};
        controller.layers = {LayerDesc{}};
        // The controller takes the clip by instance ID, so the clip has to be created first.
        m_Controller = &NewController(controller, {m_Clip->GetInstanceID()});
    }
    void TearDown() override
    {
        // Tear-down runs in the reverse order of SetUp: the base fixture first, then the
        // controller, then the clip that the controller refers to.
        UIAssetTest::TearDown();
        DestroySingleObject(m_Controller);
        DestroySingleObject(m_Clip);
    }
    // Looks the parameter up by the CRC32 of its name in the controller's constant data, then uses
    // its index to read the current value from this animator's own memory. The animator must
    // already have that memory, which the test asserts beforehand.
    bool Trigger(const Animator& animator, const char* name) const
    {
        const stridon::ValueArrayConstant& parameters = *m_Controller->GetAsset()->m_Values;
        for (const stridon::ValueConstant& value : parameters.m_ValueArray)
            if (value.m_ID == CRC32(name))
                return animator.GetAvatarMemory()->m_ControllerMemory->m_Values->m_BoolValues[value.m_Index];
        // A name the controller lacks fails the test here; a bare false could pass for a trigger
        // that is not set.
        ADD_FAILURE() << name;
        return false;
    }
    Ref<ZelvoEngine::UI::PointerEventData> Pointer() const
    {
        Ref<ZelvoEngine::UI::PointerEventData> data = managed::New<ZelvoEngine::UI::PointerEventData>(m_System);
        // A press has to come from the left button to count.
        data->button = ZelvoEngine::UI::InputButton::Left;
        return data;
    }

    Ref<ZelvoEngine::GameObject> m_Canvas;
    Ref<ZelvoEngine::UI::EventSystem> m_System;
    AnimationClip* m_Clip = nullptr;
    AnimatorController* m_Controller = nullptr;
};

TEST_F(SelectableAnimatorTest, APressedButtonSetsPressedOnItsOwnAnimator)
{
    Ref<ZelvoEngine::UI::Image> image =
        MakeGraphicOf<ZelvoEngine::UI::Image>("button", m_Canvas, ZelvoEngine::Vector2(0, 0), ZelvoEngine::Vector2(10, 10));
    // The component is added through the engine object behind the script wrapper, so the
    // selectable finds a real Animator on its own object.
    auto& native = *static_cast<::GameObject*>(ScriptingWrapperToCachedPtr(image->get_gameObject().Get()));
    std::string error;
    auto* animator = static_cast<Animator*>(AddComponentByName(native, "Animator", &error));
    ASSERT_NE(animator, nullptr) << error;
    animator->SetControllerID(m_Controller->GetInstanceID());
    // Waking comes after the controller is assigned. The assertion that follows matters because
    // Trigger dereferences this memory.
    animator->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(animator->GetAvatarMemory(), nullptr);
    Ref<ZelvoEngine::UI::Selectable> button = Add<ZelvoEngine::UI::Selectable>(image->get_gameObject());
    button->set_transition(ZelvoEngine::UI::SelectableTransition::TriggerAnimation);

    // Nothing updates the animator between these events, so a trigger that has been set stays set
    // until something resets it.
    button->OnPointerEnter(Pointer());
    EXPECT_TRUE(Trigger(*animator, "Highlighted"));
    button->OnPointerDown(Pointer());
    EXPECT_TRUE(Trigger(*animator, "Pressed"));
    // The pointer's entry set Highlighted, so it can only be false here because the press reset
    // it.
    EXPECT_FALSE(Trigger(*animator, "Highlighted")) << "the other triggers are reset first";
    EXPECT_FALSE(Trigger(*animator, "Normal"));
}
}  // namespace
}  // namespace uitest
