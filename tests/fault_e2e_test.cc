// Fault injection through the real executable: a killed run, a folder that cannot be written, and memory that lengths cannot inflate.
#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "dds_writer.h"
#include "run_tool.h"
#include "scene_writer.h"
#include "scratch.h"
#include "test_images.h"
#include "tiff_writer.h"

#if defined(__SANITIZE_ADDRESS__)
#define VSC2DDS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VSC2DDS_SANITIZED 1
#endif
#endif

namespace {

// Skips a test of the peak memory a run takes where it cannot be measured.
#if defined(VSC2DDS_SANITIZED)
#define SKIP_UNLESS_PEAKS_COUNT() GTEST_SKIP() << "sanitizers change what memory a run takes"
#elif defined(_WIN32)
#define SKIP_UNLESS_PEAKS_COUNT() \
  GTEST_SKIP() << "Wine reports no peak working set of a process that has ended"
#else
#define SKIP_UNLESS_PEAKS_COUNT() \
  do {                            \
  } while (false)
#endif

long fileSize(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? static_cast<long>(status.st_size) : -1;
}

// Writes a scene whose one material name is `nameSize` bytes of 'a': a few
// hundred KiB of gzip that decompress to far more.
void writeNameBomb(const std::string& path, std::int32_t nameSize) {
  gzFile file = gzopen(path.c_str(), "wb1");  // the fastest level will do
  ASSERT_NE(file, nullptr);
  const std::string header = sceneHeader(1) + sceneInt(1) + sceneInt(nameSize);
  ASSERT_EQ(gzwrite(file, header.data(), unsigned(header.size())), int(header.size()));
  const std::string chunk(1 << 20, 'a');
  for (std::int32_t written = 0; written < nameSize; written += 1 << 20) {
    ASSERT_EQ(gzwrite(file, chunk.data(), unsigned(chunk.size())), int(chunk.size()));
  }
  ASSERT_EQ(gzclose(file), Z_OK);
}

}  // namespace

using FaultTest = ScratchTest;

TEST_F(FaultTest, AKilledRewriteLeavesTheEarlierOutputWhole) {
  const std::string output = path("hall.vsc.gz.dds.vsc.gz");
  writeGzipFile(path("hall.vsc.gz"),
                sceneContent(1, {{"M", {"t.tga"}}}, meshLikeBytes(24 << 20, 8)));
  writeFileBytes(output, "earlier output");
  bool killed = false;
  ToolOptions options;
  options.killWhen = [&] {
    // Half-way: the new scene has grown for a while under its temporary name.
    killed = killed || fileSize(output + ".0.tmp") > (1 << 20);
    return killed;
  };
  // On one processor where the runner can hold it to one, the rewrite
  // lasts seconds, however many cores and however busy the machine.
  ToolOptions oneCore = options;
  oneCore.oneCore = true;
  options.oneCore = unsupportedOptions(oneCore).empty();
  const ToolRun run = runTool(folder_, {"hall.vsc.gz"}, "", options);
  ASSERT_TRUE(killed) << "the rewrite ended before it could be killed: " << run.out;
  EXPECT_EQ(run.status, KILLED_STATUS);
  EXPECT_EQ(readFileBytes(output), "earlier output");
  // Only the temporary file can be left, never a part under the final name.
  EXPECT_EQ(folderNames(), (std::vector<std::string>{
                               "hall.vsc.gz", "hall.vsc.gz.dds.vsc.gz",
                               "hall.vsc.gz.dds.vsc.gz.0.tmp"}));

  // The next run takes the next name and replaces the output.
  writeGzipFile(path("hall.vsc.gz"), sceneContent(1, {{"M", {"t.tga"}}}, "small"));
  EXPECT_EQ(runTool(folder_, {"hall.vsc.gz"}, "").status, 0);
  EXPECT_EQ(readGzipFile(output), sceneContent(1, {{"M", {"t.dds"}}}, "small"));
}

TEST_F(FaultTest, AFolderThatCannotBeWrittenKeepsEveryFile) {
  writeGzipFile(path("hall.vsc.gz"), sceneContent(2, {{"M", {"t.tga"}}}, "rest"));
  writeFileBytes(path("hall.vsc.gz.dds.vsc.gz"), "earlier output");
  writeTestImage(path("wall.png"), 16, 16);
  writeFileBytes(path("wall.dds"), "earlier texture");
  const std::filesystem::path bin = folder_ + "-bin";
  const ToolOptions options = unprivilegedOptions(folder_);
  SKIP_UNLESS_SUPPORTED(options);
  if (options.executable.empty()) {
    std::filesystem::remove_all(bin);
    GTEST_SKIP() << "the user nobody cannot reach " << folder_;
  }
  ASSERT_EQ(chmod(folder_.c_str(), 0555), 0);
  const ToolRun run = runTool(folder_, {"hall.vsc.gz", "wall.png"}, "n\nc\n", options);
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
  std::filesystem::remove_all(bin);

  EXPECT_EQ(run.out,
            "Found VintraskScene version 2.\n"
            "Writing to hall.vsc.gz.dds.vsc.gz\n"
            "File 'hall.vsc.gz.dds.vsc.gz' could not be written!\n"
            "File 'wall.png' could not be converted!\n"
            "Press Enter to Exit!\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(readFileBytes(path("hall.vsc.gz.dds.vsc.gz")), "earlier output");
  EXPECT_EQ(readFileBytes(path("wall.dds")), "earlier texture");
  EXPECT_EQ(folderNames(), (std::vector<std::string>{
                               "hall.vsc.gz", "hall.vsc.gz.dds.vsc.gz", "wall.dds",
                               "wall.png"}));
}

TEST_F(FaultTest, LengthsThatClaimGigabytesCostNoMemory) {
  SKIP_UNLESS_PEAKS_COUNT();
  writeGzipFile(path("baseline.vsc.gz"), sceneContent(1, {{"M", {"t.tga"}}}, "rest"));
  const long baseline = runTool(folder_, {"baseline.vsc.gz"}, "").peakKiB;
  ASSERT_GT(baseline, 0);

  const std::string fixed(68, '\0');
  const struct {
    const char* what;
    std::string table;
  } claims[] = {
      {"a 2 GiB material name", sceneInt(1) + sceneInt(2147483647) + std::string(60, 'n')},
      {"a 2 GiB texture name", sceneInt(1) + sceneInt(1) + "M" + fixed + sceneInt(1) +
                                   sceneInt(2147483647) + std::string(20, 't')},
      {"2^31 materials", sceneInt(2147483647) + sceneInt(1) + "M" + fixed + sceneInt(0)},
      {"2^31 textures", sceneInt(1) + sceneInt(1) + "M" + fixed + sceneInt(2147483647) +
                            sceneInt(1) + "a"},
  };
  for (const auto& claim : claims) {
    const std::string content = sceneHeader(1) + claim.table;
    ASSERT_LE(content.size(), 170u) << claim.what;
    writeGzipFile(path("claim.vsc.gz"), content);
    const ToolRun run = runTool(folder_, {"claim.vsc.gz"}, "");
    const std::vector<std::string> lines = linesOf(run.out);
    // The two report lines, the damaged line, the final prompt; a run that
    // printed fewer fails here rather than crashing the test.
    ASSERT_GE(lines.size(), 4u) << claim.what << ": " << run.out;
    EXPECT_EQ(lines[lines.size() - 2], "File 'claim.vsc.gz' is damaged!") << claim.what;
    EXPECT_LT(run.peakKiB - baseline, 2048) << claim.what << ": " << run.peakKiB
                                            << " KiB against " << baseline;
  }
}

TEST_F(FaultTest, AHugeTiffWhoseStripIsJunkCostsNoMoreThanTheStrip) {
  SKIP_UNLESS_PEAKS_COUNT();
  writeFileBytes(path("baseline.tif"), "II*\0 not a TIFF");
  const long baseline = runTool(folder_, {"baseline.tif"}, "").peakKiB;
  ASSERT_GT(baseline, 0);
  // 16384x16384 1-bit texels said to be LZW in one strip of 8 KiB of junk:
  // as much as LZW could make 32 MiB of, so that only decoding shows the
  // damage, and the page would be 1 GiB.
  TiffLayout layout;
  layout.photometric = 0;
  layout.bits = 1;
  layout.samples = 1;
  layout.compression = 5;
  layout.strip = std::string(8200, '\xFF');
  const std::string bytes = tiffBytes(layout, 16384, 16384, "");
  ASSERT_FALSE(bytes.empty());
  writeFileBytes(path("junk.tif"), bytes);
  const ToolRun run = runTool(folder_, {"junk.tif"}, "n\ny\n");
  EXPECT_EQ(run.out, "File 'junk.tif' could not be loaded!\nPress Enter to Exit!\n");
  EXPECT_LT(run.peakKiB - baseline, 8192) << run.peakKiB << " KiB against " << baseline;
}

TEST_F(FaultTest, AFloatDdsFourTimesItsTexelsIsNeverHeldWhole) {
  SKIP_UNLESS_PEAKS_COUNT();
  writeFileBytes(path("baseline.tif"), "II*\0 not a TIFF");
  const long baseline = runTool(folder_, {"baseline.tif"}, "").peakKiB;
  ASSERT_GT(baseline, 0);
  // 2048x2048 texels of four 32-bit floats: a file of 64 MiB for texels
  // of 16 MiB, read as the decode comes and given back behind it.
  const unsigned side = 2048;
  DdsFields fields;
  fields.width = fields.height = side;
  fields.formatFlags = 0x4;
  fields.fourCC = std::string("\x74\0\0\0", 4);  // D3DFMT_A32B32G32R32F
  const float texel[4] = {0.25f, 0.5f, 1.0f, 1.0f};
  std::string row;
  for (unsigned x = 0; x < side; ++x) row.append(reinterpret_cast<const char*>(texel), 16);
  {
    // Written a row at a time: the tool's run counts what this process held when it started it.
    std::ofstream file(path("light.dds"), std::ios::binary);
    file << ddsHeaderOf(fields);
    for (unsigned y = 0; y < side; ++y) file << row;
    ASSERT_TRUE(file.flush()) << "light.dds";
  }
  const ToolRun run = runTool(folder_, {"light.dds"}, "n\ny\n");
  EXPECT_EQ(run.status, 0) << run.out;
  // The DDS name of a DDS file is its own: DXT1 blocks replace the texels.
  EXPECT_EQ(readFileBytes(path("light.dds")).size(), 128u + side * side / 2);
  EXPECT_LT(run.peakKiB - baseline, 40 << 10) << run.peakKiB << " KiB against " << baseline;
}

TEST_F(FaultTest, MemoryThatRunsOutEndsTheRewriteWithItsLine) {
#ifdef VSC2DDS_SANITIZED
  GTEST_SKIP() << "sanitizers reserve more address space than the limit";
#endif
  // A name of 512 MiB that the scene really holds cannot be kept in 256 MiB.
  writeNameBomb(path("bomb.vsc.gz"), 512 << 20);
  writeFileBytes(path("bomb.vsc.gz.dds.vsc.gz"), "earlier output");
  ToolOptions options;
  options.addressSpaceLimit = 256L << 20;
  SKIP_UNLESS_SUPPORTED(options);
  const ToolRun run = runTool(folder_, {"bomb.vsc.gz"}, "", options);
  EXPECT_EQ(run.out,
            "Found VintraskScene version 1.\n"
            "Writing to bomb.vsc.gz.dds.vsc.gz\n"
            "File 'bomb.vsc.gz.dds.vsc.gz' could not be written!\n"
            "Press Enter to Exit!\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(readFileBytes(path("bomb.vsc.gz.dds.vsc.gz")), "earlier output");
  EXPECT_EQ(folderNames(),
            (std::vector<std::string>{"bomb.vsc.gz", "bomb.vsc.gz.dds.vsc.gz"}));
}

#ifndef _WIN32
namespace {

// True once a temporary file of a write in progress stands in `folder`.
bool temporaryFileIn(const std::string& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".tmp") return true;
  }
  return false;
}

}  // namespace
#endif

TEST_F(FaultTest, AnInterruptLeavesTheEarlierOutputAndNoTemporaryFile) {
  ToolOptions probe;
  SKIP_UNLESS_SUPPORTED(probe);
#ifdef _WIN32
  GTEST_SKIP() << "signals are POSIX's; the console's events are Windows'";
#else
  // A scene that rewrites for seconds, and a texture whose 64 MiB file is
  // written at the end.
  writeGzipFile(path("hall.vsc.gz"),
                sceneContent(1, {{"M", {"t.tga"}}}, meshLikeBytes(24 << 20, 8)));
  DdsFields fields;
  fields.flags = 0x81007;  // CAPS, HEIGHT, WIDTH, PIXELFORMAT, LINEARSIZE
  fields.width = fields.height = 8192;
  fields.pitch = 8192 * 8192;
  fields.mipmaps = 1;
  fields.formatFlags = 0x4;  // a FourCC
  fields.fourCC = "DXT5";
  std::string texture = ddsHeaderOf(fields);
  std::string blocks(std::size_t(8192) * 8192, '\0');
  unsigned state = 5;
  for (char& byte : blocks) {
    state = state * 1103515245 + 12345;
    byte = static_cast<char>(state >> 16);
  }
  texture += blocks;
  writeFileBytes(path("wall.tex"), texture);
  // The file the texture's run writes when nothing stops it.
  ASSERT_EQ(runTool(folder_, {"wall.tex"}, "n\nc\n").status, 0);
  const std::string written = readFileBytes(path("wall.dds"));
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const std::string what = "signal " + std::to_string(signal);
    bool interrupted = false;
    ToolOptions options;
    options.killSignal = signal;
    options.killWhen = [&] {
      interrupted = interrupted || temporaryFileIn(folder_);
      return interrupted;
    };
    // The scene is written as it is read for seconds on one processor:
    // the signal comes while its temporary file is there.
    options.oneCore = true;
    writeFileBytes(path("hall.vsc.gz.dds.vsc.gz"), "earlier output");
    ToolRun run = runTool(folder_, {"hall.vsc.gz"}, "", options);
    ASSERT_TRUE(interrupted) << "hall.vsc.gz, " << what << " ended before its temporary file showed";
    EXPECT_EQ(run.status, 128 + signal) << "hall.vsc.gz, " << what;
    EXPECT_EQ(readFileBytes(path("hall.vsc.gz.dds.vsc.gz")), "earlier output") << "hall.vsc.gz, " << what;
    EXPECT_FALSE(temporaryFileIn(folder_)) << "hall.vsc.gz, " << what << " left its temporary file";

    // The texture's file is written from memory in a few tens of
    // milliseconds, which a loaded machine can let pass before the signal
    // comes: then the run ends as it would have, its file whole. Either
    // way there is never a part of a file, nor a temporary one.
    interrupted = false;
    options.oneCore = false;
    writeFileBytes(path("wall.dds"), "earlier output");
    run = runTool(folder_, {"wall.tex"}, "n\nc\n", options);
    const std::string output = readFileBytes(path("wall.dds"));
    if (output == "earlier output") {
      EXPECT_TRUE(interrupted) << "wall.tex, " << what;
      EXPECT_EQ(run.status, 128 + signal) << "wall.tex, " << what;
    } else {
      EXPECT_TRUE(output == written) << "wall.tex, " << what << ": " << output.size() << " bytes";
      EXPECT_TRUE(run.status == 0 || run.status == 128 + signal) << "wall.tex, " << what << ": " << run.status;
    }
    EXPECT_FALSE(temporaryFileIn(folder_)) << "wall.tex, " << what << " left its temporary file";
  }
#endif
}
