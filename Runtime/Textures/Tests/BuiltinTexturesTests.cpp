// The built-in textures: their contents against values worked out by hand,
// the default texture of each dimension, and their binding to the built-in
// texture properties with their "_TexelSize" vectors.

#include <cstring>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/DefaultTextures.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"

namespace texturetest
{
namespace
{
// Maps -1..1 to a byte with zero at 128: 1 gives 228, 0 gives 128 and -1 gives 28. The conversion
// to int cuts toward zero.
uint8_t Signed(float value)
{
    return uint8_t(int(value * 100.0f) + 128);
}

// The pixel callback for BuildCubeTexture. It writes the direction into the colour bytes, so the
// test can read back which direction each pixel was asked for.
void StoreDirection(uint8_t* pixel, float x, float y, float z)
{
    pixel[0] = Signed(x);
    pixel[1] = Signed(y);
    pixel[2] = Signed(z);
    pixel[3] = 0;
}

Vector4f BuiltinVector(const RecordingGfxDevice& device, const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinVectorParam(name, index)) << name;
    return device.GetBuiltinParamValues().GetVectorParam(index);
}
}

class BuiltinTextures : public TextureTest
{
protected:
    // The capability must be off before the initialisation call, because the textures made there
    // are not made again for later tests.
    void SetUp() override
    {
        TextureTest::SetUp();
        // Made once per process: on the first run without volume textures.
        GetDeviceCaps().hasTexture3D = false;
        InitializeBuiltinTextures();
    }
};

TEST_F(BuiltinTextures, AttenuationHoldsTheLightCurve)
{
    // The expected values fit 1 / (1 + 25q) with q = x / 1024, multiplied by (1 - q) / 0.36 once q
    // exceeds 0.64, then scaled and rounded. For x = 1 that is 0.97617 * 65535 = 63973. Texel 655
    // is the last before the fade; 900 and 1023 lie inside it.
    const int xs[5] = {0, 1, 655, 900, 1023};
    const uint16_t wide[5] = {65535, 63973, 3857, 960, 7};
    const uint8_t narrow[5] = {255, 249, 15, 4, 0};
    Texture2D* texture = GetAttenuationTexture();
    ASSERT_NE(texture, nullptr);
    // 16 bits where the device of the first initialisation took them, else 8.
    const bool sixteen = texture->GetTextureFormat() == kTexFormatR16;
    EXPECT_EQ(texture->GetTextureFormat(), sixteen ? kTexFormatR16 : kTexFormatAlpha8);
    EXPECT_EQ(texture->GetWrapMode(), kTexWrapClamp);
    // Both generators are checked whatever the device supports; the stored pixels can be checked
    // only in the format the texture really has.
    for (int i = 0; i < 5; ++i)
    {
        uint8_t generated16[2] = {};
        GenerateAttenuation16(generated16, xs[i], 0, 1024, 1);
        uint16_t value16 = 0;
        // Copied rather than read through a cast pointer, since a byte array need not be aligned
        // for a 16-bit read.
        std::memcpy(&value16, generated16, 2);
        EXPECT_EQ(value16, wide[i]) << xs[i];
        uint8_t eight = 0;
        GenerateAttenuation8(&eight, xs[i], 0, 1024, 1);
        EXPECT_EQ(eight, narrow[i]) << xs[i];
        if (sixteen)
        {
            uint16_t stored = 0;
            std::memcpy(&stored, texture->GetRawImageData() + xs[i] * 2, 2);
            EXPECT_EQ(stored, wide[i]) << xs[i];
        }
        else
            EXPECT_EQ(texture->GetRawImageData()[xs[i]], narrow[i]) << xs[i];
    }
}

TEST_F(BuiltinTextures, GeneratedContents)
{
    Texture2D* halo = GetHaloTexture();
    ASSERT_NE(halo, nullptr);
    const uint8_t* alpha = halo->GetRawImageData();
    // One byte per pixel in rows of 64, so this is pixel (32, 32), the centre. The next check lies
    // 16 of 32 pixels to the right, where 255 * (1 - 0.25) = 191.25 is cut to 191. The corner has
    // r^2 = 2 and ends at 0 instead of going negative.
    EXPECT_EQ(alpha[32 * 64 + 32], 255);
    EXPECT_EQ(alpha[32 * 64 + 48], 191); // r^2 = 0.25
    EXPECT_EQ(alpha[0], 0);

    Texture3D* dither = CreateDitherMaskTexture();
    Forget(dither);
    const uint8_t* slices = dither->GetImageData();
    // Counts the opaque pixels of each 16-byte slice. The first slice must be empty and the last
    // full; slice 1 has a single opaque pixel, its first, at byte 16.
    int opaque[16] = {};
    for (int s = 0; s < 16; ++s)
        for (int j = 0; j < 16; ++j)
            opaque[s] += slices[s * 16 + j] == 255 ? 1 : 0;
    EXPECT_EQ(opaque[0], 0);
    EXPECT_EQ(opaque[15], 16);
    EXPECT_EQ(opaque[1], 1);
    EXPECT_EQ(slices[16], 255);
    // Nearest filtering returns mask values as stored; blending would produce levels between 0 and
    // 255.
    EXPECT_EQ(dither->GetFilterMode(), kTexFilterNearest);
    DestroySingleObject(dither);

    // Seed-0 xorshift: the first state is 1900725526, an angle of 3.670257 radians.
    XorShift128 state;
    // Two draws from one state pin both the starting seed and the step between outputs.
    EXPECT_EQ(state.Next(), 1900725526u);
    EXPECT_EQ(state.Next(), 1900725046u);

    Cubemap* cube = BuildCubeTexture(2, kTexFormatRGBA32, StoreDirection);
    Forget(cube);
    // With 4 bytes per pixel and 2 pixels per row, pixel (x, y) of a face starts at byte 8y + 4x.
    // Pixels 0 and 1 map to -1 and 0, so directions are taken at a pixel's edge, not its centre.
    // They also arrive unnormalised, since (1, 1, 1) stores 228 in all three bytes.
    const uint8_t* faces = cube->GetRawImageData();
    const int face = cube->GetCompleteImageSize();
    // Face 0, pixel (0, 0): u = v = -1 gives (+1, +1, +1).
    EXPECT_EQ(faces[0], 228);
    EXPECT_EQ(faces[1], 228);
    EXPECT_EQ(faces[2], 228);
    // Face 2, pixel (1, 0): u = 0, v = -1 gives (0, +1, -1).
    EXPECT_EQ(faces[2 * face + 4], 128);
    EXPECT_EQ(faces[2 * face + 5], 228);
    EXPECT_EQ(faces[2 * face + 6], 28);
    // Face 5, pixel (0, 1): u = -1, v = 0 gives (+1, 0, -1).
    EXPECT_EQ(faces[5 * face + 8], 228);
    EXPECT_EQ(faces[5 * face + 9], 128);
    EXPECT_EQ(faces[5 * face + 10], 28);
    EXPECT_EQ(cube->GetWrapMode(), kTexWrapClamp);
    DestroySingleObject(cube);
}

TEST_F(BuiltinTextures, DefaultsAndBindings)
{
    EXPECT_NE(GetDefaultTextureID(2), 0u);
    // Dimension 5 shares the 2D default, while dimension 3 has none because the fixture switched
    // volume textures off before the initialisation.
    EXPECT_EQ(GetDefaultTextureID(5), GetDefaultTextureID(2));
    EXPECT_EQ(GetDefaultTextureID(3), 0u);
    EXPECT_NE(GetDefaultTextureID(4), 0u);
    EXPECT_EQ(GetDefaultTextureID(0), 0u);
    EXPECT_EQ(Tintforge::GetDefaultTextureForDimension(4), GetDefaultTextureID(4));
    EXPECT_EQ(GetBlackTextureID(), Texture2D::GetBlackTexture()->GetTextureID());
    const uint8_t* white = Texture2D::GetWhiteTexture()->GetRawImageData();
    // The sum reaches 1020 only if all four bytes are 255.
    EXPECT_EQ(white[0] + white[1] + white[2] + white[3], 4 * 255);

    BindBuiltinTextureProperties();
    // The vector is (1 / width, 1 / height, width, height): a 4 x 4 texture here and a 256 x 2 one
    // below.
    EXPECT_EQ(BuiltinVector(device, "white_TexelSize"), Vector4f(0.25f, 0.25f, 4, 4));
    EXPECT_EQ(BuiltinVector(device, "grayscaleRamp_TexelSize"), Vector4f(1.0f / 256, 0.5f, 256, 2));
    // Binding leaves some built-in properties without a texture: index 12 stays at ID 0, while
    // index 9 holds the black texture.
    EXPECT_EQ(Tintforge::GetBuiltinTexEnv(12)->GetTextureInUse(), 0u);
    EXPECT_EQ(Tintforge::GetBuiltinTexEnv(9)->GetTextureInUse(), GetBlackTextureID());
}
}
