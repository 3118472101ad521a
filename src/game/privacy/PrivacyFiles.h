#pragma once
#include <string>

namespace game::privacy {

// The viewer's files, in a folder "privacyPolicyMarovin": the last policy laid out
// ("privacypolicy.ptx", in the cache place, which is trimmed to its bound after each write)
// and the agreement to the consent bar ("agree.ptx", in the app's private storage). Each
// is a UTF string file, replaced whole on each write.
inline constexpr const char* DIRECTORY = "privacyPolicyMarovin";
inline constexpr const char* kPolicyFile = "privacypolicy.ptx";
inline constexpr const char* kAgreeFile = "agree.ptx";

// Removes what killed writes of the two files left (called at start, before any write).
void removeLeftovers();
// The cached policy; empty when there is none or it cannot be read.
std::string readCachedPolicy();
// False, with the reason, when it was not written (a text over 65535 bytes, a full disk).
bool writeCachedPolicy(const std::string& html, std::string& why);
// Whether "agree.ptx" holds a non-zero whole number.
bool readAgreement();
bool writeAgreement(std::string& why);

// What the files' bytes say, as the readers above take them.
std::string policyFromBytes(const std::string& bytes);
bool agreementFromBytes(const std::string& bytes);

}  // namespace game::privacy
