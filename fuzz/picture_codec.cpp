// Any bytes through the picture decoder (downloaded profile pictures); a picture it returns must
// be whole, and must survive an encode and a decode unchanged.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/Log.h"
#include "runtime/services/PictureCodec.h"

// Damaged pictures log a warning each; that would only slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::SetLogLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // The format-specific decoders are reachable on their own too (screenshots read PNG only).
    (void)rt::PictureCodec::DecodePng(bytes);
    (void)rt::PictureCodec::DecodeJpeg(bytes);
    const rt::Picture picture = rt::PictureCodec::Decode(bytes);
    if (picture.rgb.empty()) {
        if (picture.width != 0 || picture.height != 0) __builtin_trap();
        return 0;
    }
    if (picture.width <= 0 || picture.height <= 0) __builtin_trap();
    const std::uint64_t pixels = std::uint64_t(picture.width) * std::uint64_t(picture.height);
    if (pixels > rt::PictureCodec::MaxPixels || picture.rgb.size() != pixels * 3) __builtin_trap();
    // Re-encoding a large picture would only slow the run down; small ones cover the writer.
    if (pixels <= 256 * 256) {
        const rt::Picture back = rt::PictureCodec::DecodePng(rt::PictureCodec::EncodePng(picture));
        if (back.width != picture.width || back.height != picture.height || back.rgb != picture.rgb) {
            __builtin_trap();
        }
    }
    return 0;
}
