#pragma once
// The procedural-texture kit: links a package's assembly for the outputs a
// material uses and renders the linked result. Two backends implement it: the
// deterministic CPU kit (CpuProcTexKit) and a scripted fake for tests.
//
// Every operation that can fail returns 0 on success and a non-zero error code
// otherwise. Handles are owned by the caller and given back through the
// matching Release call.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace proctex
{
enum ErrorCode : int
{
    kOk = 0,
    kErrorInvalidArgument = 1,
    kErrorBadAssembly = 2,
    kErrorUnknownIdentifier = 3,
    kErrorNothingSelected = 4,
    kErrorIndexOutOfRange = 5,
    kErrorUnsupportedFormat = 6,
    kErrorOutOfMemory = 7,
};

// Output format codes of output copies.
enum FormatCode : int
{
    kFormatRGBA8 = 0,
    kFormatPVRTC4 = 7,
};

// Selection modes of SelectOutputs.
enum SelectMode : int
{
    kSelectAdd = 1,      // select the output with the given identifier
    kSelectClearAll = 2, // unselect every output (identifier ignored)
};

// Identifier kinds passed to the collision callback.
enum CollisionKind : int
{
    kCollisionOutput = 0,
    kCollisionInput = 1,
};

const int kCollisionCallbackKind = 4;  // the callback slot SetCollisionCallback fills
const uint32_t kLinkerVersion = 0x10001;

enum InputType : uint8_t
{
    kInputFloat = 0,
    kInputInteger = 1,
    kInputImage = 2,
};

struct ChannelRecord
{
    uint32_t sourceOutput = 0;
    int32_t sourceChannel = 0;
    float levelAt0 = 0.0f;
    float levelAt1 = 1.0f;
};

// R, G, B and A records, then the levels switch: when off, levels are ignored.
struct ChannelDescription
{
    ChannelRecord channels[4];
    int32_t levels = 0;
};

struct InputDescription
{
    uint32_t identifier = 0;
    InputType type = kInputFloat;
    std::string name;
};

struct RenderOptions
{
    int width = 0;
    int height = 0;
    bool mipmaps = false;
};

// One rendered output: the whole chain, level 0 first, in its format code.
struct RenderedOutput
{
    uint32_t outputIdentifier = 0;
    int formatCode = kFormatRGBA8;
    int width = 0;
    int height = 0;
    int mipCount = 1;
    std::vector<uint8_t> pixels;
};

// (kind, previous identifier, new identifier)
typedef void (*CollisionCallback)(int kind, uint32_t previousIdentifier, uint32_t newIdentifier);

class LinkerContext
{
public:
    virtual ~LinkerContext() = default;
};
class Linker
{
public:
    virtual ~Linker() = default;
};
class EngineContext
{
public:
    virtual ~EngineContext() = default;
};
class Engine
{
public:
    virtual ~Engine() = default;
};

class Kit
{
public:
    virtual ~Kit() = default;

    virtual int CreateLinkerContext(LinkerContext** out, uint32_t version, int32_t platform) = 0;
    virtual int SetCollisionCallback(LinkerContext* context, int kind, CollisionCallback callback) = 0;
    virtual int CreateLinker(Linker** out, LinkerContext* context) = 0;
    // Collisions of identifiers with earlier pushes are renamed and reported through the callback.
    virtual int PushAssemblyMemory(Linker* linker, const void* bytes, size_t size) = 0;
    virtual int CreateOutputCopy(Linker* linker, uint32_t* newOutputIdentifier, int formatCode, int mipmaps,
                                 int flags, const ChannelDescription& description) = 0;
    // Bakes the input as a constant: it is no longer listed by engines made from the link.
    virtual int SetConstantInput(Linker* linker, uint32_t inputIdentifier, const int32_t values[4]) = 0;
    virtual int SelectOutputs(Linker* linker, int mode, uint32_t outputIdentifier) = 0;
    // The bytes stay valid until the linker is released.
    virtual int Link(Linker* linker, const uint8_t** bytes, size_t* size) = 0;
    virtual void ReleaseLinker(Linker* linker) = 0;
    virtual void ReleaseLinkerContext(LinkerContext* context) = 0;

    virtual int CreateEngineContext(EngineContext** out) = 0;
    virtual void ReleaseEngineContext(EngineContext* context) = 0;
    virtual int HandleInit(Engine** out, EngineContext* context, const void* linkedBytes, size_t size, int flags) = 0;
    virtual int GetInputDescription(Engine* engine, uint32_t index, InputDescription* out) = 0;
    virtual int SetInputValues(Engine* engine, uint32_t index, const float values[4]) = 0;
    // RGBA8 pixels, rows top-down; the kit keeps its own copy.
    virtual int SetInputImage(Engine* engine, uint32_t index, const uint8_t* rgba, int width, int height) = 0;
    virtual int Render(Engine* engine, const RenderOptions& options, std::vector<RenderedOutput>* outputs) = 0;
    virtual void ReleaseEngine(Engine* engine) = 0;
};

// The kit the engine uses; the CPU kit unless a test installed another.
Kit& GetKit();
// Installs a kit (null restores the CPU kit); returns the previous one.
Kit* SetKitForTesting(Kit* kit);
} // namespace proctex
