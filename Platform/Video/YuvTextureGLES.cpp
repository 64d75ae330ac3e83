/*
 * Converts three-plane video pictures to RGB with a shader that draws one full-target quad into
 * the caller's texture. Each conversion runs in a fixed order: save the GL state, neutralise the
 * unpack and sampler settings, build the converter on first use, upload the planes, draw, restore.
 * The converter struct carries the GL objects, uniform locations and plane sizes from call to
 * call. The upload leaves the planes bound to texture units 0 to 2, where the draw expects them.
 * OpenGL ES 3.0 contexts use a vertex array object; 2.0 contexts set up attribute 0 for each draw.
 */
#include "Platform/Video/YuvTextureGLES.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/GLES/ShaderProgram.h"
#include "Platform/Media/YuvToBgra.h"
#include "Platform/Video/ImageBuffer.h"
#include "Platform/Video/VideoLog.h"

namespace video
{
namespace yuvtexture_detail
{
// YuvColour(coordinates): the planes there as a colour, by the offsets u_YuvOffset taken away and
// the matrix u_YuvMatrix (columns: luma, U, V); u_ChromaScale takes the luma's texture coordinates
// to the chroma's.
const char* const kYuvColourShader = R"(precision mediump float;
uniform sampler2D u_Luma;
uniform sampler2D u_ChromaU;
uniform sampler2D u_ChromaV;
uniform vec2 u_ChromaScale;
uniform vec3 u_YuvOffset;
uniform mat3 u_YuvMatrix;
vec4 YuvColour(vec2 at)
{
    vec2 chroma = at * u_ChromaScale;
    vec3 yuv = vec3(texture2D(u_Luma, at).r, texture2D(u_ChromaU, chroma).r, texture2D(u_ChromaV, chroma).r) - u_YuvOffset;
    return vec4(clamp(u_YuvMatrix * yuv, 0.0, 1.0), 1.0);
}
)";

// u_ChromaScale's two values, u_YuvOffset's three and u_YuvMatrix's nine (column by column) for a
// picture of the size and colour.
void YuvUniformValues(media::VideoColour colour, int width, int height, float chromaScale[2], float offset[3],
                      float matrix[9])
{
    // A chroma texel covers two pixels, the last one of an odd side only one.
    chromaScale[0] = float(width) / float(2 * ((width + 1) / 2));
    // A height of 5 has 3 chroma rows spanning 6 pixels, so the scale is 5/6: the last luma row's
    // centre, 0.9, becomes 0.75, which falls in the third chroma row. Even sides give exactly 1.
    chromaScale[1] = float(height) / float(2 * ((height + 1) / 2));
    const media::ColourMatrix m = media::ColourMatrixOf(colour);
    // The offsets are in byte steps, while the samplers return 0 to 1, hence the division by 255.
    offset[0] = float(m.lumaOffset / 255.0);
    offset[1] = offset[2] = float(128.0 / 255.0);
    const float luma = float(m.luma);
    // Multiplied out, red is luma*Y + redFromV*V, green is luma*Y - greenFromU*U - greenFromV*V,
    // and blue is luma*Y + blueFromU*U, each taken after the offsets are subtracted.
    const float columns[9] = {luma, luma, luma, 0.0f, -float(m.greenFromU), float(m.blueFromU),
                              float(m.redFromV), -float(m.greenFromV), 0.0f};
    std::copy(columns, columns + 9, matrix);
}

// The whole target; u_Map and u_MapOffset take its corners to the decoded picture's coordinates
// (from its top left).
const char* const kVertexShader = R"(attribute vec2 a_Corner;
uniform mat2 u_Map;
uniform vec2 u_MapOffset;
varying vec2 v_TexCoord;
void main()
{
    v_TexCoord = u_Map * a_Corner + u_MapOffset;
    gl_Position = vec4(a_Corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Compiled behind kYuvColourShader, which must come first because it supplies the precision
// statement and YuvColour().
const char* const kConverterMain = R"(varying vec2 v_TexCoord;
uniform float u_Bgra;
void main()
{
    vec4 colour = YuvColour(v_TexCoord);
    gl_FragColor = u_Bgra > 0.5 ? colour.bgra : colour;
}
)";
// Column by column, then the offset: the picture's coordinates as it lies in the texture (from its
// top left) to the decoded picture's, a quarter turn clockwise each.
constexpr float kTurns[4][6] = {
    {1, 0, 0, 1, 0, 0},
    {0, -1, 1, 0, 0, 1},
    {-1, 0, 0, -1, 1, 1},
    {0, 1, -1, 0, 1, 0},
};

// The target's corners (0 to 1, from its first row) to the decoded picture's coordinates: the rows
// flipped unless the top comes first, then turned.
void MapOf(const YuvTarget& target, float map[4], float offset[2])
{
    // The mask wraps the count into the table: 5 turns become 1, and -1 becomes 3.
    const float* turn = kTurns[target.quarterTurns & 3];
    // The target's y becomes y * flip + shift, which is 1 - y when the bottom row comes first. The
    // lines below fold this into the turn. With one turn and the top row first, (x, y) maps to (y,
    // 1 - x), so the target's top left shows the decoded picture's bottom left.
    const float flip = target.topRowFirst ? 1.0f : -1.0f, shift = target.topRowFirst ? 0.0f : 1.0f;
    map[0] = turn[0];
    map[1] = turn[1];
    map[2] = turn[2] * flip;
    map[3] = turn[3] * flip;
    offset[0] = turn[2] * shift + turn[4];
    offset[1] = turn[3] * shift + turn[5];
}
// Four x, y pairs in triangle strip order, together covering the unit square.
constexpr GLfloat kCorners[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
// Each of these could alter or drop the pixels drawn. Saving, disabling and restoring all walk
// this list, and SavedState sizes its array from it, so an entry added here is handled throughout.
constexpr GLenum kCapabilities[] = {GL_BLEND, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_DITHER};

bool IsES3()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The prefix is ten characters long, so index 10 is the major version's digit, the '3' in
    // "OpenGL ES 3.1". The comparison comes first so that a shorter string is never read past its
    // end.
    return version != nullptr && std::strncmp(version, "OpenGL ES ", 10) == 0 && version[10] >= '3';
}

// What the conversion changes, read before and put back after.
struct SavedState
{
    // Decides which of the two version-specific groups of fields below is filled, and Restore
    // follows the same flag.
    bool es3 = false;
    GLint program = 0, framebuffer = 0, viewport[4] = {0, 0, 0, 0}, activeTexture = GL_TEXTURE0;
    GLint textures[3] = {0, 0, 0}, arrayBuffer = 0, alignment = 4;
    GLboolean capabilities[sizeof(kCapabilities) / sizeof(kCapabilities[0])] = {};
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    // OpenGL ES 3.0's.
    GLint vertexArray = 0, unpackBuffer = 0, rowLength = 0, skipRows = 0, skipPixels = 0, samplers[3] = {0, 0, 0};
    // OpenGL ES 2.0 has one set of vertex arrays: the first's setting and which are on.
    GLint attributeCount = 0, attributeBuffer = 0, attributeSize = 4, attributeType = GL_FLOAT, attributeNormalized = 0,
          attributeStride = 0;
    void* attributePointer = nullptr;
    std::vector<GLint> attributesOn;
};

void Save(SavedState& state)
{
    state.es3 = IsES3();
    glGetIntegerv(GL_CURRENT_PROGRAM, &state.program);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &state.framebuffer);
    glGetIntegerv(GL_VIEWPORT, state.viewport);
    // Has to be read before the loop below, which changes the active unit.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &state.activeTexture);
    for (int unit = 0; unit < 3; ++unit)
    {
        // Texture bindings belong to the active unit, so each unit must be made active to be
        // queried. Three units are enough, one for each plane.
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &state.textures[unit]);
        if (state.es3)
            glGetIntegerv(GL_SAMPLER_BINDING, &state.samplers[unit]);
    }
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &state.arrayBuffer);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &state.alignment);
    for (size_t i = 0; i < sizeof(kCapabilities) / sizeof(kCapabilities[0]); ++i)
        state.capabilities[i] = glIsEnabled(kCapabilities[i]);
    glGetBooleanv(GL_COLOR_WRITEMASK, state.colorMask);
    if (state.es3)
    {
        // In 3.0 the attribute setup lives in the vertex array object, so remembering its name is
        // enough and the queries further down are skipped.
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &state.vertexArray);
        glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &state.unpackBuffer);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &state.rowLength);
        glGetIntegerv(GL_UNPACK_SKIP_ROWS, &state.skipRows);
        glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &state.skipPixels);
        return;
    }
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &state.attributeCount);
    // Attribute 0 is the only one the draw points elsewhere, so it is saved in full. The others
    // are merely switched off, so their enabled flags suffice.
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &state.attributeBuffer);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_SIZE, &state.attributeSize);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_TYPE, &state.attributeType);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &state.attributeNormalized);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &state.attributeStride);
    glGetVertexAttribPointerv(0, GL_VERTEX_ATTRIB_ARRAY_POINTER, &state.attributePointer);
    for (GLint attribute = 0; attribute < state.attributeCount; ++attribute)
    {
        GLint on = 0;
        glGetVertexAttribiv(GLuint(attribute), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
        state.attributesOn.push_back(on);
    }
}

void Restore(const SavedState& state)
{
    glUseProgram(GLuint(state.program));
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(state.framebuffer));
    glViewport(state.viewport[0], state.viewport[1], state.viewport[2], state.viewport[3]);
    for (int unit = 2; unit >= 0; --unit)
    {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, GLuint(state.textures[unit]));
        if (state.es3)
            glBindSampler(GLuint(unit), GLuint(state.samplers[unit]));
    }
    // Comes after the loop, which leaves unit 0 active.
    glActiveTexture(GLenum(state.activeTexture));
    glPixelStorei(GL_UNPACK_ALIGNMENT, state.alignment);
    for (size_t i = 0; i < sizeof(kCapabilities) / sizeof(kCapabilities[0]); ++i)
        state.capabilities[i] ? glEnable(kCapabilities[i]) : glDisable(kCapabilities[i]);
    glColorMask(state.colorMask[0], state.colorMask[1], state.colorMask[2], state.colorMask[3]);
    if (state.es3)
    {
        glBindVertexArray(GLuint(state.vertexArray));
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, GLuint(state.unpackBuffer));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, state.rowLength);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, state.skipRows);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, state.skipPixels);
    }
    else
    {
        // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER, so the
        // attribute's own buffer has to be bound before the pointer is put back.
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(state.attributeBuffer));
        glVertexAttribPointer(0, state.attributeSize, GLenum(state.attributeType), GLboolean(state.attributeNormalized),
                              state.attributeStride, state.attributePointer);
        for (size_t attribute = 0; attribute < state.attributesOn.size(); ++attribute)
            state.attributesOn[attribute] ? glEnableVertexAttribArray(GLuint(attribute))
                                          : glDisableVertexAttribArray(GLuint(attribute));
    }
    // Last, because the 2.0 branch has just used this binding. The 3.0 path needs it too, since a
    // vertex array object does not hold the GL_ARRAY_BUFFER binding.
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(state.arrayBuffer));
}

bool MakeProgram(YuvConverterGLES& converter)
{
    const std::string fragment = std::string(kYuvColourShader) + kConverterMain;
    std::string error;
    // The list pairs attribute 0 with a_Corner, the index that both vertex setups in this code
    // use.
    converter.program = gles::BuildShaderProgram(kVertexShader, fragment.c_str(), {{0, "a_Corner"}}, error);
    if (converter.program == 0)
    {
        VideoLog(kVideoLogError, "The video's colour conversion program: %s", error.c_str());
        return false;
    }
    // glUniform1i writes to the current program. The sampler units are kept in the program, so
    // setting them once here is enough for every later draw.
    glUseProgram(converter.program);
    const char* const samplers[3] = {"u_Luma", "u_ChromaU", "u_ChromaV"};
    for (int unit = 0; unit < 3; ++unit)
        glUniform1i(glGetUniformLocation(converter.program, samplers[unit]), unit);
    converter.mapUniform = glGetUniformLocation(converter.program, "u_Map");
    converter.mapOffsetUniform = glGetUniformLocation(converter.program, "u_MapOffset");
    converter.bgraUniform = glGetUniformLocation(converter.program, "u_Bgra");
    converter.chromaScaleUniform = glGetUniformLocation(converter.program, "u_ChromaScale");
    converter.offsetUniform = glGetUniformLocation(converter.program, "u_YuvOffset");
    converter.matrixUniform = glGetUniformLocation(converter.program, "u_YuvMatrix");
    return true;
}

// Run only between Save and Restore, as it leaves its own program, buffer, texture and vertex
// array bound. The program is made first, so a failure there leaves no other objects behind.
bool MakeConverter(YuvConverterGLES& converter, bool es3)
{
    if (!MakeProgram(converter))
        return false;
    glGenFramebuffers(1, &converter.framebuffer);
    glGenBuffers(1, &converter.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, converter.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
    glGenTextures(3, converter.planes);
    for (const GLuint plane : converter.planes)
    {
        glBindTexture(GL_TEXTURE_2D, plane);
        // One plane texel a picture pixel or two: the nearest, as the CPU conversion takes them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // OpenGL ES 2.0 needs clamping and a filter without mipmaps for textures whose sides are
        // not powers of two; otherwise they sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (es3)
    {
        glGenVertexArrays(1, &converter.vertexArray);
        glBindVertexArray(converter.vertexArray);
        glEnableVertexAttribArray(0);
        // The vertex buffer is still bound from above, so the vertex array records it as the
        // source; the null pointer means offset 0 in that buffer.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    return true;
}

void UploadPlanes(YuvConverterGLES& converter, const YuvPlanes& planes)
{
    // Plane rows are tightly packed. With the default alignment of 4, a row of 5 bytes would be
    // read as 8 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int plane = 0; plane < 3; ++plane)
    {
        glActiveTexture(GLenum(GL_TEXTURE0 + plane));
        glBindTexture(GL_TEXTURE_2D, converter.planes[plane]);
        const int width = plane == 0 ? planes.width : (planes.width + 1) / 2;
        const int height = plane == 0 ? planes.height : (planes.height + 1) / 2;
        // Storage is reused while the size stays the same. The remembered sizes start at 0 and a
        // picture has at least one pixel a side, so the first upload takes the allocating branch.
        if (converter.planeWidth[plane] == width && converter.planeHeight[plane] == height)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_LUMINANCE, GL_UNSIGNED_BYTE, planes.planes[plane]);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, width, height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                         planes.planes[plane]);
        converter.planeWidth[plane] = width;
        converter.planeHeight[plane] = height;
    }
}

void DrawInto(YuvConverterGLES& converter, const YuvPlanes& planes, const YuvTarget& target, GLuint texture, bool resize,
              bool es3)
{
    // An odd number of turns swaps the sides: a 1920 x 1080 picture turned once fills a 1080 x
    // 1920 target. Without resize, the texture must already have that size.
    const bool across = target.quarterTurns % 2 != 0;
    const int width = across ? planes.height : planes.width, height = across ? planes.width : planes.height;
    glActiveTexture(GL_TEXTURE0);
    if (resize)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    // Puts the luma plane back on unit 0, where the resize may have bound the target. Units 1 and
    // 2 still hold the chroma planes from UploadPlanes.
    glBindTexture(GL_TEXTURE_2D, converter.planes[0]);
    glBindFramebuffer(GL_FRAMEBUFFER, converter.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glViewport(0, 0, width, height);
    for (const GLenum capability : kCapabilities)
        glDisable(capability);
    // A channel masked off by the surrounding code would otherwise keep its old contents.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(converter.program);
    float map[4], mapOffset[2], chromaScale[2], offset[3], matrix[9];
    MapOf(target, map, mapOffset);
    glUniformMatrix2fv(converter.mapUniform, 1, GL_FALSE, map);
    glUniform2fv(converter.mapOffsetUniform, 1, mapOffset);
    glUniform1f(converter.bgraUniform, target.bgraOrder ? 1.0f : 0.0f);
    YuvUniformValues(planes.colour, planes.width, planes.height, chromaScale, offset, matrix);
    glUniform2fv(converter.chromaScaleUniform, 1, chromaScale);
    glUniform3fv(converter.offsetUniform, 1, offset);
    glUniformMatrix3fv(converter.matrixUniform, 1, GL_FALSE, matrix);
    if (es3)
    {
        glBindVertexArray(converter.vertexArray);
    }
    else
    {
        glBindBuffer(GL_ARRAY_BUFFER, converter.vertexBuffer);
        // Arrays left enabled by other code could point at unrelated or missing data when the draw
        // fetches vertices, so all but attribute 0 are turned off.
        GLint attributes = 0;
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
        for (GLint attribute = 1; attribute < attributes; ++attribute)
            glDisableVertexAttribArray(GLuint(attribute));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Detaches the texture so that the converter's framebuffer does not hold on to storage the
    // caller may later delete or remake.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
}
}  // namespace yuvtexture_detail

using namespace yuvtexture_detail;

bool ConvertPlanesIntoTexture(YuvConverterGLES& converter, const YuvPlanes& planes, const YuvTarget& target,
                              uint32_t texture, bool resize)
{
    // Once set, the failed flag makes each later call return here without another attempt or log
    // line, until ReleaseYuvConverter resets the struct.
    if (texture == 0 || converter.failed || planes.width < 1 || planes.height < 1)
        return false;
    SavedState state;
    Save(state);
    if (state.es3)
    {
        // With an unpack buffer bound, the plane pointers would be taken as offsets into it, and a
        // leftover row length or skip would read the wrong bytes.
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        // A bound sampler object overrides the texture's own parameters, so the nearest filter and
        // clamping set on the planes would be ignored.
        for (GLuint unit = 0; unit < 3; ++unit)
            glBindSampler(unit, 0);
    }
    if (converter.program == 0 && !MakeConverter(converter, state.es3))
    {
        converter.failed = true;
        VideoLog(kVideoLogError, "The video's colour conversion cannot be made on this OpenGL ES context");
        // MakeConverter may already have changed bindings, so the failing path restores them too.
        Restore(state);
        return false;
    }
    UploadPlanes(converter, planes);
    DrawInto(converter, planes, target, texture, resize, state.es3);
    Restore(state);
    return true;
}

bool ConvertI420IntoTexture(YuvConverterGLES& converter, const ImageBuffer& image, uint32_t texture, bool resize)
{
    if (!image.IsPlanar())
        return false;
    // Only borrows the image's plane pointers, which need to stay valid until the call returns.
    // The default target means bottom row first, red in the first channel and no turn.
    YuvPlanes planes;
    planes.width = image.GetWidth();
    planes.height = image.GetHeight();
    for (int plane = 0; plane < 3; ++plane)
        planes.planes[plane] = image.GetPlane(plane);
    planes.colour = image.GetColour();
    return ConvertPlanesIntoTexture(converter, planes, YuvTarget(), texture, resize);
}

void ReleaseYuvConverter(YuvConverterGLES& converter)
{
    // The program is created before the other objects, so zero here means there is nothing to
    // delete. The vertex array is nonzero only if made on a 3.0 context, which keeps the 3.0 call
    // off 2.0 contexts.
    if (converter.program != 0)
    {
        glDeleteProgram(converter.program);
        glDeleteFramebuffers(1, &converter.framebuffer);
        glDeleteBuffers(1, &converter.vertexBuffer);
        glDeleteTextures(3, converter.planes);
        if (converter.vertexArray != 0)
            glDeleteVertexArrays(1, &converter.vertexArray);
    }
    // Also forgets the plane sizes and the failed flag, so the next conversion builds everything
    // anew.
    converter = YuvConverterGLES();
}
}  // namespace video
