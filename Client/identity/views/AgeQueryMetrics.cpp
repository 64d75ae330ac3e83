/*
 * Serves the dialog's sizes from one mutable table guarded by a mutex, while a constant copy
 * allows the reset. Readers get phone values until scaling has run on a tablet, so scale before
 * laying anything out; an index out of range reads as 0.
 */
#include "Client/identity/views/AgeQueryMetrics.h"

#include <mutex>

#include "Client/identity/views/SUtils.h"

namespace svc {

namespace {

const uint16_t kPhone[kAgeQueryMetricCount] = {8, 10, 12, 22, 10, 20, 18, 30, 114, 34, 6, 8, 10, 10, 6, 6};

std::mutex g_metricsMutex;
uint16_t g_metrics[kAgeQueryMetricCount] = {8, 10, 12, 22, 10, 20, 18, 30, 114, 34, 6, 8, 10, 10, 6, 6};
bool g_scaled = false;

}

uint16_t ageQueryMetric(AgeQueryMetric metric)
{
    std::lock_guard<std::mutex> lock(g_metricsMutex);
    return metric >= 0 && metric < kAgeQueryMetricCount ? g_metrics[metric] : 0;
}

void scaleAgeQueryMetricsOnce()
{
    std::lock_guard<std::mutex> lock(g_metricsMutex);
    if (g_scaled)
        return;
    g_scaled = true;
    if (!SUtils::isTablet())
        return;
    // The cast would drop a fraction, but the table's values are even: 114 becomes exactly 171.
    for (uint16_t& value : g_metrics)
        value = static_cast<uint16_t>(static_cast<float>(value) * 1.5f);
}

void resetAgeQueryMetrics()
{
    std::lock_guard<std::mutex> lock(g_metricsMutex);
    for (int i = 0; i < kAgeQueryMetricCount; ++i)
        g_metrics[i] = kPhone[i];
    g_scaled = false;
}

}
