/*
 * Checks the path a motion sample takes: a scripted sensor hands it on from its own thread, and
 * the handler given to the manager runs through an operation queue, off the test's thread. Because
 * of those two hops, results are read only after waiting for the sensor and then for the queue.
 * The remaining tests cover what must not start, and how raw SDL readings turn into units of g.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Motion/MotionManager.h"
#include "Platform/Motion/OperationQueue.h"
#include "Platform/Motion/SDLAccelerometer.h"
#include "Platform/Motion/ScriptedAccelerometer.h"

namespace
{
TEST(OperationQueue, RunsOperationsInOrderOnItsOwnThread)
{
    // Both vectors are declared outside the block so that they outlive the queue, whose operations
    // hold references to them.
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    {
        motion::OperationQueue queue;
        for (int index = 0; index < 100; ++index)
            queue.Post([&order, &threads, index] {
                order.push_back(index);
                threads.push_back(std::this_thread::get_id());
            });
        ASSERT_TRUE(queue.WaitUntilIdle(10.0));
        ASSERT_EQ(order.size(), 100u);
        // No wait follows this post: the queue is destroyed at the closing brace, and the size of
        // 101 below holds only if its destructor runs what is pending and joins in before
        // returning.
        queue.Post([&order] { order.push_back(100); });
    }
    // What was posted before the queue went still ran.
    ASSERT_EQ(order.size(), 101u);
    for (int index = 0; index <= 100; ++index)
        EXPECT_EQ(order[static_cast<size_t>(index)], index);
    EXPECT_NE(threads.front(), std::this_thread::get_id());
}

TEST(MotionManager, AccelerometerSamplesReachTheHandlerOnTheQueueUntilStopped)
{
    auto sensor = std::make_shared<motion::ScriptedAccelerometer>();
    motion::OperationQueue queue;
    motion::MotionManager manager(sensor);
    ASSERT_TRUE(manager.IsAccelerometerAvailable());
    EXPECT_FALSE(manager.IsGyroAvailable());
    EXPECT_FALSE(manager.IsDeviceMotionAvailable());

    // The handler writes from another thread, so received and handlerThread are touched under this
    // mutex while updates may still arrive.
    std::mutex mutex;
    std::vector<float> received;
    std::thread::id handlerThread;
    manager.SetAccelerometerUpdateInterval(0.05);
    manager.StartAccelerometerUpdates(queue, [&](const motion::AccelerometerData& data) {
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(data.x);
        handlerThread = std::this_thread::get_id();
    });
    EXPECT_TRUE(manager.IsAccelerometerActive());
    EXPECT_EQ(sensor->GetInterval(), 0.05);
    sensor->Script({{1.0, 0.5f, 0.0f, -1.0f}, {1.1, 0.25f, 0.0f, -1.0f}});
    // The order of the two waits matters. The queue could be idle before the sensor has handed
    // anything on, so waiting for it first would prove nothing.
    ASSERT_TRUE(sensor->WaitUntilDelivered(10.0));
    ASSERT_TRUE(queue.WaitUntilIdle(10.0));
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(received, (std::vector<float>{0.5f, 0.25f}));
        EXPECT_NE(handlerThread, std::this_thread::get_id());
    }

    manager.StopAccelerometerUpdates();
    EXPECT_FALSE(sensor->IsStarted());
    sensor->Script({{1.2, 9.0f, 0.0f, 0.0f}});
    // With a timeout of zero this asks for the present state without blocking: the sample scripted
    // after the stop is still pending, so the answer is false.
    EXPECT_FALSE(sensor->WaitUntilDelivered(0.0)) << "a stopped sensor hands nothing on";
    ASSERT_TRUE(queue.WaitUntilIdle(10.0));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(received.size(), 2u);
}

TEST(MotionManager, NothingStartsWithoutAnAccelerometerOrWithABadInterval)
{
    auto sensor = std::make_shared<motion::ScriptedAccelerometer>(false);
    motion::OperationQueue queue;
    motion::MotionManager manager(sensor);
    // A negative interval is not taken over; the getter still gives 0.01 afterwards.
    manager.SetAccelerometerUpdateInterval(-1.0);
    EXPECT_EQ(manager.GetAccelerometerUpdateInterval(), 0.01);
    manager.StartAccelerometerUpdates(queue, [](const motion::AccelerometerData&) {});
    EXPECT_FALSE(manager.IsAccelerometerActive());
    EXPECT_FALSE(sensor->IsStarted());
}

TEST(SDLAccelerometer, ReadingsBecomeGWithGravityPointingDown)
{
    // Lying face up, SDL2 reports the reaction to gravity along +z.
    const float atRest[3] = {0.0f, 0.0f, 9.80665f};
    const motion::AccelerometerData flat = motion::SDLAccelerometer::FromSensorValues(atRest, 2.5);
    EXPECT_EQ(flat.z, -1.0f);
    EXPECT_EQ(flat.x, 0.0f);
    EXPECT_EQ(flat.timestamp, 2.5);
    // Half of 9.80665 along +x and the whole of it along +y become −0.5 and −1: the reading is
    // divided by standard gravity and its sign flipped.
    const float upright[3] = {4.903325f, 9.80665f, 0.0f};
    const motion::AccelerometerData standing = motion::SDLAccelerometer::FromSensorValues(upright, 0.0);
    EXPECT_EQ(standing.x, -0.5f);
    EXPECT_EQ(standing.y, -1.0f);
}

TEST(SDLAccelerometer, AMachineWithoutOneStartsNothing)
{
    motion::SDLAccelerometer sensor;
    motion::OperationQueue queue;
    // The sensor lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // manager is declared after the sensor and is therefore destroyed before it.
    motion::MotionManager manager(std::shared_ptr<motion::AccelerometerBackend>(&sensor, [](auto*) {}));
    if (sensor.IsAvailable())
        GTEST_SKIP() << "this machine has an accelerometer";
    manager.StartAccelerometerUpdates(queue, [](const motion::AccelerometerData&) {});
    EXPECT_FALSE(manager.IsAccelerometerActive());
}
}  // namespace
