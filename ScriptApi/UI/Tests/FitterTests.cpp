// Content size and aspect ratio fitters, and the canvas scaler on real canvases.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Managed/Managed.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/UI/AspectRatioFitter.h"
#include "ScriptApi/UI/CanvasScaler.h"
#include "ScriptApi/UI/ContentSizeFitter.h"
#include "ScriptApi/UI/LayoutElement.h"
#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::RectTransform;
using ZelvoEngine::Vector2;
using ZelvoEngine::UI::AspectRatioFitter;
using ZelvoEngine::UI::CanvasScaler;
using ZelvoEngine::UI::ContentSizeFitter;

// Puts layout fitters and canvas scalers on real objects and reads the outcome back as rect sizes
// and canvas scale factors. A content size fitter's result is read after RunCanvasUpdate, an
// aspect ratio fitter's straight after the setter that changed it, and a scaler's after a call to
// its Update. Screen size and density come from shared shell state that a test sets before the
// scaler reads it. The services object here stands in for the density, and the fixture unregisters
// it at the end.
class FixedDpiServices : public ShellScreenServices
{
public:
    // The one answer a test varies. At 0 the screen counts as having no known density, and the
    // scaler uses its fallback.
    float dpi = 0;
    bool IsScreenSleepAllowed() override { return true; }
    void SetScreenSleepAllowed(bool) override {}
    float GetScreenDPI() override { return dpi; }
    void AttemptRotationToDeviceOrientation() override {}
};

class FitterTest : public CanvasUITest
{
protected:
    // A test may register services that live on its own stack, and those are gone once its body
    // returns. Clearing the pointer here, before the base destructor runs, keeps teardown and
    // later tests from calling into them.
    ~FitterTest() override { SetShellScreenServices(nullptr); }

    Ref<ZelvoEngine::Canvas> CanvasOf(const Ref<GameObject>& gameObject) { return gameObject->GetComponent<ZelvoEngine::Canvas>(); }
    // A child rect fitted at a width-to-height ratio of 2 inside a 100 by 100 parent.
    Ref<AspectRatioFitter> FitChildInParent(Ref<GameObject>& parent, Ref<GameObject>& child)
    {
        parent = MakeRect("parent");
        RectOf(parent)->set_sizeDelta(Vector2(100, 100));
        child = MakeRect("child", parent);
        // The ratio is set before the mode, so the switch to FitInParent already works with 2.
        // Width 100 gives height 50, which fits, and callers rely on 100 by 50 without running a
        // canvas update.
        Ref<AspectRatioFitter> fitter = Add<AspectRatioFitter>(child);
        fitter->set_aspectRatio(2);
        fitter->set_aspectMode(AspectRatioFitter::AspectMode::FitInParent);
        return fitter;
    }
};

TEST_F(FitterTest, AContentSizeFitterTakesTheMinimumOrPreferredSizeOnlyWhenAsked)
{
    Ref<GameObject> object = MakeRect("fitted");
    // Neither 33 nor 44 matches a value of the layout element below, so an untouched size cannot
    // be confused with a fitted one.
    RectOf(object)->set_sizeDelta(Vector2(33, 44));
    Ref<ZelvoEngine::UI::LayoutElement> element = Add<ZelvoEngine::UI::LayoutElement>(object);
    // The minimum and preferred widths differ, so the final width shows which of the two was
    // taken.
    element->set_minWidth(10);
    element->set_preferredWidth(60);
    element->set_preferredHeight(70);
    Ref<ContentSizeFitter> fitter = Add<ContentSizeFitter>(object);
    RunCanvasUpdate();
    EXPECT_EQ(RectOf(object)->get_sizeDelta(), Vector2(33, 44));  // both unconstrained

    fitter->set_horizontalFit(ContentSizeFitter::FitMode::MinSize);
    fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RunCanvasUpdate();
    // The axes are fitted independently: the width takes the minimum 10 and not the preferred 60,
    // while the height takes the preferred 70.
    EXPECT_EQ(RectOf(object)->get_rect().get_size(), Vector2(10, 70));
}

TEST_F(FitterTest, AspectRatioFittersFitInsideOrAroundTheParentOrFollowOneSide)
{
    Ref<GameObject> parent, child;
    Ref<AspectRatioFitter> fitter = FitChildInParent(parent, child);
    EXPECT_EQ(RectOf(child)->get_rect().get_size(), Vector2(100, 50));
    // Enveloping must leave no part of the parent uncovered. A width of 100 would give only 50 of
    // the 100 height, so the height leads and the width becomes 100 * 2 = 200.
    fitter->set_aspectMode(AspectRatioFitter::AspectMode::EnvelopeParent);
    EXPECT_EQ(RectOf(child)->get_rect().get_size(), Vector2(200, 100));

    fitter->set_aspectMode(AspectRatioFitter::AspectMode::None);
    // With both anchors at one point the rect's size equals its sizeDelta, so the next mode really
    // starts from 30 by 30.
    RectOf(child)->set_anchorMin(Vector2(0.5f, 0.5f));
    RectOf(child)->set_anchorMax(Vector2(0.5f, 0.5f));
    RectOf(child)->set_sizeDelta(Vector2(30, 30));
    // The width of 30 stays and the height follows as 30 / 2 = 15.
    fitter->set_aspectMode(AspectRatioFitter::AspectMode::WidthControlsHeight);
    EXPECT_EQ(RectOf(child)->get_rect().get_size(), Vector2(30, 15));
    fitter->set_aspectMode(AspectRatioFitter::AspectMode::HeightControlsWidth);
    EXPECT_EQ(RectOf(child)->get_rect().get_size(), Vector2(30, 15));  // 15 high gives 30 wide
    // Changing the ratio alone fits again under the current mode: the height of 15 still leads, so
    // the width is 15 * 4 = 60.
    fitter->set_aspectRatio(4);
    EXPECT_EQ(RectOf(child)->get_rect().get_size(), Vector2(60, 15));
}

// A fitter lays its rect out again when it is enabled and when its rect changes size.
TEST_F(FitterTest, AnAspectRatioFitterFitsAgainWhenEnabledAndWhenItsParentResizes)
{
    Ref<GameObject> parent, child;
    Ref<AspectRatioFitter> fitter = FitChildInParent(parent, child);
    EXPECT_EQ(RectOf(child)->get_rect().get_size(), Vector2(100, 50));

    fitter->set_enabled(false);
    // The parent grows while the fitter is off, so the new child size can only come from enabling
    // it again.
    RectOf(parent)->set_sizeDelta(Vector2(200, 200));
    fitter->set_enabled(true);
    EXPECT_EQ(RectOf(child)->get_rect().get_size(), Vector2(200, 100));

    // With the fitter enabled, the parent's resize is enough by itself: 300 wide at ratio 2 gives
    // 150 high.
    RectOf(parent)->set_sizeDelta(Vector2(300, 300));
    EXPECT_EQ(RectOf(child)->get_rect().get_size(), Vector2(300, 150));
}

TEST_F(FitterTest, ScalingWithTheScreenSizeMatchesExpandsOrShrinks)
{
    // The expected scales follow from a reference resolution of 800 by 600: the width ratio is
    // 1600 / 800 = 2 and the height ratio 600 / 600 = 1. The two differ, so each mode's choice
    // shows.
    GetShellScreenState().currentWidth = 1600;
    GetShellScreenState().currentHeight = 600;
    Ref<GameObject> root = MakeCanvas("root", 0);
    Ref<CanvasScaler> scaler = Add<CanvasScaler>(root);
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    struct Case
    {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float scale;
    };
    // Matching blends the two ratios by powers, not linearly: at 0.5 it gives the square root of 2
    // * 1, about 1.414, where a linear blend would give 1.5. Expand takes the smaller ratio and
    // Shrink the larger, whatever the match value.
    const Case cases[] = {{CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 2},
                          {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1},
                          {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
                          {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 7, 1},  // clamped to 1
                          {CanvasScaler::ScreenMatchMode::Expand, 0, 1},
                          {CanvasScaler::ScreenMatchMode::Shrink, 0, 2}};
    for (const Case& c : cases)
    {
        scaler->set_screenMatchMode(c.mode);
        scaler->set_matchWidthOrHeight(c.match);
        scaler->Update();
        EXPECT_NEAR(CanvasOf(root)->get_scaleFactor(), c.scale, 1e-5f) << int(c.mode) << " at " << c.match;
        // This mode changes the scale alone; the reference pixels per unit stay at the canvas's
        // own 100.
        EXPECT_EQ(CanvasOf(root)->get_referencePixelsPerUnit(), 100);
    }

    // The last case left the scale at 2, so reading 1 afterwards shows that disabling reset it.
    scaler->set_enabled(false);
    EXPECT_EQ(CanvasOf(root)->get_scaleFactor(), 1);
}

TEST_F(FitterTest, ConstantPhysicalSizeUsesTheScreenDensityOrTheFallback)
{
    FixedDpiServices services;
    services.dpi = 326;
    SetShellScreenServices(&services);
    Ref<GameObject> root = MakeCanvas("root", 0);
    Ref<CanvasScaler> scaler = Add<CanvasScaler>(root);
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
    scaler->Update();
    EXPECT_FLOAT_EQ(CanvasOf(root)->get_scaleFactor(), 326.0f / 72.0f);
    // Unlike scaling with the screen size, this mode also changes the reference pixels per unit,
    // here from 100 to 75, so disabling has two values to put back.
    EXPECT_FLOAT_EQ(CanvasOf(root)->get_referencePixelsPerUnit(), 75);

    // A density of 0 is replaced by 96, giving a scale of about 1.33. Used as it is, it would
    // scale the whole canvas to nothing.
    services.dpi = 0;
    scaler->Update();
    EXPECT_FLOAT_EQ(CanvasOf(root)->get_scaleFactor(), 96.0f / 72.0f);

    scaler->set_enabled(false);  // disabling restores the canvas's own values
    EXPECT_EQ(CanvasOf(root)->get_scaleFactor(), 1);
    EXPECT_EQ(CanvasOf(root)->get_referencePixelsPerUnit(), 100);
}

TEST_F(FitterTest, AScalerOnANestedCanvasChangesNothing)
{
    Ref<GameObject> root = MakeCanvas("root", 0);
    Ref<GameObject> nested = MakeCanvas("nested", 0, root);
    Ref<CanvasScaler> scaler = Add<CanvasScaler>(nested);
    // Both settings differ from what the canvas has, so either one getting through would show.
    scaler->set_scaleFactor(3);
    scaler->set_referencePixelsPerUnit(50);
    scaler->Update();
    EXPECT_EQ(CanvasOf(nested)->get_referencePixelsPerUnit(), 100);
    // Only the scaler's own 3 is ruled out, since this test does not fix which factor a nested
    // canvas has.
    EXPECT_NE(CanvasOf(nested)->get_scaleFactor(), 3);

    Ref<CanvasScaler> rootScaler = Add<CanvasScaler>(root);  // on the root it applies
    // The same 3 that had no effect on the nested canvas, so the place in the hierarchy alone
    // makes the difference.
    rootScaler->set_scaleFactor(3);
    rootScaler->Update();
    EXPECT_EQ(CanvasOf(root)->get_scaleFactor(), 3);
}
}  // namespace
}  // namespace uitest
