/*
 * Binds the SDL_mixer functions at run time, so the program starts without the library present.
 * get() loads on its first call and repeats that one result afterwards; on success it also
 * publishes the table through g_loaded, where loaded() reads it without triggering a load.
 */
#include "platform/audio/impl/MixerLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace platform {

namespace {

constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

struct Loaded {
  MixerLibrary library;
  std::string error;
  bool ok = false;
};

std::atomic<const MixerLibrary*> g_loaded{nullptr};

// Only the first missing function is named in the error, since later misses find it already
// filled.
template <class Fn>
bool take(void* handle, const char* name, Fn& out, std::string& error) {
  out = reinterpret_cast<Fn>(dlsym(handle, name));
  if (!out && error.empty()) error = std::string("no ") + name + " in " + kSoname;
  return out != nullptr;
}

Loaded load() {
  Loaded l;
  // Kept for the whole process, as a library linked in would be.
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    l.error = std::string("cannot load ") + kSoname + ": " + (why ? why : "unknown error");
    return l;
  }
  MixerLibrary& m = l.library;
  bool ok = take(handle, "Mix_OpenAudio", m.openAudio, l.error);
  // take() stands before "&& ok" so that it still runs after an earlier miss; the other way round,
  // the remaining lookups would be skipped.
  ok = take(handle, "Mix_QuerySpec", m.querySpec, l.error) && ok;
  ok = take(handle, "Mix_CloseAudio", m.closeAudio, l.error) && ok;
  ok = take(handle, "Mix_AllocateChannels", m.allocateChannels, l.error) && ok;
  ok = take(handle, "Mix_ChannelFinished", m.channelFinished, l.error) && ok;
  ok = take(handle, "Mix_HaltChannel", m.haltChannel, l.error) && ok;
  ok = take(handle, "Mix_Volume", m.volume, l.error) && ok;
  ok = take(handle, "Mix_Playing", m.playing, l.error) && ok;
  ok = take(handle, "Mix_PlayChannel", m.playChannel, l.error) && ok;
  ok = take(handle, "Mix_LoadWAV", m.loadWav, l.error) && ok;
  ok = take(handle, "Mix_FreeChunk", m.freeChunk, l.error) && ok;
  l.ok = ok;
  return l;
}

}  // namespace

const MixerLibrary* MixerLibrary::get(std::string& error) {
  static const Loaded once = load();  // thread-safe: the first caller loads, others wait
  if (!once.ok) {
    error = once.error;
    return nullptr;
  }
  // The address stays valid because the table lives in a function static. A failed load does not
  // get here, so loaded() stays null.
  g_loaded = &once.library;
  return &once.library;
}

const MixerLibrary* MixerLibrary::loaded() { return g_loaded.load(); }

}  // namespace platform
