// Tests of the DDS name rule and the file-name part of a path.
#include "common/path_name.h"

#include <gtest/gtest.h>

// Each test runs a table of paths through one function and compares the results with exact
// strings. The paths are only text, so no file needs to exist. A mismatch prints its input and the
// loop goes on, so one run reports every failing row.
TEST(PathNameTest, DdsNameReplacesOnlyTheFileNamesExtension) {
  struct Case {
    const char* name;
    const char* dds;
  };
  // For "archive.tar.png" the backward scan stops at the "." at index 11, so 11 bytes stay before
  // ".dds". Both "" and ".hidden" keep 0 bytes, leaving ".dds" alone.
  const Case cases[] = {
      {"maps/stone.tga", "maps/stone.dds"},
      {"a.b.tga", "a.b.dds"},
      {"archive.tar.png", "archive.tar.dds"},
      {"brick", "brick.dds"},
      {"stone.", "stone.dds"},
      {"", ".dds"},
      {"BRICK.TGA", "BRICK.dds"},
      {"wall.dds", "wall.dds"},
      {".hidden", ".dds"},
      // A "." in a directory name never counts.
      {"maps.old/brick", "maps.old/brick.dds"},
      {"../maps/brick", "../maps/brick.dds"},
      {"textures.old\\wall", "textures.old\\wall.dds"},
      {"textures\\wall.png", "textures\\wall.dds"},
      {"a.b/c.d\\e", "a.b/c.d\\e.dds"},
      {"dir/", "dir/.dds"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ddsName(c.name), c.dds) << "name '" << c.name << "'";
  }
}

TEST(PathNameTest, FileNamePartFollowsTheLastSeparatorOfEitherKind) {
  struct Case {
    const char* path;
    const char* part;
  };
  // The mixed rows come in both orders, since whichever separator is last must win. "dir/" ends in
  // one, so nothing remains.
  const Case cases[] = {
      {"textures\\wall.png", "wall.png"},
      {"textures/wall.tga", "wall.tga"},
      {"textures\\maps/wall.tga", "wall.tga"},
      {"textures/maps\\wall.tga", "wall.tga"},
      {"wall.png", "wall.png"},
      {"dir/", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileNamePart(c.path), c.part) << "path '" << c.path << "'";
  }
}

TEST(PathNameTest, LowerNamePartsSplitTheFileNameAtItsLastDot) {
  struct Case {
    const char* path;
    const char* stem;
    const char* extension;
  };
  // "icon." keeps its bare dot as the extension, unlike "README", which has none; the dot in
  // "maps.v2" is gone before the split.
  const Case cases[] = {
      {"Maps.v2/Wall_N.TGA", "wall_n", ".tga"},
      {"maps\\rock.detail.Png", "rock.detail", ".png"},
      {"maps.v2/README", "readme", ""},
      {"icon.", "icon", "."},
  };
  for (const Case& c : cases) {
    const LowerNameParts parts = lowerNameParts(c.path);
    EXPECT_EQ(parts.stem, c.stem) << "path '" << c.path << "'";
    EXPECT_EQ(parts.extension, c.extension) << "path '" << c.path << "'";
  }
}
