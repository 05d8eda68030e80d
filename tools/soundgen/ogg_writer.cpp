/*
 * Encodes a mono buffer as an Ogg Vorbis file. WriteOgg sets up the encoder, writes the three
 * header packets, then feeds the samples in chunks; after each chunk it drains finished blocks
 * into packets, packets into pages and pages into the file. Encoder owns the library state, so an
 * early return releases just what was set up.
 */
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

#include "writers.h"

namespace soundgen {
namespace {

// libvorbis' state, released however the write ends.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Set once the matching init calls have run, so the destructor never clears a struct that was
    // not initialised.
    bool analysing = false, streaming = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        // Teardown runs against the setup order, since the block refers to the dsp state and that
        // refers to info.
        if (streaming) ogg_stream_clear(&stream);
        if (analysing) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

bool WritePage(std::FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, page.header_len, f) == static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, f) == static_cast<size_t>(page.body_len);
}

}  // namespace

bool WriteOgg(const std::string& path, const Buffer& b, const std::string& title, float quality) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, kRate, quality) != 0) return false;
    vorbis_comment_add_tag(&e.comment, "TITLE", title.c_str());
    if (vorbis_analysis_init(&e.dsp, &e.info) != 0) return false;
    vorbis_block_init(&e.dsp, &e.block);
    e.analysing = true;
    // A fixed serial (real streams pick a random one): reruns give the same bytes.
    ogg_stream_init(&e.stream, 0x5348);
    e.streaming = true;

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    while (ok && ogg_stream_flush(&e.stream, &page)) ok = WritePage(f, page);  // audio starts on a page of its own

    constexpr size_t kChunk = 4096;
    size_t done = 0;
    bool ended = false;
    while (ok && !ended) {
        // 10000 samples go in as 4096, 4096 and 1808; the next pass gets 0, which marks the end.
        // An empty buffer gets 0 at once.
        const size_t n = std::min(kChunk, b.s.size() - done);
        if (n == 0) {
            vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
        } else {
            float** in = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) in[0][i] = std::clamp(b.s[done + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
            done += n;
        }
        // One chunk may complete several blocks or none, so this drains until the library wants
        // more input.
        while (ok && vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ok && ogg_stream_pageout(&e.stream, &page)) {
                    ok = WritePage(f, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // pageout holds packets back until a page is worth writing, so leftovers are flushed here.
        // Setting ended afterwards stops the loop even if no page carried the end mark.
        if (n == 0 && !ended) {
            while (ok && ogg_stream_flush(&e.stream, &page)) {
                ok = WritePage(f, page);
                if (ogg_page_eos(&page)) ended = true;
            }
            ended = true;
        }
    }
    ok = ok && std::ferror(f) == 0;
    // fclose stands first in the test so the file is closed even when a write failed.
    return std::fclose(f) == 0 && ok;
}

}  // namespace soundgen
