// Scene generator for the benchmark: version 2 scenes of a given size, heavy in remainder or in table.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <zlib.h>

#include "scene_writer.h"

namespace {

// Writes a gzip scene from a version 2 header, a table of numbered materials and mesh-like filler.
// Each piece passes through put, whose first failure stops the loops, while a running count of
// uncompressed bytes decides how much filler is still needed.
bool put(gzFile file, const std::string& bytes) {
  return bytes.empty() ||
         gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())) ==
             static_cast<int>(bytes.size());
}

// The result depends on index alone, so runs are repeatable: index 7 gives material_000007, flag1
// 1, flag2 0 and seed 7. The seed repeats after 256 materials.
TestMaterial benchMaterial(long index) {
  char name[32];
  std::snprintf(name, sizeof name, "material_%06ld", index);
  TestMaterial material;
  material.name = name;
  for (const char* kind : {"diffuse", "normal", "specular", "detail"}) {
    char texture[96];
    std::snprintf(texture, sizeof texture, "textures/%s/m%06ld_%s.tga", kind, index, kind);
    material.textures.push_back(texture);
  }
  material.flag1 = static_cast<unsigned char>(index % 2);
  material.flag2 = static_cast<unsigned char>(index % 3 == 0);
  material.seed = static_cast<unsigned char>(index);
  return material;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s OUT.vsc.gz remainder|table MATERIALS MEGABYTES\n", argv[0]);
    return 2;
  }
  const long materials = std::atol(argv[3]);
  const long total = std::atol(argv[4]) << 20;
  gzFile file = gzopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  long size = 0;
  bool ok = put(file, sceneHeader(2) + sceneInt(static_cast<std::int32_t>(materials)));
  size += 21;
  for (long index = 0; ok && index < materials; ++index) {
    const std::string record = materialRecord(2, benchMaterial(index));
    ok = put(file, record);
    size += static_cast<long>(record.size());
  }
  // Mesh-like floats and indices fill the rest, a megabyte at a time.
  for (unsigned chunk = 0; ok && size < total; ++chunk) {
    // The last piece is cut to what remains; a table that already reaches the total gets no
    // filler.
    const std::string mesh = meshLikeBytes(std::min<long>(total - size, 1 << 20), chunk);
    ok = put(file, mesh);
    size += static_cast<long>(mesh.size());
  }
  // gzclose comes first in the test so that it runs even after a failed put; it also flushes the
  // last compressed data.
  if (gzclose(file) != Z_OK || !ok) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  std::printf("%ld\n", size);
  return 0;
}
