#pragma once
// Turns downloaded or packaged picture bytes (PNG, JPEG) into RGB pixels, and RGB pixels into PNG
// bytes (for tests and screenshots). Bad or oversized input gives an empty picture, never a crash.
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/IHttpClient.h"

namespace rt {

class PictureCodec {
public:
    // Pictures larger than this many pixels are refused so that a hostile file cannot exhaust memory.
    static constexpr std::uint64_t MaxPixels = 8192ull * 8192ull;

    static Picture Decode(std::span<const std::uint8_t> bytes);
    static Picture DecodePng(std::span<const std::uint8_t> bytes);
    static Picture DecodeJpeg(std::span<const std::uint8_t> bytes);
    // Empty when the picture's size and pixels disagree.
    static std::vector<std::uint8_t> EncodePng(const Picture& picture);
};

}  // namespace rt
