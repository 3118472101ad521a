#pragma once
#include <functional>
#include <string>

#include "game/promo/utils/JobThread.h"
#include "platform/files/LocalFiles.h"
#include "runtime/display/BitmapData.h"

namespace game {

// Writes the catalogue's cache files on a thread of its own, in the order they were asked
// for, each whole (atomically, with the folders it needs), so that no encoding or disk
// wait falls on the event thread. A file that cannot be written is skipped (the catalogue
// goes on from memory) and the reason handed to `failed` on the event thread. After each
// write the cache folder the file is in is trimmed to its bound (platform/files/CacheFolder.h),
// what was removed traced on the event thread. Whatever is still queued when the program
// ends is written first.
class CacheWriter {
 public:
  using Failed = std::function<void(const std::string& why)>;
  static CacheWriter& instance();

  void writeUtfString(platform::LocalFile file, std::string text, Failed failed = {});
  // A copy of the bitmap is taken now; it is encoded as PNG on the writer's thread.
  void writePng(platform::LocalFile file, const runtime::BitmapData& bitmap, Failed failed = {});
  // Trims the cache folder `root` to its bound, in turn with the writes.
  void trim(std::string root);
  // Waits until everything asked for so far is written.
  void flush();

 private:
  CacheWriter() = default;
  void post(std::function<void()> job) { m_thread.post(std::move(job)); }

  JobThread m_thread;
};

}  // namespace game
