#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/promo/QuorvelAnswers.h"
#include "game/promo/utils/JobThread.h"

namespace game {

// Which of the server's answers a text is.
enum class AnswerKind { Auth, Catalogue, Campaign };

// An answer as read: the text, whether it is a JSON object within the depth limit (why
// not in `error`), whether it has the field "games", and the record of its kind. The JSON
// itself is kept for the auth answer only (the client keeps it whole).
struct ReadAnswer {
  std::string text;
  bool ok = false;
  std::string error;
  bool hasGames = false;
  nlohmann::json json;
  AuthAnswer auth;
  CatalogueAnswer catalogue;
  CampaignSet campaign;
};

// The promotion server's answers, parsed and read into their records off the event
// thread: an answer of ten thousand games takes tens of milliseconds, more than a frame.
// One worker takes them in the order they came; each result comes back on the event
// thread in that order (EventLoop::post). On the virtual clock each frame first waits for
// the answers handed over before it, so runs repeat exactly.
class AnswerReader {
 public:
  static AnswerReader& instance();

  void read(std::string text, AnswerKind kind, std::function<void(ReadAnswer&)> done);
  // Lets a large value go on the worker: freeing the tree of a big answer takes
  // milliseconds too.
  void dispose(nlohmann::json value);
  // Waits until everything handed over so far is read and its result posted.
  void settle();

 private:
  AnswerReader();

  JobThread m_thread;
};

// Parses and reads an answer here and now (what the worker does).
ReadAnswer readAnswer(std::string text, AnswerKind kind);

}  // namespace game
