#pragma once
#include <cstddef>
#include <string>

namespace game::privacy {

// The policy page as the viewer takes it: tidied, cut to its body, and judged long enough
// to be a policy at all.

inline constexpr int kCleanUpPasses = 500;
// Fewest characters (code points) of a usable policy text.
inline constexpr std::size_t MIN_TEXT_LEN = 3000;
// The largest page fetched; a longer answer is refused by the HTTP client.
inline constexpr std::size_t kMaxPageBytes = 256 * 1024;

// 500 passes over the page, each one: the first two spaces in a row are removed, then the
// first tab, then the first "<br /><br />" becomes "<br />", then the first "<br />" is
// removed. Each search sees the edits before it. Stops early once a pass changes nothing
// (every later pass would change nothing either).
std::string cleanUpPolicy(std::string page);
// The same passes done literally, every search from the start: what cleanUpPolicy is
// checked against.
std::string cleanUpPolicyLiterally(std::string page);

// From the first "<body>" (the start when there is none) to just after the first
// "</body>" after it (the end when there is none).
std::string cutToBody(const std::string& page);

// Characters of text as it came: every byte but a UTF-8 continuation byte starts one, so
// valid text counts its code points and bytes from outside need no cleaning first.
std::size_t characterCount(const std::string& text);
bool isUsablePolicy(const std::string& text);

// The longest run of characters between two places a line may break.
inline constexpr std::size_t kLongestUnbroken = 30;
// A word longer than `longest` characters of text (outside tags, an entity one character)
// gets a zero-width space after every `longest` characters, so that a line may break
// there: laying out one unbroken word of thousands of characters takes seconds. Spaces,
// tabs, line ends and zero-width spaces already there end a word.
std::string breakLongWords(const std::string& html, std::size_t longest = kLongestUnbroken);

}  // namespace game::privacy
