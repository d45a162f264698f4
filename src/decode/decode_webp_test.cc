// Tests of the WebP check and decode through libwebp: lossless stills and animations written here, and damaged files refused.
#include "decode/decode_webp.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <webp/demux.h>

#include "byte_writer.h"
#include "check_and_decode.h"
#include "webp_writer.h"

namespace {

bool decode(const std::string& file, RgbaImage& image) {
  return checkAndDecode("x.webp", file, ImageType::Webp, image);
}

// Six RGBA texels, 3x2. The last is half transparent, so a premultiplied decode would show: 90,
// 80, 70 at alpha 128 would come back near 45, 40, 35.
const std::vector<unsigned char> TEXELS = {255, 255, 255, 255, 0, 0, 0, 255, 255, 0, 0, 255,
                                           0, 255, 0, 255, 0, 0, 255, 255, 90, 80, 70, 128};

}  // namespace

TEST(DecodeWebpTest, StillsAndAnAnimationsFirstFrameGiveTheirTexels) {
  RgbaImage image;
  ASSERT_TRUE(decode(losslessWebp(3, 2, TEXELS), image));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(std::vector<unsigned char>(image.texels.begin(), image.texels.end()), TEXELS);

  // A 4x2 canvas whose first frame covers its right half: the left half
  // stays the transparent background; the second frame is not shown.
  WebpFrame first{2, 0, 2, 2, {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 200}};
  // Covers the whole canvas, 4 * 2 * 4 = 32 bytes of 99, so that decoding one frame too far would
  // change every texel.
  WebpFrame second{0, 0, 4, 2, std::vector<unsigned char>(32, 99)};
  ASSERT_TRUE(decode(animatedWebp(4, 2, {first, second}), image));
  // Each 16-byte row holds two background texels, then two of the frame, whose x offset is 2.
  const std::vector<unsigned char> canvas = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 255, 4, 5, 6, 255,
                                             0, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9, 255, 10, 11, 12, 200};
  EXPECT_EQ(std::vector<unsigned char>(image.texels.begin(), image.texels.end()), canvas);
}

TEST(DecodeWebpTest, AnAnimationsFirstFrameIsTheCanvasLibwebpsAnimationDecoderGives) {
  // Transparent texels with a colour, blended or not, at an offset and
  // covering the canvas, and frames after the first that change it.
  const std::vector<unsigned char> clear = {9, 8, 7, 0, 200, 100, 50, 0, 1, 2, 3, 255, 4, 5, 6, 90};
  const struct {
    const char* name;
    unsigned width, height;
    std::vector<WebpFrame> frames;
  } cases[] = {
      {"blended, in a corner", 6, 4, {{2, 2, 2, 2, clear, true}}},
      {"not blended, in a corner", 6, 4, {{4, 0, 2, 2, clear, false}}},
      {"covering the canvas, then another", 2, 2,
       {{0, 0, 2, 2, clear, true}, {0, 0, 2, 2, std::vector<unsigned char>(16, 77), true}}},
  };
  for (const auto& c : cases) {
    const std::string file = animatedWebp(c.width, c.height, c.frames);
    RgbaImage image;
    ASSERT_TRUE(decode(file, image)) << c.name;
    WebPAnimDecoderOptions options;
    ASSERT_TRUE(WebPAnimDecoderOptionsInit(&options));
    options.color_mode = MODE_RGBA;
    const WebPData data{reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    ASSERT_NE(decoder, nullptr) << c.name;
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    ASSERT_TRUE(WebPAnimDecoderGetNext(decoder, &canvas, &timestamp)) << c.name;
    EXPECT_EQ(std::vector<unsigned char>(image.texels.begin(), image.texels.end()),
              std::vector<unsigned char>(canvas, canvas + std::size_t(c.width) * c.height * 4))
        << c.name;
    WebPAnimDecoderDelete(decoder);
  }
}

TEST(DecodeWebpTest, NoFileDeclaresMoreTexelsThanItsBytesCanMake) {
  // Lossless WebP codes a flat image in a few bytes whatever its sides: a
  // flat 2x2 file with other sides in its header is a flat image of those.
  const std::string flat = losslessWebp(2, 2, std::vector<unsigned char>(16, 120));
  const auto withSides = [&](unsigned width, unsigned height) {
    std::string b = flat;
    const std::uint32_t sides = (width - 1) | (height - 1) << 14 |
                                std::uint32_t(static_cast<unsigned char>(b[24]) >> 4) << 28;
    for (int i = 0; i < 4; ++i) b[21 + i] = static_cast<char>(sides >> (8 * i));
    return b;
  };
  WebpFrame corner{0, 0, 2, 2, std::vector<unsigned char>(16, 50)};
  const struct {
    const char* name;
    std::string file;
    bool accepted;
  } cases[] = {
      {"a flat still of 1000x1000", withSides(1000, 1000), true},
      {"a flat still of 16383x16383", withSides(16383, 16383), false},
      {"a canvas of 1000x1000 round a 2x2 frame", animatedWebp(1000, 1000, {corner}), true},
      {"a canvas of 16384x16384 round a 2x2 frame", animatedWebp(16384, 16384, {corner}), false},
  };
  for (const auto& c : cases) {
    RgbaImage image;
    EXPECT_EQ(decode(c.file, image), c.accepted) << c.name << ", " << c.file.size() << " bytes";
    if (!c.accepted) continue;
    EXPECT_EQ(image.width, 1000u) << c.name;
    // The flat texels' alpha, or the canvas's transparent black past the frame.
    EXPECT_EQ(image.texels[image.texels.size() - 1], c.name[2] == 'f' ? 120 : 0) << c.name;
  }
}

// A refusal may come from the type, the check or the decode, since the helper gives one false for
// all three.
TEST(DecodeWebpTest, DamagedFilesAreRefused) {
  const std::string still = losslessWebp(3, 2, TEXELS);
  WebpFrame frame{0, 0, 2, 2, std::vector<unsigned char>(16, 50)};
  const std::string animation = animatedWebp(2, 2, {frame});
  // The chunk name replaced below stands at byte 12, after RIFF, the size and WEBP at 4 bytes
  // each.
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"a still cut short", still.substr(0, still.size() - 4)},
      {"a still cut in its header", still.substr(0, 20)},
      {"an animation cut in its frame", animation.substr(0, animation.size() - 6)},
      {"an unknown first chunk", [&] { std::string b = still; b.replace(12, 4, "VP9L"); return b; }()},
      {"a frame past the canvas", [&] {
         // Starts at column 2 and is 2 wide, so it ends at column 4 of a canvas 2 wide.
         WebpFrame wide{2, 0, 2, 2, std::vector<unsigned char>(16, 50)};
         return animatedWebp(2, 2, {wide});
       }()},
      {"a canvas wider than any texture", [] {
         // The frame itself fits, which leaves the canvas width as the reason to refuse.
         WebpFrame small{0, 0, 2, 2, std::vector<unsigned char>(16, 50)};
         return animatedWebp(16385, 2, {small});
       }()},
  };
  for (const auto& c : cases) {
    RgbaImage image;
    EXPECT_FALSE(decode(c.file, image)) << c.name;
  }
}
