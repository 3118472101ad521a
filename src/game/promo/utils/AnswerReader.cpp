/*
 * Moves the parsing of answers to a worker and brings the results back. read() posts a job that
 * runs readAnswer there and then posts the callback to the event loop; dispose() uses the same
 * worker without a reply. settle() flushes it, and a pump does so while the clock is virtual.
 */
#include "game/promo/utils/AnswerReader.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "runtime/core/EventLoop.h"
#include "runtime/core/Runtime.h"
#include "runtime/time/Clock.h"

namespace game {

ReadAnswer readAnswer(std::string text, AnswerKind kind) {
  ReadAnswer out;
  out.text = std::move(text);
  nlohmann::json json;
  try {
    json = parseAnswer(out.text);
  } catch (const std::exception& e) {
    // The records keep their defaults here, but the text is already in place.
    out.error = e.what();
    return out;
  }
  out.ok = true;
  out.hasGames = hasGames(json);
  switch (kind) {
    case AnswerKind::Auth:
      out.auth = readAuth(json);
      out.json = std::move(json);
      break;
    case AnswerKind::Catalogue:
      out.catalogue = readCatalogue(json);
      break;
    case AnswerKind::Campaign:
      out.campaign = readCampaignSet(json);
      break;
  }
  return out;
}

AnswerReader& AnswerReader::instance() {
  // Never destroyed: its thread may still be reading while the program ends.
  static AnswerReader* reader = new AnswerReader();
  return *reader;
}

AnswerReader::AnswerReader() {
  runtime::Runtime::instance().addPump([this] {
    if (runtime::Clock::instance().isVirtual()) settle();
  });
}

void AnswerReader::read(std::string text, AnswerKind kind, std::function<void(ReadAnswer&)> done) {
  auto job =
      std::make_shared<std::pair<std::string, std::function<void(ReadAnswer&)>>>(std::move(text), std::move(done));
  m_thread.post([job, kind] {
    auto answer = std::make_shared<ReadAnswer>(readAnswer(std::move(job->first), kind));
    // The answer lives only as long as this job, so the callback must copy or move out what it
    // keeps.
    runtime::EventLoop::instance().post([job, answer] { job->second(*answer); });
  });
}

void AnswerReader::dispose(nlohmann::json value) {
  auto held = std::make_shared<nlohmann::json>(std::move(value));
  // Assigning null frees the tree on the worker, whichever thread drops the pointer last.
  m_thread.post([held] { *held = nullptr; });
}

void AnswerReader::settle() { m_thread.flush(); }

}  // namespace game
