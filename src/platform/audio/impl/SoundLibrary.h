#pragma once
#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace platform {

// The sounds of one folder, loaded on first use and kept decoded in the mixer's format.
// A sound is found by its bare name: NAME.wav, else NAME.ogg. Names are plain words
// (letters, digits, '_' and '-'), so a name can never reach outside the folder.
class SoundLibrary {
 public:
  explicit SoundLibrary(std::string dir = {}) : m_dir(std::move(dir)) {}
  const std::string& dir() const { return m_dir; }
  // Forgets every loaded sound; only while none of them is playing.
  void setDir(std::string dir);
  void clear();

  static bool isValidName(const std::string& name);
  // The file of a sound in `dir` (NAME.wav, else NAME.ogg), or empty with `error` saying
  // why (not a sound name, or no such file).
  static std::string findFile(const std::string& dir, const std::string& name, std::string& error);
  // The decoded sound, or null with `error` saying why.
  Mix_Chunk* get(const std::string& name, std::string& error);

 private:
  struct FreeChunk {
    void operator()(Mix_Chunk* c) const;
  };
  std::string m_dir;
  std::map<std::string, std::unique_ptr<Mix_Chunk, FreeChunk>> m_chunks;
};

}  // namespace platform
