/*
 * Checks the CPU kit from serialized assembly to rendered pixels, and the assembly parser and
 * PVRTC encoder on their own. The kit tests share one path: push the sample assembly, select
 * outputs, link, open an engine on the linked bytes, then render and compare exact bytes. Inputs
 * are addressed by identifier while linking but by list index on the engine, so the order of the
 * sample's inputs is part of what the tests rely on. The collision callback reports into a global
 * list that the fixture clears before each test.
 */
#include "Platform/ProcTex/CpuProcTexKit.h"
#include "Platform/ProcTex/ProcTexAssembly.h"
#include "Platform/ProcTex/ProcTexRenderer.h"
#include "Platform/ProcTex/PvrtcBlockEncoder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace proctex;

namespace
{
const uint32_t kTintInput = 1, kSeedInput = 2, kSizeInput = 3, kPictureInput = 4;
const uint32_t kCheckerOutput = 10, kGradientOutput = 11, kNoiseOutput = 12, kPictureOutput = 13;

// One output for each case the tests need: two with exactly predictable pixels, one driven by the
// seed and one that reads an image input. The order of the inputs matters, because tests pass 0
// for the tint, 1 for the seed and 3 for the picture to the engine. A new input belongs at the
// end, and the counts of four and eight in the tests change with it.
Assembly SampleAssembly()
{
    Assembly a;
    a.inputs.resize(4);
    a.inputs[0] = { kTintInput, kInputFloat, false, "tint", { 1, 0, 0, 1 } };
    a.inputs[1] = { kSeedInput, kInputInteger, false, "$randomseed", { 7, 0, 0, 0 } };
    a.inputs[2] = { kSizeInput, kInputInteger, false, "$outputsize", { 6, 6, 0, 0 } };
    a.inputs[3] = { kPictureInput, kInputImage, false, "picture", { 0, 0, 0, 0 } };
    a.outputs.resize(4);
    a.outputs[0].identifier = kCheckerOutput;
    a.outputs[0].generator = kGeneratorChecker;
    a.outputs[0].name = "checker";
    a.outputs[0].cells = 4;
    a.outputs[1].identifier = kGradientOutput;
    a.outputs[1].generator = kGeneratorLinearGradient;
    a.outputs[1].name = "gradient";
    a.outputs[1].colourInput = kTintInput;
    a.outputs[2].identifier = kNoiseOutput;
    a.outputs[2].generator = kGeneratorValueNoise;
    a.outputs[2].name = "noise";
    a.outputs[2].cells = 4;
    a.outputs[3].identifier = kPictureOutput;
    a.outputs[3].name = "picture";
    a.outputs[3].colourInput = kPictureInput;
    return a;
}

// Passes each channel of source through unchanged: channel c reads source channel c over the range
// 0 to 1. Swapping the last two numbers inverts a channel.
ChannelDescription Identity(uint32_t source)
{
    ChannelDescription d;
    for (int c = 0; c < 4; ++c)
        d.channels[c] = { source, c, 0.0f, 1.0f };
    return d;
}

// The callback receives no user pointer, so what it records has to live at file scope.
std::vector<std::tuple<int, uint32_t, uint32_t>> g_Collisions;
void RecordCollision(int kind, uint32_t previous, uint32_t renamed) { g_Collisions.emplace_back(kind, previous, renamed); }

// Addresses four-byte pixels from the start of the buffer: in an image 8 wide, (2, 1) is at byte
// (1 * 8 + 2) * 4 = 40. It does not suit PVRTC data, and the pointer is good only as long as the
// output it was taken from.
const uint8_t* Pixel(const RenderedOutput& o, int x, int y) { return &o.pixels[(size_t(y) * o.width + x) * 4]; }
} // namespace

// Owns one handle of each kind for a test. The engine stays null until LinkAndOpen, since some
// tests make calls before linking, or expect linking to fail.
struct CpuKitFixture : ::testing::Test
{
    CpuProcTexKit kit;
    LinkerContext* context = nullptr;
    Linker* linker = nullptr;
    EngineContext* engineContext = nullptr;
    Engine* engine = nullptr;
    std::vector<uint8_t> assembly = WriteAssembly(SampleAssembly());

    void SetUp() override
    {
        g_Collisions.clear();
        ASSERT_EQ(kOk, kit.CreateLinkerContext(&context, kLinkerVersion, 19));
        ASSERT_EQ(kOk, kit.SetCollisionCallback(context, kCollisionCallbackKind, RecordCollision));
        ASSERT_EQ(kOk, kit.CreateLinker(&linker, context));
        ASSERT_EQ(kOk, kit.CreateEngineContext(&engineContext));
    }
    void TearDown() override
    {
        // Handles go in the reverse order of their dependence: the engine before its context, the
        // linker before its context. GoogleTest runs this even after a failed assertion in the
        // test body.
        if (engine)
            kit.ReleaseEngine(engine);
        kit.ReleaseEngineContext(engineContext);
        kit.ReleaseLinker(linker);
        kit.ReleaseLinkerContext(context);
    }
    // Links what is selected and opens an engine on it.
    void LinkAndOpen()
    {
        const uint8_t* bytes = nullptr;
        size_t size = 0;
        // A failed ASSERT here leaves only this helper, not the calling test. The linker is still
        // alive while HandleInit reads the bytes.
        ASSERT_EQ(kOk, kit.Link(linker, &bytes, &size));
        ASSERT_EQ(kOk, kit.HandleInit(&engine, engineContext, bytes, size, 0));
    }
    std::vector<RenderedOutput> RenderAll(int w, int h, bool mipmaps = false)
    {
        std::vector<RenderedOutput> outputs;
        // EXPECT and not ASSERT, because the ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_EQ(kOk, kit.Render(engine, RenderOptions{ w, h, mipmaps }, &outputs));
        return outputs;
    }
};

TEST(ProcTexAssembly, RoundTripsAndRefusesEveryTruncationAndBadReference)
{
    const std::vector<uint8_t> bytes = WriteAssembly(SampleAssembly());
    Assembly parsed;
    ASSERT_TRUE(ParseAssembly(bytes.data(), bytes.size(), &parsed));
    // Comparing the rewritten bytes covers every serialized field without needing an equality
    // operator on Assembly.
    EXPECT_EQ(bytes, WriteAssembly(parsed));
    // Cuts the data at every possible length, including 0, so each read in the parser meets the
    // end of the buffer at some point.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(ParseAssembly(bytes.data(), length, &parsed)) << length;
    std::vector<uint8_t> trailing = bytes;
    // One extra byte has to be refused as well: the parser must consume the input exactly.
    trailing.push_back(0);
    EXPECT_FALSE(ParseAssembly(trailing.data(), trailing.size(), &parsed));

    struct Case
    {
        const char* what;
        void (*mutate)(Assembly&);
    } cases[] = {
        { "duplicate identifier", [](Assembly& a) { a.outputs[1].identifier = kCheckerOutput; } },
        { "input and output share one", [](Assembly& a) { a.outputs[0].identifier = kTintInput; } },
        { "dangling colour input", [](Assembly& a) { a.outputs[0].colourInput = 99; } },
        { "identifier 0", [](Assembly& a) { a.inputs[0].identifier = 0; } },
        { "unknown generator", [](Assembly& a) { a.outputs[0].generator = Generator(9); } },
        { "no cells", [](Assembly& a) { a.outputs[0].cells = 0; } },
        { "selected unknown output", [](Assembly& a) { a.selected.push_back(77); } },
        { "copy of unknown source", [](Assembly& a) { a.copies.push_back({ 50, kFormatRGBA8, 0, Identity(77) }); } },
    };
    for (const Case& c : cases)
    {
        // Starts from a fresh sample each time, so a case breaks just the one rule it is named
        // for.
        Assembly a = SampleAssembly();
        c.mutate(a);
        const std::vector<uint8_t> bad = WriteAssembly(a);
        EXPECT_FALSE(ParseAssembly(bad.data(), bad.size(), &parsed)) << c.what;
    }

    std::vector<uint8_t> badMagic = bytes;
    badMagic[0] = 'X';
    EXPECT_FALSE(ParseAssembly(badMagic.data(), badMagic.size(), &parsed));
    std::vector<uint8_t> huge = bytes;
    huge[8] = 0xFF; // input count far past the limit
    EXPECT_FALSE(ParseAssembly(huge.data(), huge.size(), &parsed));
}

TEST_F(CpuKitFixture, RendersSelectedOutputsExactly)
{
    ASSERT_EQ(kOk, kit.PushAssemblyMemory(linker, assembly.data(), assembly.size()));
    // Clears the selection first, so the two adds below define it completely. Outputs are then
    // rendered in the order they were added.
    ASSERT_EQ(kOk, kit.SelectOutputs(linker, kSelectClearAll, 0));
    ASSERT_EQ(kOk, kit.SelectOutputs(linker, kSelectAdd, kCheckerOutput));
    ASSERT_EQ(kOk, kit.SelectOutputs(linker, kSelectAdd, kGradientOutput));
    LinkAndOpen();

    std::vector<RenderedOutput> outputs = RenderAll(8, 8);
    ASSERT_EQ(2u, outputs.size());
    const RenderedOutput& checker = outputs[0];
    EXPECT_EQ(kCheckerOutput, checker.outputIdentifier);
    // One level only, because mipmaps were not asked for: 8 * 8 pixels of 4 bytes.
    ASSERT_EQ(8u * 8 * 4, checker.pixels.size());
    // 4 x 4 cells of 2 pixels, black at the top-left, white beside it.
    EXPECT_EQ(0, std::memcmp(Pixel(checker, 0, 0), "\x00\x00\x00\xFF", 4));
    // Pixel (1, 1) is still in cell (0, 0), (2, 0) is in cell (1, 0) and (2, 2) in cell (1, 1). A
    // cell is black when the sum of its coordinates is even.
    EXPECT_EQ(0, std::memcmp(Pixel(checker, 1, 1), "\x00\x00\x00\xFF", 4));
    EXPECT_EQ(0, std::memcmp(Pixel(checker, 2, 0), "\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(0, std::memcmp(Pixel(checker, 2, 2), "\x00\x00\x00\xFF", 4));
    // The gradient starts at the tint input's red and ends at white.
    const RenderedOutput& gradient = outputs[1];
    // Exact bytes at columns 0 and 7 pin both ends of the ramp: the first column has to be the
    // pure tint and the last one pure white.
    EXPECT_EQ(0, std::memcmp(Pixel(gradient, 0, 3), "\xFF\x00\x00\xFF", 4));
    EXPECT_EQ(0, std::memcmp(Pixel(gradient, 7, 3), "\xFF\xFF\xFF\xFF", 4));

    InputDescription tint;
    ASSERT_EQ(kOk, kit.GetInputDescription(engine, 0, &tint));
    EXPECT_EQ(kTintInput, tint.identifier);
    EXPECT_EQ("tint", tint.name);
    const float blue[4] = { 0, 0, 1, 1 };
    // A value set on an open engine has to show in the next render without linking again.
    ASSERT_EQ(kOk, kit.SetInputValues(engine, 0, blue));
    outputs = RenderAll(8, 8);
    EXPECT_EQ(0, std::memcmp(Pixel(outputs[1], 0, 0), "\x00\x00\xFF\xFF", 4));

    // Full chains when asked: 8 x 4 has levels 8x4, 4x2, 2x1, 1x1.
    outputs = RenderAll(8, 4, true);
    EXPECT_EQ(4, outputs[0].mipCount);
    // 32 + 8 + 2 + 1 = 43 pixels, so 172 bytes, with the levels packed without padding.
    EXPECT_EQ(size_t(8 * 4 + 4 * 2 + 2 * 1 + 1) * 4, outputs[0].pixels.size());
}

TEST_F(CpuKitFixture, SecondPushRenamesCollidingIdentifiersThroughTheCallback)
{
    ASSERT_EQ(kOk, kit.PushAssemblyMemory(linker, assembly.data(), assembly.size()));
    // The sample's own identifiers are unique, so a first push has nothing to rename.
    EXPECT_TRUE(g_Collisions.empty());
    ASSERT_EQ(kOk, kit.PushAssemblyMemory(linker, assembly.data(), assembly.size()));
    ASSERT_EQ(8u, g_Collisions.size()); // four inputs, four outputs
    std::map<uint32_t, uint32_t> renamedOutputs;
    for (auto& [kind, previous, renamed] : g_Collisions)
    {
        EXPECT_NE(previous, renamed);
        // kPictureOutput, 13, is the highest identifier in the sample, so anything above it cannot
        // clash with an original.
        EXPECT_GT(renamed, kPictureOutput);
        if (kind == kCollisionOutput)
            renamedOutputs[previous] = renamed;
        else
            EXPECT_EQ(kCollisionInput, kind);
    }
    // Four distinct keys show that each output was reported once under its old identifier.
    ASSERT_EQ(4u, renamedOutputs.size());

    // The second copy's gradient still follows its own (renamed) tint input.
    ASSERT_EQ(kOk, kit.SelectOutputs(linker, kSelectAdd, renamedOutputs[kGradientOutput]));
    LinkAndOpen();
    InputDescription description;
    uint32_t index = 0;
    // Lists inputs until the first error; index ends up as their number, 4 from each push.
    while (kit.GetInputDescription(engine, index, &description) == kOk)
        ++index;
    EXPECT_EQ(8u, index);
    const float green[4] = { 0, 1, 0, 1 };
    // The second push's inputs follow the first's four, so its tint is at 4 + 0. Setting index 0
    // would change the other copy and leave this gradient red.
    ASSERT_EQ(kOk, kit.SetInputValues(engine, 4, green)); // the second push's tint
    std::vector<RenderedOutput> outputs = RenderAll(4, 4);
    EXPECT_EQ(0, std::memcmp(Pixel(outputs[0], 0, 0), "\x00\xFF\x00\xFF", 4));
}

TEST_F(CpuKitFixture, OutputCopiesApplyChannelRecordsLevelsAndFormat)
{
    ASSERT_EQ(kOk, kit.PushAssemblyMemory(linker, assembly.data(), assembly.size()));
    // Green inverted from the checker's first channel, alpha from its second, levels on.
    ChannelDescription d = Identity(kCheckerOutput);
    // The range runs from 1 down to 0, so a source value of 0 becomes 1 and 1 becomes 0. The other
    // channels keep their identity records.
    d.channels[1] = { kCheckerOutput, 0, 1.0f, 0.0f };
    d.levels = 1;
    uint32_t rgbaCopy = 0, pvrtcCopy = 0;
    ASSERT_EQ(kOk, kit.CreateOutputCopy(linker, &rgbaCopy, kFormatRGBA8, 0, 2, d));
    ASSERT_EQ(kOk, kit.CreateOutputCopy(linker, &pvrtcCopy, kFormatPVRTC4, 0, 2, Identity(kGradientOutput)));
    EXPECT_NE(rgbaCopy, pvrtcCopy);
    // The refused calls may reuse pvrtcCopy because the SelectOutputs call below then proves that
    // its identifier still names the copy made earlier.
    EXPECT_EQ(kErrorUnsupportedFormat, kit.CreateOutputCopy(linker, &pvrtcCopy, 3, 0, 2, d));
    EXPECT_EQ(kErrorUnknownIdentifier, kit.CreateOutputCopy(linker, &pvrtcCopy, kFormatRGBA8, 0, 2, Identity(999)));
    ASSERT_EQ(kOk, kit.SelectOutputs(linker, kSelectAdd, rgbaCopy));
    ASSERT_EQ(kOk, kit.SelectOutputs(linker, kSelectAdd, pvrtcCopy));
    LinkAndOpen();

    std::vector<RenderedOutput> outputs = RenderAll(8, 8, true);
    ASSERT_EQ(2u, outputs.size());
    EXPECT_EQ(0, std::memcmp(Pixel(outputs[0], 0, 0), "\x00\xFF\x00\xFF", 4)); // black cell: green inverted
    // A white cell keeps red, blue and alpha at 255 while green drops to 0.
    EXPECT_EQ(0, std::memcmp(Pixel(outputs[0], 2, 0), "\xFF\x00\xFF\xFF", 4));
    const RenderedOutput& pvrtc = outputs[1];
    EXPECT_EQ(kFormatPVRTC4, pvrtc.formatCode);
    EXPECT_EQ(4, pvrtc.mipCount);
    // Levels 8x8, 4x4, 2x2 and 1x1 each take 2 * 2 blocks of 8 bytes, so 4 * 32 = 128 bytes.
    EXPECT_EQ(4u * PvrtcLevelSize(8, 8), pvrtc.pixels.size()); // levels below 8 x 8 keep the minimum

    std::vector<RenderedOutput> refused;
    // A side of 12 is within the size limit but is no power of two, which the selected PVRTC copy
    // needs.
    EXPECT_EQ(kErrorUnsupportedFormat, kit.Render(engine, RenderOptions{ 12, 8, false }, &refused));
}

TEST_F(CpuKitFixture, ConstantInputsAreBakedAndNoLongerListed)
{
    ASSERT_EQ(kOk, kit.PushAssemblyMemory(linker, assembly.data(), assembly.size()));
    const int32_t size[4] = { 8, 8, 0, 0 };
    // Once fixed, the input leaves the engine's list and later ones move up: the picture goes from
    // index 3 to 2. Code that stores indexes has to look them up again after such a link.
    ASSERT_EQ(kOk, kit.SetConstantInput(linker, kSizeInput, size));
    EXPECT_EQ(kErrorUnknownIdentifier, kit.SetConstantInput(linker, 999, size));
    ASSERT_EQ(kOk, kit.SelectOutputs(linker, kSelectAdd, kNoiseOutput));
    LinkAndOpen();
    std::vector<std::string> names;
    InputDescription description;
    for (uint32_t i = 0; kit.GetInputDescription(engine, i, &description) == kOk; ++i)
        names.push_back(description.name);
    EXPECT_EQ((std::vector<std::string>{ "tint", "$randomseed", "picture" }), names);
}

TEST_F(CpuKitFixture, NoiseFollowsTheSeedAndImageInputsAreSampled)
{
    ASSERT_EQ(kOk, kit.PushAssemblyMemory(linker, assembly.data(), assembly.size()));
    ASSERT_EQ(kOk, kit.SelectOutputs(linker, kSelectAdd, kNoiseOutput));
    ASSERT_EQ(kOk, kit.SelectOutputs(linker, kSelectAdd, kPictureOutput));
    LinkAndOpen();
    // Copies the pixels out, since the vector RenderAll returned is gone at the end of the
    // statement.
    const std::vector<uint8_t> first = RenderAll(16, 16)[0].pixels;
    EXPECT_EQ(first, RenderAll(16, 16)[0].pixels);
    // Values go in as floats even for an integer input. The sample's default seed is 7, so 8 is a
    // real change.
    const float seed[4] = { 8, 0, 0, 0 };
    ASSERT_EQ(kOk, kit.SetInputValues(engine, 1, seed));
    EXPECT_NE(first, RenderAll(16, 16)[0].pixels);

    const uint8_t picture[2 * 1 * 4] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    // The type is checked against the input at that index, so a picture is refused for the tint.
    EXPECT_EQ(kErrorInvalidArgument, kit.SetInputImage(engine, 0, picture, 2, 1)); // a float input
    ASSERT_EQ(kOk, kit.SetInputImage(engine, 3, picture, 2, 1));
    const RenderedOutput sampled = RenderAll(4, 2)[1];
    // Four columns cover two source pixels: 0 and 1 take the first, 2 and 3 the second. Columns 1
    // and 2 lie on either side of the change and must match exactly, so nothing is blended. Both
    // rows read the single source row.
    EXPECT_EQ(0, std::memcmp(Pixel(sampled, 1, 1), picture, 4));
    EXPECT_EQ(0, std::memcmp(Pixel(sampled, 2, 0), picture + 4, 4));
}

TEST_F(CpuKitFixture, RefusesBadCalls)
{
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    EXPECT_EQ(kErrorNothingSelected, kit.Link(linker, &bytes, &size));
    // One byte short. The full push that follows shows that a refused one leaves the linker
    // usable.
    EXPECT_EQ(kErrorBadAssembly, kit.PushAssemblyMemory(linker, assembly.data(), assembly.size() - 1));
    ASSERT_EQ(kOk, kit.PushAssemblyMemory(linker, assembly.data(), assembly.size()));
    EXPECT_EQ(kErrorUnknownIdentifier, kit.SelectOutputs(linker, kSelectAdd, 999));
    EXPECT_EQ(kErrorInvalidArgument, kit.SelectOutputs(linker, 3, kCheckerOutput));
    // A separate handle keeps the fixture's engine null, so LinkAndOpen and TearDown work as
    // usual. The bytes parse well, but HandleInit also requires a selection.
    Engine* refused = nullptr;
    EXPECT_EQ(kErrorBadAssembly, kit.HandleInit(&refused, engineContext, assembly.data(), assembly.size(), 0)); // nothing selected
    ASSERT_EQ(kOk, kit.SelectOutputs(linker, kSelectAdd, kCheckerOutput));
    LinkAndOpen();
    InputDescription description;
    // The sample's four inputs have indexes 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(kErrorIndexOutOfRange, kit.GetInputDescription(engine, 4, &description));
    std::vector<RenderedOutput> outputs;
    EXPECT_EQ(kErrorInvalidArgument, kit.Render(engine, RenderOptions{ 0, 8, false }, &outputs));
    // kMaxRenderSide itself is the largest side meant to pass; this is one more.
    EXPECT_EQ(kErrorInvalidArgument, kit.Render(engine, RenderOptions{ 8, kMaxRenderSide + 1, false }, &outputs));
    LinkerContext* wrongVersion = nullptr;
    EXPECT_EQ(kErrorInvalidArgument, kit.CreateLinkerContext(&wrongVersion, 0x20000, 19));
}

TEST(PvrtcBlockEncoder, StoresTheBlockMeanAsBothColoursWithZeroWeights)
{
    // The buffer starts zeroed and only red and alpha are set. With all pixels equal, every block
    // has the same mean, so the order in which blocks are stored cannot affect the result.
    std::vector<uint8_t> rgba(8 * 8 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        rgba[i] = 255;
        rgba[i + 3] = 255;
    }
    std::vector<uint8_t> out(PvrtcLevelSize(8, 8));
    ASSERT_EQ(32u, out.size());
    ASSERT_TRUE(EncodePvrtc4(rgba.data(), 8, 8, out.data()));
    for (size_t block = 0; block < 4; ++block)
    {
        // The first four bytes are the weights. Red is 255 >> 3 = 31, shifted left by 10 to
        // 0x7C00; with the opaque bit that gives 0xFC00 in both halves, low byte first.
        const uint8_t expected[8] = { 0, 0, 0, 0, 0x00, 0xFC, 0x00, 0xFC }; // opaque red 5:5:5 and 5:5:4
        EXPECT_EQ(0, std::memcmp(&out[block * 8], expected, 8)) << block;
    }
    // Half-transparent grey takes the translucent layout: alpha 3 bits, 4:4:4 and 4:4:3.
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = rgba[i + 1] = rgba[i + 2] = rgba[i + 3] = 128;
    ASSERT_TRUE(EncodePvrtc4(rgba.data(), 8, 8, out.data()));
    const uint32_t word = uint32_t(out[4]) | uint32_t(out[5]) << 8 | uint32_t(out[6]) << 16 | uint32_t(out[7]) << 24;
    // Alpha is 128 >> 5 = 4, giving 0x4000, and each colour is 128 >> 4 = 8, giving 0x888. The
    // lower half keeps 3 bits of blue, 128 >> 5 = 4, shifted left by 1, which is 8 again.
    EXPECT_EQ(0x4888u, word >> 16);
    EXPECT_EQ(0x4888u, word & 0xFFFF);
    EXPECT_FALSE(EncodePvrtc4(rgba.data(), 6, 8, out.data()));
    // Each side is raised to 2 blocks, so even a 2x1 level takes 2 * 2 * 8 bytes.
    EXPECT_EQ(32u, PvrtcLevelSize(2, 1));
}
