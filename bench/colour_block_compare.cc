/*
 * Compares three colour block encoders on the same 4x4 blocks of each image: stb_dxt,
 * encodeColourBlock and libsquish's cluster fit. The first argument chooses DXT1 with its
 * three-colour mode (nonzero) or four colours (0); the others are images, with one printed line
 * for each that loads. The blocks are gathered before the clock starts and decoded for their
 * errors after it stops, so the times cover encoding alone.
 */
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include <string>
#include <squish.h>
#include <stb_dxt.h>
#include "bc/colour_block.h"

#include <stb_image.h>
static double err(const unsigned char* src, const unsigned char* block, int flags = squish::kDxt1) {
  unsigned char d[64]; squish::Decompress(d, block, flags);
  double e = 0; for (int i = 0; i < 16; ++i) for (int c = 0; c < 3; ++c) { double x = d[i*4+c] - src[i*4+c]; e += x*x; } return e; }
int main(int argc, char** argv) {
  int three = atoi(argv[1]);
  for (int a = 2; a < argc; ++a) {
    int w, h, n; unsigned char* px = stbi_load(argv[a], &w, &h, &n, 4); if (!px) continue;
    std::vector<std::vector<unsigned char>> blocks;
    // Only whole blocks are taken: a width of 10 gives two across and leaves the last two columns
    // out.
    for (int by = 0; by + 4 <= h; by += 4) for (int bx = 0; bx + 4 <= w; bx += 4) {
      std::vector<unsigned char> b(64); for (int y = 0; y < 4; ++y) memcpy(&b[y*16], px + ((by+y)*w + bx)*4, 16);
      // Opaque alpha keeps the comparison to colour, as libsquish's DXT1 would otherwise make
      // texels of low alpha transparent.
      for (int i = 0; i < 16; ++i) b[i*4+3] = 255; blocks.push_back(b); }
    // Cluster fit gets 16 bytes a block because DXT5 adds an alpha half; in DXT1 mode only the
    // first 8 of each slot are written.
    std::vector<unsigned char> out(8 * blocks.size()), o2(8*blocks.size()), o3(16*blocks.size());
    auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < blocks.size(); ++i) stb_compress_dxt_block(&out[i*8], blocks[i].data(), 0, STB_DXT_HIGHQUAL);
    auto t1 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < blocks.size(); ++i) encodeColourBlock(blocks[i].data(), three, &o2[i*8]);
    auto t2 = std::chrono::steady_clock::now();
    // Cluster fit is slow, so it gets at most 70000 blocks. NOSQUISH leaves one rather than none,
    // since `sq` is a divisor below.
    size_t sq = getenv("NOSQUISH") ? 1 : (blocks.size() > 70000 ? 70000 : blocks.size());
    for (size_t i = 0; i < sq; ++i) squish::Compress(blocks[i].data(), &o3[i*16], (three ? squish::kDxt1 : squish::kDxt5) | squish::kColourClusterFit);
    auto t3 = std::chrono::steady_clock::now();
    double es = 0, eo = 0, eq = 0, eqs = 0, eqo = 0; int worse = 0;
    // `eqs` sums stb's errors over the cluster-fitted blocks only, so that those two are compared
    // on the same blocks.
    for (size_t i = 0; i < blocks.size(); ++i) { double a1 = err(blocks[i].data(), &out[i*8]), a2 = err(blocks[i].data(), &o2[i*8]); es += a1; eo += a2; if (a2 > a1) ++worse;
      if (i < sq) { eq += three ? err(blocks[i].data(), &o3[i*16]) : err(blocks[i].data(), &o3[i*16], squish::kDxt5); eqs += a1; eqo += a2; } }
    // A block has 16 texels of 3 channels, 48 values.
    double cnt = blocks.size() * 48.0, cq = sq * 48.0;
    auto ps = [](double e, double c) { return 10 * log10(255.0*255*c/e); };
    double ts = std::chrono::duration<double>(t1-t0).count(), to = std::chrono::duration<double>(t2-t1).count(), tq = std::chrono::duration<double>(t3-t2).count();
    // Ours and cluster fit are printed as dB above stb, so a positive figure means less error.
    // Cluster fit's time is compared per block, as it may have run on fewer.
    printf("%-40s stb %.3f ours %+.3f squish %+.3f (on its %zu) | time ours/stb %.2f squish/stb %.1f | worse blocks %d of %zu\n", argv[a] + std::string(argv[a]).rfind('/') + 1, ps(es,cnt), ps(eo,cnt)-ps(es,cnt), ps(eq,cq)-ps(eqs,cq), sq, to/ts, (tq/sq)/(ts/blocks.size()), worse, blocks.size());
    stbi_image_free(px);
  }
}
