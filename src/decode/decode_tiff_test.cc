// Tests of the TIFF decode where texels cannot be written by hand: JPEG-compressed files, RGB and YCbCr.
#include "decode/decode_tiff.h"

#include "format/image_check.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "check_and_decode.h"

#include "tiff_writer.h"

TEST(DecodeTiffTest, JpegCompressedFilesComeBackWithinJpegsRounding) {
  // A smooth 40x24 gradient, which JPEG at libtiff's quality of 75 keeps
  // within a few levels (YCbCr's colour halved each way too); a channel
  // swapped or YCbCr left unconverted is off by far more.
  const unsigned width = 40, height = 24;
  std::string samples;
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      samples += static_cast<char>(40 + 4 * x);
      samples += static_cast<char>(30 + 6 * y);
      samples += static_cast<char>(200 - 2 * x - 3 * y);
    }
  }
  const struct {
    const char* what;
    std::uint16_t photometric;
  } cases[] = {{"RGB", 2}, {"YCbCr", 6}};
  for (const auto& c : cases) {
    TiffLayout layout;
    layout.photometric = c.photometric;
    layout.compression = 7;
    const std::string file = tiffBytes(layout, width, height, samples);
    ASSERT_FALSE(file.empty()) << c.what;
    RgbaImage image;
    ASSERT_TRUE(checkAndDecode("x.tif", file, ImageType::Tiff, image)) << c.what;
    ASSERT_EQ(image.width, width) << c.what;
    ASSERT_EQ(image.height, height) << c.what;
    int worst = 0;
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
      for (int channel = 0; channel < 3; ++channel) {
        const int d = std::abs(int(image.texels[i * 4 + channel]) -
                               int(static_cast<unsigned char>(samples[i * 3 + channel])));
        if (d > worst) worst = d;
      }
      EXPECT_EQ(image.texels[i * 4 + 3], 255) << c.what;
    }
    EXPECT_LE(worst, 12) << c.what;
  }
}

namespace {

// The file through its check and its decode; false where either refuses it.
bool decodeTiffFile(const std::string& file, RgbaImage& image) {
  return checkAndDecode("x.tif", file, ImageType::Tiff, image);
}

void appendSample(std::string& samples, int value, unsigned bits) {
  if (bits <= 8) {
    samples += static_cast<char>(value);
    return;
  }
  const std::uint16_t wide = static_cast<std::uint16_t>(value);
  samples.append(reinterpret_cast<const char*>(&wide), 2);
}

}  // namespace

TEST(DecodeTiffTest, LabComesBackAsTheSrgbColoursItWasMadeOf) {
  // Each colour's CIE L*a*b* (D65) as scikit-image's rgb2lab gives it, in
  // the 8- and 16-bit encodings of the format: L* scaled to the sample's
  // range, a* and b* two's complement (in 1/256ths at 16 bits).
  const struct {
    int rgb[3];
    int lab8[3];
    int lab16[3];
  } colours[] = {{{255, 255, 255}, {255, 0, 0}, {65535, -1, 1}},
                 {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                 {{255, 0, 0}, {136, 80, 67}, {34891, 20504, 17204}},
                 {{0, 255, 0}, {224, -86, 83}, {57497, -22063, 21294}},
                 {{0, 0, 255}, {82, 79, -108}, {21165, 20272, -27611}},
                 {{30, 200, 60}, {181, -67, 56}, {46404, -17193, 14323}},
                 {{200, 100, 40}, {137, 36, 50}, {35092, 9194, 12798}},
                 {{128, 128, 128}, {137, 0, 0}, {35117, 0, 1}},
                 {{90, 30, 160}, {73, 52, -59}, {18668, 13335, -15018}}};
  const unsigned count = sizeof colours / sizeof colours[0];
  // 8 bits hold L* in steps of 0.4 and a*, b* in whole steps, which near
  // a channel's 0 (pure green's red and blue), where sRGB rises steeply, are
  // several levels; 16 bits leave only the rounding of the colours given.
  const struct {
    const char* what;
    std::uint16_t bits, samples, extra;
    int tolerance;
  } cases[] = {{"8 bits", 8, 3, 0, 8},
               {"16 bits", 16, 3, 0, 1},
               {"8 bits, unassociated alpha", 8, 4, 2, 8},
               {"16 bits, associated alpha", 16, 4, 1, 1}};
  for (const auto& c : cases) {
    std::string samples;
    for (unsigned i = 0; i < count; ++i) {
      const int* lab = c.bits == 8 ? colours[i].lab8 : colours[i].lab16;
      // Where alpha is associated, every sample is stored times alpha (here one half).
      const int alpha = c.bits == 8 ? 255 - 40 * int(i % 2) : 32768;
      const double share = c.extra == 1 ? alpha / 65535.0 : 1.0;
      for (int s = 0; s < 3; ++s) appendSample(samples, int(std::lround(lab[s] * share)), c.bits);
      if (c.samples == 4) appendSample(samples, alpha, c.bits);
    }
    TiffLayout layout;
    layout.photometric = 8;  // PHOTOMETRIC_CIELAB
    layout.bits = c.bits;
    layout.samples = c.samples;
    layout.extra = c.extra;
    layout.rowsPerStrip = 1;
    RgbaImage image;
    ASSERT_TRUE(decodeTiffFile(tiffBytes(layout, count, 1, samples), image)) << c.what;
    ASSERT_EQ(image.width, count) << c.what;
    for (unsigned i = 0; i < count; ++i) {
      for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(image.texels[i * 4 + channel], colours[i].rgb[channel], c.tolerance)
            << c.what << ", colour " << i << ", channel " << channel;
      }
      const int alpha = c.samples == 3 ? 255 : c.bits == 8 ? 255 - 40 * int(i % 2) : 128;
      EXPECT_EQ(image.texels[i * 4 + 3], alpha) << c.what << ", colour " << i;
    }
  }
}

TEST(DecodeTiffTest, SixteenBitSamplesAreRoundedToEight) {
  // 33025 / 65535 of 255 is 128.5004: rounded 129, cut off 128. Grey and
  // alpha read by the tool, and RGB read by libtiff.
  const struct {
    const char* what;
    std::uint16_t photometric, samples, extra;
  } cases[] = {{"grey and alpha", 1, 2, 2}, {"RGB and alpha", 2, 4, 2}};
  for (const auto& c : cases) {
    std::string samples;
    for (int s = 0; s < c.samples; ++s) appendSample(samples, 33025, 16);
    TiffLayout layout;
    layout.photometric = c.photometric;
    layout.bits = 16;
    layout.samples = c.samples;
    layout.extra = c.extra;
    RgbaImage image;
    ASSERT_TRUE(decodeTiffFile(tiffBytes(layout, 1, 1, samples), image)) << c.what;
    for (int channel = 0; channel < 4; ++channel) {
      EXPECT_EQ(image.texels[channel], 129) << c.what << ", channel " << channel;
    }
  }
}

TEST(DecodeTiffTest, SamplesOfEveryDepthTo16BitsAreRoundedToEight) {
  // Of each depth, the samples 0, the most, and one that rounds up and
  // one that rounds down to 8 bits, packed across bytes; grey, RGB with
  // alpha in planes and CMYK.
  const struct {
    const char* what;
    std::uint16_t photometric, bits, samples, planar;
  } cases[] = {{"3-bit grey", 1, 3, 1, 1},       {"6-bit grey and alpha", 1, 6, 2, 1},
               {"10-bit RGB", 2, 10, 3, 1},      {"12-bit grey", 1, 12, 1, 1},
               {"12-bit RGBA in planes", 2, 12, 4, 2}, {"14-bit CMYK", 5, 14, 4, 1},
               {"15-bit grey", 0, 15, 1, 1}};
  for (const auto& c : cases) {
    const int most = (1 << c.bits) - 1;
    // most * k / 255 rounded is the sample nearest k: (k + 0.5) / 255 of
    // the most rounds to k + 1 at most, just below it to k.
    const int values[] = {0, most, (most * 129 + 127) / 255, most * 97 / 255};
    const unsigned width = 5;
    std::string samples;
    for (unsigned x = 0; x < width; ++x) {
      for (int s = 0; s < c.samples; ++s) appendSample(samples, values[(x + s) % 4], c.bits);
    }
    TiffLayout layout;
    layout.photometric = c.photometric;
    layout.bits = c.bits;
    layout.samples = c.samples;
    layout.planar = c.planar;
    layout.extra = c.samples > (c.photometric == 2 || c.photometric == 5 ? 3 + (c.photometric == 5) : 1) ? 2 : 0;
    RgbaImage image;
    ASSERT_TRUE(decodeTiffFile(tiffBytes(layout, width, 1, samples), image)) << c.what;
    ASSERT_EQ(image.width, width) << c.what;
    for (unsigned x = 0; x < width; ++x) {
      // Rounded, but opaque samples of fewer than 8 bits, which are scaled
      // down as libtiff's RGBA reader scales them.
      const bool opaque = c.samples == 1 || c.samples == 3;
      const auto eight = [&](int s) {
        const int v = values[(x + s) % 4];
        return int((std::int64_t(v) * 255 + (opaque && c.bits < 8 ? 0 : most / 2)) / most);
      };
      const unsigned char* texel = &image.texels[x * 4];
      std::string what = std::string(c.what) + ", texel " + std::to_string(x);
      if (c.photometric == 5) {
        // Each ink's light off the black ink's white, as libtiff's RGBA reader has it.
        for (int i = 0; i < 3; ++i) {
          const int light = int(std::int64_t(most - values[(x + 3) % 4]) * (most - values[(x + i) % 4]) / most);
          EXPECT_EQ(texel[i], (std::int64_t(light) * 255 + most / 2) / most) << what << ", ink " << i;
        }
        continue;
      }
      for (int channel = 0; channel < 3; ++channel) {
        const int grey = c.photometric == 0 ? 255 - eight(0) : eight(0);
        EXPECT_EQ(texel[channel], c.photometric == 2 ? eight(channel) : grey) << what << ", channel " << channel;
      }
      EXPECT_EQ(texel[3], c.samples == 2 || c.samples == 4 ? eight(c.samples - 1) : 255) << what;
    }
  }
}

TEST(DecodeTiffTest, FloatColourStoredTimesAlphaIsDividedByIt) {
  // 0.25 of light at alpha one half is 0.5, sRGB 188; undivided it would be 137.
  const float texel[4] = {0.25f, 0.25f, 0.25f, 0.5f};
  TiffLayout layout;
  layout.bits = 32;
  layout.samples = 4;
  layout.extra = 1;  // associated
  layout.sampleFormat = 3;
  RgbaImage image;
  ASSERT_TRUE(decodeTiffFile(tiffBytes(layout, 1, 1, std::string(reinterpret_cast<const char*>(texel), 16)),
                             image));
  EXPECT_EQ(std::vector<unsigned>(image.texels.begin(), image.texels.end()),
            (std::vector<unsigned>{188, 188, 188, 128}));
}

TEST(DecodeTiffTest, NoStripDeclaresMoreThanItsCompressionMakesOfItsBytes) {
  // A Group 4 page of 2048x2048 bits decodes to 512 KiB: at most 16384
  // bytes a stored byte, it needs 32 (the check decodes nothing).
  for (const std::size_t stored : {16, 32}) {
    TiffLayout layout;
    layout.photometric = 0;  // white is zero, as fax pages are
    layout.bits = 1;
    layout.samples = 1;
    layout.compression = 4;
    layout.strip = std::string(stored, '\x55');
    const std::string file = tiffBytes(layout, 2048, 2048, "");
    ASSERT_FALSE(file.empty());
    TiffPage page;
    EXPECT_EQ(checkTiff(reinterpret_cast<const unsigned char*>(file.data()), file.size(), page),
              stored == 32)
        << stored << " bytes";
  }
}

TEST(DecodeTiffTest, SubsampledYCbCrIsDecodedUncompressed) {
  // Raw YCbCr as libtiff stores it: each block of h x v luma samples, then
  // its Cb and Cr. Neutral chroma leaves each texel its luma.
  const struct {
    std::uint16_t h, v;
  } cases[] = {{2, 2}, {2, 1}, {4, 2}};
  for (const auto& c : cases) {
    const unsigned width = 8, height = 4;
    auto luma = [](unsigned x, unsigned y) { return 20 + 25 * x + 7 * y; };
    std::string strip;
    for (unsigned by = 0; by < height; by += c.v) {
      for (unsigned bx = 0; bx < width; bx += c.h) {
        for (unsigned y = by; y < by + c.v; ++y) {
          for (unsigned x = bx; x < bx + c.h; ++x) strip += static_cast<char>(luma(x, y));
        }
        strip += "\x80\x80";
      }
    }
    TiffLayout layout;
    layout.photometric = 6;  // PHOTOMETRIC_YCBCR
    layout.subsampling[0] = c.h;
    layout.subsampling[1] = c.v;
    layout.strip = strip;
    RgbaImage image;
    const std::string what = std::to_string(c.h) + "x" + std::to_string(c.v);
    ASSERT_TRUE(decodeTiffFile(tiffBytes(layout, width, height, ""), image)) << what;
    ASSERT_EQ(image.width, width) << what;
    ASSERT_EQ(image.height, height) << what;
    for (unsigned y = 0; y < height; ++y) {
      for (unsigned x = 0; x < width; ++x) {
        const unsigned char* texel = &image.texels[(y * width + x) * 4];
        for (int channel = 0; channel < 3; ++channel) {
          EXPECT_NEAR(texel[channel], luma(x, y), 1) << what << " at " << x << "," << y;
        }
      }
    }
  }
}
