#include "game/promo/utils/CacheWriter.h"

#include <cairo.h>

#include <cstdlib>
#include <memory>

#include "platform/files/CacheFolder.h"
#include "platform/image/ImageCodec.h"
#include "runtime/core/EventLoop.h"
#include "runtime/trace/Trace.h"

namespace game {

namespace {

// A bitmap of its own for the writer's thread: nothing else ever draws from it.
std::shared_ptr<runtime::BitmapData> copyOf(const runtime::BitmapData& bitmap) {
  // The copy starts fully transparent and the SOURCE operator replaces its pixels, alpha included,
  // instead of blending over them.
  auto copy = std::make_shared<runtime::BitmapData>(bitmap.width(), bitmap.height(), true, 0);
  cairo_surface_flush(bitmap.surface());
  cairo_t* cr = cairo_create(copy->surface());
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, bitmap.surface(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  copy->markChanged();
  return copy;
}

// On the writer's thread: the trace line goes to the event thread.
void trimAndReport(const std::string& root) {
  const std::string line = platform::describe(platform::trimCacheFolder(root), root);
  if (!line.empty()) runtime::EventLoop::instance().post([line] { runtime::trace(line); });
}

// On the writer's thread: the failure goes to the event thread.
void reportFailure(const platform::Status& written, const CacheWriter::Failed& failed) {
  if (written || !failed) return;
  runtime::EventLoop::instance().post([failed, why = written.error] { failed(why); });
}

}  // namespace

CacheWriter& CacheWriter::instance() {
  // Never destroyed: its thread may still be writing while the program ends; the exit
  // handler lets it finish first.
  static CacheWriter* writer = [] {
    auto* w = new CacheWriter();
    std::atexit([] { CacheWriter::instance().flush(); });
    return w;
  }();
  return *writer;
}

void CacheWriter::writeUtfString(platform::LocalFile file, std::string text, Failed failed) {
  post([file = std::move(file), text = std::move(text), failed = std::move(failed)] {
    reportFailure(platform::writeLocalUtfString(file, text), failed);
    trimAndReport(file.root);
  });
}

void CacheWriter::writePng(platform::LocalFile file, const runtime::BitmapData& bitmap, Failed failed) {
  if (!bitmap.surface()) return;
  auto copy = copyOf(bitmap);
  post([file = std::move(file), copy, failed = std::move(failed)] {
    std::string png;
    if (!platform::encodePng(*copy, png)) return;
    reportFailure(platform::writeLocalFile(file, platform::FileKind::CachedPicture, png), failed);
    trimAndReport(file.root);
  });
}

void CacheWriter::trim(std::string root) {
  post([root = std::move(root)] { trimAndReport(root); });
}

void CacheWriter::flush() { m_thread.flush(); }

}  // namespace game
