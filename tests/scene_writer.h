// Test scene writer: the decompressed bytes of Vintrask scenes, field by field.
#ifndef VSC2DDS_TESTS_SCENE_WRITER_H_
#define VSC2DDS_TESTS_SCENE_WRITER_H_

#include <cstdint>
#include <string>
#include <vector>

// One material record. Names are stored bytes: they may hold zero bytes.
// The opaque blocks are filled from `seed`, so that a misplaced copy shows.
struct TestMaterial {
  std::string name;
  std::vector<std::string> textures;
  unsigned char flag1 = 0;  // version 2 only
  unsigned char flag2 = 0;  // version 2 only
  unsigned char seed = 0;
};

std::string sceneInt(std::int32_t value);
// The signature and the version.
std::string sceneHeader(std::int32_t version);
// One material record of a version 1 or 2 table.
std::string materialRecord(int version, const TestMaterial& material);
// A material table of version 1 or 2, with its count.
std::string materialTable(int version, const std::vector<TestMaterial>& materials);
// A whole scene: header, table (versions 1 and 2 only) and remainder.
std::string sceneContent(int version, const std::vector<TestMaterial>& materials,
                         const std::string& remainder);
// Bytes that look like mesh data: floats and indices, hard to compress.
std::string meshLikeBytes(std::size_t size, unsigned seed);

#endif  // VSC2DDS_TESTS_SCENE_WRITER_H_
