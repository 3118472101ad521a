#include "platform/store/LocalStore.h"

#include "platform/files/FileIo.h"
#include "platform/files/Paths.h"
#include "runtime/core/JsonDepth.h"
#include "runtime/trace/Trace.h"

namespace platform {
namespace {

std::map<std::string, std::shared_ptr<LocalStore>>& openStores() {
  static std::map<std::string, std::shared_ptr<LocalStore>> stores;
  return stores;
}

std::function<void(const std::string&)>& beforeWrite() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

std::string storesFolder() { return placeRoot(Place::App) + "/stores"; }

// The first free "PATH.damaged-N".
std::string asideName(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string candidate = path + ".damaged-" + std::to_string(n);
    if (!fileExists(candidate) && !folderExists(candidate)) return candidate;
  }
}

// The temporary file of an atomic write is the file's name, a dot and six letters or
// digits; "NAME.json.damaged-N" never matches.
bool isTemporaryOf(const std::string& entry, const std::string& fileName) {
  if (entry.size() != fileName.size() + 7 || entry.compare(0, fileName.size(), fileName) != 0 ||
      entry[fileName.size()] != '.')
    return false;
  for (std::size_t i = fileName.size() + 1; i < entry.size(); ++i) {
    char c = entry[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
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
  store->removeStaleTemporaries();
  store->load();
  stores.emplace(name, store);
  return store;
}

void LocalStore::closeAllForTest() { openStores().clear(); }

void LocalStore::setBeforeWriteForTest(std::function<void(const std::string&)> hook) {
  beforeWrite() = std::move(hook);
}

void LocalStore::removeStaleTemporaries() {
  if (m_path.empty()) return;
  // Only one run writes a store, and it has written nothing yet: any temporary file of
  // this store is left over from a write that was killed.
  std::string fileName = m_name + ".json";
  for (const auto& entry : listFolder(storesFolder()))
    if (isTemporaryOf(entry, fileName) && fileExists(storesFolder() + "/" + entry))
      removeFile(storesFolder() + "/" + entry);
}

void LocalStore::load() {
  m_data = nlohmann::json::object();
  if (m_path.empty() || !fileExists(m_path)) return;
  std::string bytes;
  Status read = readBytes(m_path, bytes);
  std::string problem;
  if (!read) {
    problem = read.error;
  } else if (auto parsed = runtime::parseJsonWithin(bytes, kMaxDepth, problem)) {
    if (parsed->is_object()) {
      m_data = std::move(*parsed);
      return;
    }
    problem = "not a record";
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
  return batch().set(key, std::move(value)).commit();
}

bool LocalStore::remove(const std::string& key) {
  if (!has(key)) return false;
  batch().remove(key).commit();
  return true;
}

LocalStore::Batch& LocalStore::Batch::set(const std::string& key, nlohmann::json value) {
  m_changes.emplace_back(key, std::move(value));
  return *this;
}

LocalStore::Batch& LocalStore::Batch::remove(const std::string& key) {
  m_changes.emplace_back(key, std::nullopt);
  return *this;
}

Status LocalStore::Batch::commit() {
  // Checked first, so that a refused value leaves the store as it was.
  for (const auto& [key, value] : m_changes)
    if (value && !runtime::withinDepth(*value, kMaxDepth - 1)) {
      Status refused = Status::failure("value of \"" + key + "\" nested deeper than " + std::to_string(kMaxDepth));
      runtime::trace("[store] refused a change of store \"" + m_store.m_name + "\": " + refused.error);
      return refused;
    }
  for (auto& [key, value] : m_changes) {
    if (value) m_store.m_data[key] = std::move(*value);
    else m_store.m_data.erase(key);
  }
  m_changes.clear();
  return m_store.flush();
}

Status LocalStore::flush() {
  if (m_path.empty()) return Status::success();
  Status s = makeFolders(storesFolder());
  if (s) {
    if (beforeWrite()) beforeWrite()(m_name);
    // Bytes that are not UTF-8 in a text are replaced rather than failing the write.
    std::string text = m_data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    s = writeBytesAtomic(m_path, text);
  }
  m_unsaved = !s;
  if (!s)
    runtime::trace("[store] could not write store \"" + m_name + "\", kept in memory until the next write: " + s.error);
  return s;
}

}  // namespace platform
