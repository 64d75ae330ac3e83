#pragma once
// The client's static face towards the application: setting up its folders,
// pumping its event queue once per frame, reporting the application's
// foreground, background and opened URLs, routing its log lines, and the
// default network time-out. update, onResume, onPause and handleOpenUrl are
// called on the game's thread; the events' listeners run there.

#include <cstdint>
#include <map>
#include <string>

#include "Quillon/source/lang/Event.h"

namespace svc {

class Cloud
{
public:
    struct AppMetaData
    {
        AppMetaData(const std::string& publisherName, const std::string& productName);
        explicit AppMetaData(const std::string& absolutePath);

        std::string publisherName;
        std::string productName;
        std::string absolutePath;
    };

    // The service roots the game may choose from as its server URL.
    static const char* const ServerProduction;
    static const char* const ServerTestA;
    static const char* const ServerTestB;

    static lang::event::Event<void()> resumeEvent;
    static lang::event::Event<void()> pauseEvent;
    static lang::event::Event<void()> spareEvent;
    static lang::event::Event<void(std::string)> urlOpenedEvent;
    // An application event carrying a text; no service of the client listens to it.
    static lang::event::Event<void(std::string)> applicationStringEvent;

    static void initialize(const std::string& publisherName, const std::string& productName);
    static void initialize(const std::string& absolutePath);
    // Logs the metadata; the first call sets the framework's folders from the
    // application's documents and caches folders and its bundle; later calls
    // only log.
    static void initDefaultPaths(const AppMetaData& metaData);

    // Runs the posted calls that are due, advancing the queue by the time since
    // the last update or resume, at most 0.2 seconds.
    static void update();
    static void onResume();
    static void onPause();
    static void signalSpareEvent();
    static void signalApplicationString(const std::string& text);
    // Hands the URL to the social services (through the hook they install),
    // then calls urlOpenedEvent with it.
    static void handleOpenUrl(const std::string& url, const std::string& sourceApplication);

    // Null stops the output. The function is called with each line while the
    // sink's lock is held: it must not log or change the handler itself.
    using LogHandler = void (*)(const char* line);
    static void setLogHandler(LogHandler handler);
    static LogHandler getLogHandler();
    static void enableStdoutLogging();
    static void disableStdoutLogging();
    static bool isStdoutLoggingEnabled();

    static void inertHook(const std::string& first, const std::string& second,
                          const std::map<std::string, std::string>& values);

    // Stores the value, or 30000 for 0 or less.
    static void setNetworkTimeout(int32_t milliseconds);
    static int32_t getNetworkTimeout();

    // "Apple": the distribution channel when the application names none.
    static std::string getDefaultDistributionChannel();

    // How an opened URL reaches the social services, which stand above this
    // library and install the hook; null for none.
    using OpenUrlHook = void (*)(const std::string& url, const std::string& sourceApplication);
    static void setOpenUrlHook(OpenUrlHook hook);
};

}
