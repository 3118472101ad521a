#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/LocalFiles.h"
#include "platform/files/Status.h"
#include "runtime/core/JsonDepth.h"

namespace platform {

// A persistent key-value store opened by name. Values are JSON values and keep their
// kind (numbers, texts, lists, records). Every change is written to the device at once,
// atomically, as one JSON file "NAME.json" in the app's "stores" folder.
//
// A damaged file (not a JSON record, nested deeper than kMaxDepth, or larger than a store
// may be) is reported once on trace output, moved aside as "NAME.json.damaged-N" so it is
// never silently overwritten, and the store starts empty; the game goes on. A file that
// cannot be read (permissions, an I/O error) or is no regular file (a folder, a FIFO, a
// link) is not damaged: it is reported, left exactly as it is, and the store lives in
// memory for this run (empty at first, every write refused), so whatever it holds is
// there again once it can be read. Temporary files that a killed write left beside the
// store are removed when it is opened.
//
// Changes that must agree (a purchase: the new gold and what it bought) go in one batch,
// which reaches the device as one write, so a crash leaves all of them or none:
//
//   Status s = store->batch().set("SCROE", gold - price).set("LOCK", bought).commit();
//
// A failed write is traced and returned; the changes stay in memory together and the
// next write of the store retries them all.
class LocalStore {
 public:
  // Records and lists nested deeper than this are refused: a file holding one is damaged,
  // and set() or a batch refuses such a value (nothing else is changed then).
  static constexpr int kMaxDepth = runtime::kMaxOutsideJsonDepth;

  class Batch {
   public:
    Batch& set(const std::string& key, nlohmann::json value);
    Batch& remove(const std::string& key);
    // Applies every change and writes the store once. A value nested too deeply refuses
    // the whole batch: nothing changes and nothing is written.
    Status commit();

   private:
    friend class LocalStore;
    explicit Batch(LocalStore& store) : m_store(store) {}
    LocalStore& m_store;
    std::vector<std::pair<std::string, std::optional<nlohmann::json>>> m_changes;
  };

  // The same open store for the same name, for the whole run (until closeAllForTest).
  // A name that is not a plain file name gives a store that lives in memory only.
  static std::shared_ptr<LocalStore> open(const std::string& name);
  // Forgets the open stores, so the next open reads the disk again (a "new run").
  static void closeAllForTest();
  // Called with the store's name before each write of a store file: a test ends the
  // process there to see what a crash at that moment leaves on the device.
  static void setBeforeWriteForTest(std::function<void(const std::string& name)> hook);

  const std::string& name() const { return m_name; }
  // The stored value, or null when the key is absent.
  nlohmann::json get(const std::string& key) const;
  bool has(const std::string& key) const;
  // Stores the value (replacing any) and writes the store at once. On a failed write
  // the value is kept in memory and the failure returned (the next write retries).
  Status set(const std::string& key, nlohmann::json value);
  // Removes the key and writes the store; false when the key was absent.
  bool remove(const std::string& key);
  Batch batch() { return Batch(*this); }
  // Writes the store now.
  Status flush();
  // True while changes held in memory have not reached the device (a write failed, or the
  // file could not be read at start).
  bool unsaved() const { return m_unsaved; }
  const nlohmann::json& data() const { return m_data; }
  // Where the store lives on the device (empty for a memory-only store).
  const std::string& filePath() const { return m_path; }

 private:
  LocalStore(std::string name, std::optional<LocalFile> file);
  void load();

  std::string m_name;
  std::optional<LocalFile> m_file;  // none: a memory-only store
  std::string m_path;
  bool m_untouchable = false;  // its file could not be read: nothing is written over it
  nlohmann::json m_data = nlohmann::json::object();
  bool m_unsaved = false;
};

}  // namespace platform
