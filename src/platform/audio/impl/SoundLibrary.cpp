/*
 * Turns a sound name into a file and, for the mixer, into a decoded chunk that is kept until the
 * folder changes or clear() is called. get() tries the cache, then findFile(), then the mixer's
 * decoder; the static parts need no mixer, so SilentAudio uses them too.
 */
#include "platform/audio/impl/SoundLibrary.h"

#include <SDL_mixer.h>

#include <filesystem>

#include "platform/audio/impl/MixerLibrary.h"

namespace platform {

// A chunk was made by the mixer, so the mixer is loaded.
void SoundLibrary::FreeChunk::operator()(Mix_Chunk* c) const { MixerLibrary::loaded()->freeChunk(c); }

// The cache is keyed by name alone, so chunks of the old folder must go or they would answer for
// the new one.
void SoundLibrary::setDir(std::string dir) {
  m_dir = std::move(dir);
  clear();
}

void SoundLibrary::clear() { m_chunks.clear(); }

bool SoundLibrary::isValidName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    // Dots and slashes fail here, so "../x" is refused before a path is built.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string SoundLibrary::findFile(const std::string& dir, const std::string& name, std::string& error) {
  if (!isValidName(name)) {
    error = "not a sound name: \"" + name + "\"";
    return {};
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const char* ext : {".wav", ".ogg"}) {
    const fs::path file = fs::path(dir) / (name + ext);
    // The error_code overload makes a failed file check count as "not there" instead of throwing.
    if (fs::is_regular_file(file, ec)) return file.string();
  }
  error = "no sound \"" + name + "\" in " + dir;
  return {};
}

// The library keeps ownership: the pointer is good until clear() or setDir(). Failures are not
// cached, so a later call tries again.
Mix_Chunk* SoundLibrary::get(const std::string& name, std::string& error) {
  if (auto it = m_chunks.find(name); it != m_chunks.end()) return it->second.get();
  const std::string file = findFile(m_dir, name, error);
  if (file.empty()) return nullptr;
  // Asked for only once a device is open, which loaded the mixer.
  Mix_Chunk* chunk = MixerLibrary::loaded()->loadWav(file.c_str());
  if (!chunk) {
    error = "cannot decode " + file + ": " + Mix_GetError();
    return nullptr;
  }
  m_chunks.emplace(name, std::unique_ptr<Mix_Chunk, FreeChunk>(chunk));
  return chunk;
}

}  // namespace platform
