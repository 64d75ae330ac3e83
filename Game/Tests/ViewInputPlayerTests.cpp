// The platform's views over the game in the player: touches go to the topmost view under them
// first, and one a view takes never reaches the game, while the game still gets touches where no
// view takes them; a tapped text field takes the keyboard's typing, backspace and Return through
// the system keyboard, and the game does not see that Return; an alert on screen takes every
// touch and the back key, and its button closes it. Input goes in through the headless backend,
// as the window's would.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/TouchInput.h"
#include "Classes/UI/ModalPanelView.h"
#include "Classes/UI/ViewPresenter.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Game/Tests/GamePlayer.h"
#include "Platform/UIKit/AlertView.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/SDLKeyTranslator.h"
#include "Platform/UIKit/TextField.h"
#include "Runtime/Input/InputManager.h"

namespace viewinputplayertests
{
constexpr KeyCode kReturnKey = 13;
constexpr KeyCode kEscapeKey = 27;

class ViewInputPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({}, "")));
        ASSERT_NO_FATAL_FAILURE(Start());
        m_Main = GetMainView();
        ASSERT_NE(m_Main, nullptr);
    }

    void TearDown() override
    {
        if (uikit::TextField* field = uikit::TextField::GetFirstResponder())
            field->ResignFirstResponder();
    }

    // A finger down and up at a window point, a frame after each; the touches the game had in them.
    std::vector<unsigned> Tap(double x, double y)
    {
        std::vector<unsigned> seen;
        for (int phase : {uikit::kTouchPhaseBegan, uikit::kTouchPhaseEnded})
        {
            Inject({gametest::Contact(1, phase, x, y)});
            RunFrames(1);
            seen.push_back(TouchInput::GetTouchCount());
        }
        return seen;
    }

    // What the window's keyboard sends for the key, down and up, taken in before the next frame.
    void Press(const std::string& key)
    {
        for (bool down : {true, false})
        {
            std::vector<uikit::BackendEvent> events;
            uikit::TranslateNamedKey(key, down, m_Backend.IsTextInputActive(), events);
            for (const uikit::BackendEvent& event : events)
                m_Backend.QueueEvent(event);
            m_Application->GetRunLoop().RunOnce();
            RunFrames(1);
            m_KeySeen[key] = m_KeySeen[key] || GetInputManager()->GetKey(key == "return" ? kReturnKey : kEscapeKey);
        }
    }

    void Type(const std::string& text)
    {
        std::vector<uikit::BackendEvent> events;
        uikit::TranslateTypedText(text, m_Backend.IsTextInputActive(), events);
        for (const uikit::BackendEvent& event : events)
            m_Backend.QueueEvent(event);
        m_Application->GetRunLoop().RunOnce();
        RunFrames(1);
    }

    uikit::View* m_Main = nullptr;
    std::map<std::string, bool> m_KeySeen;
};

TEST_F(ViewInputPlayerTest, AViewThatTakesATapKeepsItFromTheGameAndATappedFieldTakesTheKeys)
{
    uikit::Button button(uikit::Rect{20, 20, 120, 40});
    int pressed = 0;
    button.AddTarget(uikit::kControlEventTouchUpInside, [&pressed]() { ++pressed; });
    uikit::TextField field(uikit::Rect{20, 80, 200, 30});
    std::vector<std::string> returned;
    field.SetShouldReturnHandler([&returned](uikit::TextField& f) {
        returned.push_back(f.GetText());
        return true;
    });
    m_Main->AddSubview(&button);
    m_Main->AddSubview(&field);

    EXPECT_EQ(Tap(60, 40), (std::vector<unsigned>{0, 0})) << "the button's tap";
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(Tap(300, 200), (std::vector<unsigned>{1, 1})) << "where no view takes it, the game's";

    EXPECT_EQ(Tap(60, 95), (std::vector<unsigned>{0, 0}));
    ASSERT_TRUE(field.IsFirstResponder());
    Type("name@example.comx");
    Press("backspace");
    Press("return");
    EXPECT_EQ(field.GetText(), "name@example.com");
    EXPECT_EQ(returned, (std::vector<std::string>{"name@example.com"}));
    EXPECT_FALSE(m_KeySeen["return"]) << "the field took Return";

    field.ResignFirstResponder();
    Press("return");
    EXPECT_TRUE(m_KeySeen["return"]) << "with no field focused, Return is the game's";
    button.RemoveFromSuperview();
    field.RemoveFromSuperview();
}

TEST_F(ViewInputPlayerTest, AnAlertTakesEveryTouchAndTheBackKeyAndItsButtonClosesIt)
{
    std::vector<int> dismissed;
    uikit::AlertView alert("Signed out", "The connection was lost.", "OK", {"Retry"});
    alert.SetDismissHandler([&dismissed](uikit::AlertView&, int index) { dismissed.push_back(index); });
    alert.Show();
    RunFrames(1);
    EXPECT_EQ(Tap(20, 20), (std::vector<unsigned>{0, 0})) << "the dimmed screen around the panel";
    EXPECT_TRUE(alert.IsVisible());

    Press("escape");
    EXPECT_FALSE(m_KeySeen["escape"]) << "the alert took the back key";
    EXPECT_EQ(dismissed, (std::vector<int>{0})) << "its cancel button";
    EXPECT_FALSE(alert.IsVisible());

    alert.Show();
    RunFrames(1);
    ASSERT_NE(ViewPresenter::Instance().GetPanels(), nullptr);
    const uikit::Size screen = m_Main->GetBounds().GetSize();
    // Two buttons side by side along the panel's bottom, the cancel button on the left.
    double retryX = -1.0;
    double retryY = -1.0;
    for (double y = screen.height / 2.0; y < screen.height && retryX < 0.0; y += 4.0)
        for (double x = screen.width / 2.0; x < screen.width && retryX < 0.0; x += 4.0)
            if (ViewPresenter::Instance().GetPanels()->ButtonAt(uikit::Point{x, y}) == 1)
            {
                retryX = x;
                retryY = y;
            }
    ASSERT_GE(retryX, 0.0) << "no Retry button on screen";
    EXPECT_EQ(Tap(retryX + 8.0, retryY + 8.0), (std::vector<unsigned>{0, 0}));
    EXPECT_EQ(dismissed, (std::vector<int>{0, 1}));
    RunFrames(1);
    EXPECT_EQ(Tap(20, 20), (std::vector<unsigned>{1, 1})) << "the game's again once the alert is gone";
}
}  // namespace viewinputplayertests
