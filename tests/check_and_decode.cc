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
  const OwnDecode own = imageFormatOf(type)->decode({bytes, file.size(), checked, false, nullptr}, loaded);
  if (!loaded.decoded.empty()) image = std::move(loaded.decoded[0]);
  return own == OwnDecode::Decoded && loaded.decoded.size() == 1;
}
