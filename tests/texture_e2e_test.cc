// End-to-end tests of texture conversion through the real executable with real DevIL images.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "encode/dds_header.h"
#include "reference_encoder.h"
#include "reference_filters.h"
#include "dds_writer.h"
#include "png_writer.h"
#include "run_tool.h"
#include "scratch.h"
#include "test_images.h"
#include "image/mipmaps.h"

namespace {

// Runs the real converter on small images in a scratch folder and judges it by what it leaves
// behind. Each test writes its inputs, passes the answers to the questions as one string, and
// checks the result lines in `out`, the questions in `err` and the names and contents of the files
// in the folder. The answers are used up in file order, the mipmap question before the compression
// one, so a file that fails to load must use none. Formats and level counts are read from the DDS
// header, colours and coverage from the decoded levels.
const char COMPRESSION_TEXT[] =
    "Select Compression mode: Press\n\nYes\t\tfor DXT1\nNo\t\tfor DXT3\n"
    "Cancel\t\tfor DXT5";

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

using TextureTest = ScratchTest;

// The last row traces the reader: the empty line and "maybe" do not answer the mipmap question,
// "n" does, "x" does not answer the compression question and "cancel" gives DXT5. In the row
// "no\n" the input ends at the compression question, which also gives DXT5.
TEST_F(TextureTest, AnswersChooseMipmapsAndCompression) {
  const struct {
    const char* answers;
    const char* fourCC;
    int mipmapCount;  // 64x48 has seven levels: 64x48 down to 1x1
  } cases[] = {
      {"y\nc\n", "DXT5", 7},     {"n\ny\n", "DXT1", 0},
      {"Yes\nNO\n", "DXT3", 7},  {"no\n", "DXT5", 0},
      {"\nmaybe\nn\nx\ncancel\n", "DXT5", 0},
  };
  writeTestImage(path("wall.png"), 64, 48);
  for (const auto& c : cases) {
    const ToolRun run = runTool(folder_, {"wall.png"}, c.answers);
    EXPECT_EQ(run.out,
              "File 'wall.png' successfully converted\nPress Enter to Exit!\n")
        << c.answers;
    EXPECT_TRUE(contains(run.err, "wall.png\nCreate Mipmaps?\n")) << c.answers;
    EXPECT_TRUE(contains(run.err, COMPRESSION_TEXT)) << c.answers;
    const DdsHeader header = readDdsHeader(path("wall.dds"));
    EXPECT_TRUE(header.valid) << c.answers;
    EXPECT_EQ(header.fourCC, c.fourCC) << c.answers;
    EXPECT_EQ(header.width, 64) << c.answers;
    EXPECT_EQ(header.height, 48) << c.answers;
    // A file without a chain may state 0 or 1 levels, so both count as 0 here.
    EXPECT_EQ(header.mipmapCount > 1 ? header.mipmapCount : 0, c.mipmapCount)
        << c.answers;
    EXPECT_TRUE(devilLoads(path("wall.dds"))) << c.answers;
    // The exact list also shows any temporary file left behind. From the second case on, wall.dds
    // already exists and is replaced.
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"wall.dds", "wall.png"}))
        << c.answers;
  }
}

TEST_F(TextureTest, FailuresBeforeTheSaveLeaveTheTargetAlone) {
  writeTestImage(path("wall.png"), 16, 16);
  writeFileBytes(path("wall.dds"), "earlier texture");
  writeFileBytes(path("broken.png"), "no PNG in here");
  writeFileBytes(path("broken.dds"), "earlier texture");

  // No answer at all: the mipmap question failed, so the conversion ends.
  ToolRun run = runTool(folder_, {"wall.png", "broken.png"}, "");
  // wall.png loads and ends at its unanswered question, while broken.png fails at loading, hence
  // the two different messages.
  EXPECT_EQ(run.out,
            "Converting file 'wall.png' aborted.\n"
            "File 'broken.png' could not be loaded!\n"
            "Press Enter to Exit!\n");
  EXPECT_FALSE(contains(run.err, "Select Compression mode"));
  EXPECT_EQ(readFileBytes(path("wall.dds")), "earlier texture");
  EXPECT_EQ(readFileBytes(path("broken.dds")), "earlier texture");
  EXPECT_EQ(folderNames(), (std::vector<std::string>{
                               "broken.dds", "broken.png", "wall.dds", "wall.png"}));
}

TEST_F(TextureTest, TargetsAreNamedByTheFileNamePart) {
  std::filesystem::create_directory(path("textures.old"));
  writeTestImage(path("textures.old/wall.tga"), 8, 8);
  // The file loses its extension while its folder keeps a dot. Cutting the whole path at its last
  // dot would name the target textures.dds instead of textures.old/wall.dds.
  std::filesystem::rename(path("textures.old/wall.tga"), path("textures.old/wall"));
  // On Linux a backslash is part of the file name, as a caption must show;
  // on Windows it separates the folder from the file.
#ifdef _WIN32
  std::filesystem::create_directory(path("textures"));
#endif
  writeTestImage(path("textures\\stone.tga"), 8, 8);
  writeTestImage(path("archive.tar.png"), 8, 8);

  // Two answers a file: n and y give DXT1, n and n give DXT3, y and c give DXT5. With three
  // different formats, a target written from another file's answers shows.
  const ToolRun run = runTool(
      folder_, {"textures.old/wall", "textures\\stone.tga", "archive.tar.png"},
      "n\ny\nn\nn\ny\nc\n");
  EXPECT_EQ(run.out,
            "File 'textures.old/wall' successfully converted\n"
            "File 'textures\\stone.tga' successfully converted\n"
            "File 'archive.tar.png' successfully converted\n"
            "Press Enter to Exit!\n");
  EXPECT_TRUE(contains(run.err, "stone.tga\nCreate Mipmaps?"));
  EXPECT_FALSE(contains(run.err, "textures\\stone.tga\n"));
  EXPECT_EQ(readDdsHeader(path("textures.old/wall.dds")).fourCC, "DXT1");
  EXPECT_EQ(readDdsHeader(path("textures\\stone.dds")).fourCC, "DXT3");
  // Only the last extension is replaced, so ".tar" stays in the name.
  EXPECT_EQ(readDdsHeader(path("archive.tar.dds")).fourCC, "DXT5");
}

TEST_F(TextureTest, ADdsInputIsReplacedByItsOwnConversion) {
  writeTestImage(path("wall.png"), 32, 32);
  // This run makes the input of the next one: DXT5 without mipmaps, so that both the format and
  // the level count must change when the file is converted onto itself.
  ASSERT_EQ(runTool(folder_, {"wall.png"}, "n\nc\n").status, 0);
  ASSERT_EQ(readDdsHeader(path("wall.dds")).fourCC, "DXT5");

  const ToolRun run = runTool(folder_, {"wall.dds"}, "y\ny\n");
  EXPECT_EQ(run.out,
            "File 'wall.dds' successfully converted\nPress Enter to Exit!\n");
  const DdsHeader header = readDdsHeader(path("wall.dds"));
  EXPECT_EQ(header.fourCC, "DXT1");
  // 32, 16, 8, 4, 2 and 1 make six levels.
  EXPECT_EQ(header.mipmapCount, 6);
  EXPECT_EQ(folderNames(), (std::vector<std::string>{"wall.dds", "wall.png"}));
}

TEST_F(TextureTest, ATargetThatCannotBeWrittenStaysAsItWas) {
  SKIP_UNLESS_SUPPORTED(withFileSizeLimit(40000));
  writeTestImage(path("wall.png"), 256, 256);
  writeTestImage(path("door.png"), 16, 16);
  // A folder already has the target's name. The DDS of door.png would take 128 + 256 bytes, far
  // below the size limit, so it is the folder that makes this save fail.
  std::filesystem::create_directory(path("door.dds"));
  writeFileBytes(path("wall.dds"), "earlier texture");

  // The DDS of wall.png needs 64 KiB, more than the disk takes.
  const ToolRun run = runTool(folder_, {"wall.png", "door.png"},
                              "n\nc\nn\nc\n", withFileSizeLimit(40000));
  EXPECT_EQ(run.out,
            "File 'wall.png' could not be converted!\n"
            "File 'door.png' could not be converted!\n"
            "Press Enter to Exit!\n");
  EXPECT_EQ(readFileBytes(path("wall.dds")), "earlier texture");
  EXPECT_TRUE(std::filesystem::is_directory(path("door.dds")));
  // A save that fails half way must leave no partial file under another name either.
  EXPECT_EQ(folderNames(), (std::vector<std::string>{
                               "door.dds", "door.png", "wall.dds", "wall.png"}));
}

TEST_F(TextureTest, ScenesAndImagesShareOneRunAndItsAnswers) {
  writeTestImage(path("a.png"), 8, 8);
  writeTestImage(path("b.png"), 8, 8);
  // The length 4 is given because the text holds zero bytes, at which a plain C string would end.
  // Read with the low byte first, the four bytes are the version 5 that the tool reports.
  writeGzipFile(path("hall.vsc.gz"), std::string("v1ntr45km0d3l") + std::string("\x05\0\0\0", 4));
  // The scene between the images must take no answer: a.png gets y and n, b.png gets n and y. If
  // the scene took the third line, b.png would read y for its mipmaps and find no compression
  // answer, ending at DXT5 instead of DXT1.
  const ToolRun run = runTool(folder_, {"a.png", "hall.vsc.gz", "b.png"},
                              "y\nn\nn\ny\n\n");
  EXPECT_EQ(run.out,
            "File 'a.png' successfully converted\n"
            "Found VintraskScene version 5.\n"
            "Writing to hall.vsc.gz.dds.vsc.gz\n"
            "File 'b.png' successfully converted\n"
            "Press Enter to Exit!\n");
  EXPECT_EQ(readDdsHeader(path("a.dds")).fourCC, "DXT3");
  EXPECT_EQ(readDdsHeader(path("b.dds")).fourCC, "DXT1");
}

TEST_F(TextureTest, ACubeMapKeepsItsSixFacesEachWithItsOwnChain) {
  // Six different colours, so that a face that is swapped, repeated or filtered together with
  // another shows up.
  const unsigned char colours[6][3] = {{250, 10, 10}, {10, 250, 10}, {10, 10, 250},
                                       {250, 250, 10}, {10, 250, 250}, {250, 10, 250}};
  std::vector<std::vector<ImageLevel>> faces;
  for (const auto& colour : colours) {
    // Each face has its top level alone, so the smaller levels checked below are the tool's own.
    faces.push_back({solidLevel(16, 16, colour[0], colour[1], colour[2])});
  }
  writeFileBytes(path("sky.dds"), uncompressedDds(faces));

  const ToolRun run = runTool(folder_, {"sky.dds"}, "y\nc\n");
  EXPECT_EQ(run.out, "File 'sky.dds' successfully converted\nPress Enter to Exit!\n");
  EXPECT_EQ(readDdsHeader(path("sky.dds")).fourCC, "DXT5");
  ASSERT_EQ(devilFaceCount(path("sky.dds")), 6);
  for (unsigned face = 0; face < 6; ++face) {
    const std::vector<ImageLevel> levels = loadImageLevels(path("sky.dds"), face);
    ASSERT_EQ(levels.size(), 5u) << "face " << face;  // 16x16 down to 1x1
    for (std::size_t level = 0; level < levels.size(); ++level) {
      for (int c = 0; c < 3; ++c) {
        // A solid face keeps its colour through any averaging, so every level is held to the
        // face's colour. The margin of 8 leaves room for the rounding to 5:6:5 endpoints.
        EXPECT_NEAR(levels[level].rgba[c], colours[face][c], 8)
            << "face " << face << ", level " << level << ", channel " << c;
      }
    }
  }
}

TEST_F(TextureTest, TheChainOfADdsInputIsDroppedOrBuiltAnewFromItsTop) {
  // A red top level over a chain that does not belong to it: green levels.
  std::vector<ImageLevel> chain = {solidLevel(32, 32, 240, 0, 0)};
  // Adds five green levels, 16 down to 1. Halving the unsigned 1 gives 0, which ends the loop.
  for (unsigned size = 16; size >= 1; size /= 2) chain.push_back(solidLevel(size, size, 0, 240, 0));
  const std::string input = uncompressedDds({chain});

  writeFileBytes(path("wall.dds"), input);
  ASSERT_EQ(runTool(folder_, {"wall.dds"}, "n\ny\n").out,
            "File 'wall.dds' successfully converted\nPress Enter to Exit!\n");
  EXPECT_EQ(loadImageLevels(path("wall.dds")).size(), 1u) << "answered No";
  EXPECT_LE(readDdsHeader(path("wall.dds")).mipmapCount, 1) << "answered No";

  // The first run replaced wall.dds with its own result, so the input with the green chain has to
  // be written again.
  writeFileBytes(path("wall.dds"), input);
  ASSERT_EQ(runTool(folder_, {"wall.dds"}, "y\ny\n").out,
            "File 'wall.dds' successfully converted\nPress Enter to Exit!\n");
  const std::vector<ImageLevel> levels = loadImageLevels(path("wall.dds"));
  ASSERT_EQ(levels.size(), 6u) << "answered Yes";
  for (std::size_t level = 0; level < levels.size(); ++level) {
    // A level taken over from the input would have red near 0 and green near 240, failing both
    // checks.
    EXPECT_GT(levels[level].rgba[0], 200) << "answered Yes, level " << level;
    EXPECT_LT(levels[level].rgba[1], 40) << "answered Yes, level " << level;
  }
}

// Volumes are refused by the check, before DevIL parses their slices.
TEST_F(TextureTest, AVolumeTextureIsRefusedAndLeftAsItWas) {
  ImageLevel slices = solidLevel(8, 8, 10, 20, 30);
  const ImageLevel second = solidLevel(8, 8, 200, 20, 30);
  // A volume level holds its slices one after the other, so the second slice's texels follow the
  // first's while width and height stay 8x8. The depth of 2 is passed to uncompressedDds apart.
  slices.rgba.insert(slices.rgba.end(), second.rgba.begin(), second.rgba.end());
  const std::string volume = uncompressedDds({{slices}}, 2);
  writeFileBytes(path("fog.dds"), volume);
  writeTestImage(path("wall.png"), 8, 8);

  // There are answers for one file only, and they must reach wall.png: the refused volume asks
  // nothing.
  const ToolRun run = runTool(folder_, {"fog.dds", "wall.png"}, "n\ny\n");
  EXPECT_EQ(run.out,
            "File 'fog.dds' could not be loaded!\n"
            "File 'wall.png' successfully converted\n"
            "Press Enter to Exit!\n");
  EXPECT_FALSE(contains(run.err, "fog.dds\nCreate Mipmaps?"));
  EXPECT_EQ(readFileBytes(path("fog.dds")), volume);
  EXPECT_EQ(folderNames(), (std::vector<std::string>{"fog.dds", "wall.dds", "wall.png"}));
}

TEST_F(TextureTest, A16BitPngGetsTheFilteredChain) {
  const unsigned width = 64, height = 32;
  std::vector<unsigned short> samples;
  ImageLevel expected;  // the same texels at 8 bits
  expected.width = width;
  expected.height = height;
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      // The factors keep every sample within 16 bits: 63 * 1024 = 64512, 31 * 2048 = 63488 and 94
      // * 600 = 56400.
      const unsigned short texel[4] = {static_cast<unsigned short>(x * 1024),
                                       static_cast<unsigned short>(y * 2048),
                                       static_cast<unsigned short>((x + y) * 600), 65535};
      for (const unsigned short sample : texel) {
        samples.push_back(sample);
        // The high byte is the 8-bit value: 64512 becomes 252, and the opaque 65535 becomes 255.
        expected.rgba.push_back(static_cast<unsigned char>(sample >> 8));
      }
    }
  }
  writeRgba16Png(path("deep.png"), width, height, samples);

  ASSERT_EQ(runTool(folder_, {"deep.png"}, "y\nc\n").out,
            "File 'deep.png' successfully converted\nPress Enter to Exit!\n");
  const std::vector<ImageLevel> levels = loadImageLevels(path("deep.dds"));
  ASSERT_EQ(levels.size(), 7u);  // 64x32 down to 1x1
  EXPECT_GT(psnr(expected, levels[0], true), 35.0);
  // A colour texture: filtered in linear light.
  EXPECT_GT(psnr(boxHalf(expected, true), levels[1], true), 30.0);
  for (int c = 0; c < 3; ++c) {
    double light = 0;
    // The 1x1 level should be the mean of all 2048 texels taken as linear light and turned back to
    // sRGB at the end. Halving sides that are powers of two weighs every texel the same, so this
    // one sum stands for the whole chain.
    for (std::size_t i = c; i < expected.rgba.size(); i += 4) light += srgbToLinear(expected.rgba[i]);
    light /= width * height;
    EXPECT_NEAR(levels.back().rgba[c], linearToSrgb(light), 5) << "channel " << c;
  }
}

// The bundled fence, a cut-out: at DXT1 with mipmaps every level lets as
// many texels through the alpha test as the top level does (the box filter
// alone let none through from 32x32 down).
TEST_F(TextureTest, AFenceKeepsItsCoverageAtEveryLevel) {
  // Works on a copy, so that the DDS is written to the scratch folder and not beside the bundled
  // example.
  std::filesystem::copy_file(VSC2DDS_SOURCE_DIR "/examples/fence.png", path("fence.png"));
  const ToolRun run = runTool(folder_, {"fence.png"}, "y\ny\n");
  ASSERT_EQ(run.out, "File 'fence.png' successfully converted\nPress Enter to Exit!\n");
  const std::vector<ImageLevel> levels = loadImageLevels(path("fence.dds"));
  ASSERT_EQ(levels.size(), 8u);
  // The share of texels with an alpha of at least 128, from 0 to 1; each comparison adds 1 or 0 to
  // the count.
  auto coverage = [](const ImageLevel& level) {
    std::size_t shown = 0;
    for (std::size_t i = 3; i < level.rgba.size(); i += 4) shown += level.rgba[i] >= 128;
    return double(shown) / double(level.rgba.size() / 4);
  };
  const double top = coverage(levels[0]);
  // Pins the top level itself, as the levels below are only compared with it and would follow it
  // if it were wrong.
  EXPECT_NEAR(top, 0.278, 0.001);
  for (std::size_t i = 1; i < levels.size(); ++i) {
    const double texels = double(levels[i].width) * levels[i].height;
    // Coverage moves in steps of one texel, so small levels need a wider margin: a 4x4 level gets
    // 1/16 = 0.0625, while from 8x8 up a step is below 0.02 and the fixed margin holds.
    EXPECT_LE(std::fabs(coverage(levels[i]) - top), std::max(0.02, 1.0 / texels))
        << "level " << i << " of " << levels[i].width << "x" << levels[i].height;
  }
}

// Smooth alpha at DXT5 is blended, not tested: the file holds the plain
// box chain's blocks.
TEST_F(TextureTest, SmoothAlphaAtDxt5KeepsThePlainChain) {
  RgbaImage top;
  top.width = top.height = 32;
  for (unsigned i = 0; i < 32 * 32; ++i) {
    // Red wraps at 256 and so repeats every eight rows; alpha climbs from 0 to 248 along each row,
    // giving the partly transparent texels this case needs.
    top.texels.insert(top.texels.end(), {static_cast<unsigned char>(i), 100, 200,
                                         static_cast<unsigned char>(i % 32 * 8)});
  }
  writeRgbaImage(path("glow.png"), 32, 32, texelsOf(top));
  const ToolRun run = runTool(folder_, {"glow.png"}, "y\nc\n");
  ASSERT_EQ(run.out, "File 'glow.png' successfully converted\nPress Enter to Exit!\n");
  // A colour texture, filtered in linear light.
  MipChain chain{top};
  ASSERT_TRUE(buildMipChain(chain, 1, MipFilter::LinearLight));
  std::vector<unsigned char> expected;
  ASSERT_TRUE(encodeDds({chain}, DxtFormat::Dxt5, expected));
  // Compares whole files byte for byte, header included, so any adjustment of alpha for coverage
  // would show, however small.
  EXPECT_EQ(readFileBytes(path("glow.dds")), std::string(expected.begin(), expected.end()));
}
