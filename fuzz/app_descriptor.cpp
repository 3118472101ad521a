// Fuzz target: the app's packaging descriptor (XML), read for its id, version and content.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/device/Device.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string xml(reinterpret_cast<const char*>(data), size);
  for (const char* element : {"id", "version", "content"}) (void)platform::Device::descriptorField(xml, element);
  return 0;
}
