// Test helper: DevIL 1.7.8's known leak of a cube map's face chains kept out of LeakSanitizer's report.
#ifndef VSC2DDS_TESTS_DEVIL_LEAKS_H_
#define VSC2DDS_TESTS_DEVIL_LEAKS_H_

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VSC2DDS_WITH_LSAN 1
#endif
#endif
#ifdef VSC2DDS_WITH_LSAN
#include <sanitizer/lsan_interface.h>
#endif

// While one lives, LeakSanitizer does not count what is allocated: DevIL's
// DDS loader never frees the mipmap chains of a cube map's faces. The tool
// itself gives DevIL the top levels alone; tests that read chains back
// need DevIL's own loader.
class DevilLeaksIgnored {
 public:
  DevilLeaksIgnored() {
#ifdef VSC2DDS_WITH_LSAN
    __lsan_disable();
#endif
  }
  ~DevilLeaksIgnored() {
#ifdef VSC2DDS_WITH_LSAN
    __lsan_enable();
#endif
  }
  DevilLeaksIgnored(const DevilLeaksIgnored&) = delete;
  DevilLeaksIgnored& operator=(const DevilLeaksIgnored&) = delete;
};

#endif  // VSC2DDS_TESTS_DEVIL_LEAKS_H_
