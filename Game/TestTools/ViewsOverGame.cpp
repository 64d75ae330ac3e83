/*
 * Puts native views into the key window over the game and prints lines about presses and text
 * input. Start builds the parts and adds their panel to the window, Update polls the button and
 * the game's own input, and OnDestroy takes the panel out and frees the parts. Without a window
 * m_Parts stays empty, and Update and OnDestroy then return at once.
 */
#include "Game/TestTools/ViewsOverGame.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/Window.h"
#include "ScriptApi/IMGUI/Input.h"

MANAGED_REGISTER(Game::ViewsOverGame, Game::kGameImage, "", "ViewsOverGame")
{
    MANAGED_NATIVE_FIELD(m_Parts);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDestroy);
}

namespace Game
{
namespace
{
// Lines a test reads while the player runs: each goes out whole at once.
void Say(const std::string& line)
{
    std::printf("ViewsOverGame: %s\n", line.c_str());
    // Output to a pipe is buffered in blocks, so without the flush a reader could wait until the
    // buffer fills or the player ends.
    std::fflush(stdout);
}

// Red, green, white and black quarters.
uikit::ImagePtr Quarters()
{
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255};
    return std::make_shared<uikit::Image>(2, 2, rgba);
}
}  // namespace

// Defined here so that the header needs no view types. The panel is declared first and therefore
// destroyed last, after the views inside it.
struct ViewsOverGameParts
{
    using VOG = ViewsOverGame;
    uikit::View panel{uikit::Rect{VOG::kPanelX, VOG::kPanelY, VOG::kPanelWidth, VOG::kPanelHeight}};
    uikit::Label title{uikit::Rect{20, 16, 320, 32}};
    uikit::ImageView picture{Quarters()};
    // The button spans 150 to 198 down the panel and the field 154 to 194, so both are centred on
    // 174.
    uikit::Button button{uikit::Rect{VOG::kButtonX, VOG::kButtonY, VOG::kButtonWidth, VOG::kButtonHeight}};
    uikit::TextField field{uikit::Rect{VOG::kFieldX, VOG::kFieldY, VOG::kFieldWidth, VOG::kFieldHeight}};
    bool buttonHeld = false;

    ViewsOverGameParts()
    {
        panel.SetBackgroundColor(uikit::Color{VOG::kPanelRed / 255.0, VOG::kPanelGreen / 255.0, VOG::kPanelBlue / 255.0, 1});
        panel.GetLayer().SetBorderWidth(4);
        panel.GetLayer().SetBorderColor(uikit::Color{0.1, 0.2, 0.6, 1});
        panel.GetLayer().SetCornerRadius(16);
        title.SetText("Views over the game");
        title.SetFont(uikit::Font{"OpenSans", 22});
        title.SetTextColor(uikit::Color{0.1, 0.1, 0.2, 1});
        picture.SetFrame(uikit::Rect{20, 60, 80, 80});
        button.SetBackgroundColor(uikit::Color{0.1, 0.5, 0.9, 1});
        button.GetLayer().SetCornerRadius(8);
        button.SetTitle("Press", uikit::kControlStateNormal);
        button.AddTarget(uikit::kControlEventTouchUpInside, [] { Say("the button took a press"); });
        field.AddTarget(uikit::kControlEventEditingDidBegin, [] { Say("the field has the keyboard"); });
        field.SetBackgroundColor(uikit::Color::White());
        field.SetPlaceholder("Type here");
        field.SetShouldReturnHandler([](uikit::TextField& returned) {
            Say("the field returned \"" + returned.GetText() + "\"");
            return true;
        });
        // The panel receives pointers to members, so this struct must not move while in use;
        // m_Parts keeps it at one heap address.
        for (uikit::View* part : std::vector<uikit::View*>{&title, &picture, &button, &field})
            panel.AddSubview(part);
    }
};

// Both are defined here, where ViewsOverGameParts is complete, because unique_ptr needs the full
// type to delete it.
ViewsOverGame::ViewsOverGame() = default;
ViewsOverGame::~ViewsOverGame() = default;

void ViewsOverGame::Start()
{
    uikit::Application* application = uikit::Application::Shared();
    uikit::Window* window = application != nullptr ? application->GetKeyWindow() : nullptr;
    if (window == nullptr)
    {
        Say("no window to show the views in");
        return;
    }
    m_Parts = std::make_unique<ViewsOverGameParts>();
    window->AddSubview(&m_Parts->panel);
    Say("the views are up");
}

void ViewsOverGame::Update()
{
    if (!m_Parts)
        return;
    // The button shows a press while it lasts; said once for each press.
    if (m_Parts->button.IsHighlighted() != m_Parts->buttonHeld)
    {
        // Follows the press and the release, but only the press is printed.
        m_Parts->buttonHeld = !m_Parts->buttonHeld;
        if (m_Parts->buttonHeld)
            Say("the button is held");
    }
    if (ZelvoEngine::Input::GetMouseButtonDown(0))
    {
        const ZelvoEngine::Vector3 at = ZelvoEngine::Input::get_mousePosition();
        // The conversion cuts off the fraction: 12.9 is printed as 12.
        Say("the game took a press at (" + std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) + ")");
    }
}

void ViewsOverGame::OnDestroy()
{
    if (!m_Parts)
        return;
    // The order matters: the field gives up the keyboard while it is still in the window, then the
    // panel leaves the window, and only then are the views freed, since the window was given a
    // pointer to the panel.
    if (m_Parts->field.IsFirstResponder())
        m_Parts->field.ResignFirstResponder();
    m_Parts->panel.RemoveFromSuperview();
    m_Parts.reset();
}
}  // namespace Game
