#include "Game/Contraption/AchievementReporter.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Services/AchievementThresholdTable.h"
#include "Platform/Managed/DynamicCast.h"

MANAGED_REGISTER(Game::AchievementReporter, Game::kGameImage, "", "AchievementReporter")
{
    MANAGED_FIELD(platform).Private();
    MANAGED_METHOD(SetPlatform);
    MANAGED_METHOD(ReportProgress);
    MANAGED_METHOD(ReportProgressChecked);
    MANAGED_METHOD(ReportScore);
    MANAGED_METHOD(IsSignedIn);
    MANAGED_METHOD(LoadLeaderboards);
    MANAGED_METHOD(LoadScores);
    MANAGED_METHOD(SignIn);
    MANAGED_METHOD(ShowAchievements);
    MANAGED_METHOD(ShowPlatformUI);
    MANAGED_METHOD(CloseView);
    MANAGED_METHOD(IsViewShowing);
}

namespace Game
{
void AchievementReporter::SetPlatform(managed::Ref<managed::Object> platformObject)
{
    if (managed::Ref<AchievementReporter> reporter = get_Instance())
        reporter->platform = std::move(platformObject);
}

AchievementPlatform* AchievementReporter::Platform() const
{
    return platform ? dynamic_cast<AchievementPlatform*>(platform.Get()) : nullptr;
}

void AchievementReporter::ReportProgress(managed::Ref<managed::String> id, double progress)
{
    if (AchievementPlatform* target = Platform())
        target->ReportProgress(std::move(id), progress);
}

bool AchievementReporter::ReportProgressChecked(managed::Ref<managed::String> id, managed::Ref<ThresholdCheck> check,
                                                double progress)
{
    if (!Platform() || !check)
        return false;
    int32_t threshold = 0;
    try
    {
        threshold = AchievementThresholdTable::get_Instance()->GetThreshold(id);
    }
    catch (const managed::ManagedException& error)
    {
        if (!managed::As<AchievementThresholdMissing>(error.GetException()))
            throw;
        return false;
    }
    if (!check->Invoke(threshold))
        return false;
    ReportProgress(std::move(id), progress);
    return true;
}

void AchievementReporter::ReportScore(managed::Ref<managed::String> leaderboard, int64_t score,
                                      managed::Ref<ScoreReported> callback)
{
    AchievementPlatform* target = Platform();
    if (target)
        target->SubmitScore(std::move(leaderboard), score);
    if (callback)
        callback->Invoke(target != nullptr);
}

bool AchievementReporter::IsSignedIn()
{
    AchievementPlatform* target = Platform();
    return target && target->IsSignedIn();
}

void AchievementReporter::LoadLeaderboards()
{
    if (AchievementPlatform* target = Platform())
        target->LoadLeaderboards();
}

void AchievementReporter::LoadScores(managed::Ref<managed::String> board)
{
    if (AchievementPlatform* target = Platform())
        target->LoadScores(std::move(board));
}

void AchievementReporter::SignIn()
{
    if (AchievementPlatform* target = Platform())
        target->SignIn();
}

void AchievementReporter::ShowAchievements()
{
    if (AchievementPlatform* target = Platform())
        target->ShowAchievements();
}

void AchievementReporter::ShowPlatformUI()
{
    if (AchievementPlatform* target = Platform())
        target->ShowLeaderboards();
}

void AchievementReporter::CloseView()
{
    if (AchievementPlatform* target = Platform())
        target->HidePanels();
}

bool AchievementReporter::IsViewShowing()
{
    AchievementPlatform* target = Platform();
    return target && target->AnyPanelOpen();
}
}  // namespace Game
