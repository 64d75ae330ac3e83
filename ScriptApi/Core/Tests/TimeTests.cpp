/*
 * Checks that Time's properties reach functions registered under the engine's call names, and that
 * damping takes its default time step from the same place as Time. The fakes return fixed values,
 * apart from the time scale, which is stored.
 */
#include <gtest/gtest.h>

#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "Runtime/Mono/InternalCalls.h"

using namespace ZelvoEngine;

namespace {
// Written by the fake setter and read by the fake getter, so a set value can be read back.
float s_FakeScale = 1;
float FakeDeltaTime() { return 0.25f; }
float OtherFakeDeltaTime() { return 1000; }
float FakeTimeScale() { return s_FakeScale; }
void FakeSetTimeScale(float value) { s_FakeScale = value; }
int32_t FakeFrameCount() { return 42; }

const bool s_TimeCallsRegistered = [] {
    RegisterInternalCall("ZelvoEngine.Time::get_deltaTime", &FakeDeltaTime);
    RegisterInternalCall("ZelvoEngine.Time::get_timeScale", &FakeTimeScale);
    RegisterInternalCall("ZelvoEngine.Time::set_timeScale", &FakeSetTimeScale);
    RegisterInternalCall("ZelvoEngine.Time::get_frameCount", &FakeFrameCount);
    return true;
}();
}  // namespace

TEST(TimeTest, PropertiesForwardAndDeltaTimeSharesItsSlotWithTheDampingFunctions) {
    ASSERT_TRUE(s_TimeCallsRegistered);
    EXPECT_EQ(Time::get_deltaTime(), 0.25f);
    // Once resolved, the slot keeps its function: a later registration does not reach it.
    RegisterInternalCall("ZelvoEngine.Time::get_deltaTime", &OtherFakeDeltaTime);
    float velocity = 0;
    float expectedVelocity = 0;
    // The left call takes its time step from the slot, the right one is given 0.25. A step of 1000
    // from the later registration would make them differ.
    EXPECT_EQ(Mathf::DampTowards(0, 1, velocity, 0.5f), Mathf::DampTowards(0, 1, expectedVelocity, 0.5f, INFINITY, 0.25f));
    EXPECT_EQ(velocity, expectedVelocity);
    RegisterInternalCall("ZelvoEngine.Time::get_deltaTime", &FakeDeltaTime);

    Time::set_timeScale(0.5f);
    EXPECT_EQ(Time::get_timeScale(), 0.5f);
    EXPECT_EQ(Time::get_frameCount(), 42);
}
