/*
 * Writes and reads PNG files through libpng. WritePng565 widens its pixels into a packed RGB
 * buffer and hands that to WritePngRgb, which writes it row by row; both readers parse the header
 * their own way and then share FinishRead, which checks the size before it allocates and decodes.
 */
#include "platform/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace plat {

bool WritePngRgb(const std::string& path, const std::uint8_t* rgb, int width, int height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, which then returns nonzero, so later
  // failures and failed creation share one cleanup. It must be set before the first call that can
  // fail that way.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * width * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered bytes, so a disk that fills up only now still gives false.
  return std::fclose(file) == 0;
}

bool WritePng565(const std::string& path, const std::uint16_t* pixels, int width, int height, int pitch) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    // The source steps by pitch, in pixels, while the output rows are packed.
    const std::uint16_t* row = pixels + static_cast<std::size_t>(y) * pitch;
    std::uint8_t* out = rgb.data() + static_cast<std::size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      // For example 0x8410 holds 16, 32, 16 and becomes 132, 130, 132.
      const unsigned p = row[x];
      out[x * 3 + 0] = Expand5((p >> 11) & 31);
      out[x * 3 + 1] = Expand6((p >> 5) & 63);
      out[x * 3 + 2] = Expand5(p & 31);
    }
  }
  return WritePngRgb(path, rgb.data(), width, height);
}

namespace {

// The PNG's pixels converted to `format` (3 or 4 bytes a pixel), once
// png_image_begin_read has read the header; false on any error.
bool FinishRead(png_image& image, std::uint32_t format, std::string& pixels, int& width, int& height) {
  // Set before PNG_IMAGE_SIZE, which derives the bytes per pixel from it.
  image.format = format;
  // 16384 x 1024 is exactly the pixel limit and passes; one row more is refused.
  if (image.width == 0 || image.height == 0 || image.width > kPngMaxSide || image.height > kPngMaxSide ||
      static_cast<unsigned long long>(image.width) * image.height > kPngMaxPixels) {
    png_image_free(&image);
    return false;
  }
  // When alpha is dropped for RGB output and no background is given, libpng blends onto what the
  // buffer holds, so the zeros make the backdrop black.
  pixels.assign(PNG_IMAGE_SIZE(image), '\0');
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // The caller's width and height change only on success.
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

}  // namespace

bool ReadPngRgb(const std::string& path, std::string& rgb, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  return png_image_begin_read_from_file(&image, path.c_str()) && FinishRead(image, PNG_FORMAT_RGB, rgb, width, height);
}

bool DecodePngRgba(const std::uint8_t* bytes, std::size_t size, std::string& rgba, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  return size > 0 && png_image_begin_read_from_memory(&image, bytes, size) &&
         FinishRead(image, PNG_FORMAT_RGBA, rgba, width, height);
}

}  // namespace plat
