// How a decode that the tool makes itself where it can, and leaves to DevIL where not, ended.
#ifndef VSC2DDS_DECODE_OWN_DECODE_H_
#define VSC2DDS_DECODE_OWN_DECODE_H_

enum class OwnDecode {
  Decoded,
  NotHere,  // another layout: DevIL decodes it
  Failed,   // the library refused the file
};

#endif  // VSC2DDS_DECODE_OWN_DECODE_H_
