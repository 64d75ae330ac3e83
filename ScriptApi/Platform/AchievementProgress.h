/*
 * Carries the state of an achievement for one player and exposes it through IAchievementProgress.
 * The interface lets callers change the identifier and the percentage, while completion, hidden
 * state and report date have getters alone and are set through New or the public fields.
 */
#pragma once
// ZelvoEngine.SocialPlatforms.AchievementProgress: the player's progress on one achievement, in
// percent.
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Platform/SocialInterfaces.h"

namespace ZelvoEngine::SocialPlatforms
{
class AchievementProgress final : public managed::Object, public IAchievementProgress
{
    MANAGED_CLASS(AchievementProgress, managed::Object)
public:
    // Plain UTF-8 text, not a managed string, so it can be a compile-time constant.
    static constexpr const char* kDefaultIdentifier = "unknown";

    bool isCompleted = false;
    bool isHidden = false;
    managed::DateTime lastReportedDate;
    managed::Ref<managed::String> identifier;
    double percentComplete = 0.0;

    // The default identifier at 0 percent.
    void Construct();
    // The longer form takes the completion flag from the caller beside the percentage; the shorter
    // one below supplies fixed values for the last three arguments.
    static managed::Ref<AchievementProgress> New(managed::Ref<managed::String> identifier, double percent,
                                                 bool isCompleted, bool isHidden, managed::DateTime lastReportedDate);
    // Neither completed nor hidden, last reported at the earliest date there is.
    static managed::Ref<AchievementProgress> New(managed::Ref<managed::String> identifier, double percent);

    managed::Ref<managed::String> get_identifier() override { return identifier; }
    void set_identifier(managed::Ref<managed::String> value) override { identifier = std::move(value); }
    double get_percentComplete() override { return percentComplete; }
    // Stores the number as given: there is no range check, and isCompleted stays as it was even at
    // 100.
    void set_percentComplete(double value) override { percentComplete = value; }
    bool get_isCompleted() override { return isCompleted; }
    bool get_isHidden() override { return isHidden; }
    managed::DateTime get_lastReportedDate() override { return lastReportedDate; }

    managed::Ref<managed::String> ToString() override;
};
}  // namespace ZelvoEngine::SocialPlatforms
