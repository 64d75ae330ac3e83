/*
 * Builds audio files in memory from known input: MP3 through LAME, Ogg Vorbis through libvorbis
 * and libogg, and a tracker module written byte by byte. The two encoders take interleaved
 * samples, split them by channel, and drain the library's buffered output before returning. The
 * module writer needs no library and lays out header, pattern and sample data in file order.
 */
#include "TestSupport/AudioFixtures/AudioFixtureWriters.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace testsupport
{
std::vector<uint8_t> EncodeMp3(const std::vector<float>& samples, int channels, int frequency)
{
    lame_global_flags* flags = lame_init();
    lame_set_in_samplerate(flags, frequency);
    lame_set_out_samplerate(flags, frequency);
    lame_set_num_channels(flags, channels);
    lame_set_mode(flags, channels == 1 ? MONO : JOINT_STEREO);
    // The rate grows with the channels: 128 kbit/s for mono and 256 for stereo.
    lame_set_brate(flags, 128 * channels);
    lame_set_quality(flags, 2);
    lame_init_params(flags);
    // The division drops an incomplete last frame; channels must be at least 1.
    const int frames = int(samples.size() / size_t(channels));
    std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        left[size_t(i)] = samples[size_t(i) * size_t(channels)];
        // For mono the offset is 0, so both sides get the same sample. For stereo, frame 3 reads
        // left from index 6 and right from index 7.
        right[size_t(i)] = samples[size_t(i) * size_t(channels) + size_t(channels - 1)];
    }
    // LAME's worst case is 1.25 bytes per sample plus 7200; the extra 16384 leaves room for the
    // flush. For 1000 frames that makes 1250 + 7200 + 16384 = 24834 bytes.
    std::vector<uint8_t> out(size_t(frames) * 5 / 4 + 7200 + 16384);
    int written = lame_encode_buffer_ieee_float(flags, left.data(), right.data(), frames, out.data(), int(out.size()));
    // LAME reports errors as negative numbers, which count here as no bytes written, so the flush
    // offset stays valid.
    const size_t total = size_t(written > 0 ? written : 0);
    written = lame_encode_flush(flags, out.data() + total, int(out.size() - total));
    out.resize(total + size_t(written > 0 ? written : 0));
    // The first frame holds the tag with the encoder delay and padding once encoding has ended.
    std::vector<uint8_t> tag(4096);
    const size_t tagSize = lame_get_lametag_frame(flags, tag.data(), tag.size());
    // The tag overwrites the placeholder frame that LAME put at the start of the stream, so the
    // length of the output does not change. A size of 0 means there is no tag to copy.
    if (tagSize > 0 && tagSize <= out.size())
        std::memcpy(out.data(), tag.data(), tagSize);
    lame_close(flags);
    return out;
}

namespace
{
// The page only points into memory owned by the ogg stream, so its bytes are copied out before the
// next libogg call can reuse them.
void AppendPage(const ogg_page& page, std::vector<uint8_t>& out)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int channels, int frequency)
{
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Settings the encoder refuses give an empty result rather than a partial file.
    if (vorbis_encode_init_vbr(&info, channels, frequency, 0.6f) != 0)
    {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A constant serial number keeps it from varying between runs.
    ogg_stream_init(&stream, 1);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing, unlike pageout, emits pages that are not yet full. Vorbis in Ogg requires the
    // first audio packet to begin on a fresh page after the three headers.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(page, out);

    const size_t frames = samples.size() / size_t(channels);
    size_t at = 0;
    bool ending = false;
    while (!ending)
    {
        // With 2500 frames the chunks are 1024, 1024, 452 and then 0; the last takes the ending
        // branch. Empty input goes there at once.
        const size_t chunk = std::min<size_t>(1024, frames - at);
        if (chunk == 0)
        {
            // Writing zero samples tells libvorbis that the input has ended, so the block loop
            // below still has to run once more to fetch the final blocks.
            vorbis_analysis_wrote(&dsp, 0);
            ending = true;
        }
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, int(chunk));
            for (size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(at + i) * size_t(channels) + size_t(c)];
            vorbis_analysis_wrote(&dsp, int(chunk));
            at += chunk;
        }
        // One chunk may complete no block or several, because libvorbis holds samples back until
        // it has enough for a window.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            // The packet argument is null because packets are collected through the bitrate calls
            // that follow.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    AppendPage(page, out);
            }
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(page, out);
    // Teardown runs from the dependent objects to what they use: the DSP state refers to info, so
    // info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<uint8_t> WriteMinimalMod(int rows, int waveLength, int period)
{
    // The header is 20 bytes of title, 31 instruments of 30 bytes, 2 bytes of song length and
    // restart, 128 order bytes and a 4-byte mark: 20 + 930 + 2 + 128 + 4 = 1084. The zeroed order
    // table makes position 0 play pattern 0.
    std::vector<uint8_t> mod(1084, 0);
    std::memcpy(mod.data(), "fixture", 7);
    // Instrument 1: name, length in words (big-endian), finetune, volume, loop start and length.
    uint8_t* instrument = mod.data() + 20;
    std::memcpy(instrument, "square", 6);
    // Lengths are counted in 16-bit words: a wave of 64 samples stores 32, as bytes 0 and 32.
    const int words = waveLength / 2;
    instrument[22] = uint8_t(words >> 8);
    instrument[23] = uint8_t(words);
    instrument[25] = 64;
    // The loop start at bytes 26 and 27 stays zero, so the loop covers the whole wave.
    instrument[28] = uint8_t(words >> 8);
    instrument[29] = uint8_t(words);
    // Instruments 2..31 stay empty with a loop length of one word (no loop).
    for (int i = 0; i < 31; ++i)
        mod[size_t(20 + 30 * i + 29)] |= i > 0 ? 1 : 0;
    mod[950] = 1;    // song length
    mod[951] = 127;  // restart
    std::memcpy(mod.data() + 1080, "M.K.", 4);
    // Pattern 0: 64 rows of 4 channels of 4 bytes.
    std::vector<uint8_t> pattern(64 * 4 * 4, 0);
    // The instrument number is split between the high nibbles of bytes 0 and 2, with the 12-bit
    // period between them. Instrument 1 at period 428 (0x1AC) gives 0x01, 0xAC, 0x10.
    pattern[0] = uint8_t((1 & 0xF0) | ((period >> 8) & 0x0F));
    pattern[1] = uint8_t(period);
    pattern[2] = uint8_t((1 & 0x0F) << 4);
    if (rows < 64)
    {
        // Pattern break on the last row that plays.
        uint8_t* cell = pattern.data() + size_t(rows - 1) * 16 + 4;
        // The break sits on channel 1, so with a single row it does not touch the note on channel
        // 0. For 8 rows the cell starts at 7 * 16 + 4 = 116. A full 64 rows needs no break, and
        // rows must be at least 1.
        cell[2] = 0x0D;
        cell[3] = 0x00;
    }
    mod.insert(mod.end(), pattern.begin(), pattern.end());
    // Samples are signed 8-bit, so -100 is stored as byte 156.
    for (int i = 0; i < waveLength; ++i)
        mod.push_back(uint8_t(i < waveLength / 2 ? 100 : -100));
    return mod;
}
}  // namespace testsupport
