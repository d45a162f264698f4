// Tests of the tool's own JPEG decode: DevIL's texels for colour files of every usual shape, corrupt data decoded as DevIL decodes it, grey left to DevIL, and errors refused after their rows were told.
#include "decode/decode_jpeg.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "decode/image_formats.h"
#include "jpeg_writer.h"
#include "told_rows.h"

namespace {

// Smooth colour with detail, so that every coefficient and the chroma's
// upsampling count.
std::string samplesOf(unsigned width, unsigned height, unsigned channels) {
  std::string samples;
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      for (unsigned c = 0; c < channels; ++c) {
        samples += static_cast<char>((x * (3 + c) + y * (5 - c) + (x * y) % (7 + c) * 9) & 255);
      }
    }
  }
  return samples;
}

OwnDecoded decode(const std::string& file) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  CheckedImage checked;
  EXPECT_TRUE(checkImage(ImageType::Jpeg, bytes, file.size(), checked));
  OwnDecoded decoded;
  decoded.result = decodeJpeg(bytes, file.size(), decoded.texels, decoded.view, &decoded.told);
  return decoded;
}

// The file with a byte inside its entropy-coded data changed: libjpeg
// warns and decodes what it can.
std::string withCorruptScan(std::string file) {
  const std::size_t scan = file.rfind("\xFF\xDA");
  std::size_t at = scan + (file.size() - scan) / 2;
  while (file[at] == '\xFF' || file[at - 1] == '\xFF') ++at;
  file[at] = static_cast<char>(file[at] ^ 0x3C);
  return file;
}

}  // namespace

TEST(DecodeJpegTest, ColourFilesGiveTheTexelsDevILLoads) {
  JpegShape halfChroma, fullChroma, halfDown, halfAcross, progressive, corrupt;
  fullChroma.lumaAcross = fullChroma.lumaDown = 1;
  halfDown.lumaAcross = 1;
  halfAcross.lumaDown = 1;
  progressive.progressive = true;
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"4:2:0, odd sides", colourJpeg(37, 21, samplesOf(37, 21, 3), halfChroma)},
      {"4:4:4", colourJpeg(40, 24, samplesOf(40, 24, 3), fullChroma)},
      // Chroma rows each spread over two rows: libjpeg hands out fewer
      // rows a call than asked.
      {"4:4:0, odd sides", colourJpeg(27, 21, samplesOf(27, 21, 3), halfDown)},
      {"4:4:0, 20 rows", colourJpeg(27, 20, samplesOf(27, 20, 3), halfDown)},
      {"4:2:2", colourJpeg(27, 20, samplesOf(27, 20, 3), halfAcross)},
      {"progressive", colourJpeg(33, 50, samplesOf(33, 50, 3), progressive)},
      {"corrupt scan data", withCorruptScan(colourJpeg(64, 64, samplesOf(64, 64, 3), corrupt))},
  };
  for (const auto& c : cases) {
    const OwnDecoded decoded = decode(c.file);
    EXPECT_EQ(decoded.view.layout.channels, 3u) << c.name;
    EXPECT_FALSE(decoded.view.layout.alpha) << c.name;
    expectDevilsTexels(decoded, IL_JPG, c.file, c.name);
  }
}

TEST(DecodeJpegTest, GreyIsLeftToDevILUntouched) {
  JpegShape grey;
  grey.grey = true;
  const OwnDecoded decoded = decode(colourJpeg(16, 16, samplesOf(16, 16, 1), grey));
  EXPECT_EQ(decoded.result, OwnDecode::NotHere);
  EXPECT_TRUE(decoded.texels.empty());
  EXPECT_TRUE(decoded.told.events.empty());
}

TEST(DecodeJpegTest, AnErrorInTheScanFailsOnceItsRowsAreDone) {
  // The scan takes its first component's codes from tables the file never
  // defined: an error, not a warning, once its rows were started.
  std::string file = colourJpeg(32, 32, samplesOf(32, 32, 3), JpegShape());
  const std::size_t scan = file.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  file[scan + 6] = 0x33;  // the first component's DC and AC tables
  const OwnDecoded decoded = decode(file);
  EXPECT_EQ(decoded.result, OwnDecode::Failed);
  EXPECT_TRUE(decoded.texels.empty());
  EXPECT_EQ(decoded.view.texels, nullptr);
  const std::vector<std::string> events = {"started 32x32", "done"};
  EXPECT_EQ(decoded.told.events, events);
  LevelView rgb{nullptr, 32, 32, ByteLayout{3, 0, 1, 2, false}, false};
  EXPECT_TRUE(devilTexels(IL_JPG, file, rgb).empty()) << "DevIL refuses it too";
}

#ifdef __GLIBC__
TEST(DecodeJpegTest, EveryTexelComesFromTheFileWhateverTheMemoryHeld) {
  // At odd widths with chroma sampled 1x2, libjpeg-turbo's vector code
  // loads past a row's samples (valgrind calls the texels beside them
  // unset): they must not depend on what its buffers or the texels' held.
  JpegShape halfDown;
  halfDown.lumaAcross = 1;
  const std::string file = colourJpeg(27, 20, samplesOf(27, 20, 3), halfDown);
  std::vector<unsigned char> first;
  for (const int fill : {0x00, 0x5A, 0xFF}) {
    mallopt(M_PERTURB, fill);  // each allocation holds fill ^ 0xFF, each freed block fill
    const OwnDecoded decoded = decode(file);
    mallopt(M_PERTURB, 0);
    ASSERT_EQ(decoded.result, OwnDecode::Decoded) << "memory of " << fill;
    const std::vector<unsigned char> texels(decoded.texels.begin(), decoded.texels.end());
    if (first.empty()) first = texels;
    EXPECT_EQ(texels, first) << "memory of " << fill;
  }
}
#endif
