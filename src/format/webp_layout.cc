// The layout of a WebP file as its check reads it through libwebp: its canvas and whether it is an animation; the WebP check, through libwebp: a RIFF container whose features libwebp reads, both sides, and an animation whose frames libwebp's demuxer finds whole.
#include "format/webp_layout.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include "format/declared_bytes.h"
#include "format/texture_side.h"

bool checkWebp(const unsigned char* bytes, std::size_t size, WebpLayout& layout) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes, size, &features) != VP8_STATUS_OK ||
      !sidesFit(static_cast<unsigned>(features.width), static_cast<unsigned>(features.height))) {
    return false;
  }
  layout.width = static_cast<unsigned>(features.width);
  layout.height = static_cast<unsigned>(features.height);
  layout.animated = features.has_animation != 0;
  // The image, or an animation's canvas, which its first frame may cover
  // only a corner of.
  if (!declaredFits(std::uint64_t(layout.width) * layout.height * 4, size, WEBP_MOST_EXPANSION)) {
    return false;
  }
  if (!layout.animated) return true;
  // An animation's chunks, every frame's among them, all within the file,
  // and its first frame within the canvas.
  const WebPData data{bytes, size};
  WebPDemuxer* demuxer = WebPDemux(&data);
  if (demuxer == nullptr) return false;
  WebPIterator frame{};
  bool sound = WebPDemuxGetI(demuxer, WEBP_FF_FRAME_COUNT) >= 1 &&
               WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_WIDTH) == layout.width &&
               WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_HEIGHT) == layout.height &&
               WebPDemuxGetFrame(demuxer, 1, &frame) != 0;
  if (sound) {
    sound = frame.x_offset >= 0 && frame.y_offset >= 0 && frame.width > 0 && frame.height > 0 &&
            unsigned(frame.x_offset) + unsigned(frame.width) <= layout.width &&
            unsigned(frame.y_offset) + unsigned(frame.height) <= layout.height;
    layout.first = {unsigned(frame.x_offset), unsigned(frame.y_offset), unsigned(frame.width),
                    unsigned(frame.height), std::size_t(frame.fragment.bytes - bytes),
                    frame.fragment.size};
    WebPDemuxReleaseIterator(&frame);
  }
  WebPDemuxDelete(demuxer);
  return sound;
}
