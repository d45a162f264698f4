// stb_dxt's implementation, compiled here wherever no stb library provides it (stb is header-only on Windows).
// stb_dxt.h uses memcpy and memset without including <string.h> itself.
#include <cstring>

#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>
