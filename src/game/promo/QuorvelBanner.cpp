// The banner operations of the promotion client: show, hide, both versions and the
// carousel of version 2.
#include <glib.h>
#include <algorithm>
#include <stdexcept>

#include "game/promo/Quorvel.h"
#include "game/promo/QuorvelState.h"
#include "game/promo/localization/LocQUORVEL.h"
#include "game/promo/utils/Path.h"
#include "game/webgame/commonLink/AdultGate.h"
#include "platform/net/Http.h"
#include "platform/url/UrlOpener.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Timer.h"
#include "runtime/trace/Trace.h"

namespace game {

using runtime::Event;
using runtime::MouseEvent;

namespace {
// Serves twice: how long a game stays before the carousel turns, and how long a button press holds
// the carousel back.
constexpr double kCarouselSeconds = 5;
// The unscaled size of the version 2 clip, from which buildVersion2 works out its scale and
// alignment.
constexpr double kBannerWidth = 290;
constexpr double kBannerHeight = 240;
constexpr double kIconSize = 140;
constexpr std::size_t kThumbsShown = 3;  // version 1: a row of three
// Version 2 keeps the thumbnails of the games about to show, as a recycling list does:
// the one shown, the five after it and the two before (the left button's), so a set of up
// to eight keeps them all, and a set of thousands no more than eight.
constexpr int kThumbsAbout = 8;
constexpr int kThumbsBefore = 2;

std::shared_ptr<runtime::Sprite> transparentContainer(double x, double y, double w, double h) {
  auto c = std::make_shared<runtime::Sprite>();
  c->setName("thumbsContainer");
  c->setX(x);
  c->setY(y);
  // Filled with alpha 0, the rectangle stays invisible while giving the container its extent
  // before a thumbnail is in it.
  c->graphics().beginFill(0x000000, 0);
  c->graphics().drawRect(0, 0, w, h);
  c->graphics().endFill();
  return c;
}

std::string upper(const std::string& text) {
  return LocalizationQuorvel::applyCase(text, LocalizationQuorvel::CASE_UP);
}
}  // namespace

runtime::NodePtr Quorvel::bannerClip() { return s().bannerMc; }
runtime::NodePtr Quorvel::bannerHolder() { return s().back; }

// Fills iconsNext, not the icons on show; the timer in show swaps the two lists when the set
// itself comes into use. The limit counts thumbnails already waiting there, so once three wait a
// further call adds none.
void Quorvel::loadThumbnails(const CampaignSet& set) {
  State& st = s();
  const double size = st.bannerVersion == 1 ? st.params.thumb_size : kIconSize;
  // A showing starts from its first three thumbnails (version 1 shows just those), so no
  // more are made (nor their pictures fetched) however many games a set has; version 2
  // makes the others as its carousel comes near them.
  for (std::size_t i = 0; i < set.usable() && st.iconsNext.size() < kThumbsShown; ++i) {
    const BannerGame& g = set.games[i];
    st.iconsNext.push_back(
        Frame1::make(g.game_id, g.icon, deviceId(), g.campaign_id, g.market_url, st.master_id, size));
  }
}

void Quorvel::show(const std::string& type, double x, double y, double width, double height,
                   const std::shared_ptr<runtime::DisplayObjectContainer>& target, double container_x,
                   double container_y, double container_width, double container_height, double thumb_size) {
  State& st = s();
  // A banner still up is taken down whole, with its data and thumbnails, before the new geometry
  // is stored.
  if (st.back) hide();
  // Held weakly, so the client does not keep the host's container alive; the builders lock it and
  // leave the banner unattached if it has gone by then.
  st.target = target;
  // The key comes from init, not from show, and has to survive the replacement of the whole
  // record.
  const std::string key = st.params.key;
  st.params = BannerParams{
      key, type, x, y, width, height, container_x, container_y, container_width, container_height, thumb_size, true};
  // A second show within the 100 ms replaces the first one's timer, so a single build runs, with
  // the latest geometry.
  if (st.showTimeout) runtime::clearTimeout(st.showTimeout);
  st.showTimeout = runtime::setTimeout(
      [] {
        State& later = s();
        later.showTimeout = 0;
        // Only a set fetched earlier is shown. Without one nothing is built this time, but the
        // request below still goes out for a later show.
        if (later.dataNextLoaded && !later.dataNextLoaded->games.empty()) {
          later.dataLoaded = std::move(later.dataNextLoaded);
          later.dataNextLoaded.reset();
          // The thumbnails move together with their set, so showGame can match them by id; the
          // previous ones land in iconsNext and are dropped there.
          std::swap(later.icons, later.iconsNext);
          later.iconsNext.clear();
          // buildVersion1 throws on an unknown type. Caught here, the error does not leave the
          // timer callback or keep sendCampaign from running.
          try {
            buildBanner();
          } catch (const std::exception& e) {
            runtime::trace(std::string("Error: ") + e.what());
          }
        }
        sendCampaign();
      },
      100);
}

bool Quorvel::hide() {
  State& st = s();
  if (st.catalogue) st.catalogue->hide();
  st.dataLoaded.reset();
  for (auto& icon : st.icons) icon->removeFromParent();
  st.icons.clear();
  // The clip and its listeners are kept for the next show, so its animations are stopped by hand;
  // carousel idles by itself once the clip is off the stage.
  if (st.bannerMc) {
    if (auto bee = st.bannerMc->child<runtime::MovieClip>("bee")) {
      bee->stop();
      if (auto fx = st.bannerMc->child<runtime::MovieClip>("fx")) fx->stop();
    }
  }
  takeHolderAway();
  return false;
}

// Removes just the holder and the thumbnail container. Both builders call it first, and it leaves
// dataLoaded and icons alone because they are about to lay those out; hide clears them itself.
void Quorvel::takeHolderAway() {
  State& st = s();
  if (!st.back) return;
  if (st.thumbsContainer) st.thumbsContainer->removeFromParent();
  st.back->removeFromParent();
  st.back.reset();
  st.thumbsContainer.reset();
}

void Quorvel::buildBanner() {
  if (s().bannerVersion == 1) buildVersion1();
  else buildVersion2();
}

void Quorvel::buildVersion1() {
  State& st = s();
  BannerParams& p = st.params;
  takeHolderAway();
  std::string pairs;
  for (std::size_t i = 0; i < st.dataLoaded->usable(); ++i)
    pairs += (pairs.empty() ? "" : ",") + st.dataLoaded->games[i].pair();
  get(Path::request("sendData/impression/",
                    {{"id_campaigns", pairs}, {"master_id", std::to_string(st.master_id)}, {"device_id", deviceId()}}),
      [](const std::string& answer) { log("Impression: " + answer); });

  const bool horizontal = p.type == "horizontal";
  if (!horizontal && p.type != "vertical")
    throw std::runtime_error("Quorvel.construct: You need enter a valid type, it can be 'horizontal' or 'vertical'.");
  // From here the row is worked out along its direction and across it, so one set of formulas
  // serves both types; the two are mapped back to x and y when the icons are placed.
  const double along = horizontal ? p.cont_width : p.cont_height;
  const double across = horizontal ? p.cont_height : p.cont_width;
  // With no size given, or one too large for three in a row, the thumbnails share the length less
  // 5. A length of 305 gives 100 each, and the separation below is then (305 - 300) / 4 = 1.25.
  // The result is written back to params, where loadThumbnails reads it for later sets.
  if (p.thumb_size == 0 || 3 * p.thumb_size > along) p.thumb_size = (along - 5) / 3;
  if (p.thumb_size > across) p.thumb_size = across;
  st.thumbSeparation = (along - 3 * p.thumb_size) / 4;
  for (auto& icon : st.icons) {
    if (auto picture = icon->picture()) {
      picture->setWidth(p.thumb_size);
      picture->setHeight(p.thumb_size);
    }
  }

  st.back = std::make_shared<runtime::Sprite>();
  st.back->setName("quorvelBanner");
  st.back->setX(p.x);
  st.back->setY(p.y);
  if (auto bg = horizontal ? st.bgH : st.bgV) st.back->addChild(bg);
  st.thumbsContainer = transparentContainer(p.cont_x, p.cont_y, p.cont_width, p.cont_height);
  st.back->addChild(st.thumbsContainer);
  const double step = p.thumb_size + st.thumbSeparation;
  // Centres the row. In the example above the step is 101.25 and the offset (305 - 303.75 + 1.25)
  // / 2 = 1.25, so thumbnails start at 1.25, 102.5 and 203.75, with 1.25 left at the end. Slots
  // are counted for three even when fewer icons exist.
  const double offset = (along - 3 * step + st.thumbSeparation) / 2;
  const std::size_t shown = std::min(kThumbsShown, st.icons.size());
  // The test comes before the decrement, so the unsigned index visits 2, 1, 0 and stops without
  // wrapping. The first thumbnail is added last and ends up on top.
  for (std::size_t k = shown; k-- > 0;) {
    auto& icon = st.icons[k];
    const double a = step * static_cast<double>(k) + offset, b = (across - p.thumb_size) / 2;
    icon->setX(horizontal ? a : b);
    icon->setY(horizontal ? b : a);
    icon->setWidth(p.thumb_size);
    icon->setHeight(p.thumb_size);
    st.thumbsContainer->addChild(icon);
  }
  if (auto target = st.target.lock()) target->addChild(st.back);
  // Both backgrounds take the banner's size, the one not on show included.
  for (auto& bg : {st.bgH, st.bgV}) {
    if (!bg) continue;
    bg->setWidth(p.width);
    bg->setHeight(p.height);
  }
}

void Quorvel::buildVersion2() {
  State& st = s();
  const BannerParams& p = st.params;
  takeHolderAway();
  st.back = std::make_shared<runtime::Sprite>();
  st.back->setName("quorvelBanner");
  st.back->setX(p.x);
  st.back->setY(p.y);
  st.thumbsContainer = transparentContainer(p.cont_x, p.cont_y, p.cont_width, p.cont_height);
  st.back->addChild(st.thumbsContainer);
  if (auto target = st.target.lock()) target->addChild(st.back);

  // Made once and reused by later shows. Connecting the listeners on each build would make one
  // button press skip several games and the carousel run too fast.
  if (!st.bannerMc) {
    st.bannerMc = runtime::ClipLibrary::instance().createClip("McQuorvelBanner");
    // Without the library clip an empty one stands in; its named children are then not found, and
    // each step that needs one is skipped.
    if (!st.bannerMc) st.bannerMc = std::make_shared<runtime::MovieClip>();
    st.bannerMc->setName("McQuorvelBanner");
    auto press = [](int direction) {
      return [direction](Event&) {
        showGame(direction);
        // Holds the carousel back so that the game the player chose is not turned away at once.
        s().carouselPause = kCarouselSeconds;
      };
    };
    if (auto right = st.bannerMc->getChildByName("btnRight"))
      st.bannerConnections += right->on(MouseEvent::MOUSE_DOWN, press(+1));
    if (auto left = st.bannerMc->getChildByName("btnLeft"))
      st.bannerConnections += left->on(MouseEvent::MOUSE_DOWN, press(-1));
    st.bannerConnections += st.bannerMc->on(Event::ENTER_FRAME, [](Event&) { carousel(); });
    if (auto label = st.bannerMc->child<runtime::TextField>("txtMG"))
      LocQUORVEL::INS().locText(label, LocQUORVEL::IDS_TR_MORE_GAMES, 1, true, LocQUORVEL::CASE_UP);
  }
  auto& mc = *st.bannerMc;
  // The formulas treat the clip's origin as the middle of its top edge: x is a centre, y a top.
  // With cont_width 145 the scale is 0.5 and the clip 120 high; in a height of 400, alignment 0
  // gives y = 140 and 1 gives y = 280. An alignment other than -1, 0 or 1 leaves the coordinate as
  // it was.
  if (p.type == "vertical") {
    const double scale = p.cont_width / kBannerWidth;
    mc.setScaleX(scale);
    mc.setScaleY(scale);
    mc.setX(0.5 * p.width);
    if (st.bannerAlign == -1) mc.setY(0);
    else if (st.bannerAlign == 0) mc.setY(0.5 * p.height - 0.5 * kBannerHeight * scale);
    else if (st.bannerAlign == 1) mc.setY(p.height - kBannerHeight * scale);
  } else {
    // Every type but "vertical" comes here; unlike version 1, nothing is thrown. A cont_height of
    // 240 gives scale 1.15 and a width of 333.5, so alignment -1 puts the centre at 166.75.
    const double scale = 1.15 * p.cont_height / kBannerHeight;
    mc.setScaleX(scale);
    mc.setScaleY(scale);
    mc.setY(0);
    if (st.bannerAlign == -1) mc.setX(0.5 * kBannerWidth * scale);
    else if (st.bannerAlign == 0) mc.setX(0.5 * p.width);
    else if (st.bannerAlign == 1) mc.setX(p.width - 0.5 * kBannerWidth * scale);
  }
  st.back->addChild(st.bannerMc);
  // Cleared for each build, so a new show reports its games again, while within one show a game
  // coming round again is not reported twice.
  st.bannerAlreadySendedImpressions.clear();
  st.carouselPause = 0;
  st.carouselClock = 0;
  st.iconInxNow = 0;
  showGame(0);
}

// Moves by `step` games and redraws; step 0 redraws the current game and restarts the bee and fx
// animations. `effect` decides whether the osv animation plays over the icon.
void Quorvel::showGame(int step, bool effect) {
  State& st = s();
  if (!st.dataLoaded || st.dataLoaded->games.empty() || !st.bannerMc) return;
  auto& mc = *st.bannerMc;
  if (step == 0) {
    if (auto bee = mc.child<runtime::MovieClip>("bee")) {
      bee->gotoAndPlay(1);
      if (auto fx = mc.child<runtime::MovieClip>("fx")) fx->gotoAndPlay(1);
    }
  }
  const int count = static_cast<int>(st.dataLoaded->games.size());
  st.iconInxNow += step;
  // Wraps at both ends: of 5 games, +1 from 4 goes to 0 and -1 from 0 goes to 4.
  if (st.iconInxNow >= count) st.iconInxNow = 0;
  if (st.iconInxNow < 0) st.iconInxNow = count - 1;
  const BannerGame game = st.dataLoaded->games[static_cast<std::size_t>(st.iconInxNow)];
  // Has to run before the search below, which finds only thumbnails that are already made.
  keepThumbnailsAbout(st.iconInxNow);
  // Every game of the set has its thumbnail: the one shown before leaves, the game's own
  // comes (a set's 4th and 5th games showed an empty tile when only three were searched).
  std::shared_ptr<Frame1> chosen;
  // No early exit on a match: the icons after it must be detached as well. Matching goes by both
  // ids, since the order of icons does not follow the order of the games.
  for (auto& icon : st.icons) {
    icon->removeFromParent();
    if (!chosen && icon->campaign_id == game.campaign_id && icon->game_id == game.game_id) chosen = icon;
  }
  if (auto txt = mc.child<runtime::TextField>("txt")) LocQUORVEL::INS().writeInArea(txt, upper(game.name), 1, 15);
  sendImpressionV2(game);
  auto icoCont = mc.child<runtime::DisplayObjectContainer>("icoCont");
  if (chosen && icoCont) {
    icoCont->addChild(chosen);
    chosen->setWidth(kIconSize);
    chosen->setHeight(kIconSize);
  }
  if (icoCont && effect) {
    if (auto osv = icoCont->child<runtime::MovieClip>("osv")) {
      // The thumbnail was just added above osv, so osv is raised again to play over it.
      icoCont->bringToFront(osv);
      osv->gotoAndPlay(1);
    }
  }
}

void Quorvel::keepThumbnailsAbout(int at) {
  State& st = s();
  const auto& games = st.dataLoaded->games;
  const int count = static_cast<int>(games.size());
  std::vector<const BannerGame*> near;
  // Covers offsets -2 to 5, cut short for small sets so that no position comes twice: 3 games give
  // offsets -2 to 0, which is all of them. Adding count before the second remainder keeps the
  // index from being negative; at 0 of 10 games, offset -2 gives 8.
  for (int d = -kThumbsBefore; d < kThumbsAbout - kThumbsBefore && d < count - kThumbsBefore; ++d)
    near.push_back(&games[static_cast<std::size_t>(((at + d) % count + count) % count)]);
  auto isNear = [&](const Frame1& icon) {
    return std::any_of(near.begin(), near.end(), [&](const BannerGame* g) {
      return icon.campaign_id == g->campaign_id && icon.game_id == g->game_id;
    });
  };
  std::erase_if(st.icons, [&](const std::shared_ptr<Frame1>& icon) {
    if (isNear(*icon)) return false;
    icon->removeFromParent();
    return true;
  });
  for (const BannerGame* g : near) {
    // Looked up anew for each game, counting those just added, so entries with the same two ids
    // share one thumbnail.
    const bool made = std::any_of(st.icons.begin(), st.icons.end(), [&](const std::shared_ptr<Frame1>& icon) {
      return icon->campaign_id == g->campaign_id && icon->game_id == g->game_id;
    });
    if (!made)
      st.icons.push_back(
          Frame1::make(g->game_id, g->icon, deviceId(), g->campaign_id, g->market_url, st.master_id, kIconSize));
  }
}

void Quorvel::sendImpressionV2(const BannerGame& game) {
  State& st = s();
  const std::string pair = game.pair();
  // The insert tells whether the pair is new; showGame calls this on every redraw, and only the
  // first one per show is sent.
  if (!st.bannerAlreadySendedImpressions.insert(pair).second) return;
  const std::string url =
      Path::request("sendData/impression", {{"id_campaign", std::to_string(wholeNumberOf(game.campaign_id))},
                                            {"master_id", std::to_string(st.master_id)},
                                            {"device_id", deviceId()},
                                            {"game_id", std::to_string(wholeNumberOf(game.game_id))}});
  runtime::trace("\t\t[banner Impression GAME_ID]:" + pair);
  runtime::trace("\t\t[banner Impression url]:" + url);
  get(url, nullptr);
}

void Quorvel::carousel() {
  State& st = s();
  if (st.appDeactivatedNow || !st.bannerMc) return;
  auto& mc = *st.bannerMc;
  // Time stands still while the clip is hidden or detached. The stage test also has to come before
  // the frame rate is read from the stage.
  if (!mc.visible() || !mc.parent() || !mc.onStage()) return;
  // Seconds per frame, taken from the nominal frame rate; the small addend keeps the division
  // finite at a rate of 0.
  const double dt = 1 / (mc.stage()->frameRate() + 0.001);
  // The pause runs down first and the clock keeps its value meanwhile: a press at 3 seconds holds
  // for 5, then the next turn comes about 2 seconds later.
  if (st.carouselPause > 0) {
    st.carouselPause -= dt;
    return;
  }
  st.carouselClock += dt;
  if (st.carouselClock >= kCarouselSeconds) {
    st.carouselClock = 0;
    showGame(+1);
  }
}

void Quorvel::iconLoadedUpdBanner(Frame1&) {
  State& st = s();
  // Redraws the current game so that the icon is sized again with its picture in. The effect is
  // off, or osv would replay for each picture that arrives.
  if (st.bannerMc && st.bannerMc->visible() && st.bannerMc->parent()) showGame(0, false);
}

void Quorvel::bannerClicked(const Frame1& thumb) {
  // Copied out because the callback may outlive the thumbnail, which keepThumbnailsAbout can let
  // go while the question is open.
  const std::string gameId = thumb.game_id, campaignId = thumb.campaign_id, udid = thumb.udid, url = thumb.market_url;
  const int masterId = thumb.master_id;
  AdultGate::ask([=] {
    Event e(BANNER_CLICKED);
    DISPACHER().dispatchEvent(e);
    // The report does not hold up the player: the store page opens without waiting for its answer,
    // and a failure is only passed to log.
    platform::Http::instance().postForm(Path::url() + "sendData/click",
                                        {{"id_game", gameId},
                                         {"device_id", udid.empty() ? "null" : udid},
                                         {"creative_id", std::to_string(wholeNumberOf(campaignId))},
                                         {"master_id", std::to_string(masterId)}},
                                        [](const platform::HttpResult& r) {
                                          if (!r.ok) log(r.error);
                                        });
    openStore(url);
  });
}

}  // namespace game
