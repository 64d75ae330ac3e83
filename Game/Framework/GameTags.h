#pragma once
// The fixed tags the game's code looks objects up by. A level's tag manager must define them.
namespace Game
{
// The camera that draws the interface and that touches are picked through.
inline constexpr const char* kInterfaceCameraTag = "InterfaceCamera";
// The camera that looks at the level's world.
inline constexpr const char* kWorldCameraTag = "WorldCamera";
// The object whose position counts as the listener's for grouped looping sounds.
inline constexpr const char* kSoundListenerTag = "SoundListener";
}  // namespace Game
