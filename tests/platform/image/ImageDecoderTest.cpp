// Decoding off the event thread: results come back through the event loop, a late one
// is answered with a failure and dropped, a cancelled one never calls back, and the
// headless decoder answers within the frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/image/ImageDecoder.h"
#include "platform/image/impl/ThreadedImageDecoder.h"
#include "runtime/core/EventLoop.h"

namespace {

using namespace platform;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string promoImage(const std::string& name) {
  return readFile(std::string(CARWASH_BUILD_DIR) + "/promo-images/" + name);
}

// Plays frames for a decoder: its pump, then the event loop's drain.
template <class Pred>
void frames(ThreadedImageDecoder& d, Pred done, int max = 3000) {
  for (int i = 0; i < max && !done(); ++i) {
    d.pump();
    runtime::EventLoop::instance().drain();
    if (!done()) usleep(1000);
  }
}

TEST(ImageDecoderThreads, ResultsComeBackOnTheEventThroughTheLoopAndLateOnesAreDropped) {
  ThreadedImageDecoder decoder(std::chrono::milliseconds(5000));
  std::optional<DecodedImage> good, bad;
  std::thread::id where;
  decoder.decode(promoImage("rocket_moon.png"), [&](const DecodedImage& d) {
    good = d;
    where = std::this_thread::get_id();
  });
  decoder.decode("not an image", [&](const DecodedImage& d) { bad = d; });
  bool cancelledCalled = false;
  auto cancelled = decoder.decode(promoImage("rocket_moon.jpg"), [&](const DecodedImage&) { cancelledCalled = true; });
  decoder.cancel(cancelled);
  EXPECT_FALSE(good || bad) << "never inside the call";
  frames(decoder, [&] { return good && bad; });
  ASSERT_TRUE(good && bad);
  ASSERT_TRUE(good->bitmap) << good->error;
  EXPECT_EQ(good->bitmap->width(), 256);
  EXPECT_EQ(where, std::this_thread::get_id());
  EXPECT_FALSE(bad->bitmap);
  frames(
      decoder, [] { return false; }, 20);
  EXPECT_FALSE(cancelledCalled);
  EXPECT_EQ(decoder.pending(), 0u);

  // With no time at all, the image is answered with a failure and nothing else follows.
  ThreadedImageDecoder hasty(std::chrono::milliseconds(0));
  int calls = 0;
  std::optional<DecodedImage> dropped;
  hasty.decode(promoImage("banner_v.png"), [&](const DecodedImage& d) {
    ++calls;
    dropped = d;
  });
  frames(hasty, [&] { return dropped.has_value(); });
  ASSERT_TRUE(dropped);
  EXPECT_FALSE(dropped->bitmap);
  EXPECT_NE(dropped->error.find("dropped"), std::string::npos) << dropped->error;
  frames(
      hasty, [] { return false; }, 20);
  EXPECT_EQ(calls, 1);
}

TEST(ImageDecoderThreads, TheSettledDecoderAnswersInTheFirstFrame) {
  SettledImageDecoder decoder;
  std::optional<DecodedImage> got;
  decoder.decode(promoImage("banner_h.png"), [&](const DecodedImage& d) { got = d; });
  decoder.pump();
  runtime::EventLoop::instance().drain();
  ASSERT_TRUE(got);
  ASSERT_TRUE(got->bitmap) << got->error;
  EXPECT_EQ(got->bitmap->width(), 780);
}

}  // namespace
