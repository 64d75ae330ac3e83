#include "Bindings/native/BindingShutdown.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "Bindings/native/ServiceKeeper.h"
#include "Bindings/native/ServiceRegistry.h"
#include "Client/ads/ConversionTracker.h"

namespace svc::bind {

namespace {

std::mutex& stepsMutex() {
    static std::mutex s_Mutex;
    return s_Mutex;
}

std::vector<ShutdownStep>& steps() {
    static std::vector<ShutdownStep> s_Steps;
    return s_Steps;
}

}  // namespace

void addShutdownStep(ShutdownStep step) {
    std::lock_guard<std::mutex> lock(stepsMutex());
    if (std::find(steps().begin(), steps().end(), step) == steps().end()) steps().push_back(step);
}

void shutdown() {
    std::vector<ShutdownStep> toRun;
    {
        std::lock_guard<std::mutex> lock(stepsMutex());
        toRun = steps();
    }
    for (auto step = toRun.rbegin(); step != toRun.rend(); ++step) (*step)();
    ServiceKeeper::forgetAll();
    ServiceRegistry::destroyAll();
    // The ads' install report runs on a thread of its own and posts to the event queue.
    ads::ConversionTracker::finishReport();
}

}  // namespace svc::bind
