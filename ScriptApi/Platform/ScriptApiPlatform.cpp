/*
 * Gathers the class descriptors of the platform part of the script API in one list. Naming each
 * class here refers to the object file that registers it, which is what brings that file into the
 * link. The function has to be called by the program for this to take effect, and calling it again
 * just returns the same list.
 */
#include "ScriptApi/Platform/ScriptApiPlatform.h"

#include "ScriptApi/Platform/AchievementInfo.h"
#include "ScriptApi/Platform/AchievementProgress.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Platform/GameCenterPlatform.h"
#include "ScriptApi/Platform/GameCenterRecords.h"
#include "ScriptApi/Platform/GcLeaderboard.h"
#include "ScriptApi/Platform/LocalPlayer.h"
#include "ScriptApi/Platform/ScoreBoard.h"
#include "ScriptApi/Platform/ScoreEntry.h"
#include "ScriptApi/Platform/SocialFacade.h"
#include "ScriptApi/Platform/WWW.h"
#include "ScriptApi/Platform/WebForm.h"
#include "ScriptApi/Platform/iPhone.h"

// The reference is to a function-local static, so it stays valid after the call and the caller
// must not free it. The list is built on the first call, and C++ guarantees that this happens once
// even when threads race to it.
const std::vector<managed::Class*>& RegisterScriptApiPlatformClasses()
{
    // Classes and interfaces supply their descriptor through StaticClass. Enums, and value types
    // such as ScoreRange, are looked up with ClassOf instead. A class added to this part of the
    // API needs its own entry, or it may be missing from both the link and the returned list.
    static const std::vector<managed::Class*> s_Classes = {
        ZelvoEngine::Application::StaticClass(),
        ZelvoEngine::iPhone::StaticClass(),
        ZelvoEngine::TextFormat::StaticClass(),
        ZelvoEngine::CodeLoader::StaticClass(),
        ZelvoEngine::WWW::StaticClass(),
        ZelvoEngine::WebForm::StaticClass(),
        ZelvoEngine::WebEncoding::StaticClass(),
        managed::ClassOf<ZelvoEngine::SocialPlatforms::PlayerScope>(),
        managed::ClassOf<ZelvoEngine::SocialPlatforms::BoardTimeScope>(),
        managed::ClassOf<ZelvoEngine::SocialPlatforms::ScoreRange>(),
        ZelvoEngine::SocialPlatforms::IPlayerProfile::StaticClass(),
        ZelvoEngine::SocialPlatforms::ILocalPlayer::StaticClass(),
        ZelvoEngine::SocialPlatforms::IAchievementProgress::StaticClass(),
        ZelvoEngine::SocialPlatforms::IAchievementInfo::StaticClass(),
        ZelvoEngine::SocialPlatforms::IScoreEntry::StaticClass(),
        ZelvoEngine::SocialPlatforms::IScoreBoard::StaticClass(),
        ZelvoEngine::SocialPlatforms::ISocialService::StaticClass(),
        ZelvoEngine::SocialPlatforms::PlayerProfile::StaticClass(),
        ZelvoEngine::SocialPlatforms::LocalPlayer::StaticClass(),
        ZelvoEngine::SocialPlatforms::AchievementProgress::StaticClass(),
        ZelvoEngine::SocialPlatforms::AchievementInfo::StaticClass(),
        ZelvoEngine::SocialPlatforms::ScoreEntry::StaticClass(),
        ZelvoEngine::SocialPlatforms::ScoreBoard::StaticClass(),
        ZelvoEngine::SocialPlatforms::SocialFacade::StaticClass(),
        managed::ClassOf<ZelvoEngine::SocialPlatforms::GameCenter::GcUserProfileData>(),
        managed::ClassOf<ZelvoEngine::SocialPlatforms::GameCenter::GcAchievementDescriptionData>(),
        managed::ClassOf<ZelvoEngine::SocialPlatforms::GameCenter::GcAchievementData>(),
        managed::ClassOf<ZelvoEngine::SocialPlatforms::GameCenter::GcScoreData>(),
        ZelvoEngine::SocialPlatforms::GameCenter::GcLeaderboard::StaticClass(),
        ZelvoEngine::SocialPlatforms::GameCenter::GameCenterPlatform::StaticClass(),
    };
    return s_Classes;
}
