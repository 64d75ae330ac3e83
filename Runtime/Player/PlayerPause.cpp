/*
 * Applies the shell's pause and focus reports to the engine and passes them on to scripts.
 * SetPlayerPause filters out states that change nothing, tells audio and time, records the state
 * and only then sends messages. Both kinds of message go through SendToEveryone.
 */
#include "Runtime/Player/PlayerPause.h"

#include "Runtime/Core/VersionString.h"
#include "Runtime/Modules/IAudio.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/TimeManager.h"

namespace playerpause_detail
{
constexpr const char* kFirstVersionWithFocusMessages = "2.6.1f3";

void SendToEveryone(const ComponentMessage& message, bool value)
{
    // Without the handler table nothing can receive the message, so it is dropped.
    if (!HasMessageHandlerTable())
        return;
    MessageData data = MessageData::FromBool(value);
    SendMessageToEveryone(message, data);
}
}  // namespace playerpause_detail

using namespace playerpause_detail;

int GetPlayerPause() { return GetPlayerState().pauseState; }

void SetPlayerPause(int state)
{
    PlayerState& player = GetPlayerState();
    if (state < kPlayerRunning || state > kPlayerPausedByShell)
        return;
    // A silent pause cannot replace the shell's pause: from 2 only 0 gets through.
    if (state == player.pauseState || (player.pauseState == kPlayerPausedByShell && state == kPlayerPausedSilently))
        return;
    // Before the build settings exist the request is dropped and the old state stays.
    if (GetBuildSettings() == nullptr)
        return;

    if (IAudio* audio = GetIAudio())
        audio->SetPause(state != kPlayerRunning);
    if (TimeManager* time = GetTimeManager())
        time->SetPauseChanged();

    // Recorded before the messages go out, so a script that asks for the state while handling one
    // sees the new value.
    player.pauseState = state;
    if (state == kPlayerPausedByShell)
    {
        if (ScreenManager* screen = GetScreenManager())
        {
            screen->SetCursorInsideWindow(false);
            screen->SetAllowCursorLock(false);
        }
        SendToEveryone(kOnApplicationPause, true);
    }
    else if (state == kPlayerRunning)
    {
        // Sent on every return to running, also from a silent pause that was never announced.
        SendToEveryone(kOnApplicationPause, false);
    }
}

void SendApplicationFocus(bool focused)
{
    BuildSettings* build = GetBuildSettings();
    if (build == nullptr)
        return;
    // The comparison is strict: content whose number equals the packed constant gets no focus
    // messages.
    const bool newerContent =
        static_cast<uint32_t>(build->versionNumber) > PackVersionString(kFirstVersionWithFocusMessages);
    if (newerContent)
        SendToEveryone(kOnApplicationFocus, focused);
}
