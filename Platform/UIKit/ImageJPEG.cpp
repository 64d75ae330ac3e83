#include "Platform/UIKit/Image.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace uikit
{
namespace imagejpeg_detail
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

bool SizeAllowed(const jpeg_decompress_struct& info, size_t byteCount)
{
    const unsigned long long pixels = static_cast<unsigned long long>(info.image_width) * info.image_height;
    return info.image_width > 0 && info.image_height > 0 && info.image_width <= unsigned(Image::kLargestSide) &&
           info.image_height <= unsigned(Image::kLargestSide) && pixels <= byteCount * kMaxPixelsPerByte;
}

// Every local here is trivially destructible: a libjpeg error jumps back into it.
bool Decode(jpeg_decompress_struct* info, JumpingErrors* errors, const std::vector<uint8_t>& bytes,
            std::vector<uint8_t>& rgba, int& width, int& height, std::string& error)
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
    jpeg_mem_src(info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(info, TRUE);
    if (!SizeAllowed(*info, bytes.size()))
    {
        error = "image size out of range";
        jpeg_destroy_decompress(info);
        return false;
    }
    // Grey is spread over the three channels; four-component (CMYK) files cannot be and fail here.
    info->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(info);
    width = static_cast<int>(info->output_width);
    height = static_cast<int>(info->output_height);
    rgba.resize(static_cast<size_t>(width) * height * 4);
    while (info->output_scanline < info->output_height)
    {
        JSAMPROW row = rgba.data() + static_cast<size_t>(info->output_scanline) * width * 4;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    return true;
}
}  // namespace imagejpeg_detail

ImagePtr Image::FromJPEG(const std::vector<uint8_t>& bytes, std::string& error)
{
    if (bytes.empty())
    {
        error = "no JPEG data";
        return nullptr;
    }
    jpeg_decompress_struct info{};
    imagejpeg_detail::JumpingErrors errors{};
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    if (!imagejpeg_detail::Decode(&info, &errors, bytes, rgba, width, height, error))
        return nullptr;
    return std::make_shared<Image>(width, height, std::move(rgba));
}
}  // namespace uikit
