// The camera-device record script code reads: its name, the front flag in bit 0 only, and its
// registration as a value type with its two fields in order.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/Field.h"
#include "Platform/Managed/Image.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Core/WebCamDevice.h"

namespace webcamdevicetests
{
using ZelvoEngine::WebCamDevice;

TEST(WebCamDeviceTest, TheNameAndTheFrontFlagComeFromTheRecord)
{
    WebCamDevice device;
    device.deviceName = managed::String::FromUtf8("Camera 1");
    const int flagsAndFront[][2] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {-1, 1}, {-2, 0}};
    for (const auto& c : flagsAndFront)
    {
        device.deviceFlags = c[0];
        EXPECT_EQ(device.get_isFrontCamera(), c[1] == 1) << c[0];
    }
    ASSERT_TRUE(device.get_name());
    EXPECT_EQ(device.get_name()->ToUtf8(), "Camera 1");
    EXPECT_FALSE(WebCamDevice().get_name()) << "a default record has no name";
}

TEST(WebCamDeviceTest, ItIsRegisteredAsAValueTypeWithItsFieldsInOrder)
{
    managed::Image* engine = managed::Image::Find(ZelvoEngine::kEngineImage);
    ASSERT_NE(engine, nullptr);
    const managed::Class* type = engine->FindClass("ZelvoEngine", "WebCamDevice");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->IsValueType());
    ASSERT_EQ(type->GetFields().size(), 2u);
    EXPECT_EQ(type->GetFields()[0]->name, std::string("deviceName"));
    EXPECT_EQ(type->GetFields()[1]->name, std::string("deviceFlags"));
}
}  // namespace webcamdevicetests
