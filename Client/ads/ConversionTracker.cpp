/*
 * Takes the report from NotReported through Reporting to Reported, or back to NotReported on
 * failure. track starts a thread that runs sendConversionEvent, and the result returns as a posted
 * event to complete, which sets the state. g_reportThread owns the thread, and setting it to null
 * is how this code waits for a running report. g_generation ties a completion to the period
 * between two forget calls in which its report began.
 */
#include "Client/ads/ConversionTracker.h"

#include <atomic>
#include <cstdlib>
#include <functional>

#include "Client/ads/AdParameters.h"
#include "Client/ads/AdsRequest.h"
#include "Client/ads/Config.h"
#include "Client/core/Body.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/IdentityBase.h"
#include "Client/identity/Identity.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/util/RegistryAccessor.h"

namespace svc {
namespace ads {

namespace {

const char* const ConversionTag = "Ads/ConversionTracker";

// Read by the report thread's completion and by track; atomics, as the
// completion may be queued while a reset runs.
std::atomic<int32_t> g_state(ConversionTracker::NotReported);
// A report started at 0 carries 0 in its completion. If forget has raised this to 1 meanwhile,
// complete sees the difference and does nothing.
std::atomic<int32_t> g_generation(0);
lang::Ptr<lang::Thread> g_reportThread;

bool alreadyReported()
{
    util::RegistryAccessor registry;
    return util::RegistryAccessor::getRegistry()["ads"].hasKey("conversionTracked");
}

// A report still running when the process exits is waited for before the
// event it posts its completion to is destroyed.
void joinReportAtExit()
{
    g_reportThread = nullptr;
}

void complete(int32_t generation, ConversionTracker::ConversionState result)
{
    // A stale completion must not touch the thread pointer either, as that may already belong to a
    // newer report.
    if (generation != g_generation.load())
        return;
    g_reportThread = nullptr;
    g_state = result;
}

}

void ConversionTracker::track(Identity* identity)
{
    if (g_state.load() != NotReported)
        return;
    if (identity == nullptr)
    {
        const char* message = "Identity parameter cannot be null";
        lang::log::write(ConversionTag, lang::log::Error, "%s", message);
        throw Exception(message);
    }
    try
    {
        if (alreadyReported())
        {
            g_state = Reported;
            return;
        }
    }
    catch (const std::exception& e)
    {
        // A registry that cannot be read does not stop the report: the code goes on and sends it,
        // even though an earlier one may have been recorded.
        lang::log::write(ConversionTag, lang::log::Warning, "Failed to read registry: %s", e.what());
    }
    // Set before the thread is made, so a further track returns at its first check while the
    // report runs.
    g_state = Reporting;
    // The static is initialized once, so the exit handler is registered once however many reports
    // are started.
    static const bool s_joinsAtExit = std::atexit(&joinReportAtExit) == 0;
    (void)s_joinsAtExit;
    try
    {
        // The thread keeps the identity alive: the service that lent it may go first.
        const lang::Ptr<IdentityBase> held(identity->getIdentityBase());
        // Read here and not on the new thread, where a forget in between would go unnoticed.
        const int32_t generation = g_generation.load();
        g_reportThread = new lang::Thread(lang::Functor([held, generation]() {
                                              const ConversionState result = sendConversionEvent(*held);
                                              const std::function<void()> completion = [generation, result]() {
                                                  complete(generation, result);
                                              };
                                              // Posted rather than called directly: complete
                                              // releases g_reportThread, and on the report thread
                                              // itself that would mean waiting for its own end.
                                              lang::event::post(lang::event::processEvent, completion);
                                          }),
                                          true);
    }
    catch (const std::exception& e)
    {
        // No thread runs and no completion will come, so the state is put back here to let the
        // next track try again.
        g_state = NotReported;
        lang::log::write(ConversionTag, lang::log::Warning, "Failed to spawn a thread: %s", e.what());
    }
}

ConversionTracker::ConversionState ConversionTracker::sendConversionEvent(IdentityBase& identity)
{
    try
    {
        AdsRequest request("track/download");
        FormParams parameters;
        Config::appendDeviceIdentifier(parameters);
        const StringMap device = Config::getDeviceParameters();
        if (!device.empty())
            appendFormParam(parameters, "cs", jsonObjectText(device));
        request.setBody(FormDataBody(parameters));
        // The registry is marked only after this call returns; an exception from it skips the
        // lines below and ends as NotReported.
        HttpClientScope().sendRequest(identity, request, IdentityBase::DeviceTokenFallback, false);
        util::RegistryAccessor registry;
        util::RegistryAccessor::getRegistry()["ads"]["conversionTracked"] = true;
        registry.save();
        return Reported;
    }
    catch (const std::exception& e)
    {
        lang::log::write(ConversionTag, lang::log::Warning, "Failed: %s", e.what());
    }
    return NotReported;
}

ConversionTracker::ConversionState ConversionTracker::getState()
{
    return static_cast<ConversionState>(g_state.load());
}

void ConversionTracker::finishReport() { g_reportThread = nullptr; }

void ConversionTracker::forget()
{
    // Raised before the wait, so the completion that the ending thread posts is already out of
    // date when the event queue runs it.
    ++g_generation;
    g_reportThread = nullptr;
    g_state = NotReported;
}

}
}
