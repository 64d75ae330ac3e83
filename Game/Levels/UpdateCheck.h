#pragma once
// UpdateCheck: reads the remote configuration text fetched at start-up ("{key: value, ...}"),
// compares the installed, latest and required application versions and keeps the update status:
// -1 no usable configuration, 0 up to date (or the device's system is too old for the new
// version), 1 an optional update, 2 a required update within its grace period, 3 a required update
// past its deadline. The deadline is fixed the first time an enabled configuration with a grace
// interval arrives and is kept in the progress store until the installed version is current again.
#include <cstdint>
#include <string>

#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Time/DateTime.h"

namespace Game
{
class UpdateCheck final : public managed::Object
{
    MANAGED_CLASS(UpdateCheck, managed::Object)
public:
    static constexpr const char* kGenderOptionalKey = "genderOptional";
    static constexpr const char* kAgeQueryCancellableKey = "ageQueryCancellable";
    static constexpr const char* kUpdateCheckEnabledKey = "updateCheck";
    static constexpr const char* kGraceIntervalKey = "graceInterval";
    static constexpr const char* kLatestVersionKey = "latestVersion";
    static constexpr const char* kRequiredVersionKey = "requiredVersion";
    static constexpr const char* kMinOsVersionKey = "minOsVersion";
    static constexpr const char* kMinOsVersionOtherKey = "minOsVersionOther";
    // The version compared when there is no game configuration.
    static constexpr const char* kDefaultVersion = "1.0.0";
    // The progress key the debug panel sets to force a status (0 to 3) once in a development build.
    static constexpr const char* kUpdateStatusOverrideKey = "debug_update_status";

    static managed::DateTime deadline;
    // False while no grace interval has been given: a required update then stays within its grace
    // period (status 2) instead of becoming mandatory at once.
    static bool hasDeadline;
    static bool enabled;
    static managed::Ref<managed::String> latestVersion;
    static managed::Ref<managed::String> requiredVersion;
    // Hours, or seconds under the configuration's test timings; -1 until the configuration gives one.
    static int32_t graceInterval;
    static managed::Ref<managed::String> minOsVersion;
    static managed::Ref<managed::String> minOsVersionOther;
    static bool ageQueryCancellable;
    static bool genderOptional;
    static int32_t status;

    static int32_t Evaluate(managed::Ref<managed::String> text);
    static void Parse(managed::Ref<managed::String> text);
    static int32_t GetStatus() { return status; }
    static void SetStatus(int32_t value) { status = value; }
    // Whole seconds until the deadline, 0 once it has passed; the largest value while there is none.
    static int32_t GetSecondsUntilDeadline();
    static managed::Ref<managed::String> GetLatestVersion() { return latestVersion; }
    static managed::Ref<managed::String> GetRequiredVersion() { return requiredVersion; }
    static bool IsAgeQueryCancellable() { return ageQueryCancellable; }
    static bool IsGenderRequired() { return !genderOptional; }
    // a.b.c as a * 10000 + b * 100 + c; 0 unless there are exactly three parts (a part that is not a
    // number counts as 0) or when the number does not fit.
    static int32_t ParseVersion(managed::Ref<managed::String> text);
    static int32_t VersionToInt(int32_t a, int32_t b, int32_t c);
    // True when the device's system version is at least `minimum` (missing parts count as 0).
    static bool IsOsAtLeast(managed::Ref<managed::String> minimum);
    // Back to the values of a first start (tests).
    static void Reset();

private:
    static void AssignPair(const std::string& key, const std::string& value);
    static void FixDeadline();
    static void StoreDeadline(managed::DateTime value);
    static bool IsEditor();
};
}  // namespace Game
