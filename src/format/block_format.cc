// The block formats of DDS files, each fact of them once: FourCC, DXGI codes, the bytes of a block and the blocks across a side.
#include "format/block_format.h"

namespace {

using namespace dds;

struct BlockFormatFacts {
  BlockFormat format;
  const char* fourCC;     // as the tool writes it, or null for a format only DX10 files hold
  const char* alias;      // another FourCC for the same blocks, or null
  std::uint32_t dxgi;     // the DXGI format
  std::uint32_t dxgiSrgb; // its sRGB form, or 0
  std::size_t blockBytes;
};

const BlockFormatFacts FACTS[] = {
    {BlockFormat::Dxt1, "DXT1", nullptr, DXGI_BC1_UNORM, DXGI_BC1_UNORM_SRGB, 8},
    {BlockFormat::Dxt3, "DXT3", nullptr, DXGI_BC2_UNORM, DXGI_BC2_UNORM_SRGB, 16},
    {BlockFormat::Dxt5, "DXT5", nullptr, DXGI_BC3_UNORM, DXGI_BC3_UNORM_SRGB, 16},
    {BlockFormat::Bc4, "ATI1", "BC4U", DXGI_BC4_UNORM, 0, 8},
    {BlockFormat::Bc5, "ATI2", "BC5U", DXGI_BC5_UNORM, 0, 16},
    {BlockFormat::Bc7, nullptr, nullptr, DXGI_BC7_UNORM, DXGI_BC7_UNORM_SRGB, 16},
    {BlockFormat::Bc6hUnsigned, nullptr, nullptr, DXGI_BC6H_UF16, 0, 16},
    {BlockFormat::Bc6hSigned, nullptr, nullptr, DXGI_BC6H_SF16, 0, 16},
};

const BlockFormatFacts& factsOf(BlockFormat format) {
  for (const BlockFormatFacts& facts : FACTS) {
    if (facts.format == format) return facts;
  }
  return FACTS[0];  // every format has its row
}

}  // namespace

BlockFormat blockFormatOf(DxtFormat format) {
  switch (format) {
    case DxtFormat::Dxt1: return BlockFormat::Dxt1;
    case DxtFormat::Dxt3: return BlockFormat::Dxt3;
    case DxtFormat::Dxt5: break;
  }
  return BlockFormat::Dxt5;
}

std::size_t blockBytesOf(BlockFormat format) { return factsOf(format).blockBytes; }

std::uint32_t fourCCOf(BlockFormat format) {
  const char* code = factsOf(format).fourCC;
  return code != nullptr ? fourCC(code) : fourCC("DX10");
}

bool blockFormatOfFourCC(std::uint32_t code, BlockFormat& format) {
  for (const BlockFormatFacts& facts : FACTS) {
    if ((facts.fourCC != nullptr && code == fourCC(facts.fourCC)) ||
        (facts.alias != nullptr && code == fourCC(facts.alias))) {
      format = facts.format;
      return true;
    }
  }
  return false;
}

bool blockFormatOfDxgi(std::uint32_t code, BlockFormat& format) {
  for (const BlockFormatFacts& facts : FACTS) {
    if (code == facts.dxgi || (facts.dxgiSrgb != 0 && code == facts.dxgiSrgb)) {
      format = facts.format;
      return true;
    }
  }
  return false;
}
