/*
 * Does the file and store work behind script commands, turning each failure into a false or empty
 * result plus a reason the caller can print. A picture takes a fixed path: the stage is rendered
 * to a cairo surface, the folder is made, the surface is encoded to PNG in memory, and only the
 * finished bytes replace the file on disk. Path resolution is a separate step that touches
 * nothing; writeShot itself writes to whatever path it is given.
 */
#include "app/driver/ScriptEffects.h"

#include <cairo.h>
#include <glib.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/store/LocalStore.h"
#include "runtime/core/JsonDepth.h"
#include "runtime/render/Renderer.h"
#include "runtime/text/TextField.h"

namespace app::driver {

namespace fs = std::filesystem;

bool textOf(const runtime::DisplayObject& node, std::string& text, std::string& reason) {
  if (auto* field = dynamic_cast<const runtime::TextField*>(&node)) {
    text = field->text();
    return true;
  }
  reason = "not a text field";
  return false;
}

bool readStoreValue(const std::string& store, const std::string& key, std::string& json, std::string& reason) {
  auto s = platform::LocalStore::open(store);
  if (!s) {
    reason = "cannot open store " + store;
    return false;
  }
  json = s->get(key).dump();
  return true;
}

bool writeStoreValue(const std::string& store, const std::string& key, const std::string& json, std::string& reason) {
  auto s = platform::LocalStore::open(store);
  if (!s) {
    reason = "cannot open store " + store;
    return false;
  }
  std::string problem;
  // This is the limit parseLine puts on store-set, so a value that parsed there is not refused
  // here for its depth.
  auto value = runtime::parseJsonWithin(json, platform::LocalStore::kMaxDepth - 1, problem);
  if (!value) {
    reason = "JSON " + problem;
    return false;
  }
  platform::Status status = s->set(key, std::move(*value));
  if (!status) {
    reason = "cannot write store " + store + ": " + status.error;
    return false;
  }
  return true;
}

std::optional<std::string> resolveShotPath(const std::string& dataDir, const std::string& file, std::string& reason) {
  fs::path p(file);
  if (p.is_absolute()) return p.lexically_normal().string();
  // Whole components are compared, so "a..b" passes while "shots/../x" is refused even though it
  // would end up inside the base.
  for (const auto& part : p) {
    if (part == "..") {
      reason = "a relative shot path may not contain '..'";
      return std::nullopt;
    }
  }
  fs::path base = dataDir.empty() ? fs::current_path() : fs::path(dataDir);
  // A folder or the file itself may be a symbolic link only while it stays inside the
  // base folder: a link out of it would write (or, for a file, overwrite) elsewhere.
  std::error_code ec;
  // Resolved in full so it can be compared with resolved link targets; weakly_canonical also
  // accepts trailing parts that do not exist yet.
  const fs::path root = fs::weakly_canonical(base, ec);
  fs::path at = base;
  for (const auto& part : p.lexically_normal()) {
    at /= part;
    // symlink_status looks at the link itself instead of following it. A part that does not exist
    // yet is no link and passes.
    if (!fs::is_symlink(fs::symlink_status(at, ec))) continue;
    const fs::path target = fs::weakly_canonical(at, ec);
    // Compares component by component: for root /a/b and target /a/bc the match stops at "b",
    // where a plain string prefix test would accept it. Reaching root.end() means the target lies
    // in the root.
    auto [r, t] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    if (ec || r != root.end()) {
      reason = "'" + at.string() + "' is a symbolic link out of " + base.string();
      return std::nullopt;
    }
  }
  return (base / p).lexically_normal().string();
}

namespace {

bool makeFolderFor(const std::string& file, std::string& reason) {
  std::error_code ec;
  const fs::path folder = fs::path(file).parent_path();
  // A bare file name has no parent to make. A folder that already exists is not an error here.
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    reason = "cannot make folder " + folder.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// cairo calls this repeatedly with pieces of the file; closure is the string that collects them.
cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool writeShot(runtime::Stage& stage, const std::string& file, double scale, std::string& reason) {
  // Written beside and renamed over: a reader never sees half a picture, and a link in
  // the file's place is replaced rather than written through.
  SurfacePtr image(runtime::renderToImage(stage, scale));
  return writePngReplacing(image.get(), file, reason);
}

bool writePngReplacing(cairo_surface_t* image, const std::string& file, std::string& reason) {
  if (!makeFolderFor(file, reason)) return false;
  std::string png;
  // Encoding into memory first means a failure here leaves the old file as it was.
  const cairo_status_t st = cairo_surface_write_to_png_stream(image, appendPng, &png);
  if (st != CAIRO_STATUS_SUCCESS) {
    reason = "cannot encode " + file + ": " + cairo_status_to_string(st);
    return false;
  }
  // GLib writes a new file of its own beside it and renames it over the old one.
  GError* error = nullptr;
  // The length is passed because PNG data contains zero bytes, which would end a C string early.
  if (!g_file_set_contents(file.c_str(), png.data(), static_cast<gssize>(png.size()), &error)) {
    reason = "cannot write " + file + ": " + (error ? error->message : "?");
    if (error) g_error_free(error);
    return false;
  }
  return true;
}

void SurfaceRelease::operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }

// The cast makes the product a long rather than an int. The division rounds down: 800x600 gives
// 240, and a picture under 2000 pixels gives 0, so no pixel may differ.
long defaultDifferingPixels(int width, int height) { return static_cast<long>(width) * height / 2000; }

}  // namespace app::driver
