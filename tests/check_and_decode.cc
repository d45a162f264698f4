// Test helper: a file through the tool's type detection, its check and its format's own decode, as the load takes it.
#include "check_and_decode.h"

#include <utility>

bool checkAndDecode(const std::string& name, const std::string& file, ImageType type,
                    RgbaImage& image) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  CheckedImage checked;
  if (imageTypeOf(name, bytes, file.size()) != type ||
      !checkImage(type, bytes, file.size(), checked)) {
    return false;
  }
  LoadedImage loaded;
  const OwnDecode own = imageFormatOf(type)->decode({bytes, file.size(), checked, false, nullptr, nullptr}, loaded);
  // A whole level, or one decoded row by row into the loaded texels.
  if (!loaded.decoded.empty()) image = std::move(loaded.decoded[0]);
  if (loaded.decoded.empty() && loaded.faces.size() == 1) {
    readRows(loaded.faces[0], 0, loaded.faces[0].height, image);
  }
  return own == OwnDecode::Decoded && loaded.decoded.size() + loaded.faces.size() == 1;
}
