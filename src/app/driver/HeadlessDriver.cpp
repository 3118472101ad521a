/*
 * Carries out script commands against the live stage and judges them by what the stage shows, what
 * the game traces and how its picture compares with a reference. The run loop hands commands in
 * order to their specs, which call back into the steps here; a step that fails returns false with
 * a reason. Steps that need time to pass go through frame(), where the exit check, the frame rate
 * and the profile are applied. The pressing steps share pointer 0 with the stage, and the trace
 * searches share the collected lines and one cursor into them.
 */
#include "app/driver/HeadlessDriver.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/driver/NodeQuery.h"
#include "app/driver/ScriptEffects.h"
#include "app/driver/ServiceCommands.h"
#include "app/driver/ShotCompare.h"
#include "game/webgame/commonLink/AdultGate.h"
#include "platform/net/Http.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/MovieClip.h"
#include "runtime/input/Application.h"
#include "runtime/render/Renderer.h"
#include "runtime/trace/Trace.h"

namespace app::driver {

namespace fs = std::filesystem;
using runtime::Application;
using runtime::Point;

HeadlessDriver::HeadlessDriver(runtime::StagePtr stage, Config config)
    : m_stage(std::move(stage)), m_config(std::move(config)) {
  // The lambda holds this, which stays right because the class can be neither copied nor moved.
  // The lines gathered here are what takeTraceMatch searches.
  runtime::setTraceSink([this](const std::string& line) { m_trace.push_back(line); });
}

// The sink writes to m_trace, so it is detached here, before the members are destroyed.
HeadlessDriver::~HeadlessDriver() { runtime::setTraceSink(nullptr); }

int HeadlessDriver::run(const Script& script) {
  for (const Command& cmd : script.commands) {
    std::string reason;
    bool ok = false;
    try {
      // A throw leaves ok false, so an exception ends the run with its message just as a returned
      // false does.
      ok = cmd.spec->run(*this, cmd, reason);
    } catch (const std::exception& e) {
      reason = std::string("uncaught error: ") + e.what();
    }
    if (!ok) {
      // Flushing stdout first keeps what was already printed ahead of the failure line when both
      // streams go to the same place.
      std::cout.flush();
      std::cerr << m_config.scriptName << ":" << cmd.line << ": " << cmd.source << ": " << reason << std::endl;
      return 1;
    }
    // Tested after the failure check, so a command that sets m_quit but fails still gives exit
    // code 1.
    if (m_quit) break;
  }
  std::cout.flush();
  return 0;
}

bool HeadlessDriver::frame(std::string& reason) {
  if (Application::instance().exitRequested()) {
    reason = "the application has exited";
    return false;
  }
  // Set again before each frame, because the game may change the rate while it runs.
  if (m_config.fps) m_stage->setFrameRate(*m_config.fps);
  // The network is real and the clock is not: a frame gives a request under way up to
  // its own length of real time, so an answer the peer sends at once arrives within a
  // frame or two however fast or loaded the machine, and a slow one no sooner than it would.
  if (platform::Http::chosen()) {
    // The clamp rules out a division by zero and bounds the wait to between 1 and 100 ms; at 24
    // fps, 1000 / 24 is cut to 41 ms.
    const double fps = std::clamp(m_stage->frameRate(), 10.0, 1000.0);
    platform::Http::instance().awaitActivity(static_cast<int>(1000 / fps));
  }
  // Read after the network wait, so the profile's logic time covers the runtime frame alone.
  const auto t0 = std::chrono::steady_clock::now();
  runtime::Runtime::instance().frame();
  if (m_config.profile) {
    const double logic = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    m_config.profile->frame(*m_stage, logic);
  }
  return true;
}

// Stops at the first frame that cannot run; n of zero succeeds without running one.
bool HeadlessDriver::frames(int n, std::string& reason) {
  for (int i = 0; i < n; ++i) {
    if (!frame(reason)) return false;
  }
  return true;
}

bool HeadlessDriver::drag(const Command& cmd, std::string& reason) {
  const Point from{cmd.xy[0], cmd.xy[1]}, to{cmd.xy[2], cmd.xy[3]};
  m_stage->pointerDown(0, from);
  // Moves in cmd.count equal steps with a frame after each, so the game sees the path and not just
  // its ends. From x 100 to 200 in 4 steps the pointer visits 125, 150, 175 and 200. With a count
  // of 0 there is no move and no frame between press and release.
  for (int i = 1; i <= cmd.count; ++i) {
    const double t = static_cast<double>(i) / cmd.count;
    m_stage->pointerMove(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    if (!frame(reason)) return false;
  }
  m_stage->pointerUp(0, to);
  return true;
}

bool HeadlessDriver::tap(const std::string& path, std::string& reason) {
  Point at;
  if (!pressNode(path, at, reason)) return false;
  // Down and up a frame apart, as a finger does.
  if (!frame(reason)) return false;
  // Lifts at the point found for the press and does not look the node up again, since the frame
  // between may have moved or removed it.
  m_stage->pointerUp(0, at);
  return true;
}

bool HeadlessDriver::tapNode(const runtime::NodePtr& node, const std::string& what, std::string& reason) {
  // A null node, a hidden one and one with no reachable point all give the same empty result, so a
  // lookup can be passed in unchecked.
  auto at = node && isShown(*node) ? pressPoint(*m_stage, node) : std::nullopt;
  if (!at) {
    reason = "no point of " + what + " takes the pointer";
    return false;
  }
  m_stage->pointerDown(0, *at);
  if (!frame(reason)) return false;
  m_stage->pointerUp(0, *at);
  return true;
}

bool HeadlessDriver::adultCheck(bool pass, std::string& reason) {
  // Waits out a pause after a wrong try, then types the answer and the tick as a grown-up
  // does, or a digit that is not the answer's first.
  auto* gate = game::AdultGate::current();
  if (!gate) {
    reason = "no grown-up's check is open";
    return false;
  }
  const double fps = std::max(1.0, m_stage->frameRate());
  // The limit turns seconds into frames, with one second to spare: at 24 fps each second is 24
  // rounds. After each frame the gate is compared with the current one before it is asked again,
  // because the frame may have closed or replaced it.
  for (int i = 0; gate->waiting() && i < (game::AdultGate::kLongestWaitSeconds + 1) * fps; ++i)
    if (!frame(reason) || game::AdultGate::current() != gate) {
      // An empty reason means the frame itself ran and it was the gate that went away.
      if (reason.empty()) reason = "the grown-up's check closed while it waited";
      return false;
    }
  const std::string answer = gate->answer();
  // The wrong digit is the answer's first plus one, wrapping at ten: an answer starting with 4
  // gives 5, one starting with 9 gives 0. A single wrong key is sent, without the tick.
  const std::string keys = pass ? answer + "k" : std::string(1, static_cast<char>('0' + (answer[0] - '0' + 1) % 10));
  for (char c : keys) {
    // Each tap runs a frame, so the gate has to be confirmed again before its next key is looked
    // up.
    if (game::AdultGate::current() != gate) {
      reason = "the grown-up's check closed before its answer was in";
      return false;
    }
    if (!tapNode(gate->key(c), std::string("the check's key ") + c, reason)) return false;
  }
  return true;
}

// Touch 0 is the primary point of press, move and release, and shares their state.
bool HeadlessDriver::touch(const Command& cmd, std::string& reason) {
  // The command's count field carries the touch id here, not a number of repeats.
  const int id = cmd.count;
  auto held = m_touches.find(id);
  // The stage knows whether pointer 0 is down, whichever step pressed it. For other ids an entry
  // in m_touches means the finger is down.
  const bool down = id == 0 ? m_stage->pointerDown() : held != m_touches.end();
  const std::string name = "touch " + std::to_string(id);
  if (cmd.text == "down") {
    if (down) {
      reason = name + " is already down";
      return false;
    }
    Point at{};
    if (!cmd.path.empty()) {
      if (!pressNode(cmd.path, at, reason, id)) return false;
    } else {
      at = {cmd.xy[0], cmd.xy[1]};
      m_stage->pointerDown(id, at);
    }
    // Recorded after the press has worked, so a failed down leaves the id free.
    if (id != 0) m_touches[id] = at;
    return true;
  }
  if (!down) {
    reason = name + " is not down";
    return false;
  }
  // Copied before the erase, which invalidates held. A move puts the id back with its new point,
  // while up and cancel leave it out.
  const Point at = id == 0 ? m_stage->pointer() : held->second;
  if (id != 0) m_touches.erase(id);
  if (cmd.text == "move") {
    const Point to{cmd.xy[0], cmd.xy[1]};
    if (id != 0) m_touches[id] = to;
    m_stage->pointerMove(id, to);
  } else if (cmd.text == "up") {
    m_stage->pointerUp(id, at);
  } else {
    m_stage->cancelTouch(id);
  }
  return true;
}

bool HeadlessDriver::pressNode(const std::string& path, Point& at, std::string& reason, int touchId) {
  auto node = findNode(*m_stage, path);
  if (!node) {
    reason = "no node at " + path;
    return false;
  }
  if (!isShown(*node)) {
    reason = "the node at " + path + " is not shown";
    return false;
  }
  auto point = pressPoint(*m_stage, node);
  if (!point) {
    reason = "no point of " + path + " takes the pointer (covered, disabled or not drawn)";
    return false;
  }
  // The caller's point is written on success alone, and the press stays down: lifting it is left
  // to the caller.
  at = *point;
  m_stage->pointerDown(touchId, at);
  return true;
}

bool HeadlessDriver::takeTraceMatch(const std::string& text) {
  for (std::size_t i = m_traceFrom; i < m_trace.size(); ++i) {
    if (m_trace[i].find(text) != std::string::npos) {
      // Moving the cursor past the hit also gives up the unmatched lines before it. A hit at index
      // 2 makes the next search start at 3, so waits must follow the order of the trace.
      m_traceFrom = i + 1;
      return true;
    }
  }
  return false;
}

bool HeadlessDriver::waitFor(const Command& cmd, std::string& reason) {
  // Looks at lines already collected before running a frame, so a count of 0 still passes when the
  // line is there.
  if (takeTraceMatch(cmd.text)) return true;
  for (int i = 0; i < cmd.count; ++i) {
    if (!frame(reason)) return false;
    if (takeTraceMatch(cmd.text)) return true;
  }
  reason = "no trace line with \"" + cmd.text + "\" within " + std::to_string(cmd.count) + " frames";
  return false;
}

bool HeadlessDriver::waitNode(const Command& cmd, std::string& reason) {
  // Looks the node up afresh on each call, since frames may create, replace or remove it.
  auto ready = [&] {
    auto node = findNode(*m_stage, cmd.path);
    return node && isShown(*node);
  };
  if (ready()) return true;
  for (int i = 0; i < cmd.count; ++i) {
    if (!frame(reason)) return false;
    if (ready()) return true;
  }
  // One more lookup tells a node that exists but stays hidden from one that is absent.
  reason = findNode(*m_stage, cmd.path) ? "the node at " + cmd.path + " is not shown" : "no node at " + cmd.path;
  reason += " within " + std::to_string(cmd.count) + " frames";
  return false;
}

bool HeadlessDriver::expectFrame(const Command& cmd, std::string& reason) {
  auto clip = std::dynamic_pointer_cast<runtime::MovieClip>(findNode(*m_stage, cmd.path));
  if (!clip) {
    reason = findNode(*m_stage, cmd.path) ? cmd.path + " is not a MovieClip" : "no node at " + cmd.path;
    return false;
  }
  if (clip->currentFrame() == cmd.count) return true;
  reason = "stands on frame " + std::to_string(clip->currentFrame());
  if (auto label = clip->currentLabel(); !label.empty()) reason += " (label \"" + label + "\")";
  return false;
}

bool HeadlessDriver::expectChildren(const Command& cmd, std::string& reason) {
  auto node = findNode(*m_stage, cmd.path);
  auto box = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(node);
  if (!box) {
    reason = node ? cmd.path + " holds no children" : "no node at " + cmd.path;
    return false;
  }
  if (box->numChildren() == cmd.count) return true;
  reason = "has " + std::to_string(box->numChildren()) + " children";
  return false;
}

bool HeadlessDriver::expectProp(const Command& cmd, std::string& reason) {
  auto node = findNode(*m_stage, cmd.path);
  if (!node) {
    reason = "no node at " + cmd.path;
    return false;
  }
  const std::string& p = cmd.text;
  // A name that matches none of those listed reads as visibility, 1 or 0.
  const double value = p == "x"          ? node->x()
                       : p == "y"        ? node->y()
                       : p == "alpha"    ? node->alpha()
                       : p == "scaleX"   ? node->scaleX()
                       : p == "scaleY"   ? node->scaleY()
                       : p == "rotation" ? node->rotation()
                                         : (node->visible() ? 1.0 : 0.0);
  // xy[0] is the expected value and xy[1] the tolerance, bounds included: 0.5 with 0.01 accepts
  // 0.495 but not 0.52.
  if (std::abs(value - cmd.xy[0]) <= cmd.xy[1]) return true;
  std::ostringstream shown;
  shown << p << " is " << value;
  reason = shown.str();
  return false;
}

bool HeadlessDriver::expectText(const Command& cmd, std::string& reason) {
  auto node = findNode(*m_stage, cmd.path);
  if (!node) {
    reason = "no node at " + cmd.path;
    return false;
  }
  std::string shown;
  if (!textOf(*node, shown, reason)) return false;
  if (shown == cmd.text) return true;
  reason = "shows \"" + shown + "\"";
  return false;
}

bool HeadlessDriver::storeGet(const Command& cmd, std::string& reason) {
  std::string json;
  if (!readStoreValue(cmd.store, cmd.key, json, reason)) return false;
  runtime::trace("[store] " + cmd.store + " " + cmd.key + " = " + json);
  return true;
}

bool HeadlessDriver::storeSet(const Command& cmd, std::string& reason) {
  return writeStoreValue(cmd.store, cmd.key, cmd.json, reason);
}

bool HeadlessDriver::shot(const Command& cmd, std::string& reason) {
  auto file = resolveShotPath(m_config.dataDir, cmd.path, reason);
  if (!file) return false;
  if (!writeShot(*m_stage, *file, m_config.shotScale, reason)) return false;
  runtime::trace("[shot] " + *file);
  return true;
}

bool HeadlessDriver::expectShot(const Command& cmd, std::string& reason) {
  auto reference = resolveShotPath(m_config.referenceDir, cmd.path, reason);
  if (!reference) return false;
  // Rendered at scale 1 whatever shotScale says, so references do not depend on that setting.
  SurfacePtr actual(runtime::renderToImage(*m_stage, 1.0));
  if (m_config.updateShots) {
    if (!writePngReplacing(actual.get(), *reference, reason)) return false;
    runtime::trace("[shot] reference " + *reference);
    return true;
  }
  // What a failure leaves in the data folder, named after the reference.
  fs::path name = fs::path(cmd.path).is_absolute() ? fs::path(cmd.path).filename() : fs::path(cmd.path);
  // Dropping the extension lets the suffixes follow the bare name: menu/start.png leaves
  // shot-diffs/menu/start.diff.png.
  name.replace_extension();
  // Uses a reason of its own, so trouble in saving a picture cannot overwrite why the comparison
  // failed.
  auto keep = [&](cairo_surface_t* image, const std::string& suffix) {
    std::string ignored;
    auto file = resolveShotPath(m_config.dataDir, "shot-diffs/" + name.string() + suffix, ignored);
    return file && writePngReplacing(image, *file, ignored) ? *file : std::string("(not written)");
  };
  const int width = cairo_image_surface_get_width(actual.get());
  const int height = cairo_image_surface_get_height(actual.get());
  SurfacePtr expected(readReference(*reference, width, height, reason));
  if (!expected) {
    reason += "; the stage's picture is " + keep(actual.get(), ".actual.png");
    return false;
  }
  const ShotComparison c = compareShots(actual.get(), expected.get(), cmd.count);
  // A negative limit stands for none given and falls back to a default for the picture's size. A
  // limit of 0 is a real one and tolerates no differing pixel.
  const long allowed = cmd.limit >= 0 ? cmd.limit : defaultDifferingPixels(width, height);
  if (c.differing <= allowed) {
    runtime::trace("[shot] " + cmd.path + " matches: " + std::to_string(c.differing) + " pixels beyond " +
                   std::to_string(cmd.count));
    return true;
  }
  SurfacePtr diff(differenceImage(actual.get(), expected.get(), cmd.count));
  const std::string diffFile = keep(diff.get(), ".diff.png");
  keep(actual.get(), ".actual.png");
  reason = std::to_string(c.differing) + " pixels differ by more than " + std::to_string(cmd.count) + " (at most " +
           std::to_string(allowed) + " may; the largest difference is " + std::to_string(c.largest) + "); see " +
           diffFile;
  return false;
}

}  // namespace app::driver
