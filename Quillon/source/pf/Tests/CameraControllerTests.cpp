#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Camera/ScriptedCameras.h"
#include "Platform/UIKit/Screen.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/pf/CameraController.h"
#include "TestSupport/UIDriver/UIDriver.h"

struct FrameLog : pf::CameraListener
{
    void onCameraFrame(const unsigned char* pixels, size_t size, size_t width, size_t height) override
    {
        frames.push_back(std::vector<unsigned char>(pixels, pixels + size));
        sizes.push_back(std::to_string(width) + "x" + std::to_string(height));
    }
    void onCameraStatus(int status, const std::string& message) override
    {
        statuses.push_back(std::to_string(status) + " " + message);
    }
    std::vector<std::vector<unsigned char>> frames;
    std::vector<std::string> sizes;
    std::vector<std::string> statuses;
};

class PfCamera : public ::testing::Test
{
protected:
    PfCamera()
    {
        camera::RemoveAllScriptedCameras();
        camera::AddScriptedCamera("Back", false);
        camera::AddScriptedCamera("Front", true);
    }
    ~PfCamera() override { camera::RemoveAllScriptedCameras(); }

    testsupport::UIDriver driver;
    FrameLog log;
};

TEST_F(PfCamera, DevicesOrientationsAndPreviewBounds)
{
    EXPECT_EQ(pf::CameraController::getCameraDeviceWithPosition(0), 0);
    EXPECT_EQ(pf::CameraController::getCameraDeviceWithPosition(2), 1);
    EXPECT_EQ(pf::CameraController::getCameraDeviceWithPosition(1), 0);
    for (int orientation : {0, 5, 6, -1})
        EXPECT_EQ(pf::CameraController::convertDeviceOrientation(orientation), 1) << orientation;
    for (int orientation : {1, 2, 3, 4})
        EXPECT_EQ(pf::CameraController::convertInterfaceOrientation(orientation), orientation);

    pf::CameraController controller(&log);
    const double scale = uikit::Screen::Main().GetScale();
    uikit::Screen::Main().SetScale(2.0);
    controller.setPreviewBounds(uikit::Rect{0, 0, 640, 960});
    uikit::Screen::Main().SetScale(scale);
    EXPECT_EQ(controller.previewBounds().width, 320.0);
    EXPECT_EQ(controller.previewBounds().height, 480.0);
}

TEST_F(PfCamera, ResolutionsNeedASessionAndANameOfTheTable)
{
    pf::CameraController controller(&log);
    EXPECT_TRUE(controller.getSupportedImageResolutions().empty());
    EXPECT_TRUE(controller.setImageResolution("640x480"));
    EXPECT_FALSE(controller.setImageResolution("800x600"));
    controller.open(0);
    lang::event::process(0.0f);
    lang::event::process(0.0f);
    EXPECT_EQ(controller.getSupportedImageResolutions().size(), 4u);
    EXPECT_TRUE(controller.setImageResolution("960x540"));
    lang::event::process(0.0f);
    lang::event::process(0.0f);
    EXPECT_EQ(log.statuses, (std::vector<std::string>{"0 Camera successfully initialized",
                                                      "1 Setting camera resolution failed"}));
}

TEST_F(PfCamera, FramesArriveAs420vUntilClose)
{
    pf::CameraController controller(&log);
    controller.open(1);
    lang::event::process(0.0f);
    ASSERT_TRUE(controller.setImageResolution("352x288"));
    lang::event::process(0.0f);
    // A white picture: luma 235, chroma 128.
    std::vector<uint8_t> white(352 * 288 * 4, 255);
    std::string error;
    ASSERT_TRUE(camera::SetScriptedPicture(1, 352, 288, white.data(), white.size(), error)) << error;
    camera::DeliverScriptedFrame(1);
    lang::event::process(0.0f);
    ASSERT_EQ(log.frames.size(), 1u);
    EXPECT_EQ(log.sizes[0], "352x288");
    EXPECT_EQ(log.frames[0].size(), 352u * 288u * 3u / 2u);
    EXPECT_EQ(log.frames[0][0], 235);
    EXPECT_EQ(log.frames[0][352 * 288], 128);

    controller.close();
    camera::DeliverScriptedFrame(1);
    lang::event::process(0.0f);
    lang::event::process(0.0f);
    EXPECT_EQ(log.frames.size(), 1u);
    EXPECT_EQ(log.statuses, std::vector<std::string>{"0 Camera successfully initialized"});
}

TEST(PfCameraFrames, BiPlanarConversionOfKnownColours)
{
    // Two by two: black, white; red, blue (B, G, R, A).
    const unsigned char bgra[] = {0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255};
    const std::vector<unsigned char> planes = pf::CameraController::toBiPlanar420(bgra, 2, 2);
    EXPECT_EQ(planes, (std::vector<unsigned char>{16, 235, 82, 41, 147, 152}));
}
