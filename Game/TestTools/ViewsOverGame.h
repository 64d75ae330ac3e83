#pragma once
// ViewsOverGame: the platform's views over the game, for the player's own tests: a panel (a
// coloured, bordered, rounded board with a title, a picture, a button and a text field) in the
// window above the engine's view from Start until the object goes. It says on standard output
// when its views are up, when its button is held and when it takes a press, when its field gets
// the keyboard and each text it returns, and each press the game beneath takes instead. A developer tool: only test builds have it.
#include <memory>

#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
struct ViewsOverGameParts;

class ViewsOverGame : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ViewsOverGame, ZelvoEngine::MonoBehaviour)
public:
    // Window points, origin top left.
    static constexpr double kPanelX = 60, kPanelY = 60, kPanelWidth = 360, kPanelHeight = 220;
    // Inside the panel.
    static constexpr double kButtonX = 20, kButtonY = 150, kButtonWidth = 140, kButtonHeight = 48;
    static constexpr double kFieldX = 180, kFieldY = 154, kFieldWidth = 160, kFieldHeight = 40;
    // The panel's fill, as 0..255 channels.
    static constexpr int kPanelRed = 250, kPanelGreen = 210, kPanelBlue = 60;

    ViewsOverGame();
    ~ViewsOverGame();

    void Start();
    void Update();
    void OnDestroy();

private:
    std::unique_ptr<ViewsOverGameParts> m_Parts;
};
}  // namespace Game
