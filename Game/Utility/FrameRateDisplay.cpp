/*
 * Counts frames in Update and, each time the interval runs out, divides them by the stopwatch's
 * time and writes the rate to the GUI text. The interval counts down in game time but the rate
 * uses wall-clock time, so a changed time scale alters how often the text refreshes, not the rate
 * it shows.
 */
#include "Game/Utility/FrameRateDisplay.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/DebugUtil.h"
#include "Platform/Managed/Text/Format.h"
#include "ScriptApi/Core/GUIElements.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::FrameRateDisplay, Game::kGameImage, "", "FrameRateDisplay")
{
    MANAGED_FIELD(showInRelease);
    MANAGED_FIELD(updateInterval);
    MANAGED_FIELD(stopwatch).Private().NotSerialized();
    MANAGED_FIELD(remaining).Private();
    MANAGED_FIELD(frames).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
}

namespace Game
{
void FrameRateDisplay::Construct()
{
    MonoBehaviour::Construct();
    stopwatch = managed::New<managed::Stopwatch>();
}

void FrameRateDisplay::PlaceInCorner()
{
    GetComponent<ZelvoEngine::GUIText>()->set_pixelOffset(ZelvoEngine::Vector2(
        static_cast<float>(-(ZelvoEngine::Screen::get_width() / 2)), static_cast<float>(-(ZelvoEngine::Screen::get_height() / 2))));
}

void FrameRateDisplay::Start()
{
    set_enabled(showInRelease || DebugUtil::IsDebugBuild());
    // Disabling the component also stops Update, so the stopwatch need not run and the object is
    // left to unload with its scene.
    if (!get_enabled())
        return;
    managed::Ref<ZelvoEngine::GUIText> text = GetComponent<ZelvoEngine::GUIText>();
    PlaceInCorner();
    text->set_alignment(ZelvoEngine::TextAlignment::Left);
    text->set_anchor(ZelvoEngine::TextAnchor::LowerLeft);
    text->set_text(managed::String::FromUtf8(kInitialText));
    ZelvoEngine::Object::DontDestroyOnLoad(this);
    stopwatch->Start();
}

void FrameRateDisplay::Update()
{
    remaining -= ZelvoEngine::Time::get_deltaTime();
    ++frames;
    if (remaining > 0)
        return;
    const double seconds = static_cast<double>(stopwatch->get_ElapsedMilliseconds()) / 1000.0;
    // 30 frames in 500 ms give 60.0; a reading of 0 ms gives 0 instead of a division by zero.
    const double perSecond = seconds > 0 ? frames / seconds : 0.0;
    GetComponent<ZelvoEngine::GUIText>()->set_text(managed::Format("{0:F1} FPS", perSecond));
    remaining = updateInterval;
    frames = 0;
    // Placed again at each refresh so that the text follows a change of screen size.
    PlaceInCorner();
    stopwatch->Restart();
}
}  // namespace Game
