// The retained controls: text sizes in a face, images through libpng and
// libjpeg and the disabled-grey copy, where a tap goes, animations and frame animations on
// the run loop's clock, the text field's focus events and the keyboard a
// tapped field takes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/Image.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/SystemKeyboard.h"
#include "Platform/UIKit/TapGestureRecognizer.h"
#include "Platform/UIKit/TextEditor.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/TouchDispatcher.h"
#include "Platform/UIKit/Window.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/UIDriver/UIDriver.h"
#include "tools/Writers/Images/ImageFileWriters.h"

namespace
{
using uikit::Point;
using uikit::Rect;
using uikit::Size;

// Runs each test on the test fonts, whose advances are simple enough to work out by hand, and
// drops the faces again afterwards so that none carry over into another test.
class ControlsTest : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::UseTestFonts(); }
    void TearDown() override { uikit::ResetFontFaces(); }
};

TEST_F(ControlsTest, TextSizesFollowTheFaceAdvancesAndWrapAtSpaces)
{
    // The expected sizes below rest on the test face: a character advances half the point size and
    // a line is as tall as the point size. Five characters at 12 points give 5 * 6 = 30 by 12.
    const uikit::Font font{"OpenSans", 12.0};
    EXPECT_EQ(uikit::TextSize("Hello", font), (Size{30.0, 12.0}));
    // Multi-byte characters count once; a stray byte stands for one character.
    EXPECT_EQ(uikit::TextSize("\xC3\xA9t\xC3\xA9", font).width, 18.0);
    EXPECT_EQ(uikit::TextSize("a\xFF", font).width, 12.0);
    // "aaa bbb ccc" in 50 points: 8 characters per line, breaks at spaces.
    EXPECT_EQ(uikit::TextSizeInBox("aaa bbb ccc", font, Size{50.0, 1000.0}, 0), (Size{42.0, 24.0}));
    // The last argument caps the number of lines, and 0 leaves it open. The first line holds "aaa
    // bbb", 7 * 6 = 42 wide because the space at the break is not counted; "ccc" makes the second
    // line, which a cap of 1 drops from the height.
    EXPECT_EQ(uikit::TextSizeInBox("aaa bbb ccc", font, Size{50.0, 1000.0}, 1), (Size{42.0, 12.0}));
    // A word alone wider than the box is cut.
    EXPECT_EQ(uikit::TextSizeInBox("abcdefghij", font, Size{30.0, 1000.0}, 0), (Size{30.0, 24.0}));
    // Only whole lines that fit the height count.
    EXPECT_EQ(uikit::TextSizeInBox("aa bb cc dd", font, Size{20.0, 30.0}, 0).height, 24.0);
}

TEST_F(ControlsTest, SystemFacesAreReadThroughFreeType)
{
    // The fixture's test faces have to go first. With them still in place TextSize would answer
    // half an em for both letters, and the comparison with the FreeType face would not hold.
    uikit::ResetFontFaces();
    std::string error;
    // The test needs this font file installed on the machine; without it the assertion stops here
    // and prints the loader's reason.
    auto face = uikit::MakeFreeTypeFace("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf", error);
    ASSERT_NE(face, nullptr) << error;
    EXPECT_GT(face->AdvanceEm('M'), face->AdvanceEm('i'));
    EXPECT_GT(face->AscenderEm(), 0.0);
    // Distances are measured upwards from the baseline, so the descender is negative.
    EXPECT_LT(face->DescenderEm(), 0.0);
    const uikit::Font font{"OpenSans", 20.0};
    // Advances are in ems, so they are scaled by the 20 points before they are compared. The
    // tolerance leaves room for rounding.
    EXPECT_NEAR(uikit::TextSize("Mi", font).width, (face->AdvanceEm('M') + face->AdvanceEm('i')) * 20.0, 1e-3);
    EXPECT_EQ(uikit::MakeFreeTypeFace("/nonexistent.ttf", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(ControlsTest, LabelsSizeToTheirTextAndShrinkToFit)
{
    uikit::Label label(Rect{5.0, 6.0, 0.0, 0.0});
    label.SetFont(uikit::Font{"OpenSans", 10.0});
    label.SetText("abcd");
    // Fitting changes the size and keeps the origin: four characters at 10 points are 4 * 5 = 20
    // wide and one line of 10 tall, still at (5, 6).
    label.SizeToFit();
    EXPECT_EQ(label.GetFrame(), (Rect{5.0, 6.0, 20.0, 10.0}));
    label.SetAdjustsFontSizeToFitWidth(true);
    // The text needs 20 points and the frame offers 10, so the displayed size is 10 * 10 / 20 = 5.
    label.SetFrame(Rect{0.0, 0.0, 10.0, 10.0});
    EXPECT_EQ(label.GetDisplayedPointSize(), 5.0);
    // Labels ignore touches until they are told otherwise, which is why the tap test below has to
    // enable its link.
    EXPECT_FALSE(label.IsUserInteractionEnabled());
}

TEST_F(ControlsTest, PngImagesRoundTripAndTheGreyCopyIsComputedPerPixel)
{
    testsupport::TempDirectory folder;
    // Opaque red, half-transparent white, transparent black, opaque (64, 128, 255).
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 255, 255, 255, 128, 0, 0, 0, 0, 64, 128, 255, 255};
    // Pixels run row by row, four bytes each as red, green, blue and alpha, so the third group is
    // Pixel(0, 1).
    const uikit::Image image(2, 2, pixels);
    ASSERT_TRUE(image.WritePNGFile(folder.File("dot.png")));
    std::string error;
    uikit::ImagePtr read = uikit::Image::FromPNGFile(folder.File("dot.png"), error);
    ASSERT_NE(read, nullptr) << error;
    // The half-transparent white must come back as 255 with alpha 128, so the round trip may not
    // leave colours multiplied by their alpha.
    EXPECT_EQ(read->GetPixels(), pixels);

    const uikit::ImagePtr grey = read->TintedCopy(uikit::Color::Grey());
    // 0.5 * (1 - a) + a * 0.5 * c, alpha kept.
    EXPECT_EQ(grey->Pixel(0, 0), (std::vector<uint8_t>{128, 0, 0, 255}));
    // a = 128/255: 0.5 * (1 - a) + a * 0.5 = 0.5 -> 128.
    EXPECT_EQ(grey->Pixel(1, 0), (std::vector<uint8_t>{128, 128, 128, 128}));
    // With a = 0 the formula leaves 0.5 * (1 - 0) = 0.5, so a fully transparent pixel turns grey
    // in its colour bytes while its alpha stays 0.
    EXPECT_EQ(grey->Pixel(0, 1), (std::vector<uint8_t>{128, 128, 128, 0}));
    // 0.5 * 64/255 * 255 = 32; 64; 127.5 -> 128.
    EXPECT_EQ(grey->Pixel(1, 1), (std::vector<uint8_t>{32, 64, 128, 255}));

    EXPECT_EQ(uikit::Image::FromPNG(std::vector<uint8_t>{1, 2, 3}, error), nullptr);
    // The caps are kept as given, even though 40 and 20 are far larger than this 2 x 2 image.
    const uikit::ImagePtr stretched = read->Stretchable(40, 20);
    EXPECT_EQ(stretched->GetLeftCapWidth(), 40);
    EXPECT_EQ(stretched->GetTopCapHeight(), 20);
}

// JPEG files of the project's writer, told from PNG by their bytes: colour and grey files decode
// (grey spread over the channels, opaque), by name from the bundle too; CMYK, a file cut short and
// bytes of neither format are refused with a reason.
TEST_F(ControlsTest, JpegImagesDecodeAsPngOnesDoAndBadFilesAreRefused)
{
    // 16 x 8: the left half red, the right half blue; blocks of 8 keep the halves apart.
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            rgb.insert(rgb.end(), {uint8_t(x < 8 ? 220 : 20), 30, uint8_t(x < 8 ? 40 : 200)});
    const std::vector<uint8_t> colour = imagefiles::WriteJPEGFile(16, 8, 3, rgb, 100);
    std::string error;
    const uikit::ImagePtr decoded = uikit::Image::FromData(colour, error);
    ASSERT_NE(decoded, nullptr) << error;
    EXPECT_EQ(decoded->GetPixelWidth(), 16);
    EXPECT_EQ(decoded->GetPixelHeight(), 8);
    // Each sample lies well inside its own half, at x = 3 and x = 12. JPEG is lossy, so the
    // colours may be off by up to 3, but alpha has to be exactly opaque.
    for (const auto& [x, r, b] : {std::tuple{3, 220, 40}, std::tuple{12, 20, 200}})
    {
        const std::vector<uint8_t> pixel = decoded->Pixel(x, 4);
        EXPECT_NEAR(pixel[0], r, 3) << x;
        EXPECT_NEAR(pixel[1], 30, 3) << x;
        EXPECT_NEAR(pixel[2], b, 3) << x;
        EXPECT_EQ(pixel[3], 255) << x;
    }
    // A single flat block has no detail to lose, so here the decoded value is compared exactly.
    const uikit::ImagePtr grey = uikit::Image::FromData(imagefiles::WriteJPEGFile(8, 8, 1, std::vector<uint8_t>(64, 90)), error);
    ASSERT_NE(grey, nullptr) << error;
    EXPECT_EQ(grey->Pixel(5, 5), (std::vector<uint8_t>{90, 90, 90, 255}));

    testsupport::TempDirectory folder;
    std::filesystem::create_directories(folder.File("pictures"));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the image is read back by name.
    std::ofstream(folder.File("pictures/photo.jpg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(colour.data()), std::streamsize(colour.size()));
    // The main bundle is shared by all tests. Its path is put back before the assertion on the
    // result, because a failing ASSERT leaves the test at once and would otherwise leave the
    // bundle pointing at a deleted folder.
    const std::string before = uikit::Bundle::Main().GetPath();
    uikit::Bundle::Main().SetPath(folder.Path());
    const uikit::ImagePtr named = uikit::Image::Named("pictures/photo.jpg");
    // Without this the cached picture could answer a later lookup of the same name. The image
    // already in hand stays alive through its own pointer.
    uikit::Image::ClearNamedCache();
    uikit::Bundle::Main().SetPath(before);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetPixels(), decoded->GetPixels());

    const std::vector<uint8_t> cmyk = imagefiles::WriteJPEGFile(8, 8, 4, std::vector<uint8_t>(256, 100));
    // Cut inside the scan data of a picture with detail enough that its scan outweighs its tables.
    std::vector<uint8_t> detail;
    // The first two channels wrap around at 256 and so jump from pixel to pixel, while i / 16
    // climbs slowly to 4095 / 16 = 255.
    for (int i = 0; i < 64 * 64; ++i)
        detail.insert(detail.end(), {uint8_t(i * 37), uint8_t(i * 11), uint8_t(i / 16)});
    const std::vector<uint8_t> whole = imagefiles::WriteJPEGFile(64, 64, 3, detail);
    // The full file has to decode first; only then does refusing the shortened copy say anything
    // about the cut.
    ASSERT_NE(uikit::Image::FromData(whole, error), nullptr) << error;
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * 3 / 4));
    for (const auto& [bytes, what] : {std::pair{cmyk, "CMYK"}, std::pair{cut, "cut short"},
                                      std::pair{std::vector<uint8_t>{0xFF, 0xD8, 0xFF}, "a bare start"},
                                      std::pair{std::vector<uint8_t>{'G', 'I', 'F', '8'}, "neither"}})
    {
        // Clearing the message keeps a reason left by the previous case from satisfying the check
        // for this one.
        error.clear();
        EXPECT_EQ(uikit::Image::FromData(bytes, error), nullptr) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
}

TEST_F(ControlsTest, TapsGoToTheDeepestRecognizerThatAgrees)
{
    testsupport::UIDriver driver;
    uikit::View page(Rect{0.0, 0.0, 200.0, 200.0});
    driver.GetRootView().AddSubview(&page);
    uikit::Button button(Rect{10.0, 10.0, 50.0, 30.0});
    uikit::Button tappedButton(Rect{100.0, 10.0, 50.0, 30.0});
    uikit::Label link(Rect{10.0, 100.0, 80.0, 20.0});
    uikit::Button hidden(Rect{100.0, 100.0, 50.0, 50.0});
    uikit::Button refused(Rect{10.0, 150.0, 50.0, 30.0});
    for (uikit::View* view : std::vector<uikit::View*>{&button, &tappedButton, &link, &hidden, &refused})
        page.AddSubview(view);
    link.SetUserInteractionEnabled(true);
    // This button covers (120, 120), so the tap there shows that a hidden view is passed over and
    // the page behind it gets the touch.
    hidden.SetHidden(true);

    std::vector<std::string> calls;
    button.AddTarget(uikit::kControlEventTouchUpInside, [&]() { calls.push_back("button"); });
    hidden.AddTarget(uikit::kControlEventTouchUpInside, [&]() { calls.push_back("hidden"); });
    refused.AddTarget(uikit::kControlEventTouchUpInside, [&]() { calls.push_back("refused"); });
    uikit::TapGestureRecognizer pageTap([&](uikit::TapGestureRecognizer& r) {
        const Point at = r.LocationInView(&page);
        calls.push_back("page " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
    });
    pageTap.AttachTo(&page);
    // The page's recognizer declines touches that land on this one button, which leaves the tap to
    // the button's own action.
    pageTap.SetReceiveCheck([&](uikit::TapGestureRecognizer&, uikit::View& touched) { return &touched != &refused; });
    uikit::TapGestureRecognizer linkTap([&](uikit::TapGestureRecognizer&) { calls.push_back("link"); });
    linkTap.AttachTo(&link);
    // The check is given the view that was touched. Here that is the label, which is no button, so
    // the recognizer agrees.
    linkTap.SetReceiveCheck([](uikit::TapGestureRecognizer&, uikit::View& touched) {
        return dynamic_cast<uikit::Button*>(&touched) == nullptr;
    });
    // The recognizer on the button itself takes the tap: one action, not two.
    int once = 0;
    tappedButton.AddTarget(uikit::kControlEventTouchUpInside, [&]() { ++once; });
    uikit::TapGestureRecognizer onButton([&](uikit::TapGestureRecognizer&) { ++once; });
    onButton.AttachTo(&tappedButton);

    // The button has no recognizer of its own, so the page's takes the tap and the button's action
    // stays silent. The tap lands at the centre: 10 + 50 / 2 = 35 and 10 + 30 / 2 = 25.
    driver.Tap(button);
    // Both the link and the page around it have a recognizer that would agree; the deeper one wins
    // and the page hears nothing.
    driver.Tap(link);
    driver.Tap(Point{120.0, 120.0});
    driver.Tap(tappedButton);
    driver.Tap(refused);
    EXPECT_EQ(calls, (std::vector<std::string>{"page 35,25", "link", "page 120,120", "refused"}));
    EXPECT_EQ(once, 1);
}

TEST_F(ControlsTest, AnimationsApplyAtOnceAndCompleteOnTheRunLoopClock)
{
    testsupport::UIDriver driver;
    uikit::View view(Rect{0.0, 100.0, 10.0, 10.0});
    bool completed = false;
    uikit::Animate("anim", 0.3, [&]() { view.SetFrame(Rect{0.0, 50.0, 10.0, 10.0}); },
                   [&](bool finished) { completed = finished; });
    // The change is made inside the call to Animate, before the clock has moved; only the
    // completion waits for the duration to pass.
    EXPECT_EQ(view.GetFrame().y, 50.0);
    ASSERT_FALSE(uikit::GetStartedAnimations().empty());
    EXPECT_EQ(uikit::GetStartedAnimations().back().name, "anim");
    EXPECT_EQ(uikit::GetStartedAnimations().back().duration, 0.3);
    // The two steps stop at 0.29 and 0.31, either side of the 0.3 seconds, so the result does not
    // hang on an exact floating-point match.
    driver.Advance(0.29);
    EXPECT_FALSE(completed);
    driver.Advance(0.02);
    EXPECT_TRUE(completed);

    uikit::ImageView dots;
    std::vector<uikit::ImagePtr> frames;
    for (int i = 0; i < 6; ++i)
        frames.push_back(std::make_shared<uikit::Image>(1, 1, std::vector<uint8_t>{uint8_t(i), 0, 0, 255}));
    dots.SetAnimationImages(frames);
    // The duration covers the whole cycle: 0.6 seconds over six frames is 0.1 each. The frame is
    // read before each step, so the seventh reading falls at 0.6 and is back at frame 0.
    dots.SetAnimationDuration(0.6);
    dots.StartAnimating();
    std::vector<int> seen;
    for (int step = 0; step < 7; ++step)
    {
        seen.push_back(dots.GetCurrentAnimationFrame());
        driver.Advance(0.1);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
}

TEST_F(ControlsTest, FocusMovesBetweenFieldsWithBeginAndEndEvents)
{
    testsupport::UIDriver driver;
    uikit::TextField first;
    uikit::TextField second;
    std::vector<std::string> events;
    first.AddTarget(uikit::kControlEventEditingDidBegin, [&]() { events.push_back("first begin"); });
    first.AddTarget(uikit::kControlEventEditingDidEnd, [&]() { events.push_back("first end"); });
    first.AddTarget(uikit::kControlEventEditingChanged, [&]() { events.push_back("first " + first.GetText()); });
    second.AddTarget(uikit::kControlEventEditingDidBegin, [&]() { events.push_back("second begin"); });
    driver.Focus(first);
    driver.Type("a");
    driver.Type("b");
    driver.Focus(second);
    // Text set from code raises no editing event, so "first quiet" must not show up in the list.
    // The list also fixes the order of a focus change: the old field ends before the new one
    // begins.
    first.SetText("quiet");
    EXPECT_EQ(events, (std::vector<std::string>{"first begin", "first a", "first ab", "first end", "second begin"}));
    EXPECT_TRUE(second.IsFirstResponder());

    uikit::PickerView picker;
    picker.SetRowCountSource([](uikit::PickerView&) { return 3; });
    picker.SetTitleSource([](uikit::PickerView&, int row) { return std::to_string(row); });
    int picked = -1;
    picker.SetSelectionHandler([&](uikit::PickerView&, int row) { picked = row; });
    // With three rows the last index is 2, so 7 is clamped to it. Selecting from code does not
    // call the handler, while PickRow below stands for the user and does.
    picker.SelectRow(7, false);
    EXPECT_EQ(picker.GetSelectedRow(), 2);
    EXPECT_EQ(picked, -1);
    picker.PickRow(1);
    EXPECT_EQ(picked, 1);
    // Row 3 does not exist, so the title is empty even though the title source would have answered
    // "3".
    EXPECT_EQ(picker.GetTitle(3), "");

    // A tap on the row under the middle one picks it; a drag up by a row does too, and one down goes back.
    picker.SetFrame(Rect{0, 200, 200, 160});
    driver.GetRootView().AddSubview(&picker);
    uikit::TouchDispatcher dispatcher;
    // Both phases carry the same source, so a began and an ended call read as one finger going
    // down and up.
    const auto touch = [&](int phase, double y) {
        uikit::TouchInput input;
        input.source = 1;
        input.phase = phase;
        input.location = Point{100, y};
        dispatcher.Dispatch({input}, 1.0, &driver.GetWindow());
    };
    // The picker's middle is at y = 200 + 160 / 2 = 280, and 20 points lower is the row under it.
    // Row 1 was selected, so this picks row 2.
    touch(uikit::kTouchPhaseBegan, 200 + 80 + 20);
    touch(uikit::kTouchPhaseEnded, 200 + 80 + 20);
    EXPECT_EQ(picked, 2);
    // No moved phase is sent in between: where the touch ends is enough to tell a drag of one row
    // from a tap.
    touch(uikit::kTouchPhaseBegan, 300);
    touch(uikit::kTouchPhaseEnded, 300 + uikit::PickerView::kRowHeight);
    EXPECT_EQ(picked, 1) << "rows dragged down bring the one before";
    picker.RemoveFromSuperview();
}

// A complete tap through the dispatcher the application uses for the backend's touches.
void TapThroughDispatcher(uikit::TouchDispatcher& dispatcher, uikit::Window& window, Point point)
{
    // Began and ended share source and place and are 0.1 seconds apart on the touch clock.
    uikit::TouchInput touch;
    touch.source = 1;
    touch.location = point;
    touch.phase = uikit::kTouchPhaseBegan;
    dispatcher.Dispatch({touch}, 1.0, &window);
    touch.phase = uikit::kTouchPhaseEnded;
    dispatcher.Dispatch({touch}, 1.1, &window);
}

TEST_F(ControlsTest, ATappedFieldTakesTheKeyboardsTypingBackspaceAndReturn)
{
    testsupport::UIDriver driver;
    uikit::TextField name(Rect{10, 10, 200, 30});
    uikit::TextField password(Rect{10, 50, 200, 30});
    driver.GetRootView().AddSubview(&name);
    driver.GetRootView().AddSubview(&password);
    std::vector<std::string> events;
    // The handler receives the field itself, so it can record the text as it stands when return is
    // pressed.
    name.SetShouldReturnHandler([&](uikit::TextField& field) {
        events.push_back("return " + field.GetText());
        return true;
    });
    password.AddTarget(uikit::kControlEventEditingDidBegin, [&]() { events.push_back("password begin"); });
    int shows = 0;
    int hides = 0;
    // The addresses of the counters serve as observer keys. The centre outlives this test and the
    // callbacks refer to its locals, so both must be removed under the same keys before the test
    // ends.
    uikit::NotificationCenter::Default().AddObserver(&shows, uikit::kKeyboardDidShowNotification,
                                                     [&](const uikit::Notification&) { ++shows; });
    uikit::NotificationCenter::Default().AddObserver(&hides, uikit::kKeyboardWillHideNotification,
                                                     [&](const uikit::Notification&) { ++hides; });
    uikit::SystemKeyboard& keyboard = uikit::SystemKeyboard::Shared();
    uikit::TouchDispatcher dispatcher;

    TapThroughDispatcher(dispatcher, driver.GetWindow(), Point{20, 20});
    ASSERT_TRUE(name.IsFirstResponder());
    EXPECT_EQ(keyboard.GetFocusedField(), &name);
    EXPECT_TRUE(driver.GetApplication().GetBackend().IsTextInputActive());
    // Four characters but five bytes, as the second letter takes two. Three backspaces remove "g",
    // "r" and that letter whole, leaving "J"; removing bytes would leave half a character behind.
    keyboard.InsertText("J\xC3\xBC");
    keyboard.InsertText("rg");
    keyboard.PressKey(uikit::kEditingKeyBackspace, false);
    keyboard.PressKey(uikit::kEditingKeyBackspace, false);
    keyboard.PressKey(uikit::kEditingKeyBackspace, false);
    EXPECT_EQ(name.GetText(), "J") << "backspace takes whole characters";
    keyboard.PressKey(uikit::kEditingKeyReturn, false);

    // Moving to the next field keeps the keyboard up; an editor then takes it from the field.
    TapThroughDispatcher(dispatcher, driver.GetWindow(), Point{20, 60});
    EXPECT_TRUE(password.IsFirstResponder());
    keyboard.InsertText("pw");
    EXPECT_EQ(password.GetText(), "pw");
    EXPECT_EQ(name.GetText(), "J");
    // An editor is not a text field, so the keyboard reports no focused field although typed text
    // goes to the editor.
    uikit::TextEditor editor(false);
    ASSERT_TRUE(editor.BecomeFirstResponder());
    EXPECT_FALSE(password.IsFirstResponder());
    EXPECT_EQ(keyboard.GetFocusedField(), nullptr);
    keyboard.InsertText("e");
    EXPECT_EQ(editor.GetText(), "e");
    // The keyboard was shown once for the first field and stayed up while focus passed to the
    // second and then to the editor. It hides only when the editor resigns and nothing takes its
    // place.
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 0);
    editor.ResignFirstResponder();
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(driver.GetApplication().GetBackend().IsTextInputActive());
    EXPECT_EQ(events, (std::vector<std::string>{"return J", "password begin"}));

    // A focused field that goes away gives the keyboard up.
    {
        // The field is destroyed while it holds the focus. The keyboard keeps a pointer to it,
        // which has to be cleared at that moment or the typing below would reach a dead object.
        uikit::TextField brief(Rect{10, 90, 200, 30});
        brief.BecomeFirstResponder();
        EXPECT_EQ(keyboard.GetFocusedField(), &brief);
    }
    EXPECT_EQ(keyboard.GetFocusedField(), nullptr);
    // With nothing focused the text is dropped; the call only has to return.
    keyboard.InsertText("nowhere");
    uikit::NotificationCenter::Default().RemoveObserver(&shows);
    uikit::NotificationCenter::Default().RemoveObserver(&hides);
}
}  // namespace
