/*
 * Plain structs hold the arguments of commands while they wait in the stream; there is no logic
 * here, just layout. A sender fills a record and copies it in with Write or WriteInSlices, and the
 * other side takes the same type out at the same place. A record with a 64-bit field goes at
 * 8-byte alignment and the others at 4, so widening a field can also move the items that follow
 * the record. Data of varying length does not fit a fixed record, so records carry counts, sizes
 * or flags that describe it.
 */
#pragma once
// The fixed payload records of the command stream. Their layout is the
// stream's format: writer and reader share these definitions, and every
// record is written whole with its padding bytes zeroed.

#include <cstdint>

#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/VertexData/VertexFormat.h"

// No field needs more than 4-byte alignment, so 4 + 16 + 4 + 4 = 28 bytes leave no padding.
struct GfxCmdClear
{
    uint32_t clearFlags;
    float color[4];
    float depth;
    int32_t stencil;
};
// A size check like this stops the build when an edit changes the record's size. Swapping two
// fields of equal width gets past it, so their order has to be kept by hand.
static_assert(sizeof(GfxCmdClear) == 28, "stream layout");

struct GfxCmdNormalizationBackface
{
    int32_t normalizationMode;
    int32_t backface;
};

struct GfxCmdFFLighting
{
    uint8_t on;
    uint8_t separateSpecular;
    // Names the gap before the next int32_t, which would otherwise be compiler padding.
    uint8_t reserved[2];
    int32_t colorMaterialMode;
};
static_assert(sizeof(GfxCmdFFLighting) == 8, "stream layout");

// Seventeen floats make 68 bytes. If the record starts at offset 0, an 8-byte aligned item behind
// it starts at 72, not 68.
struct GfxCmdMaterial
{
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float emissive[4];
    float shininess;
};
static_assert(sizeof(GfxCmdMaterial) == 68, "stream layout");

struct GfxCmdSetTexture
{
    int32_t shaderType;
    int32_t unit;
    int32_t samplerUnit;
    // Completes 16 bytes, so textureID falls on an 8-byte boundary without hidden padding.
    int32_t reserved;
    int64_t textureID;
    int32_t dimension;
    float mipBias;
};
static_assert(sizeof(GfxCmdSetTexture) == 32, "stream layout");

struct GfxCmdTextureParams
{
    int64_t textureID;
    int32_t dimension;
    int32_t filter;
    int32_t wrap;
    int32_t anisoLevel;
    uint8_t hasMipMap;
    // Together with hasMipMap these fill bytes 24 to 27, which keeps colorSpace at offset 28.
    uint8_t zero[3];
    int32_t colorSpace;
};
static_assert(sizeof(GfxCmdTextureParams) == 32, "stream layout");

struct GfxCmdTextureTransform
{
    int32_t unit;
    int32_t dimension;
    int32_t texGenMode;
    int32_t identity;
    // The matrix is part of the record whatever identity holds, because the size is fixed: 16 + 64
    // = 80.
    float matrix[16];
};
static_assert(sizeof(GfxCmdTextureTransform) == 80, "stream layout");

// The 64-bit arrays come before the 32-bit one, so no gap arises: 48 + 48 + 24 = 120, already a
// multiple of 8.
struct GfxCmdSetShaders
{
    uint64_t programs[6];
    uint64_t params[6];
    int32_t parameterBytes[6];
};
static_assert(sizeof(GfxCmdSetShaders) == 120, "stream layout");

struct GfxCmdCombinersCreate
{
    int32_t stageCount;
    uint8_t hasVertexColor;
    uint8_t usesAddSpecular;
    uint8_t reserved[2];
};

// GfxDeviceClient::UpdateFogMirrorFrom also reads this record, out of a display list, so a changed
// field has to be carried over there too.
struct GfxCmdFog
{
    int32_t fogMode;
    float color[4];
    float start;
    float end;
    float density;
};
static_assert(sizeof(GfxCmdFog) == 32, "stream layout");

// The fields end at byte 36 and the 64-bit member rounds the size up to 40. The last 4 bytes are
// unnamed padding, so the record has to be built on zeroed storage.
struct GfxCmdColorSurface
{
    int64_t textureID;
    int32_t width;
    int32_t height;
    int32_t samples;
    int32_t depth;
    int32_t dimension;
    int32_t format;
    int32_t createFlags;
};
static_assert(sizeof(GfxCmdColorSurface) == 40, "stream layout");

struct GfxCmdDepthSurface
{
    int64_t textureID;
    int32_t width;
    int32_t height;
    int32_t samples;
    int32_t dimension;
    int32_t depthFormat;
    int32_t createFlags;
};
static_assert(sizeof(GfxCmdDepthSurface) == 32, "stream layout");

struct GfxCmdRenderTargets
{
    uint64_t colors[4];
    uint64_t depth;
    int32_t count;
    int32_t mipLevel;
    int32_t face;
    // Brings the tail to a multiple of 8: 32 + 8 + 16 = 56.
    int32_t reserved;
};
static_assert(sizeof(GfxCmdRenderTargets) == 56, "stream layout");

struct GfxCmdSurfaceFlags
{
    uint64_t surface;
    int32_t setFlags;
    int32_t keepMask;
};

struct GfxCmdUploadTexture2D
{
    int64_t textureID;
    int32_t dimension;
    // Being signed 32-bit, this can describe at most 2147483647 bytes in one record.
    int32_t dataSize;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t mipCount;
    uint32_t uploadFlags;
    int32_t skipMips;
    int32_t colorSpace;
    int32_t usageMode;
};
static_assert(sizeof(GfxCmdUploadTexture2D) == 48, "stream layout");

struct GfxCmdUploadTextureSubData2D
{
    int64_t textureID;
    int32_t dataSize;
    int32_t mipLevel;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t colorSpace;
};
static_assert(sizeof(GfxCmdUploadTextureSubData2D) == 40, "stream layout");

struct GfxCmdUploadTextureCube
{
    int64_t textureID;
    int32_t dataSize;
    int32_t faceDataSize;
    int32_t size;
    int32_t format;
    int32_t mipCount;
    uint32_t uploadFlags;
    int32_t colorSpace;
    // The fields before it end at byte 36; naming the last 4 bytes lets a writer zero them like
    // any field.
    int32_t reserved;
};
static_assert(sizeof(GfxCmdUploadTextureCube) == 40, "stream layout");

struct GfxCmdUploadTexture3D
{
    int64_t textureID;
    int32_t dataSize;
    int32_t width;
    int32_t height;
    int32_t depth;
    int32_t format;
    int32_t mipCount;
    uint32_t uploadFlags;
    int32_t reserved;
};
static_assert(sizeof(GfxCmdUploadTexture3D) == 40, "stream layout");

struct GfxCmdPresent
{
    // PresentFrame sets this to 1 only if no earlier present still awaits BeginFrame, so that one
    // signal answers one wait.
    uint8_t signalFrame;
    // Stays 0 in PresentFrame, which starts from a zeroed record.
    uint8_t hasRect;
    uint8_t reserved[2];
    int32_t presentCount;
};
static_assert(sizeof(GfxCmdPresent) == 8, "stream layout");

struct GfxCmdCaptureScreenshot
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    // A 64-bit field can take an address through Address() without making the layout depend on the
    // pointer size.
    uint64_t rgba;
    uint64_t resultByte;
};
static_assert(sizeof(GfxCmdCaptureScreenshot) == 32, "stream layout");

struct GfxCmdReadbackImage
{
    uint64_t image;
    int32_t left;
    int32_t bottom;
    int32_t width;
    int32_t height;
    int32_t destX;
    int32_t destY;
    uint64_t resultByte;
};
static_assert(sizeof(GfxCmdReadbackImage) == 40, "stream layout");

struct GfxCmdGrab
{
    uint64_t color;
    uint64_t depth;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(GfxCmdGrab) == 32, "stream layout");

// The fields take 8 + 40 + 20 = 68 bytes, and the 64-bit cell rounds the record up to 72.
struct GfxCmdVBODraw
{
    uint64_t cell;
    VertexChannelBinding channels;
    int32_t a;
    int32_t b;
    int32_t c;
    int32_t d;
    int32_t e;
};
// Pinned here because the binding is declared elsewhere: a change to it would shift the fields
// behind it in the records that embed one.
static_assert(sizeof(VertexChannelBinding) == 40, "stream layout");
static_assert(sizeof(GfxCmdVBODraw) == 72, "stream layout");

struct GfxCmdVBOStream
{
    uint64_t cell;
    uint32_t stream;
    uint32_t value;
};
static_assert(sizeof(GfxCmdVBOStream) == 16, "stream layout");

// The parts of a vertex description the worker rebuilds a view from.
struct GfxCmdVertexData
{
    // The array lengths come from shared constants, so raising either constant changes the
    // stream's format and trips the size check below.
    ChannelInfo channels[kVertexChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    uint32_t vertexCount;
    uint32_t dataSize;
    // A flag stored in 64 bits, which ends the record on an 8-byte boundary without a filler.
    uint64_t hasData;
};
static_assert(sizeof(GfxCmdVertexData) == 88, "stream layout");

// Batches carry copies of the mesh data they read, sent as bulk data after the record: the
// caller may change or free its mesh as soon as the call returns. hasIndices says whether the
// copy follows; without it the record keeps the caller's values, so the drawing device refuses
// them as it would have refused the caller's.
struct GfxCmdBatchIndices
{
    uint64_t hasIndices;
    int32_t count;
    int32_t reserved;
};

// Nothing in here needs 8-byte alignment, so the record can be 44 bytes long and goes at a
// multiple of 4.
struct GfxCmdBeginStaticBatch
{
    VertexChannelBinding channels;
    int32_t primitiveType;
};
static_assert(sizeof(GfxCmdBeginStaticBatch) == 44, "stream layout");

struct GfxCmdStaticBatchMesh
{
    int32_t firstVertex;
    int32_t vertexCount;
    // Its 64-bit flag needs an 8-byte boundary, which the two fields before it provide: 8 + 16 + 8
    // = 32.
    GfxCmdBatchIndices indices;
    int32_t firstIndexByte;
    int32_t indexCount;
};
static_assert(sizeof(GfxCmdStaticBatchMesh) == 32, "stream layout");

struct GfxCmdEndStaticBatch
{
    uint64_t cell;
    float matrix[16];
    int32_t transformType;
    int32_t reserved;
};
static_assert(sizeof(GfxCmdEndStaticBatch) == 80, "stream layout");

struct GfxCmdBeginDynamicBatch
{
    VertexChannelBinding channels;
    uint32_t channelMask;
    // The binding and the mask end at byte 44; this fills up to 48, where the 64-bit maxVertices
    // has to start.
    int32_t reserved;
    int64_t maxVertices;
    int64_t maxIndices;
    int32_t primitiveType;
    int32_t reserved2;
};
static_assert(sizeof(GfxCmdBeginDynamicBatch) == 72, "stream layout");

// The copied vertices, when there are any, are the range from firstVertex packed stream after
// stream; firstVertex is then 0 and the copied indices are rebased to it.
struct GfxCmdDynamicBatchMesh
{
    float matrix[16];
    GfxCmdVertexData vertices;
    int32_t firstVertex;
    int32_t vertexCount;
    GfxCmdBatchIndices indices;
    int32_t firstIndexByte;
    int32_t indexCount;
};
// 64 + 88 + 8 + 16 + 8 = 184, with the nested records at offsets 64 and 160, both multiples of 8.
static_assert(sizeof(GfxCmdDynamicBatchMesh) == 184, "stream layout");

struct GfxCmdDynamicBatchSprite
{
    float matrix[16];
    // Vertices and indices have a flag each, so the record can say that one is present and the
    // other is not.
    uint64_t hasVertices;
    int32_t vertexCount;
    int32_t reserved;
    uint64_t hasIndices;
    int32_t indexCount;
    uint32_t color;
};
static_assert(sizeof(GfxCmdDynamicBatchSprite) == 96, "stream layout");

struct GfxCmdDynamicChunk
{
    uint32_t channelMask;
    uint32_t stride;
    uint32_t vertexCount;
    uint32_t indexCount;
    int32_t renderMode;
};
static_assert(sizeof(GfxCmdDynamicChunk) == 20, "stream layout");

struct GfxCmdProgramCreate
{
    uint64_t source;
    uint64_t result;
    uint64_t resultSlot;
};
static_assert(sizeof(GfxCmdProgramCreate) == 24, "stream layout");

struct GfxCmdQueryTextureInfo
{
    int64_t textureID;
    int32_t a;
    int32_t b;
    int32_t c;
    int32_t d;
    int32_t e;
    // The five values after the ID end at byte 28; this moves resultSlot to 32.
    int32_t reserved;
    uint64_t resultSlot;
};
static_assert(sizeof(GfxCmdQueryTextureInfo) == 40, "stream layout");

struct GfxCmdUpdateTextureData
{
    int64_t textureID;
    int32_t a;
    int32_t b;
    int32_t c;
    int32_t dataSize;
    int32_t e;
    int32_t reserved;
};
static_assert(sizeof(GfxCmdUpdateTextureData) == 32, "stream layout");

struct GfxCmdPropertyBlockCounts
{
    int32_t entryCount;
    int32_t floatCount;
};
