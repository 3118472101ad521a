/*
 * Supplies the default sound folder, which the build can replace by defining CARWASH_SOUND_DIR.
 */
#include "platform/audio/AudioService.h"

#ifndef CARWASH_SOUND_DIR
#define CARWASH_SOUND_DIR "sounds"
#endif

namespace platform {

std::string AudioService::defaultSoundDir() { return CARWASH_SOUND_DIR; }

}  // namespace platform
