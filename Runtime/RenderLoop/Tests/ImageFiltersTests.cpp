// A stage of image filters: how the image passes from texture to texture for
// one, two and three filters, and the copy of a final stage without filters.

#include "Runtime/Camera/ImageFilterList.h"
#include "Runtime/GfxDevice/CurrentCameraSource.h"
#include "Runtime/RenderLoop/GraphicsBlit.h"
#include "Runtime/RenderLoop/ImageFilters.h"
#include "Runtime/RenderLoop/Tests/RenderLoopTestFixture.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"

using namespace renderlooptest;

namespace
{
// Runs stages of image filters whose callback only records its arguments, then checks which
// texture each filter read and which it wrote. A test fills an ImageFilterList, gives it to
// ImageFilters and calls Prepare, after which the scene texture can be asked for, and then Render,
// which runs the filters through RecordFilter into g_Calls. FixedCamera supplies the 64 by 32 size
// that the textures take. The calls are shared by the whole file, so they are cleared in SetUp and
// again before a test runs another stage.
class FixedCamera : public CurrentCameraSource
{
public:
    bool GetCurrentCamera(CurrentCameraState& state) override
    {
        state.pixelRect = Rectf(0, 0, 64, 32);
        return true;
    }
    RectInt GetWindowViewport() override { return RectInt(0, 0, 64, 32); }
};

// One run of a filter: the instance ID of its object and the two textures it was given. A null
// destination is the one the tests pass to Render as the target of the stage.
struct FilterCall
{
    int filter;
    Object* source;
    Object* destination;
};
// A global, because RecordFilter is a free function that is handed no pointer to the running test.
std::vector<FilterCall> g_Calls;

// A filter object whose instance ID tells the filters apart.
void RecordFilter(Object& object, Object* source, Object* destination)
{
    g_Calls.push_back(FilterCall{object.GetInstanceID(), source, destination});
}

class ImageFiltersTest : public ForwardRenderLoopTest
{
protected:
    void SetUp() override
    {
        ForwardRenderLoopTest::SetUp();
        g_Calls.clear();
        // The caps are copied whole before anything is changed, so TearDown can undo the changes
        // made here and also those a test makes later.
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().hasRenderTextures = true;
        GetDeviceCaps().npotRenderTextureSupport = 2;
        m_SavedSource = GetCurrentCameraSource();
        SetCurrentCameraSource(&m_Camera);
        ::CreateTemporaryRenderTexturePool();
        m_Mapper = CreateManagerFromCode(kScriptMapperClassID);
        SetManagerInContext(ManagerContext::kScriptMapper, m_Mapper);
        Material* copy = MakeMaterialFromText(
            2000, "Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } SubShader { Pass { ZTest Always Cull Off "
                  "ZWrite Off Lighting Off SetTexture [_MainTex] { combine texture } } }");
        // The copy shader is registered under this name for the final stage without filters, which
        // draws its one quad with the copy material.
        static_cast<ScriptMapper*>(m_Mapper)->AddShader(copy->GetShader(), "Hidden/BlitCopy");
    }
    void TearDown() override
    {
        GetTemporaryRenderTexturePool()->DestroyAll();
        ::DestroyTemporaryRenderTexturePool();
        SetCurrentCameraSource(m_SavedSource);
        if (Material* copy = GetBlitCopyMaterial())
            DestroySingleObject(copy);
        // The slot is emptied first, so that the context never holds a pointer to a destroyed
        // mapper.
        SetManagerInContext(ManagerContext::kScriptMapper, nullptr);
        DestroySingleObject(m_Mapper);
        GetDeviceCaps() = m_SavedCaps;
        ForwardRenderLoopTest::TearDown();
    }

    // Final filters on objects 1 .. count.
    void AddFinalFilters(ImageFilterList& list, int count)
    {
        for (int i = 0; i < count; ++i)
            AddFilter(list, false, false);
    }
    // A material serves as the filter's object only for its instance ID. It is also kept in
    // m_FilterObjects, where its index equals its place in the list as long as the objects of an
    // earlier list have been destroyed.
    void AddFilter(ImageFilterList& list, bool transformsToLDR, bool opaque)
    {
        Object* object = Object::CreateByClassID(kMaterialClassID, 0, kMemDefault, kCreateObjectDefault);
        m_FilterObjects.push_back(object);
        list.Add(ImageFilter{object, RecordFilter, transformsToLDR, opaque});
    }
    // Turns a recorded ID back into the filter's place in the order of adding, or -1 if no kept
    // object has it. It reads the objects themselves, so it has to be called before
    // DestroyFilterObjects.
    int FilterIndex(int instanceID) const
    {
        for (size_t i = 0; i < m_FilterObjects.size(); ++i)
            if (m_FilterObjects[i]->GetInstanceID() == instanceID)
                return static_cast<int>(i);
        return -1;
    }
    // TearDown does not do this, so a test calls it after it has rendered and looked up its
    // filters. Emptying the vector also lets the indexes of the next list start at 0 again.
    void DestroyFilterObjects()
    {
        for (Object* object : m_FilterObjects)
            DestroySingleObject(object);
        m_FilterObjects.clear();
    }

private:
    FixedCamera m_Camera;
    CurrentCameraSource* m_SavedSource = nullptr;
    DeviceCaps m_SavedCaps;
    Object* m_Mapper = nullptr;
    std::vector<Object*> m_FilterObjects;
};

TEST_F(ImageFiltersTest, TheImagePassesBetweenTheSceneTextureAndOneSpare)
{
    // One filter goes from scene to destination, two go scene, spare, destination, and three go
    // scene, spare, scene, destination. The two textures swap roles, so a third is not needed.
    for (int count = 1; count <= 3; ++count)
    {
        g_Calls.clear();
        ImageFilterList list;
        AddFinalFilters(list, count);
        ImageFilters filters(list);
        filters.Prepare(false, false, 1);
        RenderTexture* scene = filters.GetFirstTexture();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetDataWidth(), 64) << "the camera's size";
        filters.Render(nullptr, false, false, true, false);
        ASSERT_EQ(g_Calls.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(FilterIndex(g_Calls[static_cast<size_t>(i)].filter), i) << "in list order";
        EXPECT_EQ(g_Calls.front().source, scene);
        EXPECT_EQ(g_Calls.back().destination, nullptr) << "the last filter writes the destination";
        if (count >= 2)
        {
            Object* spare = g_Calls[0].destination;
            EXPECT_NE(spare, nullptr);
            EXPECT_NE(spare, scene);
            EXPECT_EQ(g_Calls[1].source, spare);
        }
        if (count == 3)
        {
            EXPECT_EQ(g_Calls[1].destination, scene) << "the stage source is reused";
            EXPECT_EQ(g_Calls[2].source, scene);
        }
        EXPECT_EQ(filters.GetFirstTexture(), nullptr) << "the final stage returns its textures";
        DestroyFilterObjects();
    }
}

TEST_F(ImageFiltersTest, AFinalStageWithoutFiltersButANeedForTheTextureCopiesIt)
{
    ImageFilterList list;
    ImageFilters filters(list);
    // The first argument asks for the scene texture although the list is empty. With no filter to
    // write the destination, the final stage has to bring the image there itself.
    filters.Prepare(true, false, 1);
    ASSERT_NE(filters.GetFirstTexture(), nullptr);
    // Drops whatever was logged earlier, so that the count below covers Render alone.
    device.immediate.clear();
    filters.Render(nullptr, true, false, true, false);
    int quads = 0;
    for (const NullGfxDevice::ImmediateCall& call : device.immediate)
        quads += call.kind == 'B' ? 1 : 0;
    EXPECT_EQ(quads, 1) << "one copy with the copy material";
    EXPECT_TRUE(g_Calls.empty());
}
}  // namespace

namespace
{
// Gives -1 for a null texture, so that the final destination fits into the same table as the real
// formats.
int ColorFormatOf(Object* texture)
{
    return texture != nullptr ? static_cast<RenderTexture*>(texture)->GetColorFormat() : -1;
}

TEST_F(ImageFiltersTest, AFilterThatTransformsToLDRHandsTheRestOfTheChainLowDynamicRangeTextures)
{
    // The device's formats: 0 by default, 2 for HDR; both renderable.
    device.defaultRTFormat = 0;
    device.defaultHDRRTFormat = 2;
    GetDeviceCaps().renderTargetFormatSupported[0] = true;
    GetDeviceCaps().renderTargetFormatSupported[2] = true;

    // The first of three final filters ends the HDR image: what follows reads and writes LDR.
    ImageFilterList list;
    AddFilter(list, true, false);
    AddFilter(list, false, false);
    AddFilter(list, false, false);
    ImageFilters filters(list);
    filters.Prepare(false, true, 1);
    ASSERT_NE(filters.GetFirstTexture(), nullptr);
    EXPECT_EQ(filters.GetFirstTexture()->GetColorFormat(), 2);
    // The first filter is not opaque, so the second texture is still prepared as HDR. That filter
    // is then given a different texture of format 0 to write, as the table below shows.
    EXPECT_EQ(filters.GetSecondTexture()->GetColorFormat(), 2) << "no opaque filter ends the HDR image";
    filters.Render(nullptr, false, false, true, true);
    ASSERT_EQ(g_Calls.size(), 3u);
    // Source and destination of each filter in turn: the first reads HDR (2) and writes LDR (0),
    // the second stays in LDR, and the last reads LDR and writes the null destination (-1).
    const int formats[3][2] = {{2, 0}, {0, 0}, {0, -1}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(ColorFormatOf(g_Calls[i].source), formats[i][0]) << "source of filter " << i;
        EXPECT_EQ(ColorFormatOf(g_Calls[i].destination), formats[i][1]) << "destination of filter " << i;
    }
    // In a chain of one format the second filter writes back into the scene texture. Here that
    // texture is HDR, so the second filter needs another LDR one.
    EXPECT_NE(g_Calls[1].destination, g_Calls[0].source) << "the HDR scene texture is not written with LDR";
    EXPECT_EQ(filters.GetFirstTexture(), nullptr);
    DestroyFilterObjects();

    // An opaque filter ending the HDR image makes the second texture, which it writes, LDR.
    g_Calls.clear();
    ImageFilterList opaque;
    AddFilter(opaque, true, true);
    AddFilter(opaque, false, false);
    ImageFilters opaqueFirst(opaque);
    opaqueFirst.Prepare(false, true, 1);
    ASSERT_NE(opaqueFirst.GetSecondTexture(), nullptr);
    EXPECT_EQ(opaqueFirst.GetFirstTexture()->GetColorFormat(), 2);
    EXPECT_EQ(opaqueFirst.GetSecondTexture()->GetColorFormat(), 0);
    // No call is checked after this; the final stage still has to run, since that is when it gives
    // its textures back.
    opaqueFirst.Render(nullptr, false, false, true, true);
    DestroyFilterObjects();
}
}  // namespace
