// The window icon the program carries and the bundle icons made beside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "lib/host/app_context.hpp"
#include "lib/host/window_icon_images.hpp"
#include "platform/window_icon.hpp"

namespace zelmor::testing {
namespace {

using Pixel = std::vector<std::uint8_t>;
// RGBA bytes in order, with alpha 0xFF for a fully opaque pixel; decoded pixels must equal these
// exactly.
const Pixel kAccent{0x59, 0x80, 0xA6, 0xFF};
const Pixel kPage{0xF2, 0xF2, 0xF3, 0xFF};

// Rows are packed with no padding at four bytes a pixel, so pixel (x, y) starts at (y * width + x)
// * 4; at width 16, pixel (3, 2) starts at byte 140. Nothing checks the bounds, so callers must
// stay inside the image.
Pixel pixel_at(const platform::IconPixels& image, std::uint32_t x, std::uint32_t y) {
  const auto at = image.rgba.begin() + static_cast<std::ptrdiff_t>((y * image.width + x) * 4);
  return {at, at + 4};
}

// A file that cannot be opened yields an empty string, which the size assertion in the test then
// catches.
std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cast through unsigned char stops bytes of 0x80 and above from sign-extending; bytes 0x34
// 0x12 give 0x1234. le32 joins two such halves the same way, low half first.
unsigned le16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t le32(const std::string& b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

TEST(WindowIcon, TheProgramCarriesTheMarkAtEverySizeAndDecodesItToOpaqueRgba) {
  std::vector<std::uint32_t> sizes;
  for (const platform::IconImage& image : host::window_icon_images()) sizes.push_back(image.size);
  EXPECT_EQ(sizes, (std::vector<std::uint32_t>{16, 24, 32, 48, 64, 128, 256}));

  // With empty input, generate_context must decode every embedded PNG into default_icon in the
  // same order as the list above, which the pairing of images[i] with sizes[i] relies on.
  const host::AppContext ctx = host::generate_context({});
  ASSERT_TRUE(ctx.config.default_icon.has_value());
  const std::vector<platform::IconPixels>& images = ctx.config.default_icon->images;
  ASSERT_EQ(images.size(), sizes.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const platform::IconPixels& image = images[i];
    SCOPED_TRACE(sizes[i]);
    EXPECT_EQ(image.width, sizes[i]);
    EXPECT_EQ(image.height, sizes[i]);
    ASSERT_EQ(image.rgba.size(), std::size_t{sizes[i]} * sizes[i] * 4);
    // The square fills the icon to its corners in the accent colour.
    for (const auto& [x, y] :
         {std::pair{0u, 0u}, {sizes[i] - 1, 0u}, {0u, sizes[i] - 1}, {sizes[i] - 1, sizes[i] - 1}}) {
      EXPECT_EQ(pixel_at(image, x, y), kAccent) << x << "," << y;
    }
  }
  // The letter's top bar and its bottom bar, in the page colour, at the two
  // sizes where they are whole pixels.
  for (const platform::IconPixels& image : {images[5], images[6]}) {
    // images[5] and images[6] are the 128 and 256 px images. s * 32 / 100 gives rows 40 and 81, s
    // * 68 / 100 gives rows 87 and 174, and s / 10 gives rows 12 and 25, above the top bar.
    const std::uint32_t s = image.width;
    EXPECT_EQ(pixel_at(image, s / 2, s * 32 / 100), kPage) << s;
    EXPECT_EQ(pixel_at(image, s / 2, s * 68 / 100), kPage) << s;
    EXPECT_EQ(pixel_at(image, s / 2, s / 10), kAccent) << s;
  }
}

TEST(WindowIcon, AnImageThatIsNotAPngOfItsStatedSizeLeavesNoIcon) {
  const auto embedded = host::window_icon_images();
  // junk begins like a PNG but is too short to decode, so it tests decoding. The second case is a
  // valid 16 px PNG stated as 32 px, so it tests the size check. rfind(message, 0) only matches at
  // position 0, making each message a required prefix of the error.
  const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  const platform::IconImage& first = embedded[0];
  const std::vector<std::pair<platform::IconImage, std::string>> cases = {
      {{16, junk, sizeof junk}, "16 px image: "},
      {{32, first.png, first.png_size}, "32 px image: it is 16 x 16"},
  };
  for (const auto& [bad, message] : cases) {
    // The bad image goes after all the good ones, so a single bad entry must sink the whole set.
    std::vector<platform::IconImage> set(embedded.begin(), embedded.end());
    set.push_back(bad);
    std::string error;
    EXPECT_FALSE(platform::load_window_icon(set, error).has_value()) << message;
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
  }
  std::string error;
  EXPECT_FALSE(platform::load_window_icon({}, error).has_value());
  EXPECT_EQ(error, "no images");
}

// The ICO header is three 16-bit fields, followed by 16-byte directory entries from byte 6. In
// each entry a width byte of 0 stands for 256, byte 6 holds the bit count, and byte 12 holds the
// offset of the image data. At that offset a 40-byte header gives the width at +4 and the bit
// count at +14.
TEST(BundleIcons, TheWindowsIconGroupHoldsTheSixSizesIn32BitColour) {
  const std::string ico = read_bytes(ZELMOR_BINARY_DIR "/icons/icon.ico");
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(le16(ico, 0), 0u);  // reserved
  EXPECT_EQ(le16(ico, 2), 1u);  // an icon, not a cursor
  ASSERT_EQ(le16(ico, 4), 6u);
  std::vector<unsigned> sizes;
  for (std::size_t i = 0; i < 6; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const unsigned width = static_cast<unsigned char>(ico[entry]);
    const unsigned height = static_cast<unsigned char>(ico[entry + 1]);
    EXPECT_EQ(width, height);
    sizes.push_back(width == 0 ? 256 : width);
    EXPECT_EQ(le16(ico, entry + 6), 32u);  // bits a pixel, as the directory says
    // And as the image's own bitmap header says.
    const std::uint32_t offset = le32(ico, entry + 12);
    // This guards every read of the bitmap header, up to byte offset + 15, before any is made.
    ASSERT_LE(offset + 16u, ico.size());
    EXPECT_EQ(le32(ico, offset), 40u);  // a BITMAPINFOHEADER
    EXPECT_EQ(le32(ico, offset + 4), sizes.back());
    EXPECT_EQ(le16(ico, offset + 14), 32u);
  }
  EXPECT_EQ(sizes, (std::vector<unsigned>{16, 24, 32, 48, 64, 256}));
}

TEST(BundleIcons, ThePackagingImagesHaveTheSizesTheirNamesSay) {
  for (const auto& [name, size] : {std::pair{"32x32.png", 32}, {"128x128.png", 128}, {"128x128@2x.png", 256}}) {
    GError* err = nullptr;
    // gdk-pixbuf takes the size from the file itself. The @2x image is expected at 256, twice the
    // size in its name.
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file((std::string(ZELMOR_BINARY_DIR "/icons/") + name).c_str(), &err);
    ASSERT_NE(pixbuf, nullptr) << name << ": " << (err != nullptr ? err->message : "");
    EXPECT_EQ(gdk_pixbuf_get_width(pixbuf), size) << name;
    EXPECT_EQ(gdk_pixbuf_get_height(pixbuf), size) << name;
    g_object_unref(pixbuf);
  }
}

}  // namespace
}  // namespace zelmor::testing
