#include "platform/store/LocalStore.h"

#include "platform/files/FileIo.h"
#include "platform/files/Paths.h"
#include "runtime/core/Runtime.h"

namespace platform {
namespace {

std::map<std::string, std::shared_ptr<LocalStore>>& openStores() {
  static std::map<std::string, std::shared_ptr<LocalStore>> stores;
  return stores;
}

std::string storesFolder() { return placeRoot(Place::App) + "/stores"; }

// The first free "PATH.damaged-N".
std::string asideName(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string candidate = path + ".damaged-" + std::to_string(n);
    if (!fileExists(candidate) && !folderExists(candidate)) return candidate;
  }
}

}  // namespace

LocalStore::LocalStore(std::string name, std::string path) : m_name(std::move(name)), m_path(std::move(path)) {}

std::shared_ptr<LocalStore> LocalStore::open(const std::string& name) {
  auto& stores = openStores();
  if (auto it = stores.find(name); it != stores.end()) return it->second;
  std::string path;
  if (auto p = safeJoin(storesFolder(), name + ".json"); p && isSafeName(name)) path = *p;
  else runtime::trace("[store] store name refused, kept in memory only: " + name);
  std::shared_ptr<LocalStore> store(new LocalStore(name, path));
  store->load();
  stores.emplace(name, store);
  return store;
}

void LocalStore::closeAllForTest() { openStores().clear(); }

void LocalStore::load() {
  m_data = nlohmann::json::object();
  if (m_path.empty() || !fileExists(m_path)) return;
  std::string bytes;
  Status read = readBytes(m_path, bytes);
  std::string problem;
  if (!read) {
    problem = read.error;
  } else {
    auto parsed = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_object()) {
      m_data = std::move(parsed);
      return;
    }
    problem = parsed.is_discarded() ? "not JSON" : "not a record";
  }
  std::string aside = asideName(m_path);
  Status moved = renameFile(m_path, aside);
  runtime::trace("[store] damaged store \"" + m_name + "\" (" + problem + "), starting empty; " +
                 (moved ? "kept as " + aside : "could not keep it aside: " + moved.error));
}

nlohmann::json LocalStore::get(const std::string& key) const {
  auto it = m_data.find(key);
  return it == m_data.end() ? nlohmann::json() : *it;
}

bool LocalStore::has(const std::string& key) const { return m_data.contains(key); }

Status LocalStore::set(const std::string& key, nlohmann::json value) {
  m_data[key] = std::move(value);
  return flush();
}

bool LocalStore::remove(const std::string& key) {
  if (m_data.erase(key) == 0) return false;
  flush();
  return true;
}

Status LocalStore::flush() {
  if (m_path.empty()) return Status::success();
  if (Status s = makeFolders(storesFolder()); !s) return s;
  // Bytes that are not UTF-8 in a text are replaced rather than failing the write.
  std::string text = m_data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Status s = writeBytesAtomic(m_path, text);
  if (!s) runtime::trace("[store] could not write store \"" + m_name + "\": " + s.error);
  return s;
}

}  // namespace platform
