#include "app/driver/ScriptEffects.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/store/LocalStore.h"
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
  nlohmann::json value = nlohmann::json::parse(json, nullptr, false);
  if (value.is_discarded()) {
    reason = "not valid JSON";
    return false;
  }
  platform::Status status = s->set(key, std::move(value));
  if (!status) {
    reason = "cannot write store " + store + ": " + status.error;
    return false;
  }
  return true;
}

std::optional<std::string> resolveShotPath(const std::string& dataDir, const std::string& file, std::string& reason) {
  fs::path p(file);
  if (p.is_absolute()) return p.lexically_normal().string();
  for (const auto& part : p) {
    if (part == "..") {
      reason = "a relative shot path may not contain '..'";
      return std::nullopt;
    }
  }
  fs::path base = dataDir.empty() ? fs::current_path() : fs::path(dataDir);
  return (base / p).lexically_normal().string();
}

bool writeShot(runtime::Stage& stage, const std::string& file, double scale, std::string& reason) {
  std::error_code ec;
  const fs::path folder = fs::path(file).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    reason = "cannot make folder " + folder.string() + ": " + ec.message();
    return false;
  }
  if (!runtime::writePng(stage, file, scale)) {
    reason = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace app::driver
