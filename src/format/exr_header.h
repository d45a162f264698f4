// An OpenEXR file's header as tinyexr parses it, held while it is read and freed with its holder; the OpenEXR check through tinyexr: one part of scanlines or of tiles of one level, a compression tinyexr reads, channels it makes RGBA of, and no more samples than the stored bytes can make.
#ifndef VSC2DDS_FORMAT_EXR_HEADER_H_
#define VSC2DDS_FORMAT_EXR_HEADER_H_

#include <cstddef>

#include <tinyexr.h>

class ExrHeader {
 public:
  // Parses the header of the `size` bytes at `bytes`. parsed() is false
  // where tinyexr refuses it, where the file has several parts or deep
  // samples, and where tinyexr would assert on it (a "tiles" attribute of
  // another size, a "type" at odds with the tiles), which it is never given.
  ExrHeader(const unsigned char* bytes, std::size_t size);
  ~ExrHeader();
  ExrHeader(const ExrHeader&) = delete;
  ExrHeader& operator=(const ExrHeader&) = delete;

  bool parsed() const { return parsed_; }
  EXRHeader& get() { return header_; }
  const EXRHeader& get() const { return header_; }

 private:
  EXRHeader header_;
  bool parsed_ = false;
};

#endif  // VSC2DDS_FORMAT_EXR_HEADER_H_
