/*
 * Feeds a sound through libvorbis in chunks and writes the resulting Ogg pages to a file. Samples
 * go into the encoder's buffer, drain moves finished packets into the Ogg stream, and write_page
 * puts completed pages on disk. The three header packets must come first and the end-of-stream
 * mark last, followed by a flush of what remains. After setup, a failed write only clears a flag,
 * so the encoder's state is still released at the end.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "synth.h"

namespace {

// Lets unique_ptr close the file on each way out of write_ogg; it does not call the deleter for a
// null pointer.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool write_page(std::FILE* file, const ogg_page& page)
{
    // A short write of either half counts as failure.
    return std::fwrite(page.header, 1, page.header_len, file) == static_cast<std::size_t>(page.header_len)
           && std::fwrite(page.body, 1, page.body_len, file) == static_cast<std::size_t>(page.body_len);
}

// Moves every finished packet of the encoder into the stream, and full pages to the file.
bool drain(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::FILE* file)
{
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is asked for here, because the bitrate manager collects the block and hands
        // out packets below.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            // Gives out a page only once it is full; the rest waits in the stream for a later call
            // or the final flush.
            while (ogg_stream_pageout(&stream, &page))
                if (!write_page(file, page)) return false;
        }
    }
    return true;
}

} // namespace

bool write_ogg(const std::string& path, const Stereo& sound, int channels, float quality,
               const std::string& title)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        std::fprintf(stderr, "sfxgen: cannot write %s\n", path.c_str());
        return false;
    }

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sample_rate, quality) != 0) {
        std::fprintf(stderr, "sfxgen: the encoder refused %d channels at quality %.2f\n", channels, quality);
        // Only info exists at this point, so it is all there is to clear.
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_comment_add_tag(&comment, "ARTIST", "Quillimo");

    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);

    // A fixed stream serial number keeps the files identical from one build to the next.
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x5111);

    bool ok = true;
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    // The Vorbis format fixes this order: identification, comments, codebooks. Flushing right
    // after them makes the audio start on a fresh page.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    while (ok && ogg_stream_flush(&stream, &page)) ok = write_page(file.get(), page);

    const std::size_t chunk = 4096;
    for (std::size_t at = 0; ok && at < sound.size(); at += chunk) {
        std::size_t n = std::min(chunk, sound.size() - at);
        // The buffer belongs to the encoder and must be requested anew for each chunk.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            float l = sound.left[at + i], r = sound.right[at + i];
            // Any count other than 1 is written as two sides, so channels has to be 1 or 2.
            if (channels == 1) {
                buffer[0][i] = 0.5f * (l + r);
            } else {
                buffer[0][i] = l;
                buffer[1][i] = r;
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        ok = drain(dsp, block, stream, file.get());
    }
    vorbis_analysis_wrote(&dsp, 0);   // end of stream
    // The end mark releases the blocks the encoder was still holding back.
    if (ok) ok = drain(dsp, block, stream, file.get());
    while (ok && ogg_stream_flush(&stream, &page)) ok = write_page(file.get(), page);

    // Released in reverse order of setup; info goes last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!ok) std::fprintf(stderr, "sfxgen: writing %s failed\n", path.c_str());
    return ok;
}
