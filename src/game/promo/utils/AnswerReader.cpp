#include "game/promo/utils/AnswerReader.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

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
  std::thread([this] { work(); }).detach();
  runtime::Runtime::instance().addPump([this] {
    if (runtime::Clock::instance().isVirtual()) settle();
  });
}

void AnswerReader::read(std::string text, AnswerKind kind, std::function<void(ReadAnswer&)> done) {
  auto job =
      std::make_shared<std::pair<std::string, std::function<void(ReadAnswer&)>>>(std::move(text), std::move(done));
  post([job, kind] {
    auto answer = std::make_shared<ReadAnswer>(readAnswer(std::move(job->first), kind));
    runtime::EventLoop::instance().post([job, answer] { job->second(*answer); });
  });
}

void AnswerReader::dispose(nlohmann::json value) {
  auto held = std::make_shared<nlohmann::json>(std::move(value));
  post([held] { *held = nullptr; });
}

void AnswerReader::post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.push_back(std::move(job));
  }
  m_wake.notify_one();
}

void AnswerReader::settle() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void AnswerReader::work() {
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [this] { return !m_jobs.empty(); });
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
      m_busy = true;
    }
    job();
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_busy = false;
    }
    m_idle.notify_all();
  }
}

}  // namespace game
