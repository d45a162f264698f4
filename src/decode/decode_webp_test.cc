// Tests of the WebP check and decode through libwebp: lossless stills and animations written here, and damaged files refused.
#include "decode/decode_webp.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "byte_writer.h"
#include "check/image_check.h"
#include "webp_writer.h"

namespace {

// The order matters: checkImage fills in checked.webp, the layout decodeWebp reads, and && stops
// at the first step that refuses the file.
bool decode(const std::string& file, RgbaImage& image) {
  const auto* data = reinterpret_cast<const unsigned char*>(file.data());
  CheckedImage checked;
  return imageTypeOf("x.webp", data, file.size()) == ImageType::Webp &&
         checkImage(ImageType::Webp, data, file.size(), checked) &&
         decodeWebp(data, file.size(), checked.webp, image);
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
