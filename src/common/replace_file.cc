// Safe replacement of files: new content is written to a temporary file beside
// its target and renamed over the target only once it is complete.
#include "common/replace_file.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <utility>

#include "common/files.h"
#include "common/interrupt.h"

namespace {

// The first names are tried in order, so that a folder normally shows
// target.0.tmp; past them names are drawn at random from 2^32, so that no
// number of leftovers of killed runs can take all the names a run tries.
const unsigned ORDERED_ATTEMPTS = 10;
const unsigned TEMPORARY_ATTEMPTS = 100;

std::string temporaryName(const std::string& target, unsigned attempt, std::mt19937& random) {
  const unsigned long number = attempt < ORDERED_ATTEMPTS ? attempt : random();
  return target + "." + std::to_string(number) + ".tmp";
}

std::mt19937 seededRandom() {
  std::random_device device;
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  std::seed_seq seed{device(), device(), static_cast<unsigned>(now),
                     static_cast<unsigned>(now >> 32)};
  return std::mt19937(seed);
}

}  // namespace

PendingFile::PendingFile(std::string target,
                         const std::function<bool(const std::string&)>& create)
    : target_(std::move(target)) {
  std::mt19937 random = seededRandom();
  for (unsigned attempt = 0; attempt < TEMPORARY_ATTEMPTS; ++attempt) {
    const std::string name = temporaryName(target_, attempt, random);
    errno = 0;
    // An interrupt waits until the new file is named for it; where it
    // cannot be held back, the file is not named (an interrupt then leaves
    // it, under its temporary name).
    const bool held = holdInterrupts();
    const bool created = create(name);
    const int error = errno;
    if (created && held) setInterruptedFile(name);
    releaseInterrupts();
    if (created) {
      temporary_ = name;
      return;
    }
    if (error != EEXIST) return;
  }
}

PendingFile::~PendingFile() {
  // Errors are ignored: the file is never seen under the target's name.
  if (!temporary_.empty()) {
    const bool held = holdInterrupts();
    removeFile(temporary_);
    if (held) setInterruptedFile("");
    releaseInterrupts();
  }
}

bool PendingFile::commit() {
  if (temporary_.empty()) return false;
  // Renamed, the file is the target: no interrupt may remove it then.
  const bool held = holdInterrupts();
  const bool renamed = renameReplacing(temporary_, target_);
  if (renamed && held) setInterruptedFile("");
  releaseInterrupts();
  if (!renamed) return false;
  temporary_.clear();
  return true;
}

bool writeFileReplacing(const std::string& target, const void* data,
                        std::size_t size) {
  FILE* file = nullptr;
  PendingFile pending(target, [&file](const std::string& name) {
    file = createExclusively(name);
    return file != nullptr;
  });
  if (!pending.created()) return false;
  bool written = std::fwrite(data, 1, size, file) == size;
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  return written && pending.commit();
}
