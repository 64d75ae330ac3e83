// Invalidating the graphics state after native code drew behind the device's back: the device's
// three matrices survive, and cached render states are set again on the next use.

#include <GLES2/gl2.h>

#include <memory>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/Textures/InvalidateGraphicsState.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/RequireGL.h"

namespace texturetest
{
namespace
{
// The three components differ, and so do the results for 1, 2 and 3. Moved(2) shifts by (2, 4, 6),
// so swapped matrices would be noticed.
Matrix4x4f Moved(float n)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(n, 2 * n, 3 * n));
    return m;
}
}  // namespace

// Uses a real OpenGL ES device in a headless context in place of the recording one, because the
// state under test is the driver's own.
class InvalidateGraphicsStateTest : public TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = options.height = 8;
        // The context comes before the device, whose creation needs a current one. If no context
        // is available, m_Device stays null and TearDown copes with that.
        m_Context = std::make_unique<testsupport::HeadlessGLContext>(options);
        if (!m_Context->IsValid())
            STOP_WITHOUT_GL() << "no EGL display for a headless OpenGL ES context: " << m_Context->Error();
        m_Device = CreateGfxDeviceGLES20();
        ASSERT_NE(m_Device, nullptr);
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        // The base is torn down first in both branches, while the device still exists. The device
        // goes next, and the context last, so that the device can still release its GL objects.
        if (m_Device != nullptr)
        {
            TextureTest::TearDown();
            DeleteObject(m_Device, kMemGfxDevice);
        }
        else
            TextureTest::TearDown();
        m_Context.reset();
    }

    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
    GfxDevice* m_Device = nullptr;
};

TEST_F(InvalidateGraphicsStateTest, MatricesSurviveAndTheNextUseSetsCachedStatesAgain)
{
    GfxRasterState culling;
    culling.cullMode = kCullBack;
    const DeviceRasterState* raster = m_Device->CreateRasterState(culling);
    m_Device->SetRasterState(raster);
    // Confirms that culling really reached the driver; otherwise the checks below would prove
    // nothing.
    ASSERT_TRUE(glIsEnabled(GL_CULL_FACE));
    m_Device->SetViewMatrix(Moved(1));
    m_Device->SetWorldMatrix(Moved(2));
    m_Device->SetProjectionMatrix(Moved(3));

    // Native code turns culling off; the device still believes it is on.
    glDisable(GL_CULL_FACE);
    m_Device->SetRasterState(raster);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE)) << "the device skips a state it believes is set";

    InvalidateGraphicsState(*m_Device);
    EXPECT_TRUE(m_Device->GetViewMatrix().CompareApproximately(Moved(1), 1e-6f));
    EXPECT_TRUE(m_Device->GetWorldMatrix().CompareApproximately(Moved(2), 1e-6f));
    EXPECT_TRUE(m_Device->GetProjectionMatrix().CompareApproximately(Moved(3), 1e-6f));
    // The same state object as before, skipped earlier, now has to reach the driver.
    m_Device->SetRasterState(raster);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(log.CountContaining("Matrix stack"), 0u);
}
}  // namespace texturetest
