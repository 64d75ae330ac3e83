/*
 * Holds the client's process-wide state and passes the application's signals on to the event
 * queue, the listeners and the log sinks. The application calls update each frame, which runs the
 * posted calls; onResume restarts the time measurement that update relies on. The shared values
 * are atomics, while the stdout logger has a mutex because it is created and destroyed on demand.
 */
#include "Client/core/Cloud.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "Client/core/HttpClient.h"
#include "Client/core/QuillonLogger.h"
#include "Client/core/StdoutLogger.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Platform/UIKit/Bundle.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

const int32_t FallbackNetworkTimeout = 30000;
// In seconds, unlike the time-out above, which is in milliseconds.
const float LongestStep = 0.2f;

std::atomic<int64_t> g_lastUpdateMillis(0);
std::atomic<bool> g_defaultPathsSet(false);
std::atomic<Cloud::OpenUrlHook> g_openUrlHook(nullptr);

std::mutex g_stdoutMutex;
std::unique_ptr<framework::StdoutLogger> g_stdoutLogger;

// Made on first use, destroyed at exit.
QuillonLogger& sink()
{
    static QuillonLogger logger;
    return logger;
}

}

const char* const Cloud::ServerProduction = "https://api.tamber.example";
const char* const Cloud::ServerTestA = "https://test-a.tamber.example";
const char* const Cloud::ServerTestB = "https://test-b.tamber.example";

lang::event::Event<void()> Cloud::resumeEvent;
lang::event::Event<void()> Cloud::pauseEvent;
lang::event::Event<void()> Cloud::spareEvent;
lang::event::Event<void(std::string)> Cloud::applicationStringEvent;
lang::event::Event<void(std::string)> Cloud::urlOpenedEvent;

Cloud::AppMetaData::AppMetaData(const std::string& publisherName, const std::string& productName)
    : publisherName(publisherName), productName(productName)
{
}

Cloud::AppMetaData::AppMetaData(const std::string& absolutePath) : absolutePath(absolutePath) {}

void Cloud::initialize(const std::string& publisherName, const std::string& productName)
{
    initDefaultPaths(AppMetaData(publisherName, productName));
}

void Cloud::initialize(const std::string& absolutePath)
{
    initDefaultPaths(AppMetaData(absolutePath));
}

void Cloud::initDefaultPaths(const AppMetaData& metaData)
{
    lang::log::write("Core/Cloud", lang::log::Info, "initDefaultPaths - publisherName :%s, productName :%s, absolutePath :%s",
                     metaData.publisherName.c_str(), metaData.productName.c_str(), metaData.absolutePath.c_str());
    // The exchange lets exactly one call through, even when several threads arrive together. The
    // names and path in the metadata are only logged; the folders come from the platform.
    if (g_defaultPathsSet.exchange(true))
        return;
    io::setAppDataPath(uikit::GetUserDirectory(uikit::kDocumentDirectory));
    std::string caches = uikit::GetUserDirectory(uikit::kCachesDirectory);
    // The cache path gets a closing slash, but an empty one stays empty rather than becoming the
    // root folder.
    if (!caches.empty() && caches.back() != '/')
        caches += "/";
    io::setCachePath(caches);
    io::setResourcePath(uikit::Bundle::Main().GetPath());
}

void Cloud::update()
{
    const int64_t now = lang::getMonotonicMillis();
    float elapsed = static_cast<float>(now - g_lastUpdateMillis.load()) * 0.001f;
    // Time beyond the limit is dropped, not caught up later: a 16 ms frame advances the queue by
    // 0.016, a 5 second stall by 0.2. The first update without a resume is measured from 0 and
    // normally hits this limit.
    if (elapsed > LongestStep)
        elapsed = LongestStep;
    if (elapsed <= 0.0f)
        elapsed = 0.0f;
    lang::event::process(elapsed);
    // Stores the time taken before the calls ran, so the time they used counts towards the next
    // step.
    g_lastUpdateMillis.store(now);
}

void Cloud::onResume()
{
    // Set before the listeners run, so the time in the background is not counted by the next
    // update.
    g_lastUpdateMillis.store(lang::getMonotonicMillis());
    lang::event::call(resumeEvent);
}

void Cloud::onPause()
{
    lang::event::call(pauseEvent);
}

void Cloud::signalSpareEvent()
{
    lang::event::call(spareEvent);
}

void Cloud::signalApplicationString(const std::string& text)
{
    lang::event::call(applicationStringEvent, text);
}

void Cloud::handleOpenUrl(const std::string& url, const std::string& sourceApplication)
{
    // Loaded once, so a hook cleared by another thread between the test and the call cannot become
    // a null call. Only the hook learns the source application; the event carries just the URL.
    const OpenUrlHook hook = g_openUrlHook.load();
    if (hook != nullptr)
        hook(url, sourceApplication);
    lang::event::call(urlOpenedEvent, url);
}

void Cloud::setOpenUrlHook(OpenUrlHook hook)
{
    g_openUrlHook.store(hook);
}

void Cloud::setLogHandler(LogHandler handler)
{
    QuillonLogger& logger = sink();
    // Registers the sink before the handler is set. getLogHandler creates the sink if need be but
    // does not register it.
    logger.registerOnce();
    logger.setHandler(handler);
}

Cloud::LogHandler Cloud::getLogHandler()
{
    return sink().getHandler();
}

void Cloud::enableStdoutLogging()
{
    std::lock_guard<std::mutex> lock(g_stdoutMutex);
    // A repeated call keeps the existing logger; its existence is what isStdoutLoggingEnabled
    // reports.
    if (!g_stdoutLogger)
        g_stdoutLogger = std::make_unique<framework::StdoutLogger>();
}

void Cloud::disableStdoutLogging()
{
    std::lock_guard<std::mutex> lock(g_stdoutMutex);
    g_stdoutLogger.reset();
}

bool Cloud::isStdoutLoggingEnabled()
{
    std::lock_guard<std::mutex> lock(g_stdoutMutex);
    return g_stdoutLogger != nullptr;
}

void Cloud::inertHook(const std::string&, const std::string&, const std::map<std::string, std::string>&) {}

void Cloud::setNetworkTimeout(int32_t milliseconds)
{
    // The value becomes HttpClient's default and is not kept here, so the getter reads it back
    // from there.
    HttpClient::setDefaultTimeout(milliseconds > 0 ? milliseconds : FallbackNetworkTimeout);
}

int32_t Cloud::getNetworkTimeout()
{
    return HttpClient::getDefaultTimeout();
}

std::string Cloud::getDefaultDistributionChannel()
{
    return "Apple";
}

}
