// The layout of an OpenEXR file as its check reads it through tinyexr: the size of its data window.
#ifndef VSC2DDS_FORMAT_EXR_LAYOUT_H_
#define VSC2DDS_FORMAT_EXR_LAYOUT_H_

struct ExrLayout {
  unsigned width = 0;  // of the data window
  unsigned height = 0;
  bool grey = false;  // one channel, whatever its name
};

#endif  // VSC2DDS_FORMAT_EXR_LAYOUT_H_
