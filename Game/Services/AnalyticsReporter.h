#pragma once
// AnalyticsReporter: the game's analytics events, a name and text parameters each. The events go
// to the installed sender (the cloud client's app tracking once it is linked); with none installed
// nothing is sent. Main thread only.
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace Game
{
class AnalyticsReporter final : public managed::Object
{
    MANAGED_CLASS(AnalyticsReporter, managed::Object)
public:
    using Parameters = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<managed::String>>;
    using Sender = managed::Delegate<void(managed::Ref<managed::String>, managed::Ref<Parameters>)>;

    static managed::Ref<Sender> sender;

    static void LogEvent(managed::Ref<managed::String> name, managed::Ref<Parameters> parameters);
    static void LogSimpleEvent(managed::Ref<managed::String> name);
};
}  // namespace Game
