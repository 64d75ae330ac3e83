#include "Runtime/Textures/Image/JPEGDecoding.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/ImageDecodeBudget.h"
#include "Runtime/Textures/Image/ImageDecodeDestination.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace jpegdecoding_detail
{
// The standard error manager followed by the place a fatal error jumps to.
struct JumpingErrorManager
{
    jpeg_error_mgr standard;
    jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<JumpingErrorManager*>(info->err)->jump, 1);
}

// A JPEG file holds at most this many pixels in a byte: a flat block takes at least a bit of its
// first scan (64 pixels), with room to spare for arithmetic coding.
constexpr uint64_t kMaxPixelsPerByte = 16384;

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// Called only when the data ran out before the end-of-image marker: the rows the file lacks would be
// made up, so the file is refused.
boolean FillInputBuffer(j_decompress_ptr info)
{
    ERREXIT(info, JERR_INPUT_EOF);
    return FALSE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    if (count > long(source->bytes_in_buffer))
        FillInputBuffer(info);
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

void ReplicateGrey(const JSAMPLE* line, int width, uint8_t* row)
{
    for (int x = 0; x < width; ++x)
        row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = line[x];
}

// Kept apart from ReadJPEG, whose locals a libjpeg error jumps over.
bool FitsDecodeBudget(const jpeg_decompress_struct& info, size_t size, std::string* refusal)
{
    const std::string reason =
        CheckImageDecodeBudget("JPEG", info.image_width, info.image_height, size, kMaxPixelsPerByte);
    if (!reason.empty() && refusal != nullptr)
        *refusal = reason;
    return reason.empty();
}

// Every local here is trivially destructible: a libjpeg error jumps back into it.
bool ReadJPEG(jpeg_decompress_struct* info, JumpingErrorManager* errors, const uint8_t* bytes, size_t size,
              ImageDecodeDestination* destination, ImageBuffer* level, std::string* refusal)
{
    info->err = jpeg_std_error(&errors->standard);
    errors->standard.error_exit = ErrorExit;
    if (setjmp(errors->jump))
    {
        if (refusal != nullptr && errors->standard.msg_code == JERR_INPUT_EOF)
            *refusal = "JPEG data ends before the image does";
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_create_decompress(info);
    InitJPEGMemorySource(info, bytes, size);
    jpeg_read_header(info, TRUE);
    if (!FitsDecodeBudget(*info, size, refusal))
    {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_start_decompress(info);

    const int components = info->output_components;
    const unsigned long long rowLength = (unsigned long long)info->output_width * (unsigned long long)components;
    if ((components != 1 && components != 3) || rowLength == 0 || rowLength > INT_MAX ||
        info->output_height > INT_MAX)
    {
        jpeg_destroy_decompress(info);
        return false;
    }
    const int width = int(info->output_width), height = int(info->output_height);
    JSAMPARRAY line =
        (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, JDIMENSION(rowLength), 1);
    if (!destination->Prepare(width, height, kTexFormatRGB24, *level) ||
        !IsDecodeLevelUsable(*level, width, height, kTexFormatRGB24))
    {
        jpeg_destroy_decompress(info);
        return false;
    }
    while (info->output_scanline < info->output_height)
    {
        uint8_t* row = level->GetRow(height - 1 - int(info->output_scanline));
        // Red-first triples are the texture's order: read them straight into the row.
        JSAMPROW target = components == 3 ? row : line[0];
        if (jpeg_read_scanlines(info, &target, 1) != 1)
            break;
        if (components == 1)
            ReplicateGrey(line[0], width, row);
    }
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    return true;
}
}  // namespace jpegdecoding_detail

using namespace jpegdecoding_detail;

void InitJPEGMemorySource(jpeg_decompress_struct* info, const uint8_t* bytes, size_t size)
{
    if (info->src == nullptr)
        info->src = static_cast<jpeg_source_mgr*>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    jpeg_source_mgr* source = info->src;
    source->init_source = InitSource;
    source->fill_input_buffer = FillInputBuffer;
    source->skip_input_data = SkipInputData;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = TermSource;
    source->next_input_byte = bytes;
    source->bytes_in_buffer = size;
}

bool DecodeJPEG(const uint8_t* bytes, size_t size, ImageDecodeDestination& destination, std::string* refusal)
{
    if (bytes == nullptr || size == 0)
        return false;
    jpeg_decompress_struct info{};
    JumpingErrorManager errors{};
    ImageBuffer level;
    return ReadJPEG(&info, &errors, bytes, size, &destination, &level, refusal);
}
