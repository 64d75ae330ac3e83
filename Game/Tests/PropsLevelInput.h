#pragma once
// The props level's scripted input for headless player runs: the intro sped up, the machine built
// from the tray (a frame, the engine, two wheels beside the core), Play, then the wheels' and the
// engine's controls. The run starts in frame 292.
namespace propslevelinput
{
inline constexpr int kRunStartFrame = 292;
inline const char* const kTaps[][3] = {
    {"110", "480", "100"}, {"290", "896", "461"}, {"310", "64", "461"}, {"315", "192", "461"}};
inline const char* const kDrags[][6] = {
    {"220", "360", "568", "544", "448", "10"}, {"235", "480", "568", "416", "448", "10"},
    {"250", "600", "568", "416", "512", "10"}, {"265", "600", "568", "544", "512", "10"}};
}  // namespace propslevelinput
