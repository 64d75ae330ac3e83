#pragma once
// A scene for tests of touchable interface pieces: the input router (its click sound a prefab of a
// one-second silent clip), the sound player, the game clock and the interface camera, which looks
// along +z from z -10 and shows 20 units of height, as the game's flat interface camera does.
// Touches are given at world points and reach the engine with the next frame.
#include <string>
#include <vector>

#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Math/Vector3.h"

namespace gametest
{
// A transform at a place.
std::string Placed(float x, float y, float z = 0);
// A box collider of that width and height, 1 deep.
std::string BoxCollider(float width, float height);
// The router, sound player, clock and camera objects (prepend a comma to add more objects).
std::string TouchServices();
// The script classes TouchServices needs, with their execution orders.
std::vector<std::string> TouchServiceScripts();
// The shared assets and prefabs TouchServices needs (the click sound "Click").
std::string TouchAssets();
std::string TouchPrefabs();

class TouchSceneTest : public GamePlayerTest
{
protected:
    ~TouchSceneTest() override;

    // A touch of the finger at the screen point over a world point.
    uikit::TouchInput At(int64_t finger, int phase, ZelvoEngine::Vector3 world);
    // The touches, then one frame.
    void Touch(const std::vector<uikit::TouchInput>& contacts);
    // Press at a point with a new finger, then one frame; move and release it likewise.
    void Press(ZelvoEngine::Vector3 world) { Touch({At(++m_Finger, uikit::kTouchPhaseBegan, world)}); }
    void Move(ZelvoEngine::Vector3 world) { Touch({At(m_Finger, uikit::kTouchPhaseMoved, world)}); }
    void Release(ZelvoEngine::Vector3 world) { Touch({At(m_Finger, uikit::kTouchPhaseEnded, world)}); }
    // Click sounds playing now.
    int ClickSounds() const { return CountObjectsNamed("OneShot_Click"); }

private:
    int64_t m_Finger = 0;
};
}  // namespace gametest
