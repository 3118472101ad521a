/*
 * Checks how the privacy agreement and the policy page are stored, from the decoding of raw
 * agreement bytes to real reads and writes in a temporary data folder. The file tests go through
 * the public calls and then compare the bytes on disk with the same length-prefixed encoding. The
 * data folder is a global setting, so each file test sets it before its first read and again at
 * its end.
 */
#include "game/privacy/PrivacyFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/FileIo.h"
#include "platform/files/Paths.h"
#include "platform/files/UtfStringFile.h"
#include "platform/support/TempFolder.h"

namespace game::privacy {
namespace {

// EXPECT rather than ASSERT: a failing ASSERT returns without a value, which a function returning
// a string does not allow.
std::string record(const std::string& text) {
  std::string bytes;
  EXPECT_TRUE(platform::encodeUtfString(text, bytes));
  return bytes;
}

TEST(PrivacyFiles, AgreementIsANonZeroWholeNumber) {
  struct Case {
    std::string bytes;
    bool agreed;
  };
  // Explicit lengths keep the NUL bytes, since a bare literal would end at the first one. The
  // digit 1 stands in a literal of its own because "\21" would be read as one octal escape. The
  // number of twenty digits is above the 64-bit range, yet still counts as agreement.
  const Case cases[] = {
      {record("1"), true},
      {record("7"), true},
      {record(" 1\n"), true},
      {record("-3"), true},
      {record("99999999999999999999"), true},
      {record("0"), false},
      {record("00"), false},
      {record(""), false},
      {record("yes"), false},
      {record("1x"), false},
      {record("+"), false},
      {std::string("\0\1", 2) + "1", true},   // bytes after the record are ignored
      {std::string("\0\5", 2) + "1", false},  // cut short
      {"1", false},                           // no length
      {std::string("\0\2"
                   "1\0",
                   4),
       false},  // a NUL is no text
  };
  for (const Case& c : cases) EXPECT_EQ(agreementFromBytes(c.bytes), c.agreed) << c.bytes;
}

TEST(PrivacyFiles, ThePolicyIsKeptInTheCacheAndTheAgreementInTheAppFolder) {
  platformtest::TempFolder data;
  platform::setDataDir(data.path());
  EXPECT_EQ(readCachedPolicy(), "");
  EXPECT_FALSE(readAgreement());

  std::string why;
  ASSERT_TRUE(writeCachedPolicy("<body>\xC3\xA9t\xC3\xA9</body>", why)) << why;
  EXPECT_EQ(readCachedPolicy(), "<body>\xC3\xA9t\xC3\xA9</body>");
  EXPECT_EQ(platformtest::fileBytes(data.path() + "/cache/privacyPolicyMarovin/privacypolicy.ptx"),
            record("<body>\xC3\xA9t\xC3\xA9</body>"));
  ASSERT_TRUE(writeAgreement(why)) << why;
  EXPECT_TRUE(readAgreement());
  EXPECT_EQ(platformtest::fileBytes(data.path() + "/app/privacyPolicyMarovin/agree.ptx"), std::string("\0\1", 2) + "1");

  // A policy too long for the record's length is not cached; the old one stays.
  EXPECT_FALSE(writeCachedPolicy(std::string(65536, 'p'), why));
  // Two length bytes count up to 65535, so 65536 is the first size refused.
  EXPECT_EQ(readCachedPolicy(), "<body>\xC3\xA9t\xC3\xA9</body>");
  // A damaged cache reads as none.
  ASSERT_TRUE(platform::writeBytesAtomic(data.path() + "/cache/privacyPolicyMarovin/privacypolicy.ptx", "\xFF"));
  // A single byte cannot even hold the two-byte length.
  EXPECT_EQ(readCachedPolicy(), "");
  platform::setDataDir("");
}

TEST(PrivacyFiles, ThePolicyAnEarlierVersionKeptInTheAppFolderIsTakenOnce) {
  platformtest::TempFolder data;
  platform::setDataDir(data.path());
  const std::string old = data.path() + "/app/privacyPolicyMarovin/privacypolicy.ptx";
  ASSERT_TRUE(platform::makeFolders(data.path() + "/app/privacyPolicyMarovin"));
  ASSERT_TRUE(platform::writeBytesAtomic(old, record("<p>kept</p>")));
  // The read itself copies the old policy into the cache, as the next check shows.
  EXPECT_EQ(readCachedPolicy(), "<p>kept</p>");
  EXPECT_EQ(platformtest::fileBytes(data.path() + "/cache/privacyPolicyMarovin/privacypolicy.ptx"),
            record("<p>kept</p>"));
  // Taken once: with the cache emptied, the old file is not read again.
  ASSERT_TRUE(platform::writeBytesAtomic(old, record("<p>newer</p>")));
  // The old file holds a readable policy at this point, so an empty result means it was passed
  // over.
  std::filesystem::remove_all(data.path() + "/cache");
  EXPECT_EQ(readCachedPolicy(), "");
  platform::setDataDir("");
}

}  // namespace
}  // namespace game::privacy
