// The texture base: sampler settings applied only on change, the anisotropy
// rules under the process-wide bounds, stored-setting clamping, the list of
// texture environments that use a texture, and the texture policy.

#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"

namespace texturetest
{
using TextureBase = TextureTest;

// The first half stores values the texture already has and expects no device call. The second half
// changes six settings and expects exactly one call for each.
TEST_F(TextureBase, SettersApplyTheSamplerStateOnlyOnChange)
{
    Texture2D* texture = Make<Texture2D>();
    device.calls.clear();
    texture->SetFilterMode(texture->GetFilterMode());
    texture->SetWrapMode(texture->GetWrapMode());
    texture->SetAnisoLevel(texture->GetAnisoLevel());
    // The plain zeros here and below count on a new texture starting with these values; otherwise
    // they would be changes and reach the device.
    texture->SetMipMapBias(0.0f);
    texture->SetLightmapFormat(0);
    texture->SetStoredColorSpace(0);
    EXPECT_EQ(Count("SetTextureParams"), 0u);

    texture->SetFilterMode(kTexFilterTrilinear);
    texture->SetWrapMode(kTexWrapClamp);
    texture->SetAnisoLevel(4);
    texture->SetMipMapBias(-1.0f);
    texture->SetLightmapFormat(3);
    texture->SetStoredColorSpace(1);
    ASSERT_EQ(Count("SetTextureParams"), 6u);
    const RecordingGfxDevice::Call last = device.CallsNamed("SetTextureParams").back();
    // Each call carries the full sampler state, so the last one shows the results of the earlier
    // setters too. Slot 0 is the texture ID, and slots 2, 3 and 4 are filter, wrap and anisotropy.
    EXPECT_EQ(last.ints[0], int(texture->GetTextureID()));
    EXPECT_EQ(last.ints[2], kTexFilterTrilinear);
    EXPECT_EQ(last.ints[3], kTexWrapClamp);
    EXPECT_EQ(last.ints[4], 4);
}

TEST_F(TextureBase, AnisotropyFollowsTheModeAndTheBounds)
{
    Texture2D* texture = Make<Texture2D>();
    // Writes the fields directly, since the setters would apply the state themselves. After the
    // clear, the first recorded call is the one made by ApplySettings.
    auto sent = [&](int filter, int aniso)
    {
        texture->GetSettings().m_FilterMode = filter;
        texture->GetSettings().m_Aniso = aniso;
        device.calls.clear();
        texture->ApplySettings();
        return device.CallsNamed("SetTextureParams").at(0).ints[4];
    };
    // The expected value is what reaches the device, not what is stored. Nearest filtering and the
    // disabled mode send 1, and a stored 0 is raised to 1. The forced mode lifts low levels to 9
    // and caps high ones: 2 gives 9, 30 gives 16.
    struct Case
    {
        int mode, filter, aniso, expected;
    } cases[] = {
        {kAnisoEnabled, kTexFilterBilinear, 0, 1}, {kAnisoEnabled, kTexFilterNearest, 8, 1},
        {kAnisoEnabled, kTexFilterBilinear, 1, 1}, {kAnisoDisabled, kTexFilterBilinear, 1, 1},
        {kAnisoDisabled, kTexFilterBilinear, 8, 1}, {kAnisoForceEnabled, kTexFilterBilinear, 1, 9},
        {kAnisoForceEnabled, kTexFilterBilinear, 2, 9}, {kAnisoForceEnabled, kTexFilterBilinear, 30, 16},
        {kAnisoForceEnabled, kTexFilterNearest, 30, 1},
    };
    for (const Case& c : cases)
    {
        Texture::SetAnisotropicFiltering(c.mode);
        EXPECT_EQ(sent(c.filter, c.aniso), c.expected) << "mode " << c.mode << " aniso " << c.aniso;
    }

    // The table ends in the forced mode, so the mode is set back before the bounds are tested.
    Texture::SetAnisotropicFiltering(kAnisoEnabled);
    log.Clear();
    Texture::SetAnisoLimits(0, 20);
    EXPECT_TRUE(log.Contains("gUserMinAniso < 1"));
    EXPECT_TRUE(log.Contains("gUserMaxAniso > 16"));
    // Bounds outside 1 to 16 are reported but still used: a level of 30 is cut to 20, not 16.
    EXPECT_EQ(sent(kTexFilterBilinear, 30), 20);
}

TEST_F(TextureBase, ChangingTheModeReappliesEveryTexture)
{
    Texture2D* first = Make<Texture2D>();
    Texture2D* second = Make<Texture2D>();
    device.calls.clear();
    // Setting the mode already in force must do nothing, so this relies on kAnisoEnabled being
    // current when the test starts.
    Texture::SetAnisotropicFiltering(kAnisoEnabled);
    EXPECT_EQ(Count("SetTextureParams"), 0u);
    Texture::SetAnisotropicFiltering(kAnisoForceEnabled);
    std::vector<int> applied;
    for (const RecordingGfxDevice::Call& call : device.CallsNamed("SetTextureParams"))
        applied.push_back(call.ints[0]);
    // Looks for the two IDs instead of counting calls, as other live textures would be reapplied
    // as well.
    EXPECT_NE(std::find(applied.begin(), applied.end(), int(first->GetTextureID())), applied.end());
    EXPECT_NE(std::find(applied.begin(), applied.end(), int(second->GetTextureID())), applied.end());
}

TEST_F(TextureBase, StoredSettingsAreClamped)
{
    GLTextureSettings settings;
    settings.m_FilterMode = 5;
    settings.m_WrapMode = -3;
    settings.m_Aniso = 99;
    settings.m_MipBias = -7.5f;
    settings.CheckConsistency();
    EXPECT_EQ(settings.m_FilterMode, 2);
    EXPECT_EQ(settings.m_WrapMode, 0);
    // Only filter and wrap are limited to their ranges here. Anisotropy stays as stored because
    // the bounds are applied when the settings are sent, and the bias passes through unchanged.
    EXPECT_EQ(settings.m_Aniso, 99);
    EXPECT_EQ(settings.m_MipBias, -7.5f);
}

TEST_F(TextureBase, RemovingAUserMovesTheLastIntoItsSlot)
{
    Texture2D* texture = Make<Texture2D>();
    Tintforge::TexEnv users[3];
    for (Tintforge::TexEnv& user : users)
        user.SetTextureObject(texture, nullptr, -1);
    ASSERT_EQ(texture->GetTexEnvUserCount(), 3u);
    // Removing slot 0 moves the last user, index 2, into it. That user's own index must change to
    // 0 as well, or its later removal would address the wrong slot.
    users[0].SetTextureObject(nullptr, nullptr, -1);
    ASSERT_EQ(texture->GetTexEnvUserCount(), 2u);
    EXPECT_EQ(texture->GetTexEnvUser(0), &users[2]);
    EXPECT_EQ(users[2].GetUserIndex(), 0u);
    EXPECT_EQ(users[0].GetAttachedTexture(), nullptr);

    // A new bias is passed on to the attached users only; the detached one reads 0.
    texture->SetMipMapBias(-2.0f);
    EXPECT_EQ(users[1].GetMipBias(), -2.0f);
    EXPECT_EQ(users[2].GetMipBias(), -2.0f);
    EXPECT_EQ(users[0].GetMipBias(), 0.0f);
    users[1].SetTextureObject(nullptr, nullptr, -1);
    users[2].SetTextureObject(nullptr, nullptr, -1);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 0u);
}

TEST_F(TextureBase, AnUnchangedMasterLimitTouchesNoTexture)
{
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, kTextureInitNone, 1, 0));
    // Gives the device an upload to repeat. Without it, the silence expected from an unchanged
    // limit would prove little.
    texture->UpdateImageDataDontTouchMipmap();
    device.calls.clear();
    Texture::SetMasterTextureLimit(0, true);
    EXPECT_TRUE(device.calls.empty());
    Texture::SetMasterTextureLimit(1, true);
    // Counts this texture's uploads alone, because a changed limit affects other live textures
    // too.
    EXPECT_EQ(CountFor("UploadTexture2D", *texture), 1u);
}

TEST_F(TextureBase, FormatQueries)
{
    // Format numbers have gaps, so a plain upper bound would not be enough: 15 and 37 are invalid
    // although 59 is valid.
    EXPECT_FALSE(IsValidTextureFormat(15));
    EXPECT_FALSE(IsValidTextureFormat(37));
    EXPECT_TRUE(IsValidTextureFormat(59));
    // Four channels of 4 bytes make 16. DXT1 gives 0 because it is stored in blocks and has no
    // whole byte count per pixel, so width x height x bytes must not be used for its size.
    EXPECT_EQ(GetBytesFromTextureFormat(kTexFormatARGBFloat), 16);
    EXPECT_EQ(GetBytesFromTextureFormat(kTexFormatDXT1), 0);
}
}
