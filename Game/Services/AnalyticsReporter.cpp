#include "Game/Services/AnalyticsReporter.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::AnalyticsReporter, Game::kGameImage, "", "AnalyticsReporter")
{
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(sender);
    MANAGED_METHOD(LogEvent);
    MANAGED_METHOD(LogSimpleEvent);
}

namespace Game
{
managed::Ref<AnalyticsReporter::Sender> AnalyticsReporter::sender;

void AnalyticsReporter::LogEvent(managed::Ref<managed::String> name, managed::Ref<Parameters> parameters)
{
    if (managed::Ref<Sender> to = sender)
        to->Invoke(std::move(name), std::move(parameters));
}

void AnalyticsReporter::LogSimpleEvent(managed::Ref<managed::String> name)
{
    LogEvent(std::move(name), nullptr);
}
}  // namespace Game
