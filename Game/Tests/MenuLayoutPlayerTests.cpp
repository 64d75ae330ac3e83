// The menus' small components in the player: the child stacker and grid, the nine-piece frame's
// layout, the aspect scaler, the animated press button, the animation time keeper and the sound
// toggle.
#include <gtest/gtest.h>

#include "Game/Menus/AnimationTimeKeeper.h"
#include "Game/Menus/AspectWidthScaler.h"
#include "Game/Menus/ChildGridLayout.h"
#include "Game/Menus/ChildStacker.h"
#include "Game/Menus/NinePieceFrame.h"
#include "Game/Menus/SoundToggleButton.h"
#include "Game/Services/AnimatedPressButton.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Screen.h"

namespace menulayoutplayertests
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

// Objects named prefix0, prefix1 and so on, joined by commas without one at either end; a count of
// 0 gives an empty string. The id equals the name, which is what Refs points at. Without
// components the key is left out.
std::string Children(const std::string& prefix, int count, const std::string& components = "")
{
    std::string children;
    for (int i = 0; i < count; ++i)
        children += (i ? "," : "") + std::string(R"({"name": ")") + prefix + std::to_string(i) + R"(", "id": ")" + prefix +
                    std::to_string(i) + "\"" + (components.empty() ? "" : R"(, "components": [)" + components + "]") + "}";
    return children;
}

// References to the objects that Children makes; prefix and count have to match that call, as
// nothing here checks that an id exists.
std::string Refs(const std::string& prefix, int count)
{
    std::string refs;
    for (int i = 0; i < count; ++i)
        refs += (i ? "," : "") + std::string(R"({"ref": ")") + prefix + std::to_string(i) + "\"}";
    return refs;
}

// The behaviour comes before the further components, so it hears of a deactivation first.
std::string Behaviour(const std::string& name, const std::string& script, const std::string& fields, const std::string& children,
                      const std::string& components = "")
{
    // Unlike panelstest::Script, this writes no m_Enabled, so the component is not switched off in
    // the scene. Optional parts bring their own comma, so an empty one leaves no gap in the list.
    return R"({"name": ")" + name + R"(", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": ")" +
           script + R"(.script"})" + (fields.empty() ? "" : ", " + fields) + "}}" + (components.empty() ? "" : ", " + components) +
           R"(], "children": [)" + children + "]}";
}

// One scene with all the components, compiled and started anew for each test. The objects are
// found by name, so the names must stay unique across the whole scene.
class MenuLayoutPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        std::string pieceChildren, pieceRefs;
        // Nine pieces and two extras in one loop: index 8 is piece8, 9 is extra0 and 10 is extra1.
        // Their scale of 5 differs from what the layout writes, so a piece whose scale was left
        // alone can be told.
        for (int i = 0; i < 11; ++i)
        {
            const std::string id = (i < 9 ? "piece" : "extra") + std::to_string(i < 9 ? i : i - 9);
            pieceChildren += (i ? "," : "") + std::string(R"({"name": ")") + id + R"(", "components": [{"class": "Transform", "id": ")" +
                             id + R"(", "fields": {"m_LocalScale": [5, 5, 5]}}]})";
        }
        std::string pieces, extras;
        for (int i = 0; i < 9; ++i)
            pieces += (i ? "," : "") + std::string(R"({"ref": "piece)") + std::to_string(i) + "\"}";
        extras = R"({"ref": "extra0"}, {"ref": "extra1"})";
        // One zero offset for each piece, so the positions come from the layout alone. The number
        // of entries matters as well: with eight the centre is not laid out.
        std::string offsets;
        for (int i = 0; i < 9; ++i)
            offsets += std::string(i ? "," : "") + "[0, 0, 0]";
        // The three button parts share one clip, so their positions can be compared directly.
        const std::string clipAnimation = menutest::AnimationOf("press");
        const std::string scene =
            Behaviour("Stack", "ChildStacker", R"("direction": 4, "spacing": 2, "items": [)" + Refs("item", 3) + "]",
                      Children("item", 3)) +
            "," + Behaviour("Grid", "ChildGridLayout", "", Children("cell", 11)) + "," +
            Behaviour("Frame", "NinePieceFrame",
                      R"("width": 20, "height": 2, "pieces": [)" + pieces + R"(], "offsets": [)" + offsets + R"(], "sideExtras": [)" +
                          extras + "]",
                      pieceChildren) +
            "," +
            Behaviour("Button", "AnimatedPressButton", "",
                      R"({"name": "PressA", "components": [)" + clipAnimation + R"(]}, {"name": "PressB", "components": [)" +
                          clipAnimation + R"(]}, {"name": "PressC", "components": [)" + clipAnimation + "]}") +
            "," + Behaviour("Keeper", "AnimationTimeKeeper", "", "", menutest::AnimationOf("long")) + "," +
            gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," + gametest::ScriptObject("Sound", "SoundPlayer") + "," +
            Behaviour("Toggle", "SoundToggleButton", "", R"({"name": "Muted"}, {"name": "SoundOn"})") + "," +
            Behaviour("Scaled", "AspectWidthScaler", "", "");
        // The clips last one and five seconds; the long one leaves room to stop and resume well
        // before its end.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"ChildStacker", "ChildGridLayout", "NinePieceFrame", "AnimatedPressButton", "AnimationTimeKeeper", "SaveFileStoreHost",
             "SoundPlayer", "SoundToggleButton", "AspectWidthScaler"},
            scene, {}, menutest::MoveClip("press", 1) + "," + menutest::MoveClip("long", 5))));
        ASSERT_NO_FATAL_FAILURE(Start());
        // The components lay themselves out at the start. The tests read those first positions
        // without calling Arrange or Layout.
        RunFrames(1);
    }
    void TearDown() override
    {
        // Quitting comes before the log is read, so an exception thrown while the scene shuts down
        // is counted too.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        // Static, so they would carry the store and the toggle's subscription into the next test.
        Game::SaveFileStoreHost::sharedStore = nullptr;
        Game::SoundPlayer::MuteChanged = nullptr;
    }
    // The result of Find is used unchecked, so the name has to belong to an object of the scene.
    Ref<Transform> Object(const char* name) { return ZelvoEngine::GameObject::Find(String::FromUtf8(name))->get_transform(); }
};

TEST_F(MenuLayoutPlayerTest, TheStackerCentresItsActiveItemsAndSkipsInactiveOnes)
{
    // Three items at a spacing of 2 span 4 units, so the row starts at -2. With one item inactive
    // the span is 2 and the other two stand at -1 and 1, without a gap between them.
    EXPECT_EQ(Object("item0")->get_localPosition().x, -2.0f);
    EXPECT_EQ(Object("item1")->get_localPosition().x, 0.0f);
    EXPECT_EQ(Object("item2")->get_localPosition().x, 2.0f);
    Ref<Game::ChildStacker> stacker = Find<Game::ChildStacker>("Stack");
    Object("item1")->get_gameObject()->SetActive(false);
    stacker->Arrange();
    EXPECT_EQ(Object("item0")->get_localPosition().x, -1.0f);
    EXPECT_EQ(Object("item2")->get_localPosition().x, 1.0f);

    struct Case
    {
        int32_t direction;
        Vector3 second;
    };
    // item1 is still inactive, so item2 is the second in line. Directions 0 to 3 start at the
    // origin and go right, left, down and up; 5 is centred like 4 but vertical, so the second item
    // is at -1. The unlisted 9 gives the same as 3.
    const Case cases[] = {{0, Vector3(2, 0, 0)}, {1, Vector3(-2, 0, 0)}, {2, Vector3(0, -2, 0)}, {3, Vector3(0, 2, 0)},
                          {5, Vector3(0, -1, 0)}, {9, Vector3(0, 2, 0)}};
    for (const Case& c : cases)
    {
        stacker->direction = c.direction;
        stacker->Arrange();
        const Vector3 at = Object("item2")->get_localPosition();
        EXPECT_EQ(at.x, c.second.x) << c.direction;
        EXPECT_EQ(at.y, c.second.y) << c.direction;
    }
    stacker->RemoveItem(Object("item0")->get_gameObject());
    // Three entries less the removed one: the inactive item1 is skipped in the layout but stays in
    // the list.
    EXPECT_EQ(stacker->items->get_Count(), 2);
}

TEST_F(MenuLayoutPlayerTest, ElevenChildrenMakeRowsOfFiveFiveAndOne)
{
    // Five to a line at a step of 2: cell4 ends the first row at 4 x 2 = 8, cell5 opens the second
    // at y = -2, and cell10 is alone in the third at y = -4.
    EXPECT_EQ(Object("cell4")->get_localPosition().x, 8.0f);
    EXPECT_EQ(Object("cell4")->get_localPosition().y, 0.0f);
    EXPECT_EQ(Object("cell5")->get_localPosition().x, 0.0f);
    EXPECT_EQ(Object("cell5")->get_localPosition().y, -2.0f);
    EXPECT_EQ(Object("cell10")->get_localPosition().x, 0.0f);
    EXPECT_EQ(Object("cell10")->get_localPosition().y, -4.0f);

    Ref<Game::ChildGridLayout> grid = Find<Game::ChildGridLayout>("Grid");
    grid->mode = 1;
    grid->Arrange();
    EXPECT_EQ(Object("cell7")->get_localPosition().x, 2.0f) << "columns: the second line to the right";
    EXPECT_EQ(Object("cell7")->get_localPosition().y, -4.0f);
    // 0 means no wrapping, so cell10 is the eleventh in a single column, at -10 x 2.
    grid->perLine = 0;
    grid->Arrange();
    EXPECT_EQ(Object("cell10")->get_localPosition().y, -20.0f) << "one line";
    // With a negative number each child opens a line of its own, and in this mode the lines go to
    // the right: 10 x 2 = 20.
    grid->perLine = -1;
    grid->Arrange();
    EXPECT_EQ(Object("cell10")->get_localPosition().x, 20.0f) << "a line per child";
    grid->mode = 2;
    // Moved to a place that no layout gives, so that any placing in mode 2 would show.
    Object("cell10")->set_localPosition(Vector3(7, 7, 7));
    grid->Arrange();
    EXPECT_EQ(Object("cell10")->get_localPosition().x, 7.0f) << "other modes place nothing";
}

TEST_F(MenuLayoutPlayerTest, TheFramePlacesAndStretchesItsPieces)
{
    Ref<Game::NinePieceFrame> frame = Find<Game::NinePieceFrame>("Frame");
    // One unit of the width belongs to the corners: 20 - 1 = 19 inside, and half of that is 9.5.
    // The height of 2 is raised to 3 first, which gives (3 - 1) / 2 = 1.
    EXPECT_EQ(frame->get_HalfWidth(), 9.5f);
    EXPECT_EQ(frame->get_InnerWidth(), 19.0f);
    EXPECT_EQ(Object("piece0")->get_localPosition().x, -9.5f);
    EXPECT_EQ(Object("piece0")->get_localPosition().y, 1.0f) << "height 2 clamps to 3";
    EXPECT_EQ(Object("piece0")->get_localScale().x, 5.0f) << "corners keep their scale";
    EXPECT_EQ(Object("piece1")->get_localScale().x, 11.0f) << "top edge: cx 1.5 + hw 9.5";
    EXPECT_EQ(Object("piece1")->get_localScale().z, 0.0f);
    EXPECT_EQ(Object("piece3")->get_localScale().x, 1.0f) << "right edge: the height's values";
    // The centre is scaled 0.2 above the edges on both axes: 11 + 0.2 and 1 + 0.2.
    EXPECT_FLOAT_EQ(Object("piece8")->get_localScale().x, 11.2f);
    EXPECT_FLOAT_EQ(Object("piece8")->get_localScale().y, 1.2f);
    EXPECT_FLOAT_EQ(Object("extra0")->get_localPosition().x, 17.7f);
    EXPECT_FLOAT_EQ(Object("extra1")->get_localPosition().x, -17.7f);
    EXPECT_EQ(Object("extra0")->get_localPosition().z, -5.0f);

    frame->width = 2;
    // Setting width or height moves nothing by itself; Layout has to be called after each change.
    frame->Layout();
    // A width of 2 is raised to 3, and half of 3 - 1 is 1.
    EXPECT_EQ(Object("piece2")->get_localPosition().x, 1.0f) << "3 x 3 at the defaults";
    EXPECT_EQ(Object("piece1")->get_localScale().x, 1.0f);

    frame->width = 150;
    frame->Layout();
    // 100 - 1 is 99, and its half of 49.5 is what enters the edge's scale below.
    EXPECT_EQ(frame->get_InnerWidth(), 99.0f) << "W clamps to 100";
    EXPECT_FLOAT_EQ(Object("piece1")->get_localScale().x, 21.0f + 49.5f) << "cx 21 from the unclamped width";

    // Eight offsets: no centre; four pieces: only those and the extras.
    frame->width = 20;
    frame->offsets = managed::Array<Vector3>::New(8);
    // A scale the layout would overwrite if it still reached the centre.
    Object("piece8")->set_localScale(Vector3(3, 3, 3));
    frame->Layout();
    EXPECT_EQ(Object("piece8")->get_localScale().x, 3.0f);
    // The first four pieces only. Layout has to stop at the shorter array instead of reading a
    // fifth entry.
    Ref<managed::Array<Ref<Transform>>> four = managed::Array<Ref<Transform>>::New(4);
    for (int32_t i = 0; i < 4; ++i)
        (*four)[i] = (*frame->pieces)[i];
    frame->pieces = four;
    frame->height = 20;
    frame->Layout();
    EXPECT_EQ(Object("piece3")->get_localPosition().y, 0.0f);
    // Still the -1 from the last layout at height 3. The new height of 20 gives 9.5, as piece2
    // shows, so a piece that was laid out would have moved.
    EXPECT_EQ(Object("piece4")->get_localPosition().y, -1.0f) << "the fifth piece is not laid out";
    EXPECT_EQ(Object("piece2")->get_localPosition().y, 9.5f);

    frame->autoLayout = false;
    // A height of 2 would bring piece2 back to 1 if the layout ran.
    frame->height = 2;
    frame->Layout();
    EXPECT_EQ(Object("piece2")->get_localPosition().y, 9.5f) << "no layout while off";
}

TEST_F(MenuLayoutPlayerTest, TheAspectScalerWidensWithTheScreen)
{
    // The scaler is neutral at 4:3. 1920 x 1080 is 16:9, and 16/9 divided by 4/3 is 4/3, so x goes
    // from 3 to 4; 1024 x 768 is 4:3 and leaves it at 3.
    const Vector3 wide = Game::AspectWidthScaler::ScaleFor(Vector3(3, 2, 1), 1920, 1080);
    EXPECT_NEAR(wide.x, 4.0f, 1e-5f) << "16:9 multiplies x by 4/3";
    EXPECT_EQ(wide.y, 2.0f);
    EXPECT_NEAR(Game::AspectWidthScaler::ScaleFor(Vector3(3, 2, 1), 1024, 768).x, 3.0f, 1e-5f);
    // The width is cast first, so the division keeps its fraction. The object's own scale is 1, so
    // its x is the factor itself.
    const float expected = static_cast<float>(ZelvoEngine::Screen::get_width()) / ZelvoEngine::Screen::get_height() / 1.3333334f;
    EXPECT_NEAR(Object("Scaled")->get_localScale().x, expected, 1e-5f);
}

TEST_F(MenuLayoutPlayerTest, ThePressButtonAnimatesOnPressWithoutRestartingAndActsOnRelease)
{
    Ref<Game::AnimatedPressButton> button = Find<Game::AnimatedPressButton>("Button");
    ASSERT_TRUE(button->AnimationA && button->AnimationB && button->AnimationC);
    button->OnInputEvent(Game::InputEvent(Game::InputEvent::kClick, 0, 0, 0));  // no handler: nothing

    // Only A is started, and it gets half a second of its one-second clip, so that a restart would
    // show as a jump back.
    button->AnimationA->Play();
    RunFrames(30);
    for (int32_t code : {2, 3, 4, 5})
        button->OnInputEvent(Game::InputEvent(code, 0, 0, 0));
    EXPECT_FALSE(button->AnimationB->get_isPlaying()) << "codes 2 to 5 do not animate";
    const float before = Object("PressA")->get_localPosition().x;
    button->OnInputEvent(Game::InputEvent(Game::InputEvent::kPress, 0, 0, 0));
    EXPECT_TRUE(button->AnimationB->get_isPlaying());
    EXPECT_TRUE(button->AnimationC->get_isPlaying());
    RunFrames(1);
    // A has moved on from where it was, while B, started by the press, is still behind that
    // position. A restarted A would be back there with B.
    EXPECT_GT(Object("PressA")->get_localPosition().x, before) << "not restarted";
    EXPECT_LT(Object("PressB")->get_localPosition().x, before);

    int pressed = 0;
    button->Pressed = Game::AnimatedPressButton::PressedAction::FromCallable(&pressed, [&pressed] { ++pressed; });
    // With a handler attached, the codes other than the click still must not call it.
    for (int32_t code : {0, 2, 3, 4, 5})
        button->OnInputEvent(Game::InputEvent(code, 0, 0, 0));
    EXPECT_EQ(pressed, 0);
    button->OnInputEvent(Game::InputEvent(Game::InputEvent::kClick, 0, 0, 0));
    EXPECT_EQ(pressed, 1);
}

TEST_F(MenuLayoutPlayerTest, TheTimeKeeperResumesAPlayingAnimationWhereItWas)
{
    Ref<Game::AnimationTimeKeeper> keeper = Find<Game::AnimationTimeKeeper>("Keeper");
    Ref<ZelvoEngine::GameObject> owner = keeper->get_gameObject();
    owner->SetActive(false);
    owner->SetActive(true);
    // Switching on resumes only what was playing when the object was switched off; this animation
    // had not been started.
    EXPECT_FALSE(keeper->animation->get_isPlaying()) << "stopped before: nothing played";

    keeper->animation->Play();
    // 60 frames are one second, so the time saved at the deactivation is about 1.0 of the clip's
    // 5.
    RunFrames(60);
    owner->SetActive(false);
    EXPECT_NEAR(keeper->savedTime, 1.0f, 0.05f);
    owner->SetActive(true);
    EXPECT_TRUE(keeper->animation->get_isPlaying());
    // The resumed time shows in the position only after a frame. The clip moves one unit a second,
    // so x is near 1, while a start from the beginning would give almost 0.
    RunFrames(1);
    EXPECT_NEAR(Object("Keeper")->get_localPosition().x, 1.0f, 0.1f) << "resumed, not from the start";
}

TEST_F(MenuLayoutPlayerTest, TheSoundToggleShowsTheMutedViewOfThePlayer)
{
    Ref<Game::SoundToggleButton> toggle = Find<Game::SoundToggleButton>("Toggle");
    // The starting state is read, not assumed; each check below is relative to it.
    const bool muted = Game::SoundPlayer::get_Instance()->get_IsMuted();
    EXPECT_EQ(toggle->mutedView->get_activeSelf(), muted);
    EXPECT_EQ(toggle->soundOnView->get_activeSelf(), !muted);
    toggle->OnPressed();
    EXPECT_EQ(Game::SoundPlayer::get_Instance()->get_IsMuted(), !muted);
    EXPECT_EQ(toggle->mutedView->get_activeSelf(), !muted);
    // This goes past the button, straight to the player, so the view can only change through the
    // player's event. It is the second toggle, so the state is back at the first one.
    Game::SoundPlayer::get_Instance()->ToggleMute();
    EXPECT_EQ(toggle->mutedView->get_activeSelf(), muted) << "follows the player's mute event";
}
}  // namespace menulayoutplayertests
