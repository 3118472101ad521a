/*
 * Runs the screen where the car is dressed: it loads the car's price record, shows the picked item
 * with its lock, sells locked items and puts free ones on. The constructor settles the record
 * before play() wires the clips. From then on the palette's frame gives the item type and the
 * frame of the clip inside it gives the item, and current() reads both afresh for each lock
 * refresh, purchase or gesture. Choices go into DataVo::data and are followed by dressCar(). A
 * purchase changes the record, stores it together with the gold and then refreshes the lock.
 */
#include "game/steps/GameStep9.h"

#include "game/steps/Answers.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/common/ShareObjectManager.h"
#include "game/webgame/gameHelp/ParamEvent.h"
#include "game/webgame/type/GameType.h"
#include "game/webgame/utils/DisplayObjectFilter.h"
#include "platform/settings/Settings.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/text/TextField.h"
#include "runtime/trace/Trace.h"

namespace game {

using runtime::ClipPtr;
using runtime::Event;
using runtime::Listener;
using runtime::MouseEvent;

namespace {

constexpr const char* kBroad = "Broad";

// A null node or one that is not a Sprite fails the cast and is left alone, so callers need no
// check. With mouse children off, the pointer hits the sprite itself and not a shape or text
// inside it.
void buttonLike(const runtime::NodePtr& node) {
  if (auto c = std::dynamic_pointer_cast<runtime::Sprite>(node)) {
    c->setMouseChildren(false);
    c->setButtonMode(true);
  }
}

// The gold left and the car's prices with the item bought. They belong in one write of the
// store, so that a crash keeps both or neither; the store cannot write several keys at once
// yet, so the record goes first: a crash between the two leaves the item bought with the
// gold unspent rather than the gold spent for nothing.
// One write of the store: a crash keeps both the gold spent and the item bought, or neither.
void storePurchase(int goldLeft, const CarData& record) {
  ShareObjectManager::getInstance().setShareDataTogether(
      {{SaveType::SCROE, goldLeft}, {CarData::key(DataVo::petNo), record.toJson()}});
}

}  // namespace

// Each part starts again at frame 1, so picks from an earlier visit do not carry over, while
// purchases come back from the store.
GameStep9::GameStep9() {
  DataVo::data["item1"] = 1;
  DataVo::data["item2"] = 1;
  DataVo::data["item3"] = 1;
  if (runtime::ClipLibrary::instance().has(kBroad)) m_broadClass = kBroad;
  auto& store = ShareObjectManager::getInstance();
  // The key depends on DataVo::petNo, and storePurchase() builds it again from the same value.
  // petNo must therefore not change while this step lives, or one car's record would be stored
  // under another's key.
  const std::string key = CarData::key(DataVo::petNo);
  std::vector<std::string> repairs;
  auto stored = CarData::fromJson(store.getShareData(key), &repairs);
  if (!stored) {
    CarData fresh;
    fresh.init();
    store.setShareData(key, fresh.toJson());
    // Read back through the same parser, so the step works with what the store really holds.
    stored = CarData::fromJson(store.getShareData(key));
    if (!stored) stored = fresh;  // a store that refuses the write: the run goes on with the prices
  } else if (!repairs.empty()) {
    for (const auto& r : repairs) runtime::trace("[decoration] repaired \"" + key + "\" " + r);
    // Written back at once, so the stored copy matches the repaired one used from here on.
    store.setShareData(key, stored->toJson());
  }
  m_record = *stored;
}

void GameStep9::play(const ClipPtr& main) {
  m_main = main;
  m_panel = main->child<runtime::MovieClip>("stepMC");
  m_group = main->child<runtime::MovieClip>("outPet");
  m_pet = m_group ? m_group->child<runtime::MovieClip>("pet") : nullptr;
  if (m_pet) m_pet->gotoAndStop(DataVo::petNo);
  if (m_panel) {
    m_btnLeft = m_panel->getChildByName("btnLeft");
    m_btnRight = m_panel->getChildByName("btnRight");
    m_palette = m_panel->child<runtime::MovieClip>("petDress");
  }
  m_btnShow = main->getChildByName("btnShow");

  // Buttons count from 1 and the elastic helpers from 0, so "btn3" uses slot 2. A missing button
  // is skipped and its helper gets no data.
  for (int k = 1; k <= kTypes; ++k) {
    auto btn = main->getChildByName("btn" + std::to_string(k));
    if (!btn) continue;
    m_eventMap.addListener(btn, MouseEvent::CLICK, Listener::method(this, &GameStep9::onTypeTap));
    m_elastic[static_cast<std::size_t>(k - 1)].setData(btn);
    buttonLike(btn);
  }
  buttonLike(m_btnLeft);
  buttonLike(m_btnRight);
  if (m_btnLeft) m_eventMap.addListener(m_btnLeft, MouseEvent::CLICK, Listener::method(this, &GameStep9::onLeft));
  if (m_btnRight) m_eventMap.addListener(m_btnRight, MouseEvent::CLICK, Listener::method(this, &GameStep9::onRight));
  if (m_btnShow) m_eventMap.addListener(m_btnShow, MouseEvent::CLICK, Listener::method(this, &GameStep9::onShow));
  if (m_palette) {
    m_eventMap.addListener(m_palette, MouseEvent::MOUSE_DOWN, Listener::method(this, &GameStep9::onPalettePress));
    // A tap is a press and a release on the palette. The release is taken as it comes, not
    // as a click: the press hides the palette's children from the pointer, so the release
    // finds another target than the press did and would make no click.
    m_eventMap.addListener(m_palette, MouseEvent::MOUSE_UP, Listener::method(this, &GameStep9::onPaletteTap));
  }

  // The parts must be gathered before the topper's listener and dressCar() below, which both use
  // them. Slot 2 holds the topper, the part named "item3".
  m_parts = FreshDressUtils::partsOf(m_group);
  if (auto& worn = m_parts[2]) {
    worn->setMouseChildren(false);
    worn->setButtonMode(true);
    m_eventMap.addListener(worn, MouseEvent::MOUSE_DOWN, Listener::method(this, &GameStep9::onWornPress));
  }
  if (auto text = main->child<runtime::TextField>("txtGold"))
    text->setText(ShareObjectManager::getInstance().goldText());
  dressCar();
}

// Gives the clip whose current frame is the item on show, or null when the palette is missing,
// empty or holds something else at that place.
ClipPtr GameStep9::itemClip() const {
  if (!m_palette || m_palette->numChildren() == 0) return nullptr;
  auto strip = std::dynamic_pointer_cast<runtime::MovieClip>(m_palette->getChildAt(0));
  if (strip && m_palette->currentFrame() == 2)  // the skins' clip stands one level deeper
    strip = strip->numChildren() > 0 ? std::dynamic_pointer_cast<runtime::MovieClip>(strip->getChildAt(0)) : nullptr;
  return strip;
}

// Describes the item on show. With the palette at frame 3 and the item clip at frame 4, partName
// is "item3", partIndex is 5 and the price is prices[3]. Without an item clip the frame counts as
// 1, so callers that need the clip must test itemClip themselves.
GameStep9::Kind GameStep9::current() const {
  Kind k;
  k.type = m_palette ? m_palette->currentFrame() : 1;
  k.partName = "item" + std::to_string(k.type);
  k.className = k.type == 2 ? "CarSkin" + std::to_string(DataVo::petNo) : "Item" + std::to_string(k.type);
  k.itemClip = itemClip();
  int frame = k.itemClip ? k.itemClip->currentFrame() : 1;
  k.partIndex = k.type == 3 ? frame + 1 : frame;  // frame 1 of the topper part is nothing worn
  const auto& prices = m_record.list(k.partName);
  // A frame past the end of the list keeps price 0, which the rest of the step treats as free.
  if (frame >= 1 && static_cast<std::size_t>(frame) <= prices.size())
    k.price = prices[static_cast<std::size_t>(frame - 1)];
  return k;
}

void GameStep9::dressCar() { FreshDressUtils::dress(m_parts); }

// Brings the lock in line with the item on show. The click listener of the previous lock comes off
// first, so at most one lock can sell at a time, and none does while the item is free or too dear.
void GameStep9::refreshLock() {
  if (m_tappableLock) {
    m_eventMap.removeListener(m_tappableLock, MouseEvent::CLICK, Listener::method(this, &GameStep9::onLockTap));
    m_tappableLock.reset();
  }
  Kind k = current();
  if (!k.itemClip) return;
  auto lock = k.itemClip->child<runtime::MovieClip>("lock");
  if (!lock) return;
  const bool priced = k.price > 0;
  lock->setVisible(priced);
  for (auto& child : *k.itemClip->children())
    if (std::dynamic_pointer_cast<runtime::TextField>(child) ||
        (!m_broadClass.empty() && child->className() == m_broadClass))
      child->setVisible(priced);
  if (!priced) return;
  if (ShareObjectManager::getInstance().gold() >= k.price) {
    // Undoes the gray a dearer item may have left: with 50 gold, a price of 80 grays the lock and
    // a price of 30 clears it.
    lock->setFilters({});
    // A drag may have switched the palette's children off for the pointer; the lock is one of them
    // and could not hear its click.
    if (m_palette) m_palette->setMouseChildren(true);
    lock->setButtonMode(true);
    lock->setMouseChildren(false);
    m_eventMap.addListener(lock, MouseEvent::CLICK, Listener::method(this, &GameStep9::onLockTap));
    m_tappableLock = lock;
  } else {
    DisplayObjectFilter::gray(lock);
    lock->setButtonMode(false);
  }
}

void GameStep9::onTypeTap(Event& e) {
  auto* btn = dynamic_cast<runtime::DisplayObject*>(e.currentTarget());
  if (!btn || !m_palette || btn->name().empty()) return;
  // The type is the last character of the button's name: "btn2" gives '2' - '0' = 2. Anything
  // outside 1 to kTypes is ignored.
  int type = btn->name().back() - '0';
  if (type >= 1 && type <= kTypes) m_palette->gotoAndStop(type);
}

void GameStep9::onLeft(Event&) {
  MusicController::getInstance().playSound(MusicNameDefined::ARROW_CLICK, 1);
  if (auto items = itemClip()) {
    int f = items->currentFrame();
    // Wraps round: from frame 1 it goes to the last frame, as onRight() goes from the last to
    // frame 1.
    items->gotoAndStop(f <= 1 ? items->totalFrames() : f - 1);
  }
  refreshLock();
}

void GameStep9::onRight(Event&) {
  MusicController::getInstance().playSound(MusicNameDefined::ARROW_CLICK, 1);
  if (auto items = itemClip()) {
    int f = items->currentFrame();
    items->gotoAndStop(f >= items->totalFrames() ? 1 : f + 1);
  }
  refreshLock();
}

void GameStep9::onShow(Event&) { API::eventListener().send(GameType::NEXT_GAME); }

void GameStep9::onLockTap(Event& e) {
  e.stopPropagation();  // the palette must not take it for a tap on the item
  Kind k = current();
  if (k.price <= 0 || !k.itemClip) return;
  auto& store = ShareObjectManager::getInstance();
  const int gold = store.gold();
  // Gold and price are read again at the tap, so the balance cannot go below zero even if the lock
  // was set up earlier.
  if (gold < k.price) return;
  // The record counts items from 0, so frame 3 is entry 2, the same entry current() took the price
  // from. The change must come before storePurchase(), which writes the record out, and before
  // refreshLock(), which reads it.
  m_record.setData(k.partName, k.itemClip->currentFrame() - 1);
  storePurchase(gold - k.price, m_record);
  if (auto text = m_main->child<runtime::TextField>("txtGold")) text->setText(store.goldText());
  refreshLock();
  API::eventListener().send(GameType::EFFECT, EffectType::UNLOCK, std::string("hyfx"));
}

// The listeners come off before dispose(), so nothing the helper sends while closing reaches this
// step. Calling it without a drag does nothing.
void GameStep9::dropPaletteDrag() {
  if (!m_drag) return;
  m_drag->removeEventListener(ParamEvent::PARAM_EVENT, Listener::method(this, &GameStep9::onChoice));
  m_drag->removeEventListener(Event::CHANGE, Listener::method(this, &GameStep9::onDragChange));
  m_drag->dispose();
  m_drag.reset();
}

// With "exact" set, snapRadius and roofMount keep their defaults; onChoice() also tests snapRadius
// to decide on the hop.
DressItemHelp::Rules GameStep9::dropRules() const {
  const auto& tune = GameData::get().dress;
  DressItemHelp::Rules rules;
  if (platform::Settings::instance().topperDrop != "exact") {
    rules.snapRadius = tune.snapRadius;
    if (m_group) rules.roofMount = m_group->getChildByName("item3");
  }
  if (TapAnswers::lively()) rules.flyBackSeconds = tune.flyBackSeconds;
  return rules;
}

// Serves both halves of a tap. The press (tap false) starts a drag of a free item; a release on
// the palette (tap true) drops that drag and puts the item on directly. A priced item gets neither
// and returns false.
bool GameStep9::paletteGesture(bool tap) {
  dropPaletteDrag();
  Kind k = current();
  if (k.price > 0) {
    refreshLock();
    // Not bought, and the gold does not reach: the padlock shakes its head.
    if (tap && k.itemClip && ShareObjectManager::getInstance().gold() < k.price)
      m_answers.answer(k.itemClip->getChildByName("lock"), answers::shake(), MusicNameDefined::NOT_YET);
    return false;
  }
  if (tap) {
    DataVo::data[k.partName] = k.partIndex;
    dressCar();
    return true;
  }
  m_drag = std::make_shared<DressItemHelp>();
  // Both listeners are in place before setData() starts the helper, and dropPaletteDrag() has to
  // take off the same two.
  runtime::lifelong(m_drag->addEventListener(ParamEvent::PARAM_EVENT, Listener::method(this, &GameStep9::onChoice)));
  runtime::lifelong(m_drag->addEventListener(Event::CHANGE, Listener::method(this, &GameStep9::onDragChange)));
  m_drag->setRules(dropRules());
  m_drag->setData(m_main, m_pet, m_palette, k.partIndex, k.partName, k.className);
  MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
  return true;
}

void GameStep9::onPalettePress(Event&) {
  m_palettePressed = true;
  paletteGesture(false);
}

void GameStep9::onPaletteTap(Event&) {
  if (!m_palettePressed) return;  // pressed elsewhere, released over the palette
  m_palettePressed = false;
  paletteGesture(true);
}

void GameStep9::onChoice(Event& e) {
  if (auto* choice = e.as<ParamEvent>()) {
    DataVo::data[choice->dataType()] = choice->data();
    dressCar();
    // A topper going on hops into its place as it snaps.
    if (choice->dataType() == "item3" && dropRules().snapRadius > 0)
      m_answers.answer(m_parts[2], answers::bounce(), "");
  }
}

void GameStep9::onDragChange(Event& e) {
  m_palettePressed = false;  // released away from the palette
  // Listens for one change per drag. The helper itself stays in m_drag until the next gesture or
  // dispose(), so it is not destroyed while it is still sending this event.
  if (auto* helper = dynamic_cast<runtime::EventDispatcher*>(e.currentTarget()))
    helper->removeEventListener(Event::CHANGE, Listener::method(this, &GameStep9::onDragChange));
  dressCar();
}

void GameStep9::onWornPress(Event&) {
  // Without this, a topper let go over the palette could pass for a tap on the item shown there.
  m_palettePressed = false;
  if (m_wornDrag) m_wornDrag->dispose();
  m_wornDrag = std::make_shared<DressIngItemHelp>();
  runtime::lifelong(m_wornDrag->addEventListener(Event::CHANGE, Listener::method(this, &GameStep9::onWornChange)));
  m_wornDrag->setData(m_main, m_pet, m_parts[2]);
}

void GameStep9::onWornChange(Event& e) {
  if (auto* helper = dynamic_cast<runtime::EventDispatcher*>(e.currentTarget()))
    helper->removeEventListener(Event::CHANGE, Listener::method(this, &GameStep9::onWornChange));
  dressCar();
}

void GameStep9::dispose() {
  // This also takes off the lock's click listener, so m_tappableLock needs no more than a reset.
  // The drag helpers' listeners are not in the map and are removed separately below.
  m_eventMap.removeAllListener();
  m_answers.dispose();
  m_tappableLock.reset();
  dropPaletteDrag();
  if (m_wornDrag) {
    m_wornDrag->removeEventListener(Event::CHANGE, Listener::method(this, &GameStep9::onWornChange));
    m_wornDrag->dispose();
    m_wornDrag.reset();
  }
  for (auto& e : m_elastic) e.dispose();
}

}  // namespace game
