#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "Platform/ImageDecoding/ImageDecoding.h"

namespace imagedecoding
{
namespace jpegdecoding_detail
{
// The standard error manager, the place a fatal error jumps to, and the error's text.
struct JumpingErrors
{
    jpeg_error_mgr standard;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// A file of this few bytes holds at most that many pixels: a flat 8 x 8 block takes at least a bit.
constexpr unsigned long long kMaxPixelsPerByte = 16384;

[[noreturn]] void Fail(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JumpingErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    longjmp(errors->jump, 1);
}

// The library fills a file cut short with grey rows and warns: refused instead of made up.
void Warn(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        Fail(info);
}

// Every local here is trivially destructible: a libjpeg error jumps back into it.
bool Decode(jpeg_decompress_struct* info, JumpingErrors* errors, const std::uint8_t* bytes, size_t size, int maxSide,
            DecodedImage& image, std::string& error)
{
    info->err = jpeg_std_error(&errors->standard);
    errors->standard.error_exit = Fail;
    errors->standard.emit_message = Warn;
    if (setjmp(errors->jump))
    {
        error = errors->message;
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_create_decompress(info);
    jpeg_mem_src(info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    error = CheckDecodeSize(info->image_width, info->image_height, maxSide, size, kMaxPixelsPerByte);
    if (!error.empty())
    {
        jpeg_destroy_decompress(info);
        return false;
    }
    // Grey is spread over the three channels; four-component (CMYK) files cannot be and fail here.
    info->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(info);
    image.width = static_cast<int>(info->output_width);
    image.height = static_cast<int>(info->output_height);
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    while (info->output_scanline < info->output_height)
    {
        JSAMPROW row = image.rgba.data() + static_cast<size_t>(info->output_scanline) * image.width * 4;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    return true;
}
}  // namespace jpegdecoding_detail

bool DecodeJPEG(const std::uint8_t* bytes, size_t size, int maxSide, DecodedImage& image, std::string& error)
{
    if (bytes == nullptr || size == 0)
    {
        error = "no JPEG data";
        return false;
    }
    jpeg_decompress_struct info{};
    jpegdecoding_detail::JumpingErrors errors{};
    DecodedImage decoded;
    if (!jpegdecoding_detail::Decode(&info, &errors, bytes, size, maxSide, decoded, error))
        return false;
    image = std::move(decoded);
    return true;
}
}  // namespace imagedecoding
