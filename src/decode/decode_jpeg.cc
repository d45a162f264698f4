// JPEG files of three components decoded by the tool through libjpeg, rows as they come, with the texels DevIL's loader gives.
#include "decode/decode_jpeg.h"

#include "decode/jpeg_decoder.h"

namespace {

// libjpeg hands out a few rows a call where its sampling lets it; the
// texels are the same however many are asked for.
const JDIMENSION ROWS_A_CALL = 16;

// Works out the output's layout; false where libjpeg refuses the header.
bool readLayout(JpegDecoder& decoder) {
  if (setjmp(decoder.error.back) != 0) return false;
  jpeg_calc_output_dimensions(&decoder.info);
  return true;
}

// Decodes every row into `texels`, telling `rows` of them, and ends the
// decode as DevIL's loader does.
bool readRows(JpegDecoder& decoder, unsigned char* texels, DecodedRows* rows) {
  if (setjmp(decoder.error.back) != 0) return false;
  jpeg_decompress_struct& info = decoder.info;
  if (!jpeg_start_decompress(&info)) return false;
  const std::size_t rowBytes = std::size_t(info.output_width) * 3;
  while (info.output_scanline < info.output_height) {
    const JDIMENSION left = info.output_height - info.output_scanline;
    const JDIMENSION count = left < ROWS_A_CALL ? left : ROWS_A_CALL;
    JSAMPROW at[ROWS_A_CALL];
    for (JDIMENSION k = 0; k < count; ++k) {
      at[k] = texels + std::size_t(info.output_scanline + k) * rowBytes;
    }
    if (jpeg_read_scanlines(&info, at, count) == 0) return false;
    if (rows != nullptr) rows->rowsDecoded(info.output_scanline);
  }
  return jpeg_finish_decompress(&info) != FALSE;
}

}  // namespace

OwnDecode decodeJpeg(const unsigned char* bytes, std::size_t size, UninitializedBytes& texels,
                     LevelView& view, DecodedRows* rows) {
  texels.clear();
  JpegDecoder decoder(false);
  if (!readJpegHeader(decoder, bytes, size) || !readLayout(decoder)) return OwnDecode::Failed;
  const jpeg_decompress_struct& info = decoder.info;
  if (info.out_color_space != JCS_RGB || info.output_components != 3 ||
      info.output_width != info.image_width || info.output_height != info.image_height) {
    return OwnDecode::NotHere;
  }
  return decodeRowsInto(info.output_width, info.output_height, ByteLayout{3, 0, 1, 2, false}, texels,
                        view, rows, [&](unsigned char* at, DecodedRows* told) { return readRows(decoder, at, told); });
}
