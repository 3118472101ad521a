#pragma once
#include <cstddef>
#include <string>

#include "platform/files/Status.h"

namespace platform {

// The UTF string file: a 2-byte unsigned big-endian byte count, then that many bytes of
// UTF-8. Shared with other apps on the device, so the layout is fixed.
inline constexpr std::size_t kUtfStringMaxBytes = 65535;

// Refuses a text longer than 65535 bytes (it is never cut) and text that is not UTF-8.
Status encodeUtfString(const std::string& text, std::string& out);
// Refuses a short header, fewer bytes than the count (a cut file) and invalid UTF-8.
// Bytes after the counted text are ignored.
Status decodeUtfString(const std::string& bytes, std::string& out);

// A file outside the app's folders (the app's own are written through LocalFiles.h).
Status writeUtfStringFile(const std::string& path, const std::string& text);

}  // namespace platform
