#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "Platform/ImageDecoding/RowDecoding.h"
#include "Platform/ImageDecoding/RowDestination.h"

namespace imagedecoding
{
namespace jpegdecoding_detail
{
// The standard error manager, the place a fatal error jumps to, and the error's text.
struct JumpingErrors
{
    jpeg_error_mgr standard;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 128];
};

// A file of this few bytes holds at most that many pixels: a flat 8 x 8 block takes at least a bit.
constexpr unsigned long long kMaxPixelsPerByte = 16384;

[[noreturn]] void Fail(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JumpingErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    longjmp(errors->jump, 1);
}

// The library fills a file cut short with grey rows and warns: refused instead of made up. Other
// warnings say nothing.
void Warn(j_common_ptr info, int level)
{
    if (level >= 0 || info->err->msg_code != JWRN_JPEG_EOF)
        return;
    auto* errors = reinterpret_cast<JumpingErrors*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "JPEG data ends before the image does");
    longjmp(errors->jump, 1);
}

// Kept apart from ReadRows, whose locals a libjpeg error jumps over.
bool FitsLimits(const jpeg_decompress_struct& info, const DecodeLimits& limits, size_t size, JumpingErrors* errors)
{
    const std::string reason =
        CheckDecodeSize("JPEG", info.image_width, info.image_height, limits, size, kMaxPixelsPerByte);
    std::snprintf(errors->message, sizeof errors->message, "%s", reason.c_str());
    return reason.empty();
}

// Every local here is trivially destructible: a libjpeg error jumps back into it.
bool ReadRows(jpeg_decompress_struct* info, JumpingErrors* errors, const std::uint8_t* bytes, size_t size,
              const DecodeLimits* limits, JPEGPixels pixels, RowDestination* destination)
{
    info->err = jpeg_std_error(&errors->standard);
    errors->standard.error_exit = Fail;
    errors->standard.emit_message = Warn;
    if (setjmp(errors->jump))
    {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_create_decompress(info);
    jpeg_mem_src(info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    if (!FitsLimits(*info, *limits, size, errors))
    {
        jpeg_destroy_decompress(info);
        return false;
    }
    // Grey is spread over the three channels; four-component (CMYK) files cannot be and fail here.
    info->out_color_space = pixels == JPEGPixels::kRGBA ? JCS_EXT_RGBA : JCS_RGB;
    jpeg_start_decompress(info);
    const int width = static_cast<int>(info->output_width), height = static_cast<int>(info->output_height);
    if (!destination->Prepare(width, height))
    {
        std::snprintf(errors->message, sizeof errors->message, "no room for a JPEG image of %d x %d pixels", width,
                      height);
        jpeg_destroy_decompress(info);
        return false;
    }
    while (info->output_scanline < info->output_height)
    {
        const int y = static_cast<int>(info->output_scanline);
        JSAMPROW row = destination->Row(y);
        jpeg_read_scanlines(info, &row, 1);
        destination->RowDone(y);
    }
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    return true;
}
}  // namespace jpegdecoding_detail

bool ReadJPEGRows(const std::uint8_t* bytes, size_t size, const DecodeLimits& limits, JPEGPixels pixels,
                  RowDestination& destination, std::string& error)
{
    if (bytes == nullptr || size < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8)
    {
        error = "not a JPEG file";
        return false;
    }
    jpeg_decompress_struct info{};
    jpegdecoding_detail::JumpingErrors errors{};
    if (jpegdecoding_detail::ReadRows(&info, &errors, bytes, size, &limits, pixels, &destination))
        return true;
    error = errors.message;
    return false;
}
}  // namespace imagedecoding
