#pragma once
// The scripting bridge's test environment: the object model with the script classes registered
// once per process, a script manager whose assemblies are the engine's core classes and the test
// scripts, a delayed-call manager and a clock the test advances, and behaviours on game objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameTimeSource.h"
#include "TestSupport/Log/LogMessageCapture.h"

class GameObject;
class MonoManager;

namespace bridgetest
{
// Registers the engine classes the bridge needs and runs their callbacks, once.
void StartBridgeOnce();

// What the test scripts recorded, in order.
std::vector<std::string>& Events();

class TestClock : public GameTimeSource
{
public:
    double GetCurTime() const override { return time; }
    int GetFrameCount() const override { return frame; }
    double time = 0;
    int frame = 0;
};

class BridgeTest : public ::testing::Test
{
protected:
    BridgeTest();
    ~BridgeTest() override;

    // A script component of the class on a new active game object, awoken as when added.
    MonoBehaviour* AddScript(managed::Class* scriptClass, const char* name = "Host");
    // One frame's delayed-call passes that coroutines use: frame start, after update, end of frame.
    void RunFrame(double seconds = 0.02);
    void RunDelayedCalls(int mask);
    std::vector<std::string> EventsWithPrefix(const std::string& prefix) const;

    TestClock m_Clock;
    MonoManager* m_Manager = nullptr;
    Object* m_DelayedCalls = nullptr;
    LogMessageCapture m_Log;
    std::vector<int> m_Created;
};
}  // namespace bridgetest
