// GameCenterPlatform and GcLeaderboard: thin translations into the shell's Game Center operations
// (strings to UTF-8, the rest unchanged). A script-level GcLeaderboard keeps its native request in
// its first field (null when it has none); the calls here create, replace and free it.
#include <cstring>
#include <string>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/String.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/ScriptingCalls/GameCenterOperations.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"

namespace gamecentercalls_detail
{
// Script calls are forwarded to one shared GameCenterOperations pointer, which starts null and is
// swapped through SetGameCenterOperations. Each forwarding call tests that pointer first, so with
// nothing installed commands do nothing and queries answer false, null or an empty string.
// Leaderboard calls go further: a load releases the request the script object holds, creates a new
// one, stores its address inside the object and then starts the score query on it. Loading and
// Dispose later find the request again through that stored address. RegisterGameCenterCalls binds
// the functions to the script-side method names.
GameCenterOperations* g_Operations = nullptr;

// The first field after the object header.
constexpr size_t kRequestOffset = 16;

// Reads the native pointer out of the script object's memory. A null object reads the same as an
// object without a request, so callers need only one test.
void* GetRequest(managed::Object* self)
{
    if (self == nullptr)
        return nullptr;
    void* request = nullptr;
    // The slot is copied as raw bytes because the script object has no native type here with a
    // field to name. The copy covers one pointer, starting 16 bytes into the object.
    std::memcpy(&request, reinterpret_cast<char*>(self) + kRequestOffset, sizeof(request));
    return request;
}

// Overwrites the slot without looking at what it holds, so a request still stored there must be
// released first. Unlike GetRequest it does not test the object, so self must not be null.
void SetRequest(managed::Object* self, void* request)
{
    std::memcpy(reinterpret_cast<char*>(self) + kRequestOffset, &request, sizeof(request));
}

// Does nothing when the slot is empty, so it can be called repeatedly, and a null object is
// covered by GetRequest.
void ReleaseRequest(managed::Object* self)
{
    if (void* request = GetRequest(self))
    {
        if (g_Operations != nullptr)
            g_Operations->ReleaseLeaderboardRequest(request);
        // Clearing the slot keeps a later Loading, Dispose or load from using the address of a
        // request that has been freed.
        SetRequest(self, nullptr);
    }
}

void GameCenterPlatform_Internal_Authenticate()
{
    if (g_Operations != nullptr)
        g_Operations->Authenticate();
}

bool GameCenterPlatform_Internal_Authenticated() { return g_Operations != nullptr && g_Operations->Authenticated(); }

// The conditional needs one type on both sides, so the fallback is an empty std::string and the
// script receives a string object made from it.
managed::Ref<managed::String> GameCenterPlatform_Internal_UserName()
{
    return CreateScriptingString(g_Operations != nullptr ? g_Operations->UserName() : std::string());
}

managed::Ref<managed::String> GameCenterPlatform_Internal_UserID()
{
    return CreateScriptingString(g_Operations != nullptr ? g_Operations->UserID() : std::string());
}

bool GameCenterPlatform_Internal_Underage() { return g_Operations != nullptr && g_Operations->Underage(); }

// The operations hand back a managed object, which is only put into a Ref here; no wrapper is
// created in this call.
managed::Ref<managed::Object> GameCenterPlatform_Internal_UserImage()
{
    return managed::Ref<managed::Object>(g_Operations != nullptr ? g_Operations->UserImage() : nullptr);
}

void GameCenterPlatform_Internal_LoadFriends()
{
    if (g_Operations != nullptr)
        g_Operations->LoadFriends();
}

void GameCenterPlatform_Internal_LoadAchievementDescriptions()
{
    if (g_Operations != nullptr)
        g_Operations->LoadAchievementDescriptions();
}

void GameCenterPlatform_Internal_LoadAchievements()
{
    if (g_Operations != nullptr)
        g_Operations->LoadAchievements();
}

// The progress goes on unscaled to a parameter the interface calls percent, so 50.0 from the
// script arrives as 50.0. The identifier is converted only when there are operations to receive
// it.
void GameCenterPlatform_Internal_ReportProgress(managed::String* identifier, double progress)
{
    if (g_Operations != nullptr)
        g_Operations->ReportProgress(ScriptingStringToCpp(identifier), progress);
}

void GameCenterPlatform_Internal_ReportScore(int64_t score, managed::String* category)
{
    if (g_Operations != nullptr)
        g_Operations->ReportScore(score, ScriptingStringToCpp(category));
}

// Takes no GcLeaderboard and creates no request, unlike the GcLeaderboard call of the same name
// further down.
void GameCenterPlatform_Internal_LoadScores(managed::String* category)
{
    if (g_Operations != nullptr)
        g_Operations->LoadScores(ScriptingStringToCpp(category));
}

void GameCenterPlatform_Internal_ShowAchievementsUI()
{
    if (g_Operations != nullptr)
        g_Operations->ShowAchievementsUI();
}

// The null pointer is what says that no category was chosen; the interface then disregards the
// time scope, so the 2 has no effect on the screen.
void GameCenterPlatform_Internal_ShowLeaderboardUI()
{
    if (g_Operations != nullptr)
        g_Operations->ShowLeaderboardUI(nullptr, 2);
}

// The script array is passed on as it is; reading its elements and dealing with a null array are
// left to the operations.
void GameCenterPlatform_Internal_LoadUsers(managed::ArrayBase* identifiers)
{
    if (g_Operations != nullptr)
        g_Operations->LoadUsers(identifiers);
}

void GameCenterPlatform_Internal_ResetAllAchievements()
{
    if (g_Operations != nullptr)
        g_Operations->ResetAllAchievements();
}

void GameCenterPlatform_Internal_ShowDefaultAchievementBanner(bool show)
{
    if (g_Operations != nullptr)
        g_Operations->ShowDefaultAchievementBanner(show);
}

void GameCenterPlatform_Internal_ShowSpecificLeaderboardUI(managed::String* category, int32_t timeScope)
{
    if (g_Operations == nullptr)
        return;
    // The interface takes a pointer so that null can mean no category. The address of this local
    // is never null, so even an empty category counts as one given. The string lives only until
    // this function returns.
    const std::string text = ScriptingStringToCpp(category);
    g_Operations->ShowLeaderboardUI(&text, timeScope);
}

// A new request replaces the one held: the earlier request and its query are released first.
void* NewRequest(managed::Object* self, managed::ArrayBase* identifiers, bool forPlayers)
{
    // Both are needed before anything changes: self to hold the request, the operations to create
    // it. If either is missing, a request already held stays in place.
    if (self == nullptr || g_Operations == nullptr)
        return nullptr;
    // This must come before the slot is overwritten, since the slot holds the only address of the
    // earlier request known here.
    ReleaseRequest(self);
    void* request = g_Operations->CreateLeaderboardRequest(self, identifiers, forPlayers);
    // The result is stored even when it is null, which leaves the object in its state without a
    // request; the callers then skip the load.
    SetRequest(self, request);
    return request;
}

// Covers all players: no identifiers are given and forPlayers is false. The range and both scopes
// come from the script unchanged.
void GcLeaderboard_Internal_LoadScores(managed::Object* self, managed::String* category, int32_t rangeStart,
                                       int32_t rangeLength, int32_t playerScope, int32_t timeScope)
{
    if (void* request = NewRequest(self, nullptr, false))
        g_Operations->LoadLeaderboardScores(request, ScriptingStringToCpp(category), rangeStart, rangeLength, playerScope,
                                            timeScope);
}

// The script supplies no range or player scope here, so fixed values fill them: range start 1,
// range length 10 and player scope 0. Only the category and time scope come from the script, while
// the identifiers went into the request when it was created.
void GcLeaderboard_Internal_LoadScoresWithUsers(managed::Object* self, managed::String* category, int32_t timeScope,
                                                managed::ArrayBase* identifiers)
{
    if (void* request = NewRequest(self, identifiers, true))
        g_Operations->LoadLeaderboardScores(request, ScriptingStringToCpp(category), 1, 10, 0, timeScope);
}

// Without a request nothing is loading.
bool GcLeaderboard_Loading(managed::Object* self)
{
    // A null self also ends up here as a null request, so it reports false. The request is tested
    // before it is passed to the operations.
    void* request = GetRequest(self);
    return request != nullptr && g_Operations != nullptr && g_Operations->IsLeaderboardLoading(request);
}

// A second call finds an empty slot and releases nothing. The object itself stays usable: a later
// load stores a fresh request in it.
void GcLeaderboard_Dispose(managed::Object* self)
{
    if (self == nullptr)
        return;
    ReleaseRequest(self);
    SetRequest(self, nullptr);
}
}  // namespace gamecentercalls_detail

using namespace gamecentercalls_detail;

// Only the pointer changes; requests already stored in script objects are left alone and will go
// to whichever operations are installed when they are next used. The installed object must outlive
// its use here, so pass null before destroying it.
void SetGameCenterOperations(GameCenterOperations* operations) { g_Operations = operations; }

GameCenterOperations* GetGameCenterOperations() { return g_Operations; }

// Each string names the script method as namespace, class and method, and must match the script
// declaration exactly. The native parameter list must match that declaration too, because only a
// function address is handed over.
void RegisterGameCenterCalls()
{
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate",
                         &GameCenterPlatform_Internal_Authenticate);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated",
                         &GameCenterPlatform_Internal_Authenticated);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName",
                         &GameCenterPlatform_Internal_UserName);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID",
                         &GameCenterPlatform_Internal_UserID);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage",
                         &GameCenterPlatform_Internal_Underage);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage",
                         &GameCenterPlatform_Internal_UserImage);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadFriends",
                         &GameCenterPlatform_Internal_LoadFriends);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievementDescriptions",
                         &GameCenterPlatform_Internal_LoadAchievementDescriptions);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievements",
                         &GameCenterPlatform_Internal_LoadAchievements);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress",
                         &GameCenterPlatform_Internal_ReportProgress);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore",
                         &GameCenterPlatform_Internal_ReportScore);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores",
                         &GameCenterPlatform_Internal_LoadScores);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowAchievementsUI",
                         &GameCenterPlatform_Internal_ShowAchievementsUI);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowLeaderboardUI",
                         &GameCenterPlatform_Internal_ShowLeaderboardUI);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers",
                         &GameCenterPlatform_Internal_LoadUsers);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements",
                         &GameCenterPlatform_Internal_ResetAllAchievements);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowDefaultAchievementBanner",
                         &GameCenterPlatform_Internal_ShowDefaultAchievementBanner);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowSpecificLeaderboardUI",
                         &GameCenterPlatform_Internal_ShowSpecificLeaderboardUI);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores",
                         &GcLeaderboard_Internal_LoadScores);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers",
                         &GcLeaderboard_Internal_LoadScoresWithUsers);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading",
                         &GcLeaderboard_Loading);
    RegisterInternalCall("ZelvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose",
                         &GcLeaderboard_Dispose);
}
