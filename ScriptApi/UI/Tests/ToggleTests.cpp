// Toggles alone and in groups: flips by click and submit, group rules and their events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/UI/BaseEventData.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/Toggle.h"
#include "ScriptApi/UI/ToggleGroup.h"
#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::EventAction;
using ZelvoEngine::GameObject;
using ZelvoEngine::UI::BaseEventData;
using ZelvoEngine::UI::EventSystem;
using ZelvoEngine::UI::InputButton;
using ZelvoEngine::UI::PointerEventData;
using ZelvoEngine::UI::Toggle;
using ZelvoEngine::UI::ToggleGroup;

// Each toggle's index is its position in m_Toggles, and so in States(), as well as the prefix of
// its entries in m_Events. The tests compare both lists whole, so an extra event, a missing one or
// a change of order fails them.
class ToggleTest : public CanvasUITest
{
protected:
    void SetUp() override
    {
        m_System = Add<EventSystem>(MakeObject("events"));
        m_Canvas = MakeCanvas("canvas", 0);
    }
    // A toggle named after its index whose events append "<index>:<on>" to m_Events.
    Ref<Toggle> MakeToggle(const Ref<ToggleGroup>& group = nullptr)
    {
        // Taken before the push_back below, so the first toggle gets 0.
        const int index = static_cast<int>(m_Toggles.size());
        Ref<Toggle> toggle = Add<Toggle>(MakeRect(("toggle" + std::to_string(index)).c_str(), m_Canvas));
        // The handler goes on before the group is joined, so m_Events also records what joining
        // itself raises.
        toggle->onValueChanged->AddHandler(EventAction<bool>::FromCallable(
            toggle.Get(), [this, index](bool on) { m_Events.push_back(std::to_string(index) + ":" + (on ? "on" : "off")); }));
        if (group.IsAlive())
            toggle->set_group(group);
        m_Toggles.push_back(toggle);
        return toggle;
    }
    // Only the button is filled in. The tests hand the event straight to OnPointerClick, so no
    // raycast or input module takes part.
    Ref<PointerEventData> Click(InputButton button) const
    {
        Ref<PointerEventData> data = managed::New<PointerEventData>(m_System);
        data->button = button;
        return data;
    }
    std::vector<bool> States() const
    {
        std::vector<bool> states;
        for (const auto& toggle : m_Toggles) states.push_back(toggle->get_isOn());
        return states;
    }

    Ref<EventSystem> m_System;
    Ref<GameObject> m_Canvas;
    std::vector<Ref<Toggle>> m_Toggles;
    std::vector<std::string> m_Events;
};

TEST_F(ToggleTest, OnlyLeftClicksAndSubmitsOfAnInteractableToggleFlipIt)
{
    Ref<Toggle> toggle = MakeToggle();
    // A new toggle is off, and the right button leaves it so.
    toggle->OnPointerClick(Click(InputButton::Right));
    EXPECT_FALSE(toggle->get_isOn());
    toggle->OnPointerClick(Click(InputButton::Left));
    EXPECT_TRUE(toggle->get_isOn());
    toggle->OnSubmit(managed::New<BaseEventData>(m_System));
    EXPECT_FALSE(toggle->get_isOn());
    // Two entries for three inputs: the right click raised no event.
    EXPECT_EQ(m_Events, (std::vector<std::string>{"0:on", "0:off"}));

    // Not being interactable blocks the click and the submit below, but not set_isOn.
    toggle->set_interactable(false);
    toggle->OnPointerClick(Click(InputButton::Left));
    toggle->OnSubmit(managed::New<BaseEventData>(m_System));
    EXPECT_FALSE(toggle->get_isOn());
    toggle->set_isOn(true);  // code still sets it
    EXPECT_TRUE(toggle->get_isOn());
    toggle->set_isOn(true);  // no change, no event
    // The one new entry comes from the first set_isOn(true); the refused click and submit added
    // nothing.
    EXPECT_EQ(m_Events, (std::vector<std::string>{"0:on", "0:off", "0:on"}));
}

TEST_F(ToggleTest, AGroupKeepsOneToggleOnUnlessSwitchingOffIsAllowed)
{
    Ref<ToggleGroup> group = Add<ToggleGroup>(MakeObject("group"));
    Ref<Toggle> first = MakeToggle(group);
    Ref<Toggle> second = MakeToggle(group);
    Ref<Toggle> third = MakeToggle(group);
    first->set_isOn(true);
    second->set_isOn(true);  // the others go off, each with its event; those already off say nothing
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    // The order matters: turning the second toggle on first switches off the one that was on,
    // 0:off, and only then reports 1:on. The third was off already and has no entry.
    EXPECT_EQ(m_Events, (std::vector<std::string>{"0:on", "0:off", "1:on"}));

    m_Events.clear();
    second->set_isOn(false);  // the only one on stays on, and says so
    EXPECT_TRUE(second->get_isOn());
    // The event carries the state the toggle ended in, on, and not the off that was asked for.
    EXPECT_EQ(m_Events, (std::vector<std::string>{"1:on"}));

    group->set_allowSwitchOff(true);
    m_Events.clear();
    // The same call as before, which now goes through because the group allows having none on.
    second->set_isOn(false);
    EXPECT_FALSE(second->get_isOn());
    EXPECT_EQ(m_Events, (std::vector<std::string>{"1:off"}));
    EXPECT_FALSE(group->AnyTogglesOn());

    group->set_allowSwitchOff(false);
    // Gives SetAllTogglesOff a toggle to switch off, as the group has none on at this point.
    third->set_isOn(true);
    // Unlike set_isOn(false) on the last toggle, this empties the group even while switching off
    // is not allowed, and the flag still reads false afterwards.
    group->SetAllTogglesOff();
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(group->get_allowSwitchOff());
}

TEST_F(ToggleTest, ActiveTogglesListsTheMembersThatAreOnWhenWalked)
{
    Ref<ToggleGroup> group = Add<ToggleGroup>(MakeObject("group"));
    group->set_allowSwitchOff(true);
    // Stays off, so it is the member the walk has to pass over.
    MakeToggle(group);
    Ref<Toggle> on = MakeToggle(group);
    // No toggle is on yet; a list gathered at this moment would be empty and the first MoveNext
    // would fail.
    managed::IEnumerator walk = group->ActiveToggles();
    on->set_isOn(true);  // evaluated when walked, not when asked
    ASSERT_TRUE(walk->MoveNext());
    // get_Current yields a plain managed object, so the toggle's pointer is cast to that base
    // before the two are compared.
    EXPECT_EQ(walk->get_Current().Get(), static_cast<managed::Object*>(on.Get()));
    EXPECT_FALSE(walk->MoveNext());
}

TEST_F(ToggleTest, JoiningAGroupWhileOnTurnsTheOthersOffAndDisablingLeavesIt)
{
    Ref<ToggleGroup> group = Add<ToggleGroup>(MakeObject("group"));
    Ref<Toggle> member = MakeToggle(group);
    member->set_isOn(true);
    // Made without a group, so it can be on at the same time as the member; the rule applies only
    // once it joins.
    Ref<Toggle> newcomer = MakeToggle();
    newcomer->set_isOn(true);
    newcomer->set_group(group);
    // The one that joins wins: the newcomer stays on and the earlier member goes off.
    EXPECT_EQ(States(), (std::vector<bool>{false, true}));

    newcomer->set_enabled(false);  // no longer a member: notifying with it is refused
    EXPECT_THROW(group->NotifyToggleOn(newcomer), managed::ManagedException);
    EXPECT_THROW(group->NotifyToggleOn(nullptr), managed::ManagedException);
    // The member went off when the newcomer joined, so this is a real change that the group acts
    // on. The newcomer keeps its state because it is no longer among the toggles the group
    // switches off.
    member->set_isOn(true);
    EXPECT_TRUE(newcomer->get_isOn());
}
}  // namespace
}  // namespace uitest
