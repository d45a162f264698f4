// The decodes the tool makes itself where it can and leaves to DevIL where not: how they end, and the step they share.
#include "decode/own_decode.h"

namespace {

// Tells `rows`, where given, that the decode is done when it goes out of
// scope, however the decode ends.
struct TellDoneAtEnd {
  DecodedRows* rows;
  ~TellDoneAtEnd() {
    if (rows != nullptr) rows->done();
  }
};

// Passes on the rows a decode tells of where they rise; decodeRowsInto
// tells the start and the end itself.
class RisingRows : public DecodedRows {
 public:
  explicit RisingRows(DecodedRows& next) : next_(next) {}
  void started(const LevelView&) override {}
  void rowsDecoded(unsigned rows) override {
    if (rows <= told_) return;
    told_ = rows;
    next_.rowsDecoded(rows);
  }
  void done() override {}

 private:
  DecodedRows& next_;
  unsigned told_ = 0;
};

}  // namespace

OwnDecode decodeRowsInto(unsigned width, unsigned height, const ByteLayout& layout,
                         UninitializedBytes& texels, LevelView& view, DecodedRows* rows,
                         const std::function<bool(unsigned char*, DecodedRows*)>& readRows) {
  texels.resize(std::size_t(width) * height * layout.channels);
  view = LevelView();
  view.texels = texels.data();
  view.width = width;
  view.height = height;
  view.layout = layout;
  if (rows != nullptr) rows->started(view);
  bool decoded = false;
  {
    const TellDoneAtEnd tell{rows};
    if (rows == nullptr) {
      decoded = readRows(texels.data(), nullptr);
    } else {
      RisingRows told(*rows);
      decoded = readRows(texels.data(), &told);
      if (decoded) told.rowsDecoded(height);
    }
  }
  if (decoded) return OwnDecode::Decoded;
  texels = UninitializedBytes();
  view = LevelView();
  return OwnDecode::Failed;
}
