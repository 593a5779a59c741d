/*
 * Converts between mono 16-bit clips and Ogg Vorbis files held entirely in memory. EncodeOgg feeds
 * samples to the encoder in chunks and passes the results from block to packet to page to the
 * output bytes. DecodeOgg goes the other way, with libvorbisfile reading through the Memory
 * callbacks. DecodeSoundFile picks the decoder from the file extension.
 */
#include "tools/synth/Ogg.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "tools/synth/Renderer.h"

namespace synth {
namespace {

// The page only points into the stream's own storage, so both parts are copied before the next
// call on that stream.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// libvorbisfile reads through these from memory.
struct Memory {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

// Follows fread: with size 1, asking for 4096 with 100 bytes left copies 100 and returns 100, and
// at the end it returns 0. The subtraction cannot wrap because at never passes the size.
size_t MemRead(void* ptr, size_t size, size_t n, void* src) {
  auto* m = static_cast<Memory*>(src);
  const size_t want = size * n, left = m->bytes->size() - m->at, got = std::min(want, left);
  if (got) std::memcpy(ptr, m->bytes->data() + m->at, got);
  m->at += got;
  return size ? got / size : 0;
}

int MemSeek(void* src, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(src);
  const auto size = static_cast<ogg_int64_t>(m->bytes->size());
  ogg_int64_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->at) + offset : size + offset;
  // Seeking to exactly the end is allowed, which libvorbisfile needs to measure the file; a
  // refused seek leaves the position unchanged.
  if (to < 0 || to > size) return -1;
  m->at = static_cast<size_t>(to);
  return 0;
}

long MemTell(void* src) { return static_cast<long>(static_cast<Memory*>(src)->at); }

}  // namespace

std::vector<uint8_t> EncodeOgg(const Clip& clip, float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, clip.rate, quality) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("the Vorbis encoder refuses " + std::to_string(clip.rate) + " Hz at quality " +
                             std::to_string(quality));
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "porcelain-synth");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);  // a fixed serial number: the same clip, the same bytes

  std::vector<uint8_t> out;
  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  // Flushing puts the three header packets out at once, since Vorbis in Ogg requires audio to
  // begin on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  constexpr size_t kChunk = 4096;
  size_t fed = 0;
  bool ended = false;
  while (!ended) {
    // A clip of 10000 samples goes in as 4096, 4096 and 1808, and then a zero that marks the end.
    // An empty clip starts with that zero.
    const size_t n = std::min(kChunk, clip.samples.size() - fed);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      // Maps 16-bit values to the encoder's -1..1 floats: -16384 becomes -0.5.
      for (size_t i = 0; i < n; ++i) buffer[0][i] = clip.samples[fed + i] / 32768.0f;
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      fed += n;
    }
    // One chunk may yield no block or several, so each stage is drained before more samples go in.
    // pageout hands over a page only once enough data has gathered.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          Append(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // The end has been signalled but no closing page came out: push out what is left and stop, or
    // the loop would signal the end again.
    if (n == 0 && !ended) {
      while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);
      ended = true;
    }
  }
  // Torn down in reverse order of setup; info goes last because the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::optional<WavInfo> DecodeOgg(const std::vector<uint8_t>& bytes, std::string& error) {
  Memory m{&bytes};
  OggVorbis_File file;
  // No close callback, as the bytes belong to the caller. Having seek and tell lets ov_pcm_total
  // know the length up front.
  const ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
  if (ov_open_callbacks(&m, &file, nullptr, 0, callbacks) != 0) {
    error = "not an Ogg Vorbis file";
    return std::nullopt;
  }
  const vorbis_info* info = ov_info(&file, -1);
  WavInfo out;
  out.rate = static_cast<int>(info->rate);
  out.channels = info->channels;
  out.bits = 16;
  const ogg_int64_t total = ov_pcm_total(&file, -1);
  if (total > 0) out.samples.reserve(static_cast<size_t>(total));
  std::vector<char> buffer(8192);
  for (;;) {
    int section = 0;
    // Asks for little-endian, 2-byte, signed samples, which the int16_t cast below relies on. The
    // result is a byte count, 0 at the end.
    const long got = ov_read(&file, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section);
    if (got == 0) break;
    // Any negative result discards everything decoded so far, even a gap the library could read
    // past.
    if (got < 0) {
      ov_clear(&file);
      error = "damaged Ogg Vorbis data";
      return std::nullopt;
    }
    const auto* s = reinterpret_cast<const int16_t*>(buffer.data());
    // Bytes to frames: a full 8192-byte buffer holds 4096 mono frames or 2048 stereo ones.
    const size_t frames = static_cast<size_t>(got) / 2 / static_cast<size_t>(out.channels);
    for (size_t i = 0; i < frames; ++i) out.samples.push_back(s[i * static_cast<size_t>(out.channels)]);
  }
  ov_clear(&file);
  return out;
}

std::optional<WavInfo> DecodeSoundFile(const std::vector<uint8_t>& bytes, const std::string& path, std::string& error) {
  // The match is case-sensitive, and every other name goes to the WAV decoder.
  if (path.size() > 4 && path.ends_with(".ogg")) return DecodeOgg(bytes, error);
  return DecodeWav(bytes, error);
}

}  // namespace synth
