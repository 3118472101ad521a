/*
 * Loads the art manifest into a catalog and answers lookups by name from it. Every load runs
 * through read(), which touches no member and so can run on another thread, and then take(), which
 * puts the result in place. The catalog is swapped as a whole and is null before the first load
 * and after clear(), so each lookup checks for that first.
 */
#include "runtime/clips/ClipLibrary.h"

#include <locale.h>

#include "runtime/clips/ClipCatalog.h"
#include "runtime/clips/Leaves.h"
#include "runtime/trace/Trace.h"

namespace runtime {

ClipLibrary::ClipLibrary() = default;
ClipLibrary::~ClipLibrary() = default;

ClipLibrary& ClipLibrary::instance() {
  static ClipLibrary library;
  return library;
}

bool ClipLibrary::load(const std::filesystem::path& libraryJson, ArtCheck check) {
  return load(libraryJson, read(libraryJson, check));
}

bool ClipLibrary::load(const std::filesystem::path& libraryJson, Read read) {
  // The path is kept even when the read has faults, so reload() can try the same manifest again.
  m_manifest = libraryJson;
  return take(std::move(read), false);
}

bool ClipLibrary::reload() {
  if (m_manifest.empty()) return false;
  // Drawings are forgotten before the read, so the full check sees the SVG files as they are now.
  clips::forgetDrawings();
  return take(read(m_manifest, ArtCheck::Full), true);
}

ClipLibrary::Read ClipLibrary::read(const std::filesystem::path& libraryJson, ArtCheck check) {
  clips::Manifest manifest = clips::readManifest(libraryJson);
  clips::checkManifest(manifest, check == ArtCheck::Full);
  Read out;
  // The faults are copied out after the check and before the manifest is moved into the compiler.
  out.errors = manifest.errors;
  out.fileLost = manifest.fileLost;
  out.catalog = clips::compileCatalog(std::move(manifest));
  return out;
}

std::future<ClipLibrary::Read> ClipLibrary::readInBackground(const std::filesystem::path& libraryJson, ArtCheck check) {
  // The path is captured by value because the caller's may be gone before the thread uses it. The
  // future waits for the read when destroyed, so dropping it early blocks.
  return std::async(std::launch::async, [libraryJson, check] {
    // Numbers in the manifests are read with the C library, in the thread's locale: the
    // video system's start sets the process's to the user's for a moment (a decimal comma).
    locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    if (c) uselocale(c);
    Read out = read(libraryJson, check);
    if (c) {
      // The thread must leave the locale before it is freed; freeing one still in use is
      // undefined.
      uselocale(LC_GLOBAL_LOCALE);
      freelocale(c);
    }
    return out;
  });
}

// Returns false for any fault, yet a faulty read still replaces the catalog with what could be
// made. Only a reload that lost a file keeps the old one, and only if there is one to keep.
bool ClipLibrary::take(Read read, bool keepOnLostFile) {
  m_errors = std::move(read.errors);
  if (keepOnLostFile && read.fileLost && m_catalog) {
    m_errors.push_back("reload: the previous art is kept until every file reads");
  } else {
    m_catalog = std::move(read.catalog);
  }
  for (const auto& e : m_errors) trace("[clips] " + e);
  return m_errors.empty();
}

void ClipLibrary::clear() {
  m_catalog.reset();
  m_errors.clear();
  m_manifest.clear();
}

bool ClipLibrary::has(const std::string& name) const { return m_catalog && m_catalog->symbols.count(name) > 0; }

NodePtr ClipLibrary::create(const std::string& name) const {
  if (!m_catalog) return nullptr;
  auto it = m_catalog->symbols.find(name);
  if (it == m_catalog->symbols.end()) return nullptr;
  return it->second->make();
}

// The cast turns both a missing symbol and a drawing leaf into null.
ClipPtr ClipLibrary::createClip(const std::string& name) const {
  return std::dynamic_pointer_cast<MovieClip>(create(name));
}

bool ClipLibrary::hasSound(const std::string& name) const { return m_catalog && m_catalog->sounds.count(name) > 0; }

std::string ClipLibrary::soundFile(const std::string& name) const {
  if (!m_catalog) return {};
  auto it = m_catalog->sounds.find(name);
  return it == m_catalog->sounds.end() ? std::string() : it->second;
}

std::vector<std::string> ClipLibrary::symbolNames() const {
  std::vector<std::string> out;
  if (m_catalog)
    for (const auto& [name, sym] : m_catalog->symbols) out.push_back(name);
  return out;
}

// The pointer leads into the current catalog, so don't hold it across a load, reload or clear.
const ClipLibrary::SymbolInfo* ClipLibrary::info(const std::string& name) const {
  if (!m_catalog) return nullptr;
  auto it = m_catalog->symbols.find(name);
  return it == m_catalog->symbols.end() ? nullptr : &it->second->info;
}

const std::vector<std::string>& ClipLibrary::errors() const { return m_errors; }

}  // namespace runtime
