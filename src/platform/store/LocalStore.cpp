/*
 * Keeps named JSON records in memory and writes the whole record to its file on each change.
 * Opening a name loads the file once and shares that one object with later callers. Single changes
 * go through a batch of one, so they meet the same depth check and the same write as larger
 * batches. What loading found decides whether later writes may touch the file; reads are answered
 * from memory.
 */
#include "platform/store/LocalStore.h"

#include "platform/files/LocalFiles.h"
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

}  // namespace

// The path is read from the member m_file, since the parameter has been moved from by then. This
// relies on m_file being declared before m_path.
LocalStore::LocalStore(std::string name, std::optional<LocalFile> file)
    : m_name(std::move(name)), m_file(std::move(file)), m_path(m_file ? m_file->path() : "") {}

std::shared_ptr<LocalStore> LocalStore::open(const std::string& name) {
  auto& stores = openStores();
  if (auto it = stores.find(name); it != stores.end()) return it->second;
  std::optional<LocalFile> file;
  if (isSafeName(name) && isSafeName(name + ".json")) file = LocalFile::in(Place::App, "stores/" + name + ".json");
  else runtime::trace("[store] store name refused, kept in memory only: " + name);
  std::shared_ptr<LocalStore> store(new LocalStore(name, file));
  // Only one run writes a store, and it has written nothing yet: any temporary file of
  // this store is left over from a write that was killed.
  if (file) removeLeftoverTemporaries(*file);
  store->load();
  stores.emplace(name, store);
  return store;
}

// Holders of an earlier pointer keep their old object, with its own copy of the data; a later open
// makes a second one.
void LocalStore::closeAllForTest() { openStores().clear(); }

void LocalStore::setBeforeWriteForTest(std::function<void(const std::string&)> hook) {
  beforeWrite() = std::move(hook);
}

void LocalStore::load() {
  m_data = nlohmann::json::object();
  if (!m_file) return;
  const LocalRead read = readLocalFile(*m_file, FileKind::Store);
  std::string problem;
  switch (read.outcome) {
    case LocalRead::Outcome::Absent:
      // No file yet: the store stays empty and may be written, and the first write creates the
      // file.
      return;
    case LocalRead::Outcome::NotRegular:
    case LocalRead::Outcome::Unreadable:
      // Not damaged: what a child earned may be in it. Nothing is written over it.
      m_untouchable = true;
      runtime::trace("[store] store \"" + m_name + "\" cannot be read (" + read.reason +
                     "): this run keeps it in memory only and leaves " + m_file->path() + " as it is");
      return;
    case LocalRead::Outcome::Read:
      if (auto parsed = runtime::parseJsonWithin(read.bytes, kMaxDepth, problem)) {
        if (parsed->is_object()) {
          m_data = std::move(*parsed);
          return;
        }
        problem = "not a record";
      }
      break;
    case LocalRead::Outcome::Oversized:
    case LocalRead::Outcome::Damaged:
      problem = read.reason;
      break;
  }
  // Damaged and oversized files arrive here, as does text that did not parse to a record. Once the
  // old file is moved away, the next write can use its name again.
  std::string aside;
  Status moved = moveLocalFileAside(*m_file, "damaged", aside);
  runtime::trace("[store] damaged store \"" + m_name + "\" (" + problem + "), starting empty; " +
                 (moved ? "kept as " + aside : "could not keep it aside: " + moved.error));
  // A damaged file that could not be set aside is not written over either.
  m_untouchable = !moved;
}

// A stored null and an absent key both come back as null; has() tells them apart.
nlohmann::json LocalStore::get(const std::string& key) const {
  auto it = m_data.find(key);
  return it == m_data.end() ? nlohmann::json() : *it;
}

bool LocalStore::has(const std::string& key) const { return m_data.contains(key); }

Status LocalStore::set(const std::string& key, nlohmann::json value) {
  return batch().set(key, std::move(value)).commit();
}

// True says the key was there, not that the write succeeded; a failed write shows in unsaved().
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
  // No value marks a removal, which keeps it distinct from setting the key to a JSON null.
  m_changes.emplace_back(key, std::nullopt);
  return *this;
}

Status LocalStore::Batch::commit() {
  // Checked first, so that a refused value leaves the store as it was.
  for (const auto& [key, value] : m_changes)
    if (value && !runtime::withinDepth(*value, kMaxDepth - 1)) {
      // The store's own record uses one level, so a value gets kMaxDepth - 1. One at the full
      // depth would be written, then count as damaged at the next open.
      Status refused = Status::failure("value of \"" + key + "\" nested deeper than " + std::to_string(kMaxDepth));
      runtime::trace("[store] refused a change of store \"" + m_store.m_name + "\": " + refused.error);
      return refused;
    }
  // Changes are applied in the order they were queued, so the last one for a key wins.
  for (auto& [key, value] : m_changes) {
    if (value) m_store.m_data[key] = std::move(*value);
    else m_store.m_data.erase(key);
  }
  m_changes.clear();
  return m_store.flush();
}

Status LocalStore::flush() {
  // With no file there is nothing to fall behind, so this is a success and unsaved() stays false.
  if (!m_file) return Status::success();
  if (m_untouchable) {
    m_unsaved = true;
    return Status::failure("store \"" + m_name + "\" is kept in memory this run: its file could not be read");
  }
  if (beforeWrite()) beforeWrite()(m_name);
  // Bytes that are not UTF-8 in a text are replaced rather than failing the write.
  std::string text = m_data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Status s = writeLocalFile(*m_file, FileKind::Store, text);
  // The text holds the whole record, so one good write also saves what earlier failed writes left
  // in memory, and the flag can be cleared.
  m_unsaved = !s;
  if (!s)
    runtime::trace("[store] could not write store \"" + m_name + "\", kept in memory until the next write: " + s.error);
  return s;
}

}  // namespace platform
