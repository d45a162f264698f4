// The command-line driver: each argument is tested, sniffed and handed to the scene rewriter or the texture converter.
#ifndef VSC2DDS_APP_DRIVER_H_
#define VSC2DDS_APP_DRIVER_H_

#include <string>

const unsigned SNIFF_LENGTH = 10;
extern const char SCENE_OUTPUT_SUFFIX[];

// Handles one command-line argument: reports a path that does not exist or
// cannot be read, rewrites a gzip file as a scene and converts anything else
// as an image. Every outcome is reported on the console.
void handleArgument(std::string path);

// Runs the tool on its command line. Returns the exit status: -1 without a
// file argument, 0 once every argument was handled and the user was waited
// for.
int runCommandLine(int argc, char** argv);

#endif  // VSC2DDS_APP_DRIVER_H_
