// Material tables of version 1 and 2 scenes, copied with every texture name turned into its DDS name.
#ifndef VSC2DDS_SCENE_MATERIALS_H_
#define VSC2DDS_SCENE_MATERIALS_H_

#include "scene/scene_stream.h"

// Copies a version 1 material table from `in`, which stands just after the
// version, to `out`, rewriting each texture record with its DDS name and
// printing one line per texture. Stops at the first failure of either
// stream; a negative name length or the end of the data inside the table
// marks `in` failed.
void rewriteMaterialsV1(SceneStream& in, SceneStream& out);

// The same for a version 2 material table.
void rewriteMaterialsV2(SceneStream& in, SceneStream& out);

#endif  // VSC2DDS_SCENE_MATERIALS_H_
