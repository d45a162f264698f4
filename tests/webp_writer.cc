// Test helper: WebP files, still ones encoded losslessly by libwebp and animations put together chunk by chunk.
#include "webp_writer.h"

#include <webp/encode.h>

#include "byte_writer.h"

namespace {

std::string chunk(const std::string& fourCC, const std::string& payload) {
  std::string b = fourCC;
  appendLittleEndian(b, payload.size(), 4);
  b += payload;
  if (payload.size() % 2 != 0) b += '\0';
  return b;
}

std::string riff(const std::string& chunks) {
  std::string b = "RIFF";
  appendLittleEndian(b, 4 + chunks.size(), 4);
  return b + "WEBP" + chunks;
}

}  // namespace

std::string losslessWebp(unsigned width, unsigned height, const std::vector<unsigned char>& rgba) {
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return "";
  config.lossless = 1;
  config.exact = 1;  // keep the colour of transparent texels
  picture.use_argb = 1;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  std::string bytes;
  if (WebPPictureImportRGBA(&picture, rgba.data(), static_cast<int>(width * 4)) &&
      WebPEncode(&config, &picture)) {
    bytes.assign(reinterpret_cast<const char*>(writer.mem), writer.size);
  }
  WebPPictureFree(&picture);
  WebPMemoryWriterClear(&writer);
  return bytes;
}

std::string animatedWebp(unsigned width, unsigned height, const std::vector<WebpFrame>& frames) {
  // VP8X: animation and alpha, then the canvas's width - 1 and height - 1.
  std::string vp8x;
  appendLittleEndian(vp8x, 0x12, 4);
  appendLittleEndian(vp8x, width - 1, 3);
  appendLittleEndian(vp8x, height - 1, 3);
  std::string anim;
  appendLittleEndian(anim, 0, 4);  // background colour
  appendLittleEndian(anim, 0, 2);  // loop for ever
  std::string chunks = chunk("VP8X", vp8x) + chunk("ANIM", anim);
  for (const WebpFrame& frame : frames) {
    // The frame's own still image, without its RIFF header: its VP8L chunk.
    const std::string still = losslessWebp(frame.width, frame.height, frame.rgba);
    std::string anmf;
    appendLittleEndian(anmf, frame.x / 2, 3);
    appendLittleEndian(anmf, frame.y / 2, 3);
    appendLittleEndian(anmf, frame.width - 1, 3);
    appendLittleEndian(anmf, frame.height - 1, 3);
    appendLittleEndian(anmf, 100, 3);  // duration
    anmf += static_cast<char>(frame.blend ? 0 : 2);  // bit 1: do not blend
    chunks += chunk("ANMF", anmf + still.substr(12));
  }
  return riff(chunks);
}
