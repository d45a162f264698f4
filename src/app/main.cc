// vsc2dds: rewrites Vintrask scenes for DDS textures and converts the images dropped onto it to DDS.
#include "app/driver.h"

int main(int argc, char** argv) { return runCommandLine(argc, argv); }
