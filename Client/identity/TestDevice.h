#pragma once
// Test devices: marks the device as a named test device of the application
// on the server ("session" "1" "apps/<client id>/test_devices"), removes the
// mark, and writes log lines straight to the device's server log. Results
// arrive on the thread that pumps the event queue; none after destruction.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace svc {

class Identity;

class TestDevice
{
public:
    using Result = std::function<void(bool success)>;

    // The identity is not owned and must outlive the requests.
    explicit TestDevice(Identity* identity);
    virtual ~TestDevice();
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    // Each on a thread of its own; the callback gets true on success.
    void registerDevice(const std::string& name, const Result& callback);
    void unregisterDevice(const std::string& name, const Result& callback);
    // Does nothing here; the bindings pass results on to script code through it.
    virtual void onDeviceResult(const Result* callback, bool result);

    // The id of this device's identifier, which is taken once per process.
    static std::string getTestDeviceId();
    // The next getTestDeviceId takes the device identifier again: for a process that moves to a
    // new application home with another identifier (each test gets one).
    static void forgetKeptDeviceIdentifier();
    // Sends the message to the server logger while it is active. Messages
    // from outside (script code) come this way, never as a format.
    static void logMessage(const std::string& tag, int32_t level, const std::string& message);
    static void log(const std::string& tag, int32_t level, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

    class Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

// The first six characters of the URL-safe base 64 of the identifier's CRC-32,
// least significant byte first ("abc" gives "wkEkNQ").
std::string testDeviceIdOf(const std::string& deviceIdentifier);

}
