/*
 * Runs the car choice on a strip of cars, padlocks and price boards whose child names carry the
 * car number. The save data holds the gold and the bought cars, and everything on screen is
 * derived from it: bought() reads the list, available() decides, and refreshLooks() and
 * refreshNext() turn the answer into grey or coloured art. Browsing and buying both end by calling
 * these two, so a change to the gold, the list or the index needs them afterwards. Leaving through
 * Next stores the chosen car in DataVo::petNo for the steps that follow.
 */
#include "game/steps/GameStep1.h"

#include <string>

#include "game/steps/Answers.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/CursorManager.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/common/ShareObjectManager.h"
#include "game/webgame/type/GameType.h"
#include "game/webgame/utils/ArrayUtils.h"
#include "game/webgame/utils/DisplayObjectFilter.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"

namespace game {

using runtime::Event;
using runtime::Listener;
using runtime::MouseEvent;

namespace {

// The car number after a name prefix ("lock3" -> 3), or 0 when there is none.
int carNumber(const std::string& name, const std::string& prefix) {
  // A bare prefix such as "lock" has no number and gives 0, which callers use as "not this kind of
  // child".
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return 0;
  int n = 0;
  for (char c : name.substr(prefix.size())) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
    // Checking the range inside the loop also keeps n from overflowing on a long row of digits.
    // With 8 cars, "car12" passes 1, reaches 12 and gives 0.
    if (n > GameStep1::cars()) return 0;
  }
  return n;
}

void setGrey(const runtime::NodePtr& node, bool grey) {
  if (grey) DisplayObjectFilter::gray(node);
  else node->setFilters({});
}

}  // namespace

std::vector<int> GameStep1::bought() const {
  std::vector<int> list;
  // A missing or damaged list that is no array counts as no cars bought.
  auto stored = ShareObjectManager::getInstance().getShareData(SaveType::LOCK);
  // An entry that is no car number is damaged and skipped.
  if (stored.is_array())
    for (auto& v : stored)
      if (v.is_number())
        if (auto car = ShareObjectManager::wholeNumber(v, 1, cars())) list.push_back(*car);
  return list;
}

bool GameStep1::available(int car) const { return available(car, bought()); }

bool GameStep1::available(int car, const std::vector<int>& boughtCars) {
  if (car < 1 || car > cars()) return false;
  // A car with price 0 needs no entry in the list; for the others, container() gives a negative
  // index when the car is absent.
  return price(car) == 0 || ArrayUtils::container(boughtCars, car) >= 0;
}

void GameStep1::play(const runtime::ClipPtr& main) {
  m_main = main;
  m_strip = main->child<runtime::MovieClip>("stepMC");
  m_btnLeft = main->getChildByName("btnLeft");
  m_btnRight = main->getChildByName("btnRight");
  m_btnNext = main->getChildByName("btnNext");
  m_btnMoreGame = main->getChildByName("btnMoreGame");
  for (auto& b : {m_btnLeft, m_btnRight})
    if (auto clip = std::dynamic_pointer_cast<runtime::MovieClip>(b)) clip->setButtonMode(true);
  m_eventMap.addListener(m_btnLeft, MouseEvent::CLICK, Listener::method(this, &GameStep1::onLeft));
  m_eventMap.addListener(m_btnRight, MouseEvent::CLICK, Listener::method(this, &GameStep1::onRight));
  m_eventMap.addListener(m_btnNext, MouseEvent::CLICK, Listener::method(this, &GameStep1::onNext));
  m_eventMap.addListener(m_btnMoreGame, MouseEvent::CLICK, Listener::method(this, &GameStep1::onMore));

  auto& store = ShareObjectManager::getInstance();
  if (auto text = main->child<runtime::TextField>("txtGold")) text->setText(store.goldText());
  auto lock = store.getShareData(SaveType::LOCK);
  // On the first run an empty list is written; otherwise the padlocks of the cars already bought
  // are hidden.
  if (lock.is_null()) store.setShareData(SaveType::LOCK, nlohmann::json::array());
  else
    for (int car : bought()) hideLockOf(car);

  if (m_strip)
    for (auto& child : *m_strip->children()) {
      if (carNumber(child->name(), "car") && TapAnswers::lively())
        m_eventMap.addListener(child, MouseEvent::CLICK, Listener::method(this, &GameStep1::onCarTap));
      if (carNumber(child->name(), "lock") == 0) continue;
      m_eventMap.addListener(child, MouseEvent::CLICK, Listener::method(this, &GameStep1::onLockTap));
      if (auto clip = std::dynamic_pointer_cast<runtime::MovieClip>(child)) {
        clip->setButtonMode(true);
        // Taps on the padlock's inner parts then go to the padlock clip itself.
        clip->setMouseChildren(false);
      }
    }
  refreshLooks();
}

void GameStep1::hideLockOf(int car) {
  if (!m_strip) return;
  // The wrap-around copies carry the same names, so every match is hidden.
  for (auto& child : *m_strip->children())
    if (child->name() == "lock" + std::to_string(car) || child->name() == "show" + std::to_string(car))
      child->setVisible(false);
}

void GameStep1::refreshLooks() {
  auto& store = ShareObjectManager::getInstance();
  // onLockTap() ignores taps while no gold is stored, so the entry has to exist before the
  // padlocks can answer.
  if (store.getShareData(SaveType::SCROE).is_null()) store.setShareData(SaveType::SCROE, 0);
  int gold = store.gold();
  if (!m_strip) return;
  std::vector<int> boughtCars = bought();
  for (auto& child : *m_strip->children()) {
    // Cars are grey until they may be driven, padlocks while the gold doesn't reach their price,
    // so a locked car can be grey under a coloured padlock.
    if (int car = carNumber(child->name(), "car")) setGrey(child, !available(car, boughtCars));
    else if (int padlock = carNumber(child->name(), "lock")) setGrey(child, gold < price(padlock));
  }
}

void GameStep1::refreshNext() {
  if (!m_btnNext) return;
  bool can = available(m_index);
  setGrey(m_btnNext, !can);
  // A grey Next shows no pressed look; a tap still reaches the Next rule.
  if (auto clip = std::dynamic_pointer_cast<runtime::MovieClip>(m_btnNext)) clip->setButtonMode(can);
}

void GameStep1::browse(int delta) {
  m_index += delta;
  if (m_index < 1) {
    m_index = cars();
    // Shifting by a whole set before the tween makes the wrap look like one ordinary step. With 5
    // cars spaced 400 apart, going left from car 1 moves the strip from 512 to -1488, and the
    // tween then runs to -1088, 400 to the right as between any neighbours. The shift is relative
    // to the current x, so a tween still under way keeps its offset.
    if (m_strip) m_strip->setX(m_strip->x() - stripWidth());
  } else if (m_index > cars()) {
    m_index = 1;
    if (m_strip) m_strip->setX(m_strip->x() + stripWidth());
  }
  if (m_strip) {
    runtime::TweenOptions opts;
    opts.ease = runtime::easing::quintOut;
    runtime::Tweens::to(m_strip, GameData::get().carChoice.browseSeconds,
                        {{runtime::TweenProp::X, stripPosition(m_index)}}, opts);
  }
  MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
  refreshLooks();
  refreshNext();
}

void GameStep1::onLeft(Event&) { browse(-1); }
void GameStep1::onRight(Event&) { browse(+1); }

void GameStep1::onNext(Event&) {
  // The grey Next button keeps its listener, so this check is what holds a locked car back.
  if (!available(m_index)) return;
  // The number is set before the event goes out, because the later steps pick their car frame from
  // it as they start.
  DataVo::petNo = m_index;
  API::eventListener().send(GameType::NEXT_GAME);
  MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
}

void GameStep1::onMore(Event&) { API::eventListener().send(GameType::MORE_GAME); }

// The car hops with its padlock and price board, if it has them, and honks.
void GameStep1::onCarTap(Event& e) {
  auto* node = dynamic_cast<runtime::DisplayObject*>(e.currentTarget());
  const int car = node ? carNumber(node->name(), "car") : 0;
  if (car == 0 || !m_strip) return;
  // The wrap-around copies share their names with the real cars, so the position tells them apart:
  // only children at exactly the tapped car's x hop with it. A padlock or board placed even
  // slightly off that x stays still.
  const double x = node->x();
  for (auto& child : *m_strip->children())
    if (child->x() == x && (carNumber(child->name(), "car") == car || carNumber(child->name(), "lock") == car ||
                            carNumber(child->name(), "show") == car))
      m_answers.answer(child, answers::bounce(), "");
  MusicController::getInstance().playSound(MusicNameDefined::HONK, 1);
}

void GameStep1::onLockTap(Event& e) {
  auto* node = dynamic_cast<runtime::DisplayObject*>(e.currentTarget());
  int car = node ? carNumber(node->name(), "lock") : 0;
  auto& store = ShareObjectManager::getInstance();
  if (car == 0 || store.getShareData(SaveType::SCROE).is_null()) return;
  int gold = store.gold();
  const int cost = price(car);
  // Gold equal to the price is enough; only less is refused, and then nothing is saved or hidden.
  if (gold < cost) {
    m_answers.answer(node->self(), answers::shake(), MusicNameDefined::NOT_YET);
    return;
  }
  hideLockOf(car);
  auto list = store.getShareData(SaveType::LOCK);
  // A damaged entry is replaced by a fresh list, which then holds just this car.
  if (!list.is_array()) list = nlohmann::json::array();
  // The check keeps a car from being listed twice.
  if (ArrayUtils::container(bought(), car) < 0) list.push_back(car);
  // One write: a crash keeps the gold and the car both or neither.
  store.setShareDataTogether({{SaveType::SCROE, gold - cost}, {SaveType::LOCK, list}});
  if (auto text = m_main->child<runtime::TextField>("txtGold")) text->setText(store.goldText());
  API::eventListener().send(GameType::EFFECT, EffectType::UNLOCK, std::string("hyfx"));
  // The purchase changes more than one car's look: with 120 gold and a price of 100, 20 remains,
  // so padlocks priced above 20 turn grey while the bought car gets its colours back.
  refreshLooks();
  refreshNext();  // the car just bought may be the one in view: Next works and looks it
}

void GameStep1::dispose() {
  m_eventMap.removeAllListener();
  m_answers.dispose();
  CursorManager::getInstance().clearAllDynamic();
  CursorManager::getInstance().addHandsItem(nullptr);
}

}  // namespace game
