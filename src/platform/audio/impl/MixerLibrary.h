#pragma once
#include <SDL_mixer.h>

#include <string>

namespace platform {

// SDL_mixer, loaded when the sound device first opens rather than with the program: it
// and the decoders it brings (a dozen libraries) slowed every start before the first
// frame, and the device opens after it. Loaded once, by whichever thread asks first.
struct MixerLibrary {
  decltype(&::Mix_OpenAudio) openAudio = nullptr;
  decltype(&::Mix_QuerySpec) querySpec = nullptr;
  decltype(&::Mix_CloseAudio) closeAudio = nullptr;
  decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&::Mix_ChannelFinished) channelFinished = nullptr;
  decltype(&::Mix_HaltChannel) haltChannel = nullptr;
  decltype(&::Mix_Volume) volume = nullptr;
  decltype(&::Mix_Playing) playing = nullptr;
  decltype(&::Mix_PlayChannel) playChannel = nullptr;
  decltype(&::Mix_LoadWAV) loadWav = nullptr;
  decltype(&::Mix_FreeChunk) freeChunk = nullptr;

  // The loaded library, or null with `error` set (the same answer on every call).
  static const MixerLibrary* get(std::string& error);
  // The library when it has been loaded (a chunk or a channel implies it), else null.
  static const MixerLibrary* loaded();
};

}  // namespace platform
