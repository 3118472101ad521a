#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/files/Status.h"

namespace platform {

// A persistent key-value store opened by name. Values are JSON values and keep their
// kind (numbers, texts, lists, records). Every change is written to the device at once,
// atomically, as one JSON file "NAME.json" in the app's "stores" folder.
//
// A damaged file (not a JSON record) is reported once on trace output, moved aside as
// "NAME.json.damaged-N" so it is never silently overwritten, and the store starts
// empty; the game goes on.
class LocalStore {
 public:
  // The same open store for the same name, for the whole run (until closeAllForTest).
  // A name that is not a plain file name gives a store that lives in memory only.
  static std::shared_ptr<LocalStore> open(const std::string& name);
  // Forgets the open stores, so the next open reads the disk again (a "new run").
  static void closeAllForTest();

  const std::string& name() const { return m_name; }
  // The stored value, or null when the key is absent.
  nlohmann::json get(const std::string& key) const;
  bool has(const std::string& key) const;
  // Stores the value (replacing any) and writes the store at once. On a failed write
  // the value is kept in memory and the failure returned (the next write retries).
  Status set(const std::string& key, nlohmann::json value);
  // Removes the key and writes the store; false when the key was absent.
  bool remove(const std::string& key);
  // Writes the store now.
  Status flush();
  const nlohmann::json& data() const { return m_data; }
  // Where the store lives on the device (empty for a memory-only store).
  const std::string& filePath() const { return m_path; }

 private:
  LocalStore(std::string name, std::string path);
  void load();

  std::string m_name;
  std::string m_path;
  nlohmann::json m_data = nlohmann::json::object();
};

}  // namespace platform
