#pragma once
#include <cstddef>
#include <string>

#include "platform/net/Http.h"

namespace game::privacy {

// The viewer's and the bar's requests: plain GETs whose answers are taken as text, of at
// most `maxBytes`; with `inGrownUpsLanguage` they ask for the answer in the grown-up's
// language, English next (a server without it answers in its own).
platform::Http::RequestId get(const std::string& url, platform::HttpCallback done, std::size_t maxBytes = 64 * 1024,
                              bool inGrownUpsLanguage = false);
// The Accept-Language value for a language tag: "pt-BR, pt;q=0.9, en;q=0.5".
std::string acceptLanguageFor(const std::string& tag);
// The request a failure belongs to, for the trace: "GET ADDRESS: WHY".
std::string describe(const platform::HttpResult& failed);
// The learn-more report goes only where the settings say reports go: an address of the
// same scheme, host and port as the learn-more setting (any address when it is empty).
bool reportAddressAllowed(const std::string& url);

}  // namespace game::privacy
