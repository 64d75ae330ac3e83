/*
 * Exercises contexts, sharegroups and drawable layers on a real OpenGL ES driver. The drawable
 * tests share a fixture whose view is 8 by 6 pixels: MakeScreen gives a renderbuffer the layer's
 * storage and clears it, the test draws and presents, and the pixels are then checked through the
 * observer or the presented image. Much of the checking concerns row order, buffer ownership and
 * the GL state that a present must leave as the caller had it.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include "Platform/GLES/Context.h"
#include "Platform/GLES/DrawableLayer.h"
#include "Platform/GLES/EGLConnection.h"
#include "Platform/UIKit/View.h"
#include "TestSupport/RequireGL.h"

namespace
{
// Expands to an if without braces whose body is the streamed message, so it is used as a statement
// of its own, ended by a semicolon.
#define STOP_WITHOUT_EGL()                                                                                         \
    if (!gles::GetEGLConnection().IsValid())                                                                       \
    STOP_WITHOUT_GL() << "no EGL display: " << gles::GetEGLConnection().error

// Its factory is what gives the view a DrawableLayer, which the fixture then finds by a cast.
class RenderingView : public uikit::View
{
public:
    using uikit::View::View;
    uikit::LayerFactory GetLayerFactory() const override { return &gles::DrawableLayer::Make; }
};

class ContextTest : public ::testing::Test
{
protected:
    // The current context outlives a test body, so it is cleared here to keep the next test from
    // starting with it.
    ~ContextTest() override { gles::Context::SetCurrent(nullptr); }
};

TEST_F(ContextTest, OnlyTheTwoOpenGLESInterfacesMakeContexts)
{
    STOP_WITHOUT_EGL();
    // The refused values lie on both sides of the accepted 2 and 3, and each refusal must leave a
    // reason in LastError.
    for (int api : {0, 1, 4})
    {
        EXPECT_EQ(gles::Context::Create(api), nullptr) << api;
        EXPECT_FALSE(gles::Context::LastError().empty());
    }
    for (int api : {2, 3})
    {
        std::unique_ptr<gles::Context> context = gles::Context::Create(api);
        ASSERT_NE(context, nullptr) << gles::Context::LastError();
        EXPECT_EQ(context->GetAPI(), api);
    }
}

TEST_F(ContextTest, MembersOfASharegroupShareObjectsAndOthersDoNot)
{
    STOP_WITHOUT_EGL();
    std::unique_ptr<gles::Context> first = gles::Context::Create(2);
    std::unique_ptr<gles::Context> member = gles::Context::Create(2, first->GetSharegroup());
    std::unique_ptr<gles::Context> stranger = gles::Context::Create(2);
    ASSERT_TRUE(first && member && stranger);
    ASSERT_TRUE(gles::Context::SetCurrent(first.get()));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // glGenTextures only reserves a name; the texture exists, and glIsTexture can be true, once
    // the name has been bound.
    glBindTexture(GL_TEXTURE_2D, texture);
    ASSERT_TRUE(gles::Context::SetCurrent(member.get()));
    EXPECT_EQ(gles::Context::GetCurrent(), member.get());
    EXPECT_TRUE(glIsTexture(texture));
    ASSERT_TRUE(gles::Context::SetCurrent(stranger.get()));
    // The stranger has its own sharegroup, where this name was never bound.
    EXPECT_FALSE(glIsTexture(texture));
    // The first member may go; the group lives on in the others.
    gles::Context::SetCurrent(nullptr);
    EXPECT_EQ(gles::Context::GetCurrent(), nullptr);
    first.reset();
    // A context made after the first one is gone joins through the remaining member and must still
    // find the texture.
    std::unique_ptr<gles::Context> late = gles::Context::Create(2, member->GetSharegroup());
    ASSERT_TRUE(gles::Context::SetCurrent(late.get()));
    EXPECT_TRUE(glIsTexture(texture));
}

// The view is 4 by 3 points at scale 2, so its storage is 8 by 6 pixels and a frame read back is 8
// * 6 * 4 = 192 bytes. The numbers in the tests below follow from this.
class DrawableTest : public ContextTest
{
protected:
    DrawableTest() : m_View(uikit::Rect{0, 0, 4, 3})
    {
        m_View.SetContentScaleFactor(2.0);
        // Null if the view's factory made another kind of layer; the storage test checks for that
        // first.
        m_Layer = dynamic_cast<gles::DrawableLayer*>(&m_View.GetLayer());
    }

    // A renderbuffer with the layer's storage on a framebuffer of its own, cleared to the colour.
    bool MakeScreen(float r, float g, float b)
    {
        // Each call replaces the context, and with it the renderbuffer and framebuffer names held
        // by the fixture. On success the new framebuffer and renderbuffer stay bound, which the
        // tests rely on for drawing and queries.
        m_Context = gles::Context::Create(2);
        if (!m_Context || !gles::Context::SetCurrent(m_Context.get()))
            return false;
        glGenRenderbuffers(1, &m_Renderbuffer);
        // The storage goes to whichever renderbuffer is bound to the target, so the binding comes
        // first.
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        if (!m_Context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, m_Layer))
            return false;
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    RenderingView m_View;
    gles::DrawableLayer* m_Layer = nullptr;
    std::unique_ptr<gles::Context> m_Context;
    GLuint m_Renderbuffer = 0;
    GLuint m_Framebuffer = 0;
};

TEST_F(DrawableTest, StorageTakesTheViewsPixelSizeAndFormat)
{
    STOP_WITHOUT_EGL();
    ASSERT_NE(m_Layer, nullptr) << "the view's factory makes a drawable layer";
    for (gles::DrawableLayer::ColorFormat format : {gles::DrawableLayer::kColorFormatRGB565,
                                                    gles::DrawableLayer::kColorFormatRGBA8})
    {
        // Set before MakeScreen, because the renderbuffer takes the layer's format when it is
        // given its storage. The second pass also moves the layer from one context's renderbuffer
        // to another's.
        m_Layer->SetColorFormat(format);
        ASSERT_TRUE(MakeScreen(0, 0, 0));
        GLint width = 0, height = 0, internalFormat = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &internalFormat);
        EXPECT_EQ(width, 8);
        EXPECT_EQ(height, 6);
        EXPECT_EQ(internalFormat, format == gles::DrawableLayer::kColorFormatRGBA8 ? GL_RGBA8 : GL_RGB565);
        // The lookup needs the sharegroup as well as the name, since separate groups number their
        // renderbuffers independently and may both have a 1.
        EXPECT_EQ(gles::FindLayerWithStorage(m_Context->GetSharegroup().get(), m_Renderbuffer), m_Layer);
    }
}

TEST_F(DrawableTest, AnEmptyViewGivesNoStorageAndNoPresent)
{
    STOP_WITHOUT_EGL();
    // A width of 0 times the scale is still 0, so there are no pixels to store.
    m_View.SetFrame(uikit::Rect{0, 0, 0, 3});
    // MakeScreen fails at the storage step, after the context was made, so m_Context can still be
    // used for the present below.
    EXPECT_FALSE(MakeScreen(0, 0, 0));
    EXPECT_FALSE(m_Layer->HasStorage());
    EXPECT_FALSE(m_Context->PresentRenderbuffer(GL_RENDERBUFFER));
}

TEST_F(DrawableTest, PresentReadsTheFrameBackTopRowFirstAndRestoresTheCallersState)
{
    STOP_WITHOUT_EGL();
    ASSERT_TRUE(MakeScreen(1.0f, 0.0f, 0.0f));
    // The top row (GL's last) green, the rest red.
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom: of 6 rows, y = 5 is the top one.
    glScissor(0, 5, 8, 1);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GLuint other = 0;
    glGenFramebuffers(1, &other);
    // The state is made to differ from what a present would need or GL's defaults: another
    // framebuffer is bound, the pack alignment is 1 instead of 4, and the scissor test is still
    // on. Any of these left changed shows up in the checks at the end.
    glBindFramebuffer(GL_FRAMEBUFFER, other);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    uint64_t heard = 0;
    bool heardBottomRowFirst = false;
    uint8_t heardFirstGreen = 0;
    m_Layer->SetPresentObserver([&](const gles::DrawableLayer::Image& image, uint64_t frame) {
        heard = frame;
        heardBottomRowFirst = image.bottomRowFirst;
        // Byte 1 is the green of the first pixel read: 0 in the red bottom row, 255 had the rows
        // come top first.
        heardFirstGreen = image.rgba.empty() ? 0 : image.rgba[1];
    });
    // A present acts on the renderbuffer bound to the target.
    glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
    ASSERT_TRUE(m_Context->PresentRenderbuffer(GL_RENDERBUFFER));
    EXPECT_EQ(heard, 1u);
    // The observer hears the frame as read, unreordered: its first row is the red bottom one.
    EXPECT_TRUE(heardBottomRowFirst);
    EXPECT_EQ(heardFirstGreen, 0);
    // Asking for the image is what puts its rows top first, so the same frame now starts with the
    // green row.
    const gles::DrawableLayer::Image& image = m_Layer->GetPresentedImage();
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 6);
    EXPECT_FALSE(image.bottomRowFirst);
    EXPECT_EQ(image.rgba[1], 255) << "top row green";
    EXPECT_EQ(image.rgba[0], 0);
    // Five rows of 8 pixels at 4 bytes each come before the last row, which starts at byte 160.
    const size_t lastRow = static_cast<size_t>(5 * 8 * 4);
    EXPECT_EQ(image.rgba[lastRow + 0], 255) << "bottom row red";
    EXPECT_EQ(image.rgba[lastRow + 1], 0);

    GLint binding = 0, alignment = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(static_cast<GLuint>(binding), other);
    EXPECT_EQ(alignment, 1);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// An observer takes a frame's pixels by swapping in a buffer of their size, which the next frame
// is then read into; a buffer of another size is refused; a taken frame leaves the presented image
// empty.
TEST_F(DrawableTest, AnObserverTakesTheFramesPixelsAndTheNextFrameIsReadIntoTheBufferItGave)
{
    STOP_WITHOUT_EGL();
    ASSERT_TRUE(MakeScreen(1.0f, 0.0f, 0.0f));
    // Exactly one frame's 192 bytes; the 7s are filler that the next frame must overwrite.
    std::vector<uint8_t> given(8 * 6 * 4, 7);
    // Swapping vectors moves their storage without copying, so this address identifies the buffer
    // wherever it ends up.
    const uint8_t* givenBytes = given.data();
    std::vector<uint8_t> taken;
    const uint8_t* readInto = nullptr;
    uint8_t readBlue = 0;
    m_Layer->SetPresentObserver([&](const gles::DrawableLayer::Image& image, uint64_t frame) {
        std::vector<uint8_t> wrongSize(4, 0);
        // Tried before the real swap in each frame: a refusal must leave the frame there to be
        // taken.
        EXPECT_FALSE(m_Layer->TakePresentedPixels(wrongSize));
        // After the two swaps taken holds the frame, the layer holds the buffer that was given,
        // and given is empty.
        if (frame == 1 && m_Layer->TakePresentedPixels(given))
            taken.swap(given);
        if (frame == 2)
        {
            // Noted before the take below, which swaps another buffer into the image.
            readInto = image.rgba.data();
            readBlue = image.rgba[2];
            std::vector<uint8_t> again(image.rgba.size());
            EXPECT_TRUE(m_Layer->TakePresentedPixels(again));
        }
    });
    glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
    ASSERT_TRUE(m_Context->PresentRenderbuffer(GL_RENDERBUFFER));
    ASSERT_EQ(taken.size(), size_t(8 * 6 * 4));
    EXPECT_EQ(taken[0], 255) << "the frame's red";

    // The present left the screen's framebuffer bound, so this clear reaches the layer's storage
    // again.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(m_Context->PresentRenderbuffer(GL_RENDERBUFFER));
    EXPECT_EQ(readInto, givenBytes) << "the next frame read into the buffer the observer gave";
    EXPECT_EQ(readBlue, 255);
    EXPECT_EQ(m_Layer->GetPresentedImage().width, 0) << "taken: nothing presented until the next present";
}

TEST_F(DrawableTest, PresentReadsTheLayersStorageWhateverIsBoundForReadingAndDrawing)
{
    STOP_WITHOUT_EGL();
    ASSERT_TRUE(MakeScreen(0.0f, 0.0f, 1.0f));
    if (!m_Context->HasES3Functions())
        GTEST_SKIP() << "no separate read and draw framebuffers";
    // A blue screen; another framebuffer, all red, bound for reading, and a third for drawing.
    GLuint others[2] = {0, 0};
    GLuint redRenderbuffer = 0;
    glGenFramebuffers(2, others);
    glGenRenderbuffers(1, &redRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, redRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 8, 6);
    glBindFramebuffer(GL_FRAMEBUFFER, others[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, redRenderbuffer);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, others[0]);
    // This third framebuffer has no attachment and is incomplete, so a present that drew to or
    // read from the caller's bindings would fail or return red.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, others[1]);

    // The second round shows that whatever the first present set up or left behind does not
    // disturb the next one.
    for (int frame = 0; frame < 2; ++frame)
    {
        // The red renderbuffer was bound last, and the present must be pointed back at the
        // layer's.
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        ASSERT_TRUE(m_Context->PresentRenderbuffer(GL_RENDERBUFFER));
        const gles::DrawableLayer::Image& image = m_Layer->GetPresentedImage();
        ASSERT_EQ(image.rgba.size(), static_cast<size_t>(8 * 6 * 4));
        EXPECT_EQ(image.rgba[0], 0) << "frame " << frame;
        EXPECT_EQ(image.rgba[2], 255) << "frame " << frame;
        GLint read = 0, draw = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        EXPECT_EQ(static_cast<GLuint>(read), others[0]) << "frame " << frame;
        EXPECT_EQ(static_cast<GLuint>(draw), others[1]) << "frame " << frame;
    }
    GLubyte pixel[4] = {0, 0, 0, 0};
    // Reads through the caller's read binding, which checks that the red framebuffer kept its
    // contents as well as its binding.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255) << "the caller's read framebuffer reads as before";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, others);
    glDeleteRenderbuffers(1, &redRenderbuffer);
}

TEST_F(DrawableTest, AnUnwatchedPresentIsReadTopRowFirstHoweverOftenItIsAskedFor)
{
    STOP_WITHOUT_EGL();
    ASSERT_TRUE(MakeScreen(1.0f, 0.0f, 0.0f));
    glEnable(GL_SCISSOR_TEST);
    // Each frame: one GL row green (the top, then the bottom), the rest of its own colour.
    const struct
    {
        // Rows are GL rows: 5 is the top and 0 the bottom, so the green row changes ends between
        // the frames and a stale or unflipped image cannot match.
        float red, blue;
        int greenGLRow;
    } frames[] = {{1.0f, 0.0f, 5}, {0.0f, 1.0f, 0}};
    for (const auto& frame : frames)
    {
        // The scissor also limits glClear, so it is opened to the whole screen before the
        // background is cleared.
        glScissor(0, 0, 8, 6);
        glClearColor(frame.red, 0.0f, frame.blue, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(0, frame.greenGLRow, 8, 1);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        ASSERT_TRUE(m_Context->PresentRenderbuffer(GL_RENDERBUFFER));
        // The second ask must return the same rows: reordering again would turn the image upside
        // down.
        for (int ask = 0; ask < 2; ++ask)
        {
            const gles::DrawableLayer::Image& image = m_Layer->GetPresentedImage();
            ASSERT_EQ(image.rgba.size(), static_cast<size_t>(8 * 6 * 4));
            for (int row = 0; row < 6; ++row)
            {
                // The pixel in column 3: a row is 32 bytes, so row 2 is sampled at 2 * 32 + 12 =
                // byte 76.
                const uint8_t* pixel = image.rgba.data() + static_cast<size_t>(row * 8 * 4 + 3 * 4);
                // Image row 0 is GL row 5, so the first frame is green at image row 0 and the
                // second at image row 5.
                const bool green = 5 - row == frame.greenGLRow;
                EXPECT_EQ(pixel[0], !green && frame.red > 0 ? 255 : 0) << "row " << row << ", ask " << ask;
                EXPECT_EQ(pixel[1], green ? 255 : 0) << "row " << row << ", ask " << ask;
                EXPECT_EQ(pixel[2], !green && frame.blue > 0 ? 255 : 0) << "row " << row << ", ask " << ask;
            }
        }
    }
}

TEST_F(DrawableTest, ReleasingTheStorageTakesTheRenderbufferOffTheLayer)
{
    STOP_WITHOUT_EGL();
    ASSERT_TRUE(MakeScreen(0, 0, 0));
    glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
    // A null drawable releases the storage, and that counts as success.
    EXPECT_TRUE(m_Context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, nullptr));
    EXPECT_FALSE(m_Layer->HasStorage());
    // The renderbuffer is still bound, but it no longer holds any layer's storage, so there is
    // nothing to present.
    EXPECT_FALSE(m_Context->PresentRenderbuffer(GL_RENDERBUFFER));
}
}  // namespace
