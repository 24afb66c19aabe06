/*
 * Converts between encoded pictures and rows of RGB, three bytes per pixel with no padding. Decode
 * picks the decoder from the leading bytes, not from a name or type, and an unknown format or a
 * failed decode gives an empty Picture. Both decoders check the dimensions in the header before
 * making the pixel buffer, so a small input cannot ask for a huge one.
 */
#include "runtime/services/PictureCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "base/Log.h"

namespace rt {
namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> magic) {
    // Keeps std::equal from reading past the end of a short input.
    if (bytes.size() < magic.size()) return false;
    return std::equal(magic.begin(), magic.end(), bytes.begin());
}

// The arguments are 64 bits wide so the product cannot wrap: 100000 x 100000 is 10000000000, which
// in 32 bits would become 1410065408 and could pass a limit it exceeds.
bool SizeAllowed(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width * height <= PictureCodec::MaxPixels;
}

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the
// decoder's setjmp. Only C frames of libjpeg lie between, so no C++ destructor is skipped.
struct JpegError {
    // Must stay the first member: libjpeg holds only a pointer to it, which JpegErrorExit casts
    // back to the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(error->jump, 1);
}

// Replaces libjpeg's default handler, which prints to stderr, so that messages reach the log.
void JpegOutputMessage(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    base::Logger(base::Channels::RUNTIME)->warn("JPEG: {}", text);
}

// Kept apart from DecodeJpeg so the setjmp frame holds only trivially destructible state and
// the output buffer, whose address does not change.
bool ReadJpeg(std::span<const std::uint8_t> bytes, Picture& out) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.output_message = JpegOutputMessage;
    // Must be set before the libjpeg calls below, since an error in one of them jumps here.
    // Returns 0 on the first pass and 1 after JpegErrorExit, when the picture may be partly
    // filled.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        !SizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Set after the header is read, because reading it resets the output settings, and before
    // decompression starts, which fixes them. Grayscale pictures are thereby expanded to three
    // components.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // The buffer and stride below assume three bytes per pixel; more would make each row overrun
    // its place.
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.rgb.resize(std::size_t(out.width) * std::size_t(out.height) * 3);
    const std::size_t stride = std::size_t(out.width) * 3;
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, which moves the row pointer and ends the
        // loop. At width 4 the stride is 12, so row 2 starts at byte 24.
        JSAMPROW row = out.rgb.data() + std::size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

Picture PictureCodec::Decode(std::span<const std::uint8_t> bytes) {
    if (StartsWith(bytes, {0x89, 'P', 'N', 'G'})) return DecodePng(bytes);
    if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) return DecodeJpeg(bytes);
    return {};
}

Picture PictureCodec::DecodePng(std::span<const std::uint8_t> bytes) {
    png_image image;
    // libpng's simplified API needs the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        base::Logger(base::Channels::RUNTIME)->warn("PNG: {}", image.message);
        return {};
    }
    if (!SizeAllowed(image.width, image.height)) {
        // A successful begin leaves read state allocated, so giving up before the finish call has
        // to free it.
        png_image_free(&image);
        base::Logger(base::Channels::RUNTIME)
            ->warn("PNG: picture of {}x{} refused", image.width, image.height);
        return {};
    }
    image.format = PNG_FORMAT_RGB;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    // The size macro depends on the format set above: 3 x 2 pixels take 18 bytes. The zeros resize
    // writes matter too, as with no background colour given libpng blends transparent pixels onto
    // what the buffer already holds.
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // Transparent pixels are laid over black: the picture type has no alpha.
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        base::Logger(base::Channels::RUNTIME)->warn("PNG: {}", image.message);
        png_image_free(&image);
        return {};
    }
    return picture;
}

Picture PictureCodec::DecodeJpeg(std::span<const std::uint8_t> bytes) {
    Picture picture;
    // Drops whatever a failed read left in the picture, so callers do not see a half-decoded one.
    if (!ReadJpeg(bytes, picture)) return {};
    return picture;
}

std::vector<std::uint8_t> PictureCodec::EncodePng(const Picture& picture) {
    // libpng takes the buffer's length on faith from the width and height, so a mismatch would
    // make it read out of bounds.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != std::size_t(picture.width) * std::size_t(picture.height) * 3) {
        return {};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no output buffer this call only works out the size needed; the second call writes into
    // a buffer of that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgb.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.rgb.data(), 0, nullptr)) return {};
    // The second call sets size to the bytes actually written, so the vector ends where the PNG
    // does.
    bytes.resize(size);
    return bytes;
}

}  // namespace rt
