// Procedural textures: what reaches the device for the placeholder, baked
// pixels and generated images, the stored form, and the "(Instance)" copy.

#include <algorithm>
#include <cstring>

#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Procedural/GeneratedImage.h"
#include "Runtime/Textures/Procedural/Tests/ProceduralTestEnvironment.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"
#include "TestSupport/TempDirectory.h"

namespace proceduraltest
{
using ProceduralTextureTest = ProceduralTest;

namespace
{
// Upload call ints: texture, dimension, bytes, width, height, format, mips, flags, skipped, usage, colour space.
enum { kBytes = 2, kWidth = 3, kHeight = 4, kFormat = 5, kMips = 6, kNewTexture = 7, kSkipped = 8 };

// Holds the pixel storage and the GeneratedImage that points into it, so both live equally long.
// The image keeps a raw pointer to the vector's buffer: the object must outlive the upload, and a
// copy would still point at the original's pixels.
struct OwnedImage
{
    std::vector<uint8_t> pixels;
    GeneratedImage image;
    OwnedImage(int w, int h, int mips, int format)
    {
        // A mip count of 0 asks for the full chain, so the buffer must be sized for the computed
        // count: 256 x 128 gives 9 levels, from 256 down to 1.
        const int levels = mips == 0 ? CalculateMipMapCount3D(w, h, 1) : mips;
        pixels.assign(ComputeMipmapSize(w, h, format, levels), 0x5A);
        // The count is handed over as given, 0 included, which leaves the texture to work out the
        // chain itself. Sides are narrowed to 16 bits.
        image = GeneratedImage{ pixels.data(), uint16_t(w), uint16_t(h), uint8_t(mips) };
    }
};
} // namespace

TEST_F(ProceduralTextureTest, LoadingWithoutBakedPixelsUploadsTheOpaqueBluePlaceholder)
{
    // Make alone brings about the upload checked here; the test makes no upload call of its own.
    ProceduralTexture* texture = Make<ProceduralTexture>();
    const auto uploads = UploadsOf(*texture);
    ASSERT_EQ(1u, uploads.size());
    EXPECT_EQ(1, uploads[0].ints[kWidth]);
    EXPECT_EQ(kTexFormatARGB32, uploads[0].ints[kFormat]);
    // ARGB32 stores alpha first: FF alpha, 00 red, 00 green, FF blue.
    EXPECT_EQ((std::vector<uint8_t>{ 0xFF, 0x00, 0x00, 0xFF }), uploads[0].data);
    EXPECT_EQ(ProceduralTexture::kPlaceholderUploaded, texture->GetUploadState());
    EXPECT_EQ(ProceduralTexture::kImageOnDevice, texture->GetUploadFlags() & ProceduralTexture::kImageOnDevice);
    EXPECT_EQ(0, texture->GetUploadedParameters().width); // the placeholder leaves them
}

TEST_F(ProceduralTextureTest, BakedPixelsUploadOnceAndAreDroppedWhileTheirSizeIsKept)
{
    ProceduralTexture* texture = Make<ProceduralTexture>();
    const TextureParameters baked{ 4, 2, 1, kTexFormatRGBA32 };
    texture->SetBakedData(std::vector<uint8_t>(4 * 2 * 4, 7), baked);
    // Forgets the placeholder upload that came with Make, so the counts below cover the baked
    // pixels alone.
    device.calls.clear();
    texture->UploadToGfxDevice();
    auto uploads = UploadsOf(*texture);
    ASSERT_EQ(1u, uploads.size());
    // 4 x 2 pixels of 4 bytes each.
    EXPECT_EQ(32, uploads[0].ints[kBytes]);
    EXPECT_EQ(1, uploads[0].ints[kNewTexture]);
    EXPECT_EQ(ProceduralTexture::kBakedUploaded, texture->GetUploadState());
    // The bytes are dropped once the device has them, while both parameter sets stay, so the size
    // can still be asked for afterwards.
    EXPECT_TRUE(texture->GetBakedData().empty());
    EXPECT_EQ(baked, texture->GetBakedParameters());
    EXPECT_EQ(baked, texture->GetUploadedParameters());

    // Bytes that disagree with their parameters never reach the device.
    texture->SetBakedData(std::vector<uint8_t>(5, 7), TextureParameters{ 64, 64, 1, kTexFormatRGBA32 });
    // Five bytes cannot fill 64 x 64 RGBA32, which takes 16384, so the next upload has to fall
    // back and log the mismatch.
    device.calls.clear();
    texture->UploadToGfxDevice();
    uploads = UploadsOf(*texture);
    ASSERT_EQ(1u, uploads.size());
    EXPECT_EQ(1, uploads[0].ints[kWidth]); // the placeholder instead
    EXPECT_TRUE(log.Contains("do not match"));
}

TEST_F(ProceduralTextureTest, GeneratedImagesReplaceInPlaceUntilTheirSizeChanges)
{
    ProceduralTexture* texture = Make<ProceduralTexture>();
    texture->SetFormat(1); // RGBA32
    device.calls.clear();
    // The first two agree in size, format and mip count; the third differs in width alone, which
    // is enough to need a new device texture.
    OwnedImage first(8, 8, 1, kTexFormatRGBA32), same(8, 8, 1, kTexFormatRGBA32), larger(16, 8, 1, kTexFormatRGBA32);
    texture->UploadGeneratedImage(first.image);
    texture->UploadGeneratedImage(same.image);
    texture->UploadGeneratedImage(larger.image);
    const auto uploads = UploadsOf(*texture);
    ASSERT_EQ(3u, uploads.size());
    EXPECT_EQ(1, uploads[0].ints[kNewTexture]);
    // Same size as the image before it: the texture is overwritten instead of being created again,
    // and so adds no DeleteTexture call to the count below.
    EXPECT_EQ(0, uploads[1].ints[kNewTexture]);
    EXPECT_EQ(1, uploads[2].ints[kNewTexture]);
    EXPECT_EQ(16 * 8 * 4, uploads[2].ints[kBytes]);
    EXPECT_EQ(2u, device.CallsNamed("DeleteTexture").size()); // the placeholder, then the 8 x 8 image
    EXPECT_EQ(ProceduralTexture::kGeneratedUploaded, texture->GetUploadState());
}

TEST_F(ProceduralTextureTest, MipCountsAndTheMasterTextureLimit)
{
    ProceduralTexture* texture = Make<ProceduralTexture>();
    texture->SetFormat(1);
    // Zero mips with sides of 256 and 128 stand for nine levels, the count expected below.
    OwnedImage chain(256, 128, 0, kTexFormatRGBA32);
    // The limit is static state of Texture, not of this object, and is set before the uploads that
    // have to take it into account.
    Texture::SetMasterTextureLimit(2, false);
    device.calls.clear();
    texture->UploadGeneratedImage(chain.image);
    OwnedImage single(4, 4, 1, kTexFormatRGBA32);
    texture->UploadGeneratedImage(single.image);
    const auto uploads = UploadsOf(*texture);
    ASSERT_EQ(2u, uploads.size());
    EXPECT_EQ(9, uploads[0].ints[kMips]);
    // The byte count covers all nine levels although two are to be skipped: the limit travels as a
    // number beside the full data, which is not cut down.
    EXPECT_EQ(int(ComputeMipmapSize(256, 128, kTexFormatRGBA32, 9)), uploads[0].ints[kBytes]);
    EXPECT_EQ(2, uploads[0].ints[kSkipped]);
    // An image with one level has none to spare, so the limit of 2 does not apply to it.
    EXPECT_EQ(0, uploads[1].ints[kSkipped]);
}

TEST_F(ProceduralTextureTest, StoredFormSanitisesTheFormatAndLightmapFormat)
{
    ProceduralTexture* source = Make<ProceduralTexture>();
    source->SetName("out");
    source->SetSubstanceTextureUID(0x1234567800000009ull);
    source->SetLightmapFormat(3);
    // Three bytes do not have to match the parameters here: the stored form carries them through
    // unchanged, as the copy's baked data shows.
    source->SetBakedData({ 1, 2, 3 }, TextureParameters{ 1, 1, 1, 4 });
    // An unusual value, so that its bytes can be found in the stored data.
    source->SetMipmaps(0x11223344);
    source->SetFormat(3);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*source, bytes, 0));
    // "Format" follows the mip setting: store 7 there.
    const uint8_t stored[8] = { 0x44, 0x33, 0x22, 0x11, 3, 0, 0, 0 };
    // Finds the mip setting 0x11223344 as little-endian bytes 44 33 22 11, followed by the format
    // 3 as a four-byte integer.
    auto at = std::search(bytes.begin(), bytes.end(), stored, stored + 8);
    ASSERT_NE(bytes.end(), at);
    // Overwrites the lowest byte of the format, turning the stored 3 into 7, a value that the read
    // has to turn away.
    at[4] = 7;
    ProceduralTexture* copy = Make<ProceduralTexture>();
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_EQ(0x1234567800000009ull, copy->GetSubstanceTextureUID());
    EXPECT_EQ((std::vector<uint8_t>{ 1, 2, 3 }), copy->GetBakedData());
    // Checked before the awake step, which shows that reading itself replaces the 7 with 0.
    EXPECT_EQ(0, copy->GetFormat());
    copy->AwakeFromLoadThreaded();
    // Format 0 maps to PVRTC on the device. The lightmap format stored as 3 is expected to be 4 by
    // this point.
    EXPECT_EQ(kTexFormatPVRTC_RGBA4, copy->GetDeviceFormat());
    EXPECT_EQ(4, copy->GetLightmapFormat());
}
} // namespace proceduraltest

namespace proceduraltest
{
TEST_F(ProceduralTextureTest, PixelsDroppedAfterUploadAreReReadFromTheirFile)
{
    CreatePersistentManager();
    int loadedID = 0;
    // Runs on every way out, including a failed ASSERT, which returns early. The loaded object
    // goes before the persistent manager it came from. The id is held by reference because it
    // becomes known later in the test.
    struct Cleanup
    {
        int& id;
        ~Cleanup()
        {
            DestroySingleObject(Object::IDToPointer(id));
            DestroyPersistentManager();
        }
    } cleanup{ loadedID };
    ProceduralTexture* source = Make<ProceduralTexture>();
    const TextureParameters baked{ 4, 2, 1, kTexFormatRGBA32 };
    std::vector<uint8_t> pixels(4 * 2 * 4);
    // The values run from 0 to 217 without wrapping, so all 32 bytes differ and a shifted or
    // partial read would show in the comparison.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 7);
    source->SetBakedData(pixels, baked);
    SerializedObjectEntry entry;
    // The same local id has to be used when the instance id is looked up below.
    entry.localID = 1;
    entry.classID = entry.typeID = ProceduralTexture::kClassID;
    // The source object is not itself attached to the file; its serialized bytes are, and the
    // loaded texture is a second object made from them.
    entry.data = SerializeObjectData([&](BinaryWriteTransfer& transfer) { source->TransferWrite(transfer); });
    SerializedFileDescription file;
    file.objects.push_back(entry);
    testsupport::TempDirectory folder;
    const std::string path = folder.File("sharedassets0.assets");
    ASSERT_TRUE(WriteSerializedFile(file, path));

    device.calls.clear();
    auto* loaded = static_cast<ProceduralTexture*>(
        ResolveInstanceID(GetPersistentManager()->InstanceIDForPathAndLocalID(path, 1)));
    ASSERT_NE(nullptr, loaded);
    // Recorded as soon as the pointer is known to be valid, so that the cleanup destroys this
    // object even if a later check fails.
    loadedID = loaded->GetInstanceID();
    ASSERT_EQ(1u, UploadsOf(*loaded).size()); // the baked pixels, at load
    EXPECT_TRUE(loaded->GetBakedData().empty());

    // The device lost the image: the pixels come back from the file and reach the device again.
    device.calls.clear();
    // After this neither the device nor the object holds the pixels, since the object dropped them
    // at load. The file is the one place left to get them from.
    loaded->UnloadFromGfxDevice(false);
    EXPECT_EQ(ProceduralTexture::kNothingUploaded, loaded->GetUploadState());
    loaded->UploadToGfxDevice();
    const auto uploads = UploadsOf(*loaded);
    ASSERT_EQ(1u, uploads.size());
    EXPECT_EQ(pixels, uploads[0].data);
    EXPECT_EQ(4, uploads[0].ints[kWidth]);
    EXPECT_EQ(ProceduralTexture::kBakedUploaded, loaded->GetUploadState());
    EXPECT_TRUE(loaded->GetBakedData().empty());
    // The pixels came back without any message about a reload.
    EXPECT_FALSE(log.Contains("reload"));

}
} // namespace proceduraltest

namespace proceduraltest
{
TEST_F(ProceduralTextureTest, InstanceCopyRepointsItsMaterialOnlyAtItsFirstGeneratedImage)
{
    InitializeShaderRuntime();
    Shader* shader = Make<Shader>();
    // Two texture properties, so that one can refer to the cloned texture and the other to an
    // unrelated one.
    shader->SetScript(R"(Shader "Test/TwoMaps" {
        Properties { _MainTex ("Base", 2D) = "white" {} _Detail ("Detail", 2D) = "grey" {} }
        SubShader { Pass { SetTexture [_MainTex] { combine texture } SetTexture [_Detail] { combine texture * previous } } }
    })");
    ProceduralMaterial* material = Make<ProceduralMaterial>(AwakeFromLoadMode(2));
    material->SetShader(shader);
    ProceduralTexture* source = Make<ProceduralTexture>();
    source->SetFormat(1);
    ProceduralTexture* other = Make<ProceduralTexture>();
    const FastPropertyName mainTex = Tintforge::GetPropertyID("_MainTex");
    const FastPropertyName detail = Tintforge::GetPropertyID("_Detail");
    material->SetTexture(mainTex, source);
    material->SetTexture(detail, other);
    ASSERT_EQ(source, material->GetTexture(mainTex));

    // The clone is tied to the material but does not take over the property yet; that waits for
    // the first generated image.
    ProceduralTexture* copy = ProceduralTexture::CloneForMaterial(*source, *material);
    Keep(copy);
    EXPECT_EQ(source, material->GetTexture(mainTex)); // the source's pixels until the copy has its own
    OwnedImage first(4, 4, 1, kTexFormatRGBA32);
    copy->UploadGeneratedImage(first.image);
    EXPECT_EQ(copy, material->GetTexture(mainTex));
    EXPECT_EQ(other, material->GetTexture(detail)); // a property of another texture is left alone
    // The upload clears the flag that asked for the re-pointing, which is why the second image
    // below leaves the material alone.
    EXPECT_EQ(0u, copy->GetUploadFlags() & ProceduralTexture::kRepointMaterial);

    // Only the first image re-points: a property set since stays as it is.
    material->SetTexture(mainTex, source);
    OwnedImage second(4, 4, 1, kTexFormatRGBA32);
    copy->UploadGeneratedImage(second.image);
    EXPECT_EQ(source, material->GetTexture(mainTex));
}
} // namespace proceduraltest
