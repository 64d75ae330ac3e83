#pragma once
// The progress keys of the message the game's service leaves for the player: its kind (1 shown once
// per game version, 2 and 3 on every start while stored) and the prefix of the once-shown marks.
namespace Game::RemoteMessageKeys
{
inline constexpr const char* KindKey = "remote_message_kind";
inline constexpr const char* ShownKeyPrefix = "remote_message_shown_";
}  // namespace Game::RemoteMessageKeys
