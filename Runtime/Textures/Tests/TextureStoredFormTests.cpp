// The stored forms of the texture classes: round trips through the binary
// transfers, the type-tree flags, and the refusal of stored sizes, formats and
// byte counts that disagree (stored data may come from downloaded bundles).

#include <cstring>

#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"
#include "TestSupport/TempDirectory.h"

namespace texturetest
{
namespace
{
// Searches the direct children only and returns null if the name is absent. The pointer refers
// into the tree and lives no longer than it.
const TypeTree* Child(const TypeTree& node, const char* name)
{
    for (const TypeTree* child : node.m_Children)
        if (child->m_Name == name)
            return child;
    return nullptr;
}

// Little-endian writes into a stored stream at a byte offset.
void Poke32(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    // Copies the value in the byte order of the host, so it is little-endian only on such a
    // machine. The caller must keep offset + 4 within the vector.
    std::memcpy(bytes.data() + offset, &value, 4);
}

// Offsets in a Texture2D stream named "T" (4 bytes of length, "T", 3 of padding).
enum Texture2DOffsets
{
    // 4 + 1 + 3 = 8. A name of another length would move this and all the offsets after it.
    kWidthOffset = 8,
    kHeightOffset = 12,
    kCompleteSizeOffset = 16,
    kFormatOffset = 20,
    kImageCountOffset = 28,
    kDimensionOffset = 32,
    // The pixels follow this count directly, starting at byte 64.
    kByteCountOffset = 60,
};
}

using TextureStoredForm = TextureTest;

TEST_F(TextureStoredForm, Texture2DRoundTripsWithItsPixels)
{
    Texture2D* source = Make<Texture2D>();
    source->SetName("T");
    ASSERT_TRUE(source->InitTexture(4, 2, kTexFormatRGBA32, kTextureInitMipMaps, 1, 0));
    // The chain is 32 + 8 + 4 = 44 bytes, so every byte gets its own value and a shifted or
    // truncated copy shows up.
    for (size_t i = 0; i < source->GetRawImageDataSize(); ++i)
        source->GetRawImageData()[i] = uint8_t(i);
    source->GetSettings().m_FilterMode = 2;
    source->SetLightmapFormat(3);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*source, bytes, 0));

    Texture2D* copy = Make<Texture2D>();
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_STREQ(copy->GetName(), "T");
    EXPECT_EQ(copy->GetDataWidth(), 4);
    EXPECT_EQ(copy->GetDataHeight(), 2);
    EXPECT_TRUE(copy->HasMipMap());
    EXPECT_EQ(copy->GetCompleteImageSize(), 4 * 2 * 4 + 2 * 1 * 4 + 4);
    EXPECT_EQ(copy->GetFilterMode(), 2);
    EXPECT_EQ(copy->GetLightmapFormat(), 3);
    ASSERT_NE(copy->GetRawImageData(), nullptr);
    EXPECT_EQ(std::memcmp(copy->GetRawImageData(), source->GetRawImageData(), source->GetRawImageDataSize()), 0);
    // Reading alone only fills memory; nothing has been sent to the device yet.
    EXPECT_FALSE(copy->IsUploaded());

    TypeTree tree;
    GenerateTypeTree(*source, tree, 0, int32_t(sizeof(Texture2D)));
    struct Flags
    {
        const char* name;
        int32_t flags;
    } flags[] = {{"m_Width", 16},      {"m_Height", 16},          {"m_CompleteImageSize", 16},
                 {"m_MipMap", 16},     {"m_ReadAllowed", 16},     {"m_ImageCount", 16},
                 {"m_TextureFormat", 1}, {"m_TextureDimension", 1}, {"m_IsReadable", 0}};
    for (const Flags& f : flags)
    {
        const TypeTree* node = Child(tree, f.name);
        ASSERT_NE(node, nullptr) << f.name;
        // Compares just the low 14 bits of the flags; higher bits may differ without failing the
        // test.
        EXPECT_EQ(node->m_MetaFlag & 0x3FFF, f.flags) << f.name;
    }
    ASSERT_NE(Child(tree, "m_TextureSettings"), nullptr);
    EXPECT_EQ(Child(tree, "m_TextureSettings")->m_Type, "GLTextureSettings");
    ASSERT_NE(Child(tree, "image data"), nullptr);
    EXPECT_EQ(Child(tree, "image data")->m_Type, "TypelessData");
}

TEST_F(TextureStoredForm, AnUnreadableTextureLoadsFromItsFileAndIsReloadedFromIt)
{
    // First, so that the objects made here take their IDs from it.
    CreatePersistentManager();
    Texture2D* source = Make<Texture2D>();
    source->SetName("Stored");
    ASSERT_TRUE(source->InitTexture(8, 4, kTexFormatRGBA32, kTextureInitMipMaps, 1, 0));
    // The chain is 128 + 32 + 8 + 4 = 172 bytes. As 7 shares no factor with 256, i * 7 does not
    // repeat a byte value within it.
    for (size_t i = 0; i < source->GetRawImageDataSize(); ++i)
        source->GetRawImageData()[i] = uint8_t(i * 7);
    // Only the flag changes here. AwakeFromLoad is not called on the source, so it keeps its
    // pixels for the comparisons below.
    source->SetIsReadable(false);
    const std::vector<uint8_t> stored =
        SerializeObjectData([&](BinaryWriteTransfer& transfer) { source->TransferWrite(transfer); });
    testsupport::TempDirectory folder;
    SerializedFileDescription file;
    SerializedObjectEntry entry;
    // Must match the local ID used for the instance ID lookup below.
    entry.localID = 3;
    entry.classID = entry.typeID = kTexture2DClassID;
    entry.data = stored;
    file.objects.push_back(entry);
    const std::string path = folder.File("textureData");
    ASSERT_TRUE(WriteSerializedFile(file, path));
    Object* object = LoadObjectByInstanceID(GetPersistentManager()->InstanceIDForPathAndLocalID(path, 3));
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->GetClassID(), kTexture2DClassID);
    Texture2D* loaded = static_cast<Texture2D*>(object);
    EXPECT_STREQ(loaded->GetName(), "Stored");
    EXPECT_EQ(loaded->GetDataWidth(), 8);
    // Uploaded with the stored pixels, which it then drops.
    ASSERT_EQ(CountFor("UploadTexture2D", *loaded), 1u);
    // Kept as a copy, because the recorded calls are cleared before the second upload is compared
    // with it.
    const std::vector<uint8_t> sent = device.CallsNamed("UploadTexture2D").back().data;
    ASSERT_EQ(sent.size(), source->GetRawImageDataSize());
    EXPECT_EQ(std::memcmp(sent.data(), source->GetRawImageData(), sent.size()), 0);
    EXPECT_EQ(loaded->GetRawImageData(), nullptr);

    // A device reset: unloaded, then read again from its file and uploaded with the same pixels.
    loaded->UnloadFromGfxDevice(false);
    device.calls.clear();
    // The pixels were dropped after the first upload, so they can only come from the file. The
    // temporary folder and the persistent manager must both still exist at this point.
    loaded->UploadToGfxDevice();
    ASSERT_EQ(CountFor("UploadTexture2D", *loaded), 1u);
    EXPECT_EQ(device.CallsNamed("UploadTexture2D").back().data, sent);
    EXPECT_EQ(loaded->GetRawImageData(), nullptr);
    // The loaded object goes first, while the manager it was loaded through still exists.
    DestroySingleObject(loaded);
    DestroyPersistentManager();
}

TEST_F(TextureStoredForm, Texture2DWithDisagreeingFieldsKeepsNoPixels)
{
    Texture2D* source = Make<Texture2D>();
    source->SetName("T");
    ASSERT_TRUE(source->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    std::vector<uint8_t> stored;
    ASSERT_TRUE(WriteObjectToVector(*source, stored, 0));
    // Checks the layout the offsets rely on: 60 bytes of fields, the 4-byte count and 4 x 4 x 4 =
    // 64 bytes of pixels. If a stored field is added, this fails before the cases start changing
    // the wrong bytes.
    ASSERT_EQ(stored.size(), size_t(kByteCountOffset + 4 + 64));

    // A second field set with the first, where one alone would still agree.
    struct Case
    {
        const char* what;
        size_t offset;
        int32_t value;
        // 0 means that no second field is set. Offset 0 is where the length of the name is stored,
        // which no case changes.
        size_t otherOffset = 0;
        int32_t otherValue = 0;
    } cases[] = {
        {"image count beyond the bytes", kImageCountOffset, 2},
        {"complete size below the size rules", kCompleteSizeOffset, 32},
        {"width past the limit", kWidthOffset, 10001},
        {"negative height", kHeightOffset, -4},
        {"invalid format", kFormatOffset, 15},
        {"PVRTC side not a power of two", kFormatOffset, kTexFormatPVRTC_RGB4, kWidthOffset, 6},
        {"byte count past the stream", kByteCountOffset, 1 << 20},
        {"device dimension of no 2D texture", kDimensionOffset, 512},
        {"pixels without an image", kImageCountOffset, 0},
        {"a side of 0 read as 1 pixel", kWidthOffset, 0, kHeightOffset, 100},
    };
    // Most cases ask for more than the 64 bytes stored. Two images need 128, and a width of 0
    // counted as 1 with height 100 needs 400. A complete size of 32 is wrong the other way, being
    // less than one 4 x 4 image.
    for (const Case& c : cases)
    {
        // Starts again from the intact stream, so damage from one case does not carry over into
        // the next.
        std::vector<uint8_t> bytes = stored;
        Poke32(bytes, c.offset, c.value);
        if (c.otherOffset != 0)
            Poke32(bytes, c.otherOffset, c.otherValue);
        Texture2D* copy = Make<Texture2D>();
        log.Clear();
        // The result is not checked; a refusal is judged by the missing pixels and by the message
        // naming the texture.
        ReadObjectFromVector(*copy, bytes, 0);
        EXPECT_EQ(copy->GetRawImageData(), nullptr) << c.what;
        EXPECT_TRUE(log.Contains("Texture2D 'T'")) << c.what;
        ImageBuffer image;
        EXPECT_FALSE(copy->ExtractImage(image, 0, 0)) << c.what;
        // An explicit upload must not reach the device either. The calls are never cleared in this
        // loop, so an upload in any earlier case would also be caught.
        copy->UploadTexture(true);
        EXPECT_EQ(Count("UploadTexture2D"), 0u) << c.what;
        // The stored dimension is not taken over: even the case that writes 512 ends up as an
        // ordinary 2D texture.
        EXPECT_EQ(copy->GetDimension(), 2) << c.what;
    }
}

TEST_F(TextureStoredForm, CubemapKeepsItsSourceReferences)
{
    Cubemap* source = Make<Cubemap>();
    ASSERT_TRUE(source->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*source, bytes, 0));
    Cubemap* copy = Make<Cubemap>();
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    // Six images, one for each face, although InitTexture was given a count of 1.
    EXPECT_EQ(copy->GetImageCount(), 6);
    // The list has one entry per face even though no source texture was ever assigned.
    EXPECT_EQ(copy->GetSourceTextures().size(), 6u);
    ASSERT_NE(copy->GetRawImageData(), nullptr);
    TypeTree tree;
    GenerateTypeTree(*source, tree, 0, int32_t(sizeof(Cubemap)));
    ASSERT_NE(Child(tree, "m_SourceTextures"), nullptr);
}

TEST_F(TextureStoredForm, Texture3DRefusesADataSizeBelowItsVolume)
{
    Texture3D* source = Make<Texture3D>();
    ASSERT_TRUE(source->InitTexture(4, 4, 4, kTexFormatAlpha8, false));
    std::vector<uint8_t> bytes;
    // This object has no name, so its stream starts with just the 4-byte length. Width and height
    // follow, which puts the depth at offset 12.
    ASSERT_TRUE(WriteObjectToVector(*source, bytes, 0));
    Texture3D* copy = Make<Texture3D>();
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    // 4 x 4 x 4 texels of one byte each.
    EXPECT_EQ(copy->GetDataSize(), 64u);
    ASSERT_NE(copy->GetImageData(), nullptr);

    // Depth 8 needs 128 bytes; 64 are stored.
    Poke32(bytes, 12, 8);
    Texture3D* refused = Make<Texture3D>();
    ReadObjectFromVector(*refused, bytes, 0);
    // The whole image is refused; the 64 bytes present are not kept as a partly filled volume.
    EXPECT_EQ(refused->GetImageData(), nullptr);
    EXPECT_TRUE(log.Contains("Texture3D"));
}

TEST_F(TextureStoredForm, RenderTextureOutOfRangeFormatsFallBackToDefaults)
{
    RenderTexture* source = Make<RenderTexture>();
    source->SetWidth(64);
    source->SetColorFormat(2);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*source, bytes, 0));
    RenderTexture* copy = Make<RenderTexture>();
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_EQ(copy->GetDataWidth(), 64);
    // A valid format other than the default survives the round trip, so the 0 expected below comes
    // from the range check and not from a field that is never read.
    EXPECT_EQ(copy->GetColorFormat(), 2);

    Poke32(bytes, 20, 99); // m_ColorFormat
    RenderTexture* refused = Make<RenderTexture>();
    ReadObjectFromVector(*refused, bytes, 0);
    // An out-of-range value becomes the default 0; it is not clamped to the nearest valid format.
    EXPECT_EQ(refused->GetColorFormat(), 0);
    EXPECT_TRUE(log.Contains("out of range"));
}
}
