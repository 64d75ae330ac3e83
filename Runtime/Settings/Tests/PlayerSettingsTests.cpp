/*
 * Covers the player settings: their defaults, the upgrade of old stored values, the stored layout,
 * range checks and the handover of the default cursor. Most tests write settings to bytes, read
 * them into a second object and compare, so the writer and the reader are checked against each
 * other. The cursor test instead drives the awake and post-init steps by hand. That path depends
 * on global state, namely the graphics device, the manager slot and the cursor record, which has
 * to be reset between steps.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Objects/CursorRecord.h"
#include "Runtime/Serialize/RenamedFieldRegistry.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/Tests/SettingsTestSupport.h"

using namespace settingstest;

namespace playersettingstests_detail
{

class PlayerSettingsTest : public SettingsTest
{
protected:
    ~PlayerSettingsTest() override
    {
        // A test may register a device that is a local of its own body, so the global pointer is
        // cleared here. Cleaning up the object model also drops the cursor record, which keeps it
        // from reaching the next test.
        SetGfxDevice(nullptr);
        CleanupObjectModel();
    }

    // Stored bytes of settings with the given old graphics and resolution values.
    std::vector<uint8_t> StoredWith(int32_t graphics, int32_t resolution)
    {
        // A separate object is used because writing upgrades the values held by the written
        // object; m_Settings stays as the test left it.
        ManagerGuard<PlayerSettings> source;
        source->targetIOSGraphics = graphics;
        source->targetResolution = resolution;
        return WriteObject(*source);
    }

    ManagerGuard<PlayerSettings> m_Settings;
};
}  // namespace playersettingstests_detail

using namespace playersettingstests_detail;

TEST_F(PlayerSettingsTest, DefaultsAllowEverythingAtNativeResolution)
{
    for (int orientation = 0; orientation < 4; ++orientation)
        EXPECT_TRUE(m_Settings->GetAutorotationAllowed(orientation));
    EXPECT_EQ(m_Settings->defaultScreenOrientation, kDefaultOrientationAutoRotation);
    EXPECT_EQ(m_Settings->targetIOSGraphics, -1);
    EXPECT_EQ(m_Settings->targetResolution, 0);
    EXPECT_TRUE(m_Settings->use32BitDisplayBuffer);
    EXPECT_TRUE(m_Settings->use24BitDepthBuffer);
    EXPECT_EQ(m_Settings->accelerometerFrequency, 60);
    EXPECT_EQ(m_Settings->iPhoneBundleIdentifier, "com.Company.ProductName");
    EXPECT_EQ(m_Settings->defaultCursor, 0);
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(PlayerSettingsTest, OldGraphicsAndResolutionValuesAreUpgradedOnEveryTransfer)
{
    struct Case
    {
        int32_t graphics, resolution, expectedGraphics, expectedResolution;
    };
    // Graphics 9000 becomes 4 while -1, 2 and 3 stay. Resolution 1 becomes 6 and 2 becomes 0,
    // while 5 and 6 stay, so a value that is already new passes through unchanged.
    const Case cases[] = {{9000, 1, 4, 6}, {-1, 2, -1, 0}, {3, 6, 3, 6}, {2, 5, 2, 5}};
    for (const Case& entry : cases)
    {
        const std::vector<uint8_t> stored = StoredWith(entry.graphics, entry.resolution);
        ManagerGuard<PlayerSettings> loaded;
        // The count of bytes read must equal the stored size; a field present on one side alone
        // would shift the stream and show up here.
        EXPECT_EQ(ReadObject(*loaded, stored), stored.size());
        EXPECT_EQ(loaded->targetIOSGraphics, entry.expectedGraphics) << entry.graphics;
        EXPECT_EQ(loaded->targetResolution, entry.expectedResolution) << entry.resolution;
    }
    // The writer stores the value it holds, then holds the upgraded one.
    ManagerGuard<PlayerSettings> writer;
    writer->targetIOSGraphics = 9000;
    const std::vector<uint8_t> bytes = WriteObject(*writer);
    int32_t storedGraphics = 0;
    // The graphics value sits 16 bytes into the stream, so adding or resizing a field stored
    // before it moves this offset. The copy by memcpy avoids reading an int through a byte
    // pointer.
    std::memcpy(&storedGraphics, bytes.data() + 16, 4);
    EXPECT_EQ(storedGraphics, 9000);
    EXPECT_EQ(writer->targetIOSGraphics, 4);
}

TEST_F(PlayerSettingsTest, RoundTripKeepsTheFieldsInTheirPlaces)
{
    // The values differ from the defaults and lie at several places in the layout, so a swapped or
    // skipped field is likely to land in a neighbour and be noticed.
    m_Settings->defaultScreenOrientation = 2;
    m_Settings->companyName = "Company";
    m_Settings->productName = "Product";
    m_Settings->cursorHotspot = Vector2f(3.0f, 4.0f);
    m_Settings->allowedAutorotateToPortraitUpsideDown = false;
    m_Settings->overrideIPodMusic = true;
    m_Settings->gpuSkinning = true;
    m_Settings->xboxSpeechDB = 0xFFFFFFF0u;
    m_Settings->m_SupportedAspectRatios.others = false;
    m_Settings->m_SupportedAspectRatios.ratio16x9 = false;
    m_Settings->iPhoneBundleIdentifier = "org.example.game";
    m_Settings->metroEnableLowLatencyPresentationAPI = true;
    const std::vector<uint8_t> bytes = WriteObject(*m_Settings);

    ManagerGuard<PlayerSettings> copy;
    EXPECT_EQ(ReadObject(*copy, bytes), bytes.size());
    EXPECT_EQ(copy->defaultScreenOrientation, 2);
    EXPECT_EQ(copy->productName, "Product");
    EXPECT_EQ(copy->cursorHotspot.y, 4.0f);
    // Index 1 is the upside-down portrait flag cleared above; index 2 was left at its default and
    // is still allowed.
    EXPECT_FALSE(copy->GetAutorotationAllowed(1));
    EXPECT_TRUE(copy->GetAutorotationAllowed(2));
    EXPECT_TRUE(copy->overrideIPodMusic);
    // Left unset on purpose beside overrideIPodMusic, so two flags exchanged in the stream would
    // be caught.
    EXPECT_FALSE(copy->prepareIOSForRecording);
    EXPECT_TRUE(copy->gpuSkinning);
    EXPECT_EQ(copy->xboxSpeechDB, 0xFFFFFFF0u);
    EXPECT_FALSE(copy->m_SupportedAspectRatios.others);
    EXPECT_FALSE(copy->m_SupportedAspectRatios.ratio16x9);
    EXPECT_TRUE(copy->m_SupportedAspectRatios.ratio4x3);
    EXPECT_EQ(copy->iPhoneBundleIdentifier, "org.example.game");
    EXPECT_TRUE(copy->metroEnableLowLatencyPresentationAPI);

    const TypeTree tree = GenerateTree(*m_Settings);
    EXPECT_EQ(tree.m_Version, 3);
    const TypeTree* ratios = FindTypeTreeByPath(tree, "m_SupportedAspectRatios");
    ASSERT_NE(ratios, nullptr);
    EXPECT_EQ(ratios->m_Type, "AspectRatios");
    // Stored names can differ from member names: ratio4x3 is stored as "4:3" and others as
    // "Others". Renaming a stored name changes the type tree even when the member stays the same.
    EXPECT_EQ(ratios->m_Children[0]->m_Name, "4:3");
    EXPECT_EQ(ratios->m_Children[4]->m_Name, "Others");
    ASSERT_NE(FindTypeTreeByPath(tree, "Override IPod Music"), nullptr);
    const TypeTree* cursor = FindTypeTreeByPath(tree, "defaultCursor");
    ASSERT_NE(cursor, nullptr);
    // In memory the cursor is an instance ID, but the type tree must describe it as a texture
    // reference.
    EXPECT_EQ(cursor->m_Type, "PPtr<Texture2D>");
    // Data written under the old field name can be matched only while this rename stays
    // registered.
    const std::vector<const char*> oldNames = GetRenamedFieldOldNames("PlayerSettings", "defaultScreenHeightWeb");
    ASSERT_EQ(oldNames.size(), 1u);
    EXPECT_STREQ(oldNames[0], "defaultWebScreenHeight");
}

TEST_F(PlayerSettingsTest, OrientationIndexOutOfRangeIsAnError)
{
    // Valid indices are 0 to 3, so 4 and -1 are the nearest values on either side. The log is
    // cleared in each round so that the message must come from the current call.
    for (int orientation : {4, -1})
    {
        m_Log.Clear();
        EXPECT_FALSE(m_Settings->GetAutorotationAllowed(orientation));
        EXPECT_TRUE(m_Log.Contains("orientation out of range"));
    }
}

TEST_F(PlayerSettingsTest, RenderingPathAndColourSpaceAreKeptInRange)
{
    // These values are left unchecked in m_Settings because they are written out further down to
    // test the load path. The direct check works on its own object.
    m_Settings->m_RenderingPath = 5;
    m_Settings->m_ActiveColorSpace = 7;
    m_Settings->m_MobileRenderingPath = 9;
    ManagerGuard<PlayerSettings> checked;
    checked->m_RenderingPath = -3;
    checked->m_ActiveColorSpace = 7;
    checked->m_MobileRenderingPath = 9;
    checked->CheckConsistency();
    // The direct check clamps -3 to 0 and 7 to 1 without logging. The mobile rendering path has no
    // clamp here and keeps 9.
    EXPECT_EQ(checked->m_RenderingPath, 0);
    EXPECT_EQ(checked->m_ActiveColorSpace, 1);
    EXPECT_EQ(checked->GetMobileRenderingPath(), 9);
    EXPECT_EQ(m_Log.Count(), 0u);

    // Loading clamps the same ranges and says so.
    ManagerGuard<PlayerSettings> loaded;
    ReadObject(*loaded, WriteObject(*m_Settings));
    // The stored 5 is brought down to 2, the upper end of the range, and this time a warning names
    // the field and the stored value.
    EXPECT_EQ(loaded->m_RenderingPath, 2);
    EXPECT_EQ(loaded->m_ActiveColorSpace, 1);
    EXPECT_EQ(loaded->m_MobileRenderingPath, 9);
    EXPECT_TRUE(m_Log.Contains("stored m_RenderingPath 5 is out of range"));
    EXPECT_TRUE(m_Log.Contains("stored m_ActiveColorSpace 7 is out of range"));

    // The held colour space stays 1; the validated getter answers 0 while the device caps report
    // no sRGB support and 1 once they do.
    EXPECT_EQ(loaded->GetValidatedColorSpace(), 0);
    GetDeviceCaps().hasSRGB = true;
    EXPECT_EQ(loaded->GetValidatedColorSpace(), 1);
    // The caps are global, so the flag is put back for later tests.
    GetDeviceCaps().hasSRGB = false;
}

TEST_F(PlayerSettingsTest, DefaultCursorReachesTheCursorRegistryOnceADeviceExists)
{
    // A plain object stands in for the texture, since the test compares just its instance ID.
    Object* texture = Object::CreateByClassID(kEditorExtensionClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(texture, nullptr);
    m_Settings->defaultCursor = texture->GetInstanceID();
    m_Settings->cursorHotspot = Vector2f(2.0f, 5.0f);

    // Before graphics start the awake leaves the cursor alone; the post-init callback applies it.
    m_Settings->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    EXPECT_EQ(GetCursorRecord(), nullptr);
    // PostInitializeClass is static and takes no arguments, so it has to find the settings through
    // the manager slot.
    SetManagerInContext(ManagerContext::kPlayerSettings, m_Settings.Get());
    PlayerSettings::PostInitializeClass();
    ASSERT_NE(GetCursorRecord(), nullptr);
    EXPECT_EQ(GetCursorRecord()->defaultCursor.textureInstanceID, texture->GetInstanceID());
    EXPECT_EQ(GetCursorRecord()->defaultCursor.hotspotY, 5.0f);
    SetManagerInContext(ManagerContext::kPlayerSettings, nullptr);

    // Drops the cursor record made above, so the next null check shows what the following awake
    // did.
    CleanupObjectModel();
    NullGfxDevice device; // the settings only ask whether a device exists
    SetGfxDevice(&device);
    // A device alone is not enough: the default awake mode leaves the cursor alone, while the
    // scene load mode applies it.
    m_Settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(GetCursorRecord(), nullptr);
    m_Settings->AwakeFromLoad(kSceneLoadAwakeFromLoad);
    ASSERT_NE(GetCursorRecord(), nullptr);
    EXPECT_TRUE(GetCursorRecord()->changed);

    // No cursor texture: the registry is not touched, whatever the hotspot.
    CleanupObjectModel();
    ManagerGuard<PlayerSettings> noCursor;
    noCursor->cursorHotspot = Vector2f(7.0f, 7.0f);
    noCursor->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    const CursorRecord* record = GetCursorRecord();
    // Either outcome is accepted, no record at all or one not marked as changed, because both mean
    // the cursor was not set.
    EXPECT_TRUE(record == nullptr || !record->changed);
    DeleteObject(texture);
}
