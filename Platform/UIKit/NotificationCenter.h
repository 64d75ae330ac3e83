#pragma once
// Named notifications posted on the main thread to every observer of the name
// (optionally only for one sending object). An observer is any address that
// identifies it for removal.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace uikit
{
struct Notification
{
    std::string name;
    const void* object = nullptr;
    std::map<std::string, std::string> userInfo;
};

class NotificationCenter
{
public:
    typedef std::function<void(const Notification&)> Handler;

    static NotificationCenter& Default();

    // A null object filter accepts every sender.
    void AddObserver(const void* observer, const std::string& name, Handler handler, const void* object = nullptr);
    void RemoveObserver(const void* observer);
    void RemoveObserver(const void* observer, const std::string& name);
    // Observers added while the notification is delivered hear the next one.
    void Post(const Notification& notification);
    void Post(const std::string& name, const void* object);
    size_t GetObserverCount() const { return m_Entries.size(); }

private:
    struct Entry
    {
        const void* observer;
        std::string name;
        const void* object;
        Handler handler;
        uint64_t id;
    };
    std::vector<Entry> m_Entries;
    uint64_t m_NextID = 0;
};

// Names of the application's life-cycle notifications.
extern const char* const kApplicationDidFinishLaunchingNotification;
extern const char* const kApplicationDidBecomeActiveNotification;
extern const char* const kApplicationWillResignActiveNotification;
extern const char* const kApplicationDidEnterBackgroundNotification;
extern const char* const kApplicationWillEnterForegroundNotification;
extern const char* const kApplicationWillTerminateNotification;
extern const char* const kApplicationDidReceiveMemoryWarningNotification;
extern const char* const kApplicationSignificantTimeChangeNotification;
extern const char* const kApplicationWillChangeStatusBarFrameNotification;
extern const char* const kApplicationWillChangeStatusBarOrientationNotification;
}  // namespace uikit
