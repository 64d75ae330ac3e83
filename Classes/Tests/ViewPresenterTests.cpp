// The views drawn over a frame on a headless OpenGL ES context: backgrounds,
// borders, corners, pictures and text read back at their pixels; opacity,
// hiding, order and clipping; pictures uploaded only when they change; and
// bad trees drawn or refused without harm.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/UI/SceneCover.h"
#include "Classes/UI/ViewRendererGLES.h"
#include "Classes/UI/ViewSceneBuilder.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/Window.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/RequireGL.h"
#include "tools/Writers/Images/ImageFileWriters.h"

namespace
{
using uikit::Color;
using uikit::Rect;
using Pixel = std::array<int, 4>;

const Color kBlue{0.0, 0.0, 1.0, 1.0};
const Color kGreen{0.0, 1.0, 0.0, 1.0};

// Fixture of the tests here. Present draws the window's views into an offscreen framebuffer and
// reads it back whole, and At looks up points in what was read, so a check after Present sees that
// last frame. GoogleTest builds a new fixture for each test, so the renderer's upload and texture
// counts start afresh.
class ViewPresenterTest : public ::testing::Test
{
protected:
    // In pixels. The window set up below is 64 x 48 points, so a point is two pixels, and At
    // relies on that factor.
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 96;

    void SetUp() override
    {
        testsupport::HeadlessGLContext::Options options;
        options.width = kWidth;
        options.height = kHeight;
        m_Context = std::make_unique<testsupport::HeadlessGLContext>(options);
        // The context object exists even when it could not be made valid, which is why TearDown
        // checks both the pointer and IsValid.
        if (!m_Context->IsValid())
            STOP_WITHOUT_GL() << m_Context->Error();
        // The window is in points, two pixels each.
        m_Window = std::make_unique<uikit::Window>(Rect{0, 0, kWidth / 2.0, kHeight / 2.0});
        m_Window->SetHidden(false);
    }

    void TearDown() override
    {
        // Done here, while the context still exists, so that the renderer gives up its GL objects
        // before the fixture's members are destroyed.
        if (m_Context && m_Context->IsValid())
            m_Renderer.Release();
    }

    // Clears the frame to blue (or red) and draws the window's views over it.
    void Present(const uikit::View* engineView = nullptr, double time = 0.0, bool redUnder = false)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_Context->Framebuffer());
        // glClear is limited to the scissor box. A box left on by an earlier draw would keep old
        // pixels outside it and spoil the next frame.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(redUnder ? 1.0f : 0.0f, 0.0f, redUnder ? 0.0f : 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The builder gets the window in points and the frame in pixels, and it works out the
        // scale between them from the two sizes. A test may therefore swap in a window of another
        // size.
        m_Builder.Build(*m_Window, engineView, kWidth, kHeight, time, m_Scene);
        m_Renderer.Draw(m_Scene, m_Context->Framebuffer());
        // Bound again so that the pixels read do not depend on which framebuffer Draw leaves
        // bound.
        glBindFramebuffer(GL_FRAMEBUFFER, m_Context->Framebuffer());
        // Replaces the pixels of the Present before. A test that compares two frames copies
        // m_Pixels in between.
        m_Pixels = m_Context->ReadPixels(0, 0, kWidth, kHeight);
    }

    // A pixel of the frame at a window point (pixels counted from the top left).
    Pixel At(double x, double y) const
    {
        const int column = static_cast<int>(x * 2.0);
        // GL returns the bottom row first, so rows are flipped: y = 4.5 is pixel row 9 from the
        // top, which is row 96 - 1 - 9 = 86 in the buffer.
        const int row = kHeight - 1 - static_cast<int>(y * 2.0);
        // There is no bounds check: x must lie in 0 to just under 64 and y in 0 to just under 48,
        // whatever the window's own size.
        const uint8_t* p = &m_Pixels[(static_cast<size_t>(row) * kWidth + column) * 4];
        return Pixel{p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
    std::unique_ptr<uikit::Window> m_Window;
    ViewSceneBuilder m_Builder;
    ViewRendererGLES m_Renderer;
    ViewScene m_Scene;
    std::vector<uint8_t> m_Pixels;
};

::testing::AssertionResult Near(const Pixel& actual, const Pixel& expected, int tolerance = 3)
{
    // All four channels must agree, alpha included. The default tolerance of 3 levels leaves room
    // for rounding in blending and in 8-bit storage.
    for (int c = 0; c < 4; ++c)
        if (std::abs(actual[c] - expected[c]) > tolerance)
            return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", "
                                                 << actual[3] << ") is not (" << expected[0] << ", " << expected[1]
                                                 << ", " << expected[2] << ", " << expected[3] << ")";
    return ::testing::AssertionSuccess();
}

// A picture of the image's four quarters: red, green, white, black (top left, top right, ...).
uikit::ImagePtr Quarters()
{
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255};
    return std::make_shared<uikit::Image>(2, 2, rgba);
}

// The panel, the picture and the label lie apart from one another, so each sample is decided by
// one view or by the blue frame alone.
TEST_F(ViewPresenterTest, BackgroundBorderCornerImageAndLabelLandOnTheirPixels)
{
    // Spans 4 to 44 across and 4 to 34 down. With a border of 2, the ring along the left covers x
    // from 4 to 6, so 4.5 is green and 6.5 is already red.
    uikit::View panel(Rect{4, 4, 40, 30});
    panel.SetBackgroundColor(uikit::Color::Red());
    panel.GetLayer().SetBorderWidth(2);
    panel.GetLayer().SetBorderColor(kGreen);
    panel.GetLayer().SetCornerRadius(8);
    m_Window->AddSubview(&panel);
    uikit::ImageView image(Quarters());
    // Each of the picture's four pixels covers 6 x 6 points here. The samples lie one point in
    // from the view's corners, away from the middle where neighbouring colours could mix.
    image.SetFrame(Rect{48, 4, 12, 12});
    m_Window->AddSubview(&image);
    uikit::Label label(Rect{4, 36, 56, 10});
    label.SetText("HH");
    label.SetFont(uikit::Font{"OpenSans", 12});
    label.SetTextColor(uikit::Color::White());
    label.SetTextAlignment(uikit::kTextAlignmentRight);
    m_Window->AddSubview(&label);
    Present();

    EXPECT_TRUE(Near(At(24, 19), {255, 0, 0, 255})) << "the background";
    EXPECT_TRUE(Near(At(24, 4.5), {0, 255, 0, 255})) << "the border along the top";
    EXPECT_TRUE(Near(At(4.5, 19), {0, 255, 0, 255})) << "the border along the left";
    EXPECT_TRUE(Near(At(6.5, 19), {255, 0, 0, 255})) << "inside the border";
    // The corner's circle has its centre at (12, 12) and a radius of 8. This point is 7.5 away on
    // both axes, about 10.6 in all, so it falls outside the curve and the frame shows.
    EXPECT_TRUE(Near(At(4.5, 4.5), {0, 0, 255, 255})) << "the corner cut round";
    EXPECT_TRUE(Near(At(43.5, 33.5), {0, 0, 255, 255})) << "the far corner too";
    EXPECT_TRUE(Near(At(45, 19), {0, 0, 255, 255})) << "beside the panel";

    // The image stretched over its view, its top row at the top.
    EXPECT_TRUE(Near(At(49, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(59, 5), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(49, 15), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(59, 15), {0, 0, 0, 255}));

    // The text, right-aligned: white pixels in the right part of the label, none in its left.
    int leftWhite = 0;
    int rightWhite = 0;
    // Starting a quarter point in and stepping by half a point visits each pixel of the label
    // once, near its middle. The label runs from x = 4 to 60, so 32 is its centre line.
    for (double y = 36.25; y < 46; y += 0.5)
        for (double x = 4.25; x < 60; x += 0.5)
            if (At(x, y)[0] > 200 && At(x, y)[2] > 200)
                (x < 32 ? leftWhite : rightWhite) += 1;
    EXPECT_EQ(leftWhite, 0);
    // A low bound rather than an exact count, so the check does not hang on the precise shapes of
    // the glyphs.
    EXPECT_GT(rightWhite, 20);
}

// The cut plan draws what the quads drawn one by one draw, pixel for pixel: rounded and square
// panels at points between pixels, a ring of part opacity, a round clip over a picture and a label,
// an opaque square under a translucent rounded one and over an opaque panel, a view wholly under
// the panel and a window-wide dim around it; and far fewer pixels go through the coverage shader.
TEST_F(ViewPresenterTest, TheCutPlanDrawsThePixelsOfTheQuadsDrawnOneByOne)
{
    // As the first subview it lies under all the others, and it shows only where they leave it
    // uncovered or are translucent.
    uikit::View dim(Rect{0, 0, kWidth / 2.0, kHeight / 2.0});
    dim.SetBackgroundColor(Color{0, 0, 0, 0.4});
    uikit::View covered(Rect{10, 10, 5, 5});
    covered.SetBackgroundColor(uikit::Color::Red());
    // At two pixels a point the left edge falls at pixel 12.5 and the right at 93.5, so those
    // edges cover pixels only in part, while the top falls exactly on pixel 11.
    uikit::View panel(Rect{6.25, 5.5, 40.5, 30.75});
    panel.SetBackgroundColor(uikit::Color::White());
    panel.GetLayer().SetCornerRadius(6.3);
    panel.GetLayer().SetBorderWidth(1.5);
    panel.GetLayer().SetBorderColor(Color{0.2, 0.4, 0.8, 0.7});
    uikit::View clipper(Rect{2.5, 3.25, 20, 16});
    clipper.SetClipsToBounds(true);
    clipper.GetLayer().SetCornerRadius(5);
    clipper.SetBackgroundColor(Color{1, 1, 0, 0.5});
    uikit::ImageView image(Quarters());
    // Sticks out of the 20 x 16 clipper by 2 points on each side, so the round clip has to cut it
    // all the way round.
    image.SetFrame(Rect{-2, -2, 24, 20});
    uikit::Label label(Rect{1, 6, 18, 8});
    label.SetText("HH");
    label.SetFont(uikit::Font{"OpenSans", 9});
    label.SetTextColor(uikit::Color::White());
    uikit::View square(Rect{30.3, 20.7, 10.2, 8.9});
    square.SetBackgroundColor(kGreen);
    // Covers the whole square and runs on to x = 48, past the panel's right edge at 46.75, so one
    // translucent view blends over the square, the panel and the dim.
    uikit::View glass(Rect{28, 18, 20, 14.5});
    glass.SetBackgroundColor(Color{0, 0, 1, 0.5});
    glass.GetLayer().SetCornerRadius(3);
    // The order matters, as later views are drawn over earlier ones: covered goes before the panel
    // that hides it, and square before the glass laid over it.
    for (uikit::View* view : std::vector<uikit::View*>{&dim, &covered, &panel, &square, &glass})
        m_Window->AddSubview(view);
    panel.AddSubview(&clipper);
    clipper.AddSubview(&image);
    clipper.AddSubview(&label);

    // The pixels that go through the coverage shader.
    const auto coverageArea = [this]() {
        // Sums the rectangles, in pixels, of the pieces shaded by coverage. The plan is the one of
        // the latest draw, so this must be called after the Present it is meant to measure and
        // before the next.
        float area = 0.0f;
        for (const ViewPiece& piece : m_Renderer.GetPlan().GetPieces())
            if (piece.shading == PieceShading::kCoverage)
                area += (piece.right - piece.left) * (piece.bottom - piece.top);
        return area;
    };
    Present();
    // Both the pixels and the coverage area are taken now, because the second Present replaces the
    // frame and the plan.
    const std::vector<uint8_t> cut = m_Pixels;
    const float cutCoverage = coverageArea();
    m_Renderer.SetCutting(false);
    Present();
    // Counts differing bytes with no tolerance at all: cutting may change how the pixels are made
    // but not one channel of the result. On failure the count shows how widespread the difference
    // is.
    size_t differing = 0;
    for (size_t i = 0; i < cut.size(); ++i)
        differing += cut[i] != m_Pixels[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    // The cut plan must send less than half as many pixels through the coverage shader, or
    // matching pixels alone would let a plan that saves nothing pass.
    EXPECT_LT(cutCoverage * 2.0f, coverageArea());
    m_Renderer.SetCutting(true);
}

// A photo arrives as JPEG bytes: the image view shows it as it shows a PNG, its halves in place.
TEST_F(ViewPresenterTest, AnImageViewShowsAJpegPicture)
{
    std::vector<uint8_t> rgb;
    // The two colours meet at column 8, the edge of JPEG's 8 x 8 blocks, so each block of
    // brightness values is flat.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            rgb.insert(rgb.end(), {uint8_t(x < 8 ? 230 : 10), 20, uint8_t(x < 8 ? 10 : 230)});
    std::string error;
    const uikit::ImagePtr photo = uikit::Image::FromData(imagefiles::WriteJPEGFile(16, 8, 3, rgb, 100), error);
    // Stops the test here if decoding failed, with the decoder's message, before the null picture
    // reaches a view.
    ASSERT_NE(photo, nullptr) << error;
    uikit::ImageView view(photo);
    view.SetFrame(Rect{8, 8, 32, 16});
    m_Window->AddSubview(&view);
    Present();
    // The view shows each source pixel as 2 x 2 points and its halves meet at x = 24. The samples
    // at 14 and 34 fall on source columns 3 and 13, well away from that edge, and the tolerance is
    // 4 because JPEG is lossy.
    EXPECT_TRUE(Near(At(14, 16), {230, 20, 10, 255}, 4)) << "the left half";
    EXPECT_TRUE(Near(At(34, 16), {10, 20, 230, 255}, 4)) << "the right half";
    EXPECT_TRUE(Near(At(44, 16), {0, 0, 255, 255})) << "beside the view";
}

// A background colour made of a pattern image: the image tiled from the view's top left at its
// scale, in place of the colour, under the label's text.
TEST_F(ViewPresenterTest, APatternBackgroundTilesItsImageFromTheViewsTopLeft)
{
    // 4 x 4 pixels: red, green, white and black quarters of 2 x 2 (one point each at scale 2).
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const bool right = x >= 2, lower = y >= 2;
            // White is the lower left quarter, the one place where all three channels are 255. Red
            // and green fill the top, and black is left for the lower right, so a tile drawn
            // flipped or turned would show.
            const uint8_t r = !lower && !right ? 255 : (lower && !right ? 255 : 0);
            const uint8_t g = !lower && right ? 255 : (lower && !right ? 255 : 0);
            const uint8_t b = lower && !right ? 255 : 0;
            rgba.insert(rgba.end(), {r, g, b, 255});
        }
    uikit::Label label(Rect{8, 8, 12, 8});
    label.SetBackgroundColor(kGreen);
    // Scale 2 makes the 4 pixel image 2 points wide, which is again 4 pixels in the frame, so
    // tiles are drawn pixel for pixel. The label's 12 x 8 points hold 6 x 4 of them, and 18 and 14
    // start the last column and row.
    label.SetBackgroundPattern(std::make_shared<uikit::Image>(4, 4, rgba, 2.0));
    m_Window->AddSubview(&label);
    Present();
    // Tiles of 2 x 2 points: (8, 8), (10, 8), ... (18, 14).
    for (const double tileX : {8.0, 10.0, 18.0})
        for (const double tileY : {8.0, 14.0})
        {
            // For the tile at 8, the offsets 0.5 and 1.5 give frame columns 17 and 19, one in each
            // half of the tile's columns 16 to 19.
            EXPECT_TRUE(Near(At(tileX + 0.5, tileY + 0.5), {255, 0, 0, 255})) << tileX << ", " << tileY;
            EXPECT_TRUE(Near(At(tileX + 1.5, tileY + 0.5), {0, 255, 0, 255})) << tileX << ", " << tileY;
            EXPECT_TRUE(Near(At(tileX + 0.5, tileY + 1.5), {255, 255, 255, 255})) << tileX << ", " << tileY;
            EXPECT_TRUE(Near(At(tileX + 1.5, tileY + 1.5), {0, 0, 0, 255})) << tileX << ", " << tileY;
        }
    EXPECT_TRUE(Near(At(21, 10), {0, 0, 255, 255})) << "beside the label";
}

// Each case changes a fresh pair of views and checks one pixel. Unless a case moves it, the inner
// view covers 20 to 50 across and 20 to 36 down in the window, while the outer one ends at 36 both
// ways. So (12, 12) is the outer alone, (22, 22) is both, and (38, 22) is the inner alone.
TEST_F(ViewPresenterTest, OpacityHidingOrderAndClippingDecideWhatShows)
{
    struct Case
    {
        const char* name;
        std::function<void(uikit::View& outer, uikit::View& inner)> set;
        double x;
        double y;
        Pixel expected;
    };
    const Case cases[] = {
        {"half opacity blends over the frame", [](uikit::View& outer, uikit::View&) { outer.SetAlpha(0.5); }, 12, 12,
         {128, 0, 127, 255}},
        {"opacity multiplies down the tree",
         [](uikit::View& outer, uikit::View& inner) {
             outer.SetAlpha(0.5);
             // With the outer view's own fill gone, only the inner one colours the pixel. Its
             // opacity is 0.5 x 0.5 = 0.25, giving green 255 x 0.25 = 64 over blue 255 x 0.75 =
             // 191.
             outer.SetBackgroundColor(uikit::Color::Clear());
             inner.SetAlpha(0.5);
         },
         22, 22, {0, 64, 191, 255}},
        {"a hidden view hides its subviews", [](uikit::View& outer, uikit::View&) { outer.SetHidden(true); }, 22, 22,
         {0, 0, 255, 255}},
        {"a view of no opacity is passed over", [](uikit::View& outer, uikit::View&) { outer.SetAlpha(0.0); }, 22, 22,
         {0, 0, 255, 255}},
        {"a later subview lies over the view", [](uikit::View&, uikit::View&) {}, 22, 22, {0, 255, 0, 255}},
        {"a subview sticking out shows outside a view that does not clip", [](uikit::View&, uikit::View&) {}, 38, 22,
         {0, 255, 0, 255}},
        {"a clipping view cuts it", [](uikit::View& outer, uikit::View&) { outer.SetClipsToBounds(true); }, 38, 22,
         {0, 0, 255, 255}},
        {"a clipping view with round corners cuts them",
         [](uikit::View& outer, uikit::View& inner) {
             outer.SetClipsToBounds(true);
             outer.GetLayer().SetCornerRadius(10);
             // The inner view now fills the outer one's corners as well. The clip circle is
             // centred at (20, 20) with radius 10, and (10.5, 10.5) is about 13.4 away, so neither
             // view may show there.
             inner.SetFrame(Rect{0, 0, 30, 30});
         },
         10.5, 10.5, {0, 0, 255, 255}},
        {"inside the round clip the subview shows",
         [](uikit::View& outer, uikit::View& inner) {
             outer.SetClipsToBounds(true);
             outer.GetLayer().SetCornerRadius(10);
             inner.SetFrame(Rect{0, 0, 30, 30});
         },
         25, 25, {0, 255, 0, 255}},
    };
    for (const Case& c : cases)
    {
        uikit::View outer(Rect{10, 10, 26, 26});
        outer.SetBackgroundColor(uikit::Color::Red());
        uikit::View inner(Rect{10, 10, 30, 16});
        inner.SetBackgroundColor(kGreen);
        outer.AddSubview(&inner);
        m_Window->AddSubview(&outer);
        c.set(outer, inner);
        Present();
        EXPECT_TRUE(Near(At(c.x, c.y), c.expected)) << c.name;
        // Both views end with this pass of the loop, so the window must let go of the outer one
        // first. The next case then starts from an empty window.
        outer.RemoveFromSuperview();
    }
}

// The engine view marks where the drawing starts: the sibling before it and its own fill stay out
// of the scene, while its subviews are drawn. The expected blue is the cleared frame, standing in
// for the engine's picture.
TEST_F(ViewPresenterTest, NothingBeforeTheEngineViewIsDrawnNorTheViewItself)
{
    uikit::View before(Rect{0, 0, 20, 20});
    before.SetBackgroundColor(uikit::Color::Red());
    uikit::View engine(Rect{0, 0, 64, 48});
    engine.SetBackgroundColor(uikit::Color::White());
    uikit::Button over(Rect{30, 10, 20, 20});
    over.SetBackgroundColor(kGreen);
    m_Window->AddSubview(&before);
    m_Window->AddSubview(&engine);
    engine.AddSubview(&over);
    Present(&engine);
    EXPECT_TRUE(Near(At(5, 5), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(At(25, 40), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(At(40, 20), {0, 255, 0, 255}));

    // Nothing over the engine's view: an empty scene, and nothing left for GL.
    over.RemoveFromSuperview();
    // Built and drawn without Present, because the scene and the renderer's textures are checked
    // here, not pixels.
    m_Builder.Build(*m_Window, &engine, kWidth, kHeight, 0.0, m_Scene);
    m_Renderer.Draw(m_Scene, m_Context->Framebuffer());
    EXPECT_TRUE(m_Scene.IsEmpty());
    // Drawing an empty scene must also drop the textures kept from the scene before.
    EXPECT_EQ(m_Renderer.GetTextureCount(), 0u);
}

// Counts the renderer's uploads and textures around repeated draws. The colours are checked too,
// so that a skipped upload cannot pass by leaving an old picture on show.
TEST_F(ViewPresenterTest, PicturesAreUploadedOnceAndAgainOnlyWhenTheyChange)
{
    uikit::View view(Rect{0, 0, 20, 20});
    auto picture = std::make_shared<uikit::LayerImage>();
    picture->width = 1;
    picture->height = 1;
    // The bytes run blue, green, red, alpha, so this single pixel is red; it is stretched over the
    // whole view.
    picture->bgra = {0, 0, 255, 255};
    view.GetLayer().SetContents(picture);
    m_Window->AddSubview(&view);
    Present();
    EXPECT_TRUE(Near(At(10, 10), {255, 0, 0, 255}));
    // Taken after the first draw, so the checks below count only the uploads that later draws add.
    const uint64_t uploads = m_Renderer.GetUploadCount();
    Present();
    Present();
    EXPECT_EQ(m_Renderer.GetUploadCount(), uploads);

    // The change comes as a new picture object set on the layer. The bytes of the one already
    // drawn are not edited in place.
    auto next = std::make_shared<uikit::LayerImage>(*picture);
    next->bgra = {0, 255, 0, 255};
    view.GetLayer().SetContents(next);
    Present();
    EXPECT_EQ(m_Renderer.GetUploadCount(), uploads + 1);
    EXPECT_TRUE(Near(At(10, 10), {0, 255, 0, 255}));

    view.SetHidden(true);
    Present();
    EXPECT_EQ(m_Renderer.GetTextureCount(), 0u) << "the texture of a view no longer drawn goes";
}

// A red image of its own size in points.
uikit::ImagePtr RedImage(int width, int height)
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {255, 0, 0, 255});
    // No scale is given, so a pixel of the image counts as one point, unlike the pattern image
    // made at scale 2.
    return std::make_shared<uikit::Image>(width, height, rgba);
}

// A button's image insets say where its image goes; the image keeps its size where it fits.
TEST_F(ViewPresenterTest, AButtonsImageInsetsMoveItsImageWithoutShrinkingIt)
{
    struct Case
    {
        const char* name;
        int imageWidth;
        int imageHeight;
        // Ordered top, left, bottom, right: {0, 14, 14, 0} on the 20 x 20 button leaves the 6 x 6
        // room in its top right corner.
        uikit::EdgeInsets insets;
        // In window points. Insets {6, 6, 2, 2} leave room from 16 to 28 both ways. A 6 x 6 image
        // centres there at 19, while a 16 x 8 one is narrowed to 12 but keeps its height of 8, so
        // it starts at y = 16 + (12 - 8) / 2 = 18.
        Rect expected;
    };
    // The button lies at 10, 10 and is 20 x 20.
    const Case cases[] = {
        {"into the top right corner", 6, 6, {0, 14, 14, 0}, Rect{24, 10, 6, 6}},
        {"centred in what insets all round leave", 6, 6, {6, 6, 2, 2}, Rect{19, 19, 6, 6}},
        {"too wide for that room: narrowed to it", 16, 8, {6, 6, 2, 2}, Rect{16, 18, 12, 8}},
    };
    for (const Case& c : cases)
    {
        uikit::Button button(Rect{10, 10, 20, 20});
        button.SetImage(RedImage(c.imageWidth, c.imageHeight), uikit::kControlStateNormal);
        button.SetImageEdgeInsets(c.insets);
        m_Window->AddSubview(&button);
        Present();
        const Rect& r = c.expected;
        const Pixel red{255, 0, 0, 255};
        const Pixel blue{0, 0, 255, 255};
        // Two opposite corners inside and one point just beyond each side pin down both place and
        // size. The points beyond can lie within the button, which paints no background, so the
        // blue frame shows there.
        EXPECT_TRUE(Near(At(r.x + 0.5, r.y + 0.5), red)) << c.name << ": its top left";
        EXPECT_TRUE(Near(At(r.x + r.width - 0.5, r.y + r.height - 0.5), red)) << c.name << ": its bottom right";
        EXPECT_TRUE(Near(At(r.x - 0.5, r.y + r.height / 2), blue)) << c.name << ": left of it";
        EXPECT_TRUE(Near(At(r.x + r.width + 0.5, r.y + r.height / 2), blue)) << c.name << ": right of it";
        EXPECT_TRUE(Near(At(r.x + r.width / 2, r.y - 0.5), blue)) << c.name << ": above it";
        EXPECT_TRUE(Near(At(r.x + r.width / 2, r.y + r.height + 0.5), blue)) << c.name << ": below it";
        button.RemoveFromSuperview();
    }
}

// A title inset leaves room beside the title (for the background's own mark): the whole title shows,
// centred in what is left.
TEST_F(ViewPresenterTest, AButtonsTitleInsetMovesItsTitleAndKeepsItWhole)
{
    const uikit::Font font{"OpenSans", 12};
    const std::string title = "HHHH";
    // Measured with the font the button is given below, so the expected width follows the font
    // instead of being written in as a number.
    const double natural = uikit::TextSize(title, font).width;
    const double inset = 16;
    uikit::Button button(Rect{2, 10, 60, 20});
    button.SetTitle(title, uikit::kControlStateNormal);
    button.GetTitleLabel().SetFont(font);
    button.SetTitleEdgeInsets(uikit::EdgeInsets{0, 0, 0, inset});
    // A title too wide for the remaining 44 points could be cut short for a good reason, and the
    // checks below would then mean nothing.
    ASSERT_LT(natural + inset, 60) << "the title fits beside the inset";
    m_Window->AddSubview(&button);
    Present();

    // Starting values that any lit pixel replaces. If no title is drawn, right - left stays at
    // -2e9 and the width check fails.
    double left = 1e9;
    double right = -1e9;
    for (double y = 10.25; y < 30; y += 0.5)
        for (double x = 2.25; x < 62; x += 0.5)
            if (At(x, y)[1] > 128)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // The 3 points allow for the blank margins beside the first and last letters and for faint
    // edge pixels under the threshold.
    EXPECT_GT(right - left, natural - 3) << "the whole title, not cut short";
    // The middle of the room is 2 + (60 - 16) / 2 = 24. Were the inset ignored, the title would
    // centre at 32, far outside the tolerance.
    EXPECT_NEAR((left + right) / 2, 2 + (60 - inset) / 2, 1.5) << "centred left of the inset";
}

// A picker's rows above and below the selected one show only within its bounds.
TEST_F(ViewPresenterTest, APickerShowsOnlyTheRowsWithinItsBounds)
{
    // One point a pixel, so that the rows beyond the picker lie within the frame.
    m_Window = std::make_unique<uikit::Window>(Rect{0, 0, kWidth, kHeight});
    m_Window->SetHidden(false);
    uikit::PickerView picker(Rect{4, 28, 120, 40});
    picker.SetBackgroundColor(uikit::Color::White());
    picker.SetRowCountSource([](uikit::PickerView&) { return 9; });
    picker.SetTitleSource([](uikit::PickerView&, int row) { return "HH" + std::to_string(row); });
    // The middle one of nine rows, so there are four rows on either side that could spill over the
    // top and the bottom.
    picker.SelectRow(4, false);
    m_Window->AddSubview(&picker);
    Present();

    int outside = 0;
    int inked = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            // Halving cancels the doubling in At, so x and y are plain pixels here, and in this
            // window points as well.
            const Pixel pixel = At(x / 2.0, y / 2.0);
            if (y < 28 || y >= 68)
                outside += Near(pixel, {0, 0, 255, 255}) ? 0 : 1;
            else
                inked += pixel[0] < 100 && pixel[2] < 100 ? 1 : 0;
        }
    EXPECT_EQ(outside, 0) << "nothing above or below the picker";
    EXPECT_GT(inked, 20) << "the selected row's title";
}

// A chain of views each inside the one before, the last one green.
uikit::View* Chain(std::vector<std::unique_ptr<uikit::View>>& views, uikit::View& root, int depth)
{
    uikit::View* parent = &root;
    for (int i = 0; i < depth; ++i)
    {
        // Only the first view is offset, so all of them cover the same 10 x 10 points from (10,
        // 0), and a sample at (15, 5) lies in each. The vector owns the views, as the tree is
        // given plain pointers.
        views.push_back(std::make_unique<uikit::View>(Rect{i == 0 ? 10.0 : 0.0, 0.0, 10, 10}));
        parent->AddSubview(views.back().get());
        parent = views.back().get();
    }
    // Only the deepest view has a colour, so green appears only if the whole chain was followed.
    // With a depth of 0 this would colour and return the root itself.
    parent->SetBackgroundColor(kGreen);
    return parent;
}

std::shared_ptr<uikit::LayerImage> Solid(int width, int height, std::array<uint8_t, 4> bgra)
{
    auto picture = std::make_shared<uikit::LayerImage>();
    picture->width = width;
    picture->height = height;
    // Widened before multiplying, so the byte count is worked out in size_t and not in int.
    picture->bgra.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < picture->bgra.size(); i += 4)
        std::copy(bgra.begin(), bgra.end(), picture->bgra.begin() + static_cast<ptrdiff_t>(i));
    return picture;
}

// Each case builds a tree that is odd in one way, then checks a pixel and the size of every
// picture in the scene. What cannot be drawn must leave the blue frame as it was.
TEST_F(ViewPresenterTest, BadTreesAreDrawnOrRefusedWithinBounds)
{
    struct Case
    {
        const char* name;
        // Puts its views into the vector, because they have to outlive this call: they are drawn
        // only after it returns.
        std::function<void(std::vector<std::unique_ptr<uikit::View>>& views, uikit::Window& window)> build;
        // A negative x marks the label case, which counts white pixels instead of checking one
        // point.
        double x;
        double y;
        Pixel expected;
    };
    const auto add = [](std::vector<std::unique_ptr<uikit::View>>& views, uikit::View& parent, Rect frame,
                        Color color) -> uikit::View& {
        views.push_back(std::make_unique<uikit::View>(frame));
        views.back()->SetBackgroundColor(color);
        parent.AddSubview(views.back().get());
        // The reference stays good when the vector grows, since growing moves the owning pointers
        // and not the views they point to.
        return *views.back();
    };
    // The sample points are chosen to catch a wrong reading. The view of size -20 at (30, 30)
    // would cover (20, 20) if its rectangle were turned the right way round, so blue there shows
    // that it is dropped.
    const Case cases[] = {
        {"a view of no size shows nothing of its own but its subviews",
         [&](auto& views, uikit::Window& window) {
             uikit::View& empty = add(views, window, Rect{10, 10, 0, 0}, uikit::Color::Red());
             add(views, empty, Rect{0, 0, 8, 8}, kGreen);
         },
         14, 14, {0, 255, 0, 255}},
        {"a view of negative size shows nothing",
         [&](auto& views, uikit::Window& window) { add(views, window, Rect{30, 30, -20, -20}, uikit::Color::Red()); }, 20,
         20, {0, 0, 255, 255}},
        {"a view far outside the window", [&](auto& views, uikit::Window& window) {
             // The right edge comes to 2e9 points, or 4e9 pixels, more than a 32-bit signed
             // integer can hold.
             add(views, window, Rect{1e9, -1e9, 1e9, 1e9}, uikit::Color::Red());
         }, 20, 20, {0, 0, 255, 255}},
        {"a view placed at no number",
         [&](auto& views, uikit::Window& window) {
             // Taken as x = 0, this view would cover the sample at (5, 5), so blue shows that it
             // is left out and not moved to the edge.
             add(views, window, Rect{std::nan(""), 0, 20, 20}, uikit::Color::Red());
         },
         5, 5, {0, 0, 255, 255}},
        {"a tree 500 views deep is drawn to its last view",
         [&](auto& views, uikit::Window& window) { Chain(views, window, 500); }, 15, 5, {0, 255, 0, 255}},
        {"a tree deeper than the presenter follows is cut",
         [&](auto& views, uikit::Window& window) { Chain(views, window, ViewSceneBuilder::kMaxDepth + 10); }, 15, 5,
         {0, 0, 255, 255}},
        {"a picture 20,000 pixels wide is scaled down to what a texture holds",
         [&](auto& views, uikit::Window& window) {
             uikit::View& view = add(views, window, Rect{0, 0, 40, 20}, uikit::Color::Clear());
             view.GetLayer().SetContents(Solid(20000, 4, {0, 0, 255, 255}));
         },
         20, 10, {255, 0, 0, 255}},
        {"a picture whose bytes do not fill it is refused",
         [&](auto& views, uikit::Window& window) {
             uikit::View& view = add(views, window, Rect{0, 0, 40, 20}, uikit::Color::Clear());
             auto picture = Solid(8, 8, {0, 0, 255, 255});
             // An 8 x 8 picture needs 256 bytes. With 10 left, uploading it by its stated size
             // would read past the end of the buffer.
             picture->bgra.resize(10);
             view.GetLayer().SetContents(picture);
         },
         20, 10, {0, 0, 255, 255}},
        {"a label of 100,000 characters draws what its box shows",
         [&](auto& views, uikit::Window& window) {
             auto label = std::make_unique<uikit::Label>(Rect{0, 0, 64, 24});
             label->SetText(std::string(100000, 'W'));
             label->SetNumberOfLines(0);
             // The text has no spaces to break at, so it is wrapped between characters. Together
             // with a line count of 0, meaning no limit, this makes far more lines than the box
             // has room for.
             label->SetLineBreakMode(uikit::kLineBreakCharWrap);
             label->SetTextColor(uikit::Color::White());
             label->SetFont(uikit::Font{"OpenSans", 30});
             // Added before the move below, after which label is null. The object itself stays
             // where it is, so the window's pointer remains good.
             window.AddSubview(label.get());
             views.push_back(std::move(label));
         },
         -1, -1, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::unique_ptr<uikit::View>> views;
        c.build(views, *m_Window);
        Present();
        if (c.x >= 0)
            EXPECT_TRUE(Near(At(c.x, c.y), c.expected)) << c.name;
        else
        {
            int white = 0;
            for (double y = 0.25; y < 24; y += 0.5)
                for (double x = 0.25; x < 64; x += 0.5)
                    white += At(x, y)[1] > 200 ? 1 : 0;
            EXPECT_GT(white, 100) << c.name;
        }
        for (const SceneQuad& quad : m_Scene.quads)
        {
            // A quad without a picture counts as 0 and passes. The 20,000 pixel picture must have
            // been reduced by the time it is in the scene.
            const int side = quad.picture != nullptr ? std::max(quad.picture->width, quad.picture->height) : 0;
            EXPECT_LE(side, kLargestViewPictureSide) << c.name;
        }
        // The list is asked for again on each pass because removing a view changes it. The window
        // must be empty before the vector destroys the views at the end of the loop's body.
        while (!m_Window->GetSubviews().empty())
            m_Window->GetSubviews().back()->RemoveFromSuperview();
    }
}
// A scene hides the frame under it when one quad leaves nothing of it showing: an opaque fill or
// a picture its maker marked opaque, over the whole framebuffer. Drawn over any frame, such a
// scene gives the same pixels; a picture not marked (here a translucent one), or one fitted inside
// the screen, hides nothing.
TEST_F(ViewPresenterTest, AnOpaqueQuadOverTheWholeFrameHidesItAndNothingOfItShowsThrough)
{
    struct Case
    {
        const char* name;
        std::function<void(uikit::View&)> build;
        bool hides;
    };
    const auto picture = [](bool opaque) {
        auto made = std::make_shared<uikit::LayerImage>();
        made->width = 2;
        made->height = 1;
        // Premultiplied: green, then white or half of it let through.
        made->bgra = {0, 255, 0, 255, 255, 255, 255, 255};
        // The second pixel is white at half strength with its colours already multiplied by alpha,
        // hence 128 in all four bytes. About half of the frame below comes through it.
        if (!opaque)
            made->bgra = {0, 255, 0, 255, 128, 128, 128, 128};
        made->opaque = opaque;
        return made;
    };
    const std::vector<Case> cases = {
        {"an opaque fill", [](uikit::View& view) { view.SetBackgroundColor(kGreen); }, true},
        {"a picture marked opaque", [&](uikit::View& view) { view.GetLayer().SetContents(picture(true)); }, true},
        {"a picture not marked", [&](uikit::View& view) { view.GetLayer().SetContents(picture(false)); }, false},
        {"an opaque picture fitted inside",
         [&](uikit::View& view) {
             view.GetLayer().SetContents(picture(true));
             // A 2 x 1 picture fitted into 64 x 48 points becomes 64 x 32, leaving bands of 8
             // points above and below where the frame shows, even though the picture is marked
             // opaque.
             view.GetLayer().SetContentsGravity(uikit::ContentsGravity::kResizeAspect);
         },
         false},
    };
    for (const Case& c : cases)
    {
        uikit::View view(Rect{0, 0, kWidth / 2.0, kHeight / 2.0});
        c.build(view);
        m_Window->AddSubview(&view);
        Present();
        EXPECT_EQ(HidesWholeTarget(m_Scene), c.hides) << c.name;
        // Copied before the second Present replaces it. The same views are then drawn over red, so
        // any difference comes from the frame below.
        const std::vector<uint8_t> overBlue = m_Pixels;
        Present(nullptr, 0.0, true);
        if (c.hides)
            EXPECT_TRUE(m_Pixels == overBlue) << c.name << ": the frame under it showed through";
        else
            EXPECT_FALSE(m_Pixels == overBlue) << c.name;
        view.RemoveFromSuperview();
    }
}
}  // namespace
