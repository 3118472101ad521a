/*
 * Takes the diagonal from Device, so command-line overrides apply here too.
 */
#include "platform/devicecaps/impl/DisplayCapabilities.h"

#include "platform/device/Device.h"

namespace platform {

double DisplayCapabilities::screenInches() const { return Device::screenInches(); }

}  // namespace platform
