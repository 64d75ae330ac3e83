// The episode choice in the player: the flip carousel's layout, overscroll stop, spacer presses, drags
// that cancel the press below them, scales by distance, the stored row and choice and the flip; the
// pointer band of the interface hub; the second carousel's layout, end stop, scales and rotation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/EpisodeButton.h"
#include "Game/Menus/EpisodeCarousel.h"
#include "Game/Menus/EpisodeFlipCarousel.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/UiEventHub.h"
#include "Platform/UIKit/Device.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Screen.h"

namespace episodecarouselplayertests
{
// Counts the clicks the input router delivers to its object.
class ClickProbe : public Game::InputReceiver
{
    // The probe sits on an episode item beside the item's own button, so a test can tell whether a
    // press went through as a click without depending on what the episode button does with it.
    MANAGED_CLASS(ClickProbe, Game::InputReceiver)
public:
    int32_t clicks = 0;
    void OnInputEvent(Game::InputEvent event) override
    {
        // Other event types are ignored, so a press that begins and is later cancelled leaves the
        // count unchanged.
        if (event.type == Game::InputEvent::kClick)
            ++clicks;
    }
};
}  // namespace episodecarouselplayertests

// The namespace is closed before the registration and reopened after it, so the macro stands at
// global scope and takes the qualified class name. The scene text then refers to the class as
// ClickProbe.script.
MANAGED_REGISTER(episodecarouselplayertests::ClickProbe, Game::kGameImage, "", "ClickProbe")
{
    MANAGED_FIELD(clicks);
}

namespace episodecarouselplayertests
{
using Game::EpisodeCarousel;
using Game::EpisodeFlipCarousel;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

Ref<String> S(const char* text) { return String::FromUtf8(text); }

// The two end items of a row act as spacers that are never left chosen, so with 10 items the
// choosable indices are 1 to 8.
constexpr int kFirstRow = 10;
// With 4 items only indices 1 and 2 can be chosen; 0 and 3 are the spacers.
constexpr int kSecondRow = 4;
// 115 pixels of the 768-pixel layout: about 3 units.
constexpr int kItemPixels = 115;

// An episode item: a sprite of the item size with a collider and an episode button.
std::string Item(const std::string& name, bool active = true, const std::string& extra = "")
{
    // The name doubles as the object's id, so the carousel's lists can refer to an item by name.
    // The extra text is pasted straight after the last component, so a non-empty one must begin
    // with a comma. The 3 unit collider roughly matches the sprite, which is 115 / 768 * 20 =
    // 2.995 units wide.
    return R"({"name": ")" + name + R"(", "id": ")" + name + R"(", "fields": {"m_IsActive": )" + (active ? "true" : "false") +
           R"(}, "components": [{"class": "Transform"}, {"class": "BoxCollider", "fields": {"m_Size": [3, 3, 1]}},
             {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "PixelSprite.script"}, "pixelWidth": )" +
           std::to_string(kItemPixels) + R"(, "pixelHeight": )" + std::to_string(kItemPixels) + R"(}},
             {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "EpisodeButton.script"}}})" + extra + "]}";
}

std::string InterfaceCamera()
{
    // An orthographic size of 10 is half the view height, so the camera shows 20 units from bottom
    // to top. That is where the 20 in the expected widths comes from. The name has a space and the
    // tag has none: Touch finds the camera by its name.
    return R"({"name": "Interface Camera", "fields": {"m_Tag": )" + std::to_string(gametest::TagValue("InterfaceCamera")) +
           R"(}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
             {"class": "Camera", "fields": {"orthographic": true, "orthographic size": 10, "near clip plane": 0.3,
              "far clip plane": 1000}}]})";
}

// Shared ground for both carousel fixtures: it builds a scene around the carousel under test,
// feeds touches in as device contacts and clears the static state afterwards.
class CarouselPlayerTest : public gametest::GamePlayerTest
{
protected:
    void TearDown() override
    {
        // Quitting comes before the log check, so an exception thrown while the scene shuts down
        // also fails the test. It follows that no test built on this fixture may provoke a logged
        // exception.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        // These statics outlive the scene. They are reset only after quitting, while objects
        // shutting down may still use them, and must be reset so that the next test does not start
        // with this test's stores, listeners, filters or receiver count.
        Game::SaveFileStoreHost::sharedStore = nullptr;
        Game::ProgressStore::Store = nullptr;
        Game::UiEventHub::buttonListeners = nullptr;
        Game::UiEventHub::inputFilters = nullptr;
        Game::UiEventHub::receiverCount = 0;
    }
    // The scene's managers, camera and the given objects; runs the first frame.
    void StartScene(const std::vector<std::string>& scripts, const std::string& objects)
    {
        // The objects are joined with commas into one list, so the text passed in must be
        // non-empty and have no comma at either end.
        const std::string scene = gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," +
                                  gametest::ScriptObject("Input", "InputRouter") + "," + gametest::ScriptObject("Hub", "UiEventHub") +
                                  "," + InterfaceCamera() + "," + objects;
        // The router takes the touches in before the carousels read them.
        std::vector<std::string> classes = {"SaveFileStoreHost", "InputRouter@-100", "UiEventHub", "PixelSprite", "EpisodeButton",
                                            "ClickProbe"};
        classes.insert(classes.end(), scripts.begin(), scripts.end());
        // The prefabs are read here, so a test that needs them has to fill m_Prefabs before
        // calling StartScene.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(classes, scene, {}, "", m_Prefabs)));
        // The progress store is opened between compiling and starting, so it is already there when
        // the scene's scripts first run.
        Game::ProgressStore::OpenStore(S(m_Bundle.File("progress.dat").c_str()));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }
    // The finger at the screen point over a world point, then one frame.
    void Touch(int phase, Vector3 world)
    {
        // The point goes through the same camera that shows the items, so a test can aim at an
        // item's world position whatever the screen size. The frame run in TouchPixel delivers the
        // contact before the call returns.
        Ref<GameObject> cameraObject = GameObject::Find(S("Interface Camera"));
        const Vector3 pixel = cameraObject->GetComponent<ZelvoEngine::Camera>()->WorldToScreenPoint(world);
        TouchPixel(phase, pixel.x, pixel.y);
    }
    void TouchPixel(int phase, float x, float y)
    {
        // Screen pixels count from the bottom, while device contacts are in points from the top,
        // so y is flipped and both axes are divided by the scale. With a height of 1536 and a
        // scale of 2, pixel y 384 becomes (1536 - 384) / 2 = 576 points.
        const double pointsPerPixel = 1.0 / uikit::GetDeviceProfile().scale;
        Inject({gametest::Contact(1, phase, x * pointsPerPixel, (ZelvoEngine::Screen::get_height() - y) * pointsPerPixel)});
        RunFrames(1);
    }
    static float WorldX(const Ref<GameObject>& item) { return item->get_transform()->get_position().x; }

    std::string m_Prefabs;
};

class FlipCarouselTest : public CarouselPlayerTest
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartFlip()); }
    // The back row has no separate scene state: its items start active like the others, and hiding
    // them is left to the carousel.
    void StartFlip()
    {
        std::string items;
        std::string first;
        std::string second;
        for (int i = 0; i < kFirstRow; ++i)
        {
            const std::string name = "Episode" + std::to_string(i);
            // Only item 4 carries the click probe; the drag test relies on that index. The leading
            // comma in the extra text joins the probe to the item's component list.
            items += (i ? "," : "") + Item(name, true, i == 4 ? R"(, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "ClickProbe.script"}}})" : "");
            first += std::string(i ? "," : "") + R"({"ref": ")" + name + "\"}";
        }
        for (int i = 0; i < kSecondRow; ++i)
        {
            const std::string name = "Back" + std::to_string(i);
            items += "," + Item(name);
            second += std::string(i ? "," : "") + R"({"ref": ")" + name + "\"}";
        }
        const std::string carousel = R"({"name": "Carousel", "components": [{"class": "Transform"},
              {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "EpisodeFlipCarousel.script"},
                  "firstItems": [)" + first + R"(], "secondItems": [)" + second + R"(]}}],
            "children": [{"name": "Row", "components": [{"class": "Transform"}]}]})";
        ASSERT_NO_FATAL_FAILURE(StartScene({"EpisodeFlipCarousel"}, carousel + "," + items));
        // The first frame has already run, so the tests start from a finished layout.
        carousel_ = Find<EpisodeFlipCarousel>("Carousel");
        ASSERT_TRUE(carousel_);
    }
    Ref<GameObject> FirstItem(int i) { return carousel_->firstItems->get_Item(i); }
    Ref<GameObject> SecondItem(int i) { return carousel_->secondItems->get_Item(i); }
    // The row moved so that the item is at world x.
    void PlaceRow(const Ref<GameObject>& item, float x)
    {
        // The items follow the row, so shifting the row by the item's remaining distance puts the
        // item on the target. If the item is at world x -2 and the target is 2, the row's local x
        // grows by 4. Nothing is snapped or chosen by this.
        Ref<ZelvoEngine::Transform> row = carousel_->row->get_transform();
        Vector3 local = row->get_localPosition();
        local.x += x - WorldX(item);
        row->set_localPosition(local);
    }

    Ref<EpisodeFlipCarousel> carousel_;
};

TEST_F(FlipCarouselTest, ARowThatDoesNotFitScrollsAtTheWiderSpacingAndOpensOnItsFirstEpisode)
{
    const float w = kItemPixels / 768.0f * 20.0f;
    EXPECT_FLOAT_EQ(carousel_->spacing, 6.5f);
    EXPECT_FLOAT_EQ(carousel_->minSpacing, 6.5f) << "later layouts compare against the scrolling spacing";
    EXPECT_FLOAT_EQ(carousel_->edgeMargin, 2.0f);
    // The first item's left edge is at the row's origin, so centres start at half a width: item 0
    // at 1.497, item 1 at 7.997, item 9 at 59.997. Centring item 1 therefore needs the row at
    // about -7.997.
    for (int j = 0; j < kFirstRow; ++j)
        EXPECT_NEAR(FirstItem(j)->get_transform()->get_localPosition().x, w / 2 + 6.5f * j, 1e-4f) << j;
    EXPECT_EQ(carousel_->chosen.Get(), FirstItem(1).Get()) << "nothing stored: the first episode";
    EXPECT_NEAR(WorldX(FirstItem(1)), 0.0f, 1e-4f);
    for (int j = 0; j < kSecondRow; ++j)
        EXPECT_FALSE(SecondItem(j)->get_activeSelf()) << "the back row is hidden";
}

TEST_F(FlipCarouselTest, PullingPastEitherEndStopsTheRowAndChoosesTheEndEpisode)
{
    Ref<ZelvoEngine::Transform> row = carousel_->row->get_transform();
    row->set_localPosition(Vector3(3.5f, 0, 0));
    // A non-zero velocity is set first, so the zero read afterwards must come from the refused
    // scroll.
    carousel_->velocity = 2;
    carousel_->ScrollBy(true, 1.0f);
    EXPECT_FLOAT_EQ(row->get_localPosition().x, 3.5f) << "more than 3 units past the first item: no move";
    EXPECT_EQ(carousel_->chosen.Get(), FirstItem(1).Get());
    EXPECT_EQ(carousel_->velocity, 0.0f);

    // The row starts inside the 3 unit overscroll and takes the full step from 2.5 to 3.5. The
    // step is not cut short at 3.
    row->set_localPosition(Vector3(2.5f, 0, 0));
    carousel_->ScrollBy(false, 1.0f);
    EXPECT_FLOAT_EQ(row->get_localPosition().x, 3.5f) << "within the overscroll it moves";

    const float w = kItemPixels / 768.0f * 20.0f;
    // The far limit mirrors the near one: 6.5 * 10 - 1.497 = 63.503 units of row plus 3 of
    // overscroll gives -66.503. The row is put half a unit beyond, at -67.003, so a further pull
    // of -1 must leave it there.
    const float farEnd = -(6.5f * kFirstRow - w * 0.5f) - 3.0f;
    row->set_localPosition(Vector3(farEnd - 0.5f, 0, 0));
    carousel_->ScrollBy(true, -1.0f);
    EXPECT_FLOAT_EQ(row->get_localPosition().x, farEnd - 0.5f);
    EXPECT_EQ(carousel_->chosen.Get(), FirstItem(kFirstRow - 2).Get()) << "the last spacer is never chosen";
}

TEST_F(FlipCarouselTest, TheCentreItemHasScaleZeroAndNoColliderAndItemsSixtyAwayFullSize)
{
    RunFrames(1);
    EXPECT_FLOAT_EQ(FirstItem(1)->get_transform()->get_localScale().x, 0.0f);
    EXPECT_FALSE(FirstItem(1)->GetComponent<ZelvoEngine::Collider>()->get_enabled());
    // Scale grows with distance from the centre and reaches 1 at 60 units. With item 9 at 60, item
    // 8 stands at 53.5 and gets 53.5 / 60 = 0.892, which is under the 0.98 needed for its
    // collider. The scales are applied directly, so no frame can move the row in between.
    PlaceRow(FirstItem(9), 60.0f);
    carousel_->ApplyItemScales();
    EXPECT_FLOAT_EQ(FirstItem(9)->get_transform()->get_localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(FirstItem(9)->get_transform()->get_localScale().z, 1.0f);
    EXPECT_TRUE(FirstItem(9)->GetComponent<ZelvoEngine::Collider>()->get_enabled());
    const float eightAway = 60.0f - 6.5f;
    EXPECT_NEAR(FirstItem(8)->get_transform()->get_localScale().x, eightAway / 60.0f, 1e-4f);
    EXPECT_FALSE(FirstItem(8)->GetComponent<ZelvoEngine::Collider>()->get_enabled()) << "below 0.98";
}

TEST_F(FlipCarouselTest, PressingTheLastSpacerChoosesTheEpisodeBeforeIt)
{
    // Every item at full size, so every collider takes presses.
    carousel_->scaleCurve = ZelvoEngine::AnimationCurve::LinearCurve(0, 1, 1, 1);
    // Dragging is turned off so that the touch acts purely as a press on the spacer and cannot
    // scroll the row.
    carousel_->dragEnabled = false;
    RunFrames(1);
    PlaceRow(FirstItem(kFirstRow - 1), 2.0f);
    RunFrames(1);
    // The item's position is read again here because the frame after PlaceRow may have moved the
    // row. The choice is checked before the finger lifts, so it has to happen on the press itself.
    Touch(uikit::kTouchPhaseBegan, Vector3(WorldX(FirstItem(kFirstRow - 1)), 0, 0));
    EXPECT_EQ(carousel_->chosen.Get(), FirstItem(kFirstRow - 2).Get());
    // The finger is lifted before the next case; otherwise the second press would not begin a new
    // touch.
    Touch(uikit::kTouchPhaseEnded, Vector3(2.0f, 0, 0));

    PlaceRow(FirstItem(0), 2.0f);
    RunFrames(1);
    Touch(uikit::kTouchPhaseBegan, Vector3(WorldX(FirstItem(0)), 0, 0));
    EXPECT_EQ(carousel_->chosen.Get(), FirstItem(1).Get()) << "and the first spacer the one after it";
    Touch(uikit::kTouchPhaseEnded, Vector3(2.0f, 0, 0));
}

TEST_F(FlipCarouselTest, AShortDragLetsThePressedEpisodeReactAndALongerOneCancelsIt)
{
    carousel_->scaleCurve = ZelvoEngine::AnimationCurve::LinearCurve(0, 1, 1, 1);
    Ref<episodecarouselplayertests::ClickProbe> probe = FirstItem(4)->GetComponent<ClickProbe>();
    ASSERT_TRUE(probe);
    // The snap is stopped so that the item stays under the finger.
    carousel_->inertiaDivisor = 0;
    // The item is put under the finger at world x 0, where the default scales would give it size 0
    // and no collider. The constant curve set above is what makes it pressable there.
    PlaceRow(FirstItem(4), 0.0f);
    RunFrames(1);
    Touch(uikit::kTouchPhaseBegan, Vector3(0, 0, 0));
    Touch(uikit::kTouchPhaseMoved, Vector3(0.05f, 0, 0));
    Touch(uikit::kTouchPhaseEnded, Vector3(0.05f, 0, 0));
    EXPECT_EQ(probe->clicks, 1) << "a drag of 0.05 units is still a tap";

    // The row is placed again because the first drag may have carried the item off the centre.
    PlaceRow(FirstItem(4), 0.0f);
    RunFrames(1);
    Touch(uikit::kTouchPhaseBegan, Vector3(0, 0, 0));
    Touch(uikit::kTouchPhaseMoved, Vector3(0.3f, 0, 0));
    Touch(uikit::kTouchPhaseEnded, Vector3(0.3f, 0, 0));
    // The count is still 1 from the tap above, so an unchanged count means the second press
    // produced no click. The two cases only show that the limit lies between 0.05 and 0.3 units.
    EXPECT_EQ(probe->clicks, 1) << "a drag of 0.3 units cancels the press";
}

TEST_F(FlipCarouselTest, PressesOutsideTheBandDoNotStartAndTheBandIsTheMiddleOfTheScreen)
{
    const float height = static_cast<float>(ZelvoEngine::Screen::get_height());
    struct Case
    {
        float fraction;
        bool accepted;
    };
    // Both edges are outside the band: 0.1 and 0.8 of the height are refused, while 0.11 and 0.79
    // are accepted. Heights count from the bottom, so 0.05 is near the lower edge of the screen.
    for (const Case c : {Case{0.05f, false}, Case{0.1f, false}, Case{0.11f, true}, Case{0.5f, true}, Case{0.79f, true},
                         Case{0.8f, false}, Case{0.95f, false}})
    {
        EXPECT_EQ(carousel_->AcceptsPointer(ZelvoEngine::Vector2(10, c.fraction * height)), c.accepted) << c.fraction;
        // The hub has to give the same answer as the carousel, since other input is filtered
        // through the hub.
        EXPECT_EQ(Game::UiEventHub::AcceptsPointer(ZelvoEngine::Vector2(10, c.fraction * height)), c.accepted) << c.fraction;
    }
    TouchPixel(uikit::kTouchPhaseBegan, 100, 0.05f * height);
    EXPECT_FALSE(carousel_->dragging) << "a press below the band never starts";
    // The refused press must not reach the input router either, so nothing under the finger is
    // held down.
    EXPECT_FALSE(Game::InputRouter::GetActiveInput()->down);
    TouchPixel(uikit::kTouchPhaseEnded, 100, 0.05f * height);
    TouchPixel(uikit::kTouchPhaseBegan, 100, 0.5f * height);
    EXPECT_TRUE(carousel_->dragging);
    TouchPixel(uikit::kTouchPhaseEnded, 100, 0.5f * height);
}

TEST_F(FlipCarouselTest, AFlipShowsTheBackRowAndTheStoredChoiceComesBackWithIt)
{
    carousel_->StartFlip(true);
    EXPECT_TRUE(carousel_->get_IsFlipping());
    // A second request during the running flip must not disturb it: the first flip still ends on
    // the back row. Thirty frames are enough for it to finish.
    carousel_->StartFlip(false);
    RunFrames(30);
    EXPECT_FALSE(carousel_->get_IsFlipping());
    EXPECT_TRUE(carousel_->get_ShowingSecond());
    EXPECT_TRUE(Game::SaveFileStoreHost::GetBool(S(EpisodeFlipCarousel::kSecondRowKey), false));
    for (int j = 0; j < kSecondRow; ++j)
        EXPECT_TRUE(SecondItem(j)->get_activeSelf()) << j;
    for (int j = 0; j < kFirstRow; ++j)
        EXPECT_FALSE(FirstItem(j)->get_activeSelf()) << j;
    EXPECT_EQ(carousel_->chosen.Get(), SecondItem(1).Get()) << "the chosen index kept in the other row";

    // In the back row the choice is stored by index. Laying out again reads it back, which stands
    // for coming back to the menu later.
    carousel_->SelectIndex(2, true);
    EXPECT_EQ(Game::SaveFileStoreHost::GetInt(S(EpisodeFlipCarousel::kChosenIndexKey), -1), 2);
    carousel_->Layout();
    EXPECT_EQ(carousel_->chosen.Get(), SecondItem(2).Get());

    // A stored index that names no item of the row chooses its first episode; a spacer the next one.
    const std::pair<int32_t, int> stored[] = {{99, 1}, {-4, 1}, {kSecondRow, 1}, {0, 1}, {kSecondRow - 1, kSecondRow - 2}};
    // In the four item row, 99, -4 and 4 lie outside and fall back to item 1. Index 0 is the first
    // spacer and moves inward to 1, and 3 is the last spacer and moves inward to 2.
    for (auto [index, expected] : stored)
    {
        Game::SaveFileStoreHost::SetInt(S(EpisodeFlipCarousel::kChosenIndexKey), index);
        carousel_->Layout();
        EXPECT_EQ(carousel_->chosen.Get(), SecondItem(expected).Get()) << index;
    }

    // The same call now leads back to the first row, so a flip switches to whichever row is
    // hidden.
    carousel_->StartFlip(true);
    RunFrames(30);
    EXPECT_FALSE(carousel_->get_ShowingSecond());
    carousel_->SelectIndex(6, false);
    EXPECT_EQ(carousel_->chosen.Get(), FirstItem(6).Get());
    // The first row's choice is stored by name rather than index. The null default makes a missing
    // entry fail the assertion below instead of passing as some other text.
    Ref<String> storedName = Game::SaveFileStoreHost::GetString(S(EpisodeFlipCarousel::kChosenNameKey), nullptr);
    ASSERT_TRUE(storedName);
    EXPECT_EQ(storedName->ToUtf8(), "Episode6");
    // The next visit reads the stored name at its start.
    carousel_->savedName = storedName;
    carousel_->Layout();
    EXPECT_EQ(carousel_->chosen.Get(), FirstItem(6).Get());
    EXPECT_NEAR(WorldX(FirstItem(6)), 0.0f, 1e-4f) << "the row opens on the stored episode";
}

class SecondCarouselTest : public CarouselPlayerTest
{
protected:
    // There is no SetUp in this fixture: each test picks its own item count and wrapping, and must
    // call this before using the carousel.
    void StartRow(int items, bool wrap)
    {
        std::string refs;
        // The list names the same prefab several times. After the start its entries are separate
        // objects, which is why At can find a different position for each index.
        for (int i = 0; i < items; ++i)
            refs += std::string(i ? "," : "") + R"({"ref": "ItemPrefab"})";
        m_Prefabs = Item("ItemPrefab");
        const std::string carousel = R"({"name": "Carousel", "components": [{"class": "Transform"},
              {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "EpisodeCarousel.script"}, "wrapAround": )" +
                                     std::string(wrap ? "true" : "false") + R"(, "items": [)" + refs + R"(]}}],
            "children": [{"name": "Row", "components": [{"class": "Transform"}]}]})";
        ASSERT_NO_FATAL_FAILURE(StartScene({"EpisodeCarousel"}, carousel));
        carousel_ = Find<EpisodeCarousel>("Carousel");
        ASSERT_TRUE(carousel_);
    }
    Ref<GameObject> At(int i) { return carousel_->items->get_Item(i); }
    // The distance between the centres of neighbouring items, valid only once the layout has set
    // the size and the gap.
    float Step() { return carousel_->itemSize.x + carousel_->gap; }

    Ref<EpisodeCarousel> carousel_;
};

TEST_F(SecondCarouselTest, FiveItemsFillTheWidthAndOneItemIsAlwaysTheCentredOne)
{
    ASSERT_NO_FATAL_FAILURE(StartRow(1, true));
    const float w = kItemPixels / 768.0f * 20.0f;
    // Five items and four gaps fill the view. On a 1024 by 768 screen the view is 26.667 units
    // wide, so the gap is (26.667 - 14.974) / 4 = 2.923 and one step is 5.918.
    const float visible = 20.0f * ZelvoEngine::Screen::get_width() / static_cast<float>(ZelvoEngine::Screen::get_height());
    EXPECT_NEAR(carousel_->gap, (visible - 5 * w) * 0.25f, 1e-4f);
    EXPECT_NEAR(carousel_->rightBound, w + carousel_->gap, 1e-4f) << "one item: half extent w + gap";
    EXPECT_NEAR(carousel_->leftBound, -(w + carousel_->gap), 1e-4f);
    EXPECT_EQ(carousel_->chosen.Get(), At(0).Get());
    // With a single item there is no neighbour to take over, so a move of 3 units must leave both
    // the chosen object and its index as they were.
    carousel_->MoveItems(true, 3.0f);
    EXPECT_EQ(carousel_->chosen.Get(), At(0).Get());
    EXPECT_EQ(carousel_->chosenIndex, 0);
}

TEST_F(SecondCarouselTest, WithoutWrappingARowAtRestAtItsEndDoesNotMoveOnAPositiveVelocity)
{
    ASSERT_NO_FATAL_FAILURE(StartRow(5, false));
    EXPECT_EQ(carousel_->chosen.Get(), At(0).Get());
    carousel_->velocity = 1.0f;
    carousel_->MoveItems(true, 1.0f);
    EXPECT_FLOAT_EQ(At(0)->get_transform()->get_localPosition().x, 0.0f) << "the first item at rest does not move";
    EXPECT_EQ(carousel_->velocity, 0.0f);

    // The velocity is made negative before the long move because a positive one would stop it at
    // once, item 0 being at rest at the end. Four steps to the left bring item 4 to the centre.
    carousel_->velocity = -1.0f;
    carousel_->MoveItems(true, -4 * Step());
    EXPECT_EQ(carousel_->chosen.Get(), At(4).Get());
    EXPECT_NEAR(At(4)->get_transform()->get_localPosition().x, 0.0f, 1e-4f);
    carousel_->velocity = 0.5f;
    carousel_->MoveItems(true, 0.5f);
    EXPECT_NEAR(At(4)->get_transform()->get_localPosition().x, 0.0f, 1e-4f) << "nor the last";
    // The sign of the velocity decides, not that of the distance: the same move of +0.5 was
    // refused with a velocity of +0.5 and is carried out with -0.5.
    carousel_->velocity = -0.5f;
    carousel_->MoveItems(true, 0.5f);
    EXPECT_NEAR(At(4)->get_transform()->get_localPosition().x, 0.5f, 1e-4f) << "only a positive velocity is stopped";
}

TEST_F(SecondCarouselTest, ItemsShrinkWithDistanceTheCentredOneKeepsItsStateAndARotationLaysOutAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartRow(5, true));
    // Item 0 gets a scale and a collider state that the update would not produce by itself, so
    // finding both unchanged shows that the centred item is skipped. The other two are placed by
    // hand, one far to the right and one on the left, to cover both sides.
    At(0)->get_transform()->set_localScale(Vector3(0.3f, 0.3f, 1));
    At(0)->GetComponent<ZelvoEngine::Collider>()->set_enabled(false);
    At(1)->get_transform()->set_localPosition(Vector3(40, 0, 0));
    At(2)->get_transform()->set_localPosition(Vector3(-10, 0, 0));
    carousel_->UpdateItemScales();
    EXPECT_FLOAT_EQ(At(0)->get_transform()->get_localScale().x, 0.3f) << "an item at 0 keeps its scale";
    EXPECT_FALSE(At(0)->GetComponent<ZelvoEngine::Collider>()->get_enabled());
    EXPECT_FLOAT_EQ(At(1)->get_transform()->get_localScale().x, 0.5f);
    EXPECT_FALSE(At(1)->GetComponent<ZelvoEngine::Collider>()->get_enabled());
    EXPECT_FLOAT_EQ(At(2)->get_transform()->get_localScale().x, 1.0f);
    EXPECT_TRUE(At(2)->GetComponent<ZelvoEngine::Collider>()->get_enabled());

    // Two steps to the left take the choice away from item 0, so its return below can only come
    // from a new layout.
    carousel_->MoveItems(true, -2 * Step());
    EXPECT_NE(carousel_->chosen.Get(), At(0).Get());
    // Changing the remembered width makes the next frame see a different screen size, as a
    // rotation would, without changing the real screen.
    carousel_->lastScreenWidth += 1;
    RunFrames(1);
    EXPECT_EQ(carousel_->chosen.Get(), At(0).Get()) << "a new screen size lays the row out from item 0";
    // With the 5.918 step of a 1024 by 768 screen, items 0 to 3 stand at 0, 5.918, 11.836 and
    // 17.754, and item 4 at -11.836 instead of 23.672.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(WorldX(At(i)), i * Step(), 1e-3f) << i;
    EXPECT_NEAR(WorldX(At(4)), -2 * Step(), 1e-3f) << "past the right bound it wraps to the left";
}
}  // namespace episodecarouselplayertests
