/*
 * Keeps a catalogue of games that can show before the server answers. The constructor takes over
 * an older cache, loads the listed entries from disk and starts a per-frame tick; each server list
 * is then merged into the same containers. m_entries holds the entries by key, while m_viewList
 * and m_positions give them an order that is only ever appended to. Icons are fetched by need: a
 * redraw or a move of the top row asks for those near the screen, which come from disk or, failing
 * that, through m_queue and a download. Decoded icons are handed to PromoPictures, which may ask
 * for them back.
 */
#include "game/promo/MoreGamesApp.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "game/promo/OldCatalogue.h"
#include "game/promo/Quorvel.h"
#include "game/promo/View.h"
#include "game/promo/localization/LocQUORVEL.h"
#include "game/promo/utils/CacheWriter.h"
#include "platform/files/LocalFiles.h"
#include "platform/files/UtfStringFile.h"
#include "platform/image/ImageCodec.h"
#include "platform/overlay/HouseAds.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/trace/Trace.h"

namespace game {

MoreGamesApp::MoreGamesApp(std::string gameKey, ClickCallback onClick)
    : m_gameKey(std::move(gameKey)), m_onClick(std::move(onClick)) {
  m_view = std::make_shared<View>(*this, [this](const GameInfo& g) {
    if (m_onClick) m_onClick(g);
  });
  // The screen's words are set up now, as when the screen was made here; the screen
  // itself is made when first needed (View::build).
  LocQUORVEL::INS();
  // The order matters here: the older cache has to be in the cache place before loadCache reads
  // from it, and leftovers are cleared while no write of this object can be under way.
  takeOldCatalogue(DIRECTORY, m_gameKey);
  removeLeftovers();
  loadCache();
  CacheWriter::instance().trim(platform::placeRoot(platform::Place::Cache));
  // The downloader ticks on every display frame, whether the screen is open or not.
  m_ticker = std::make_shared<runtime::Sprite>();
  // The listener holds a bare this, so the destructor has to disconnect it.
  m_connections += m_ticker->on(runtime::Event::ENTER_FRAME, [this](runtime::Event&) { iconTick(); });
}

MoreGamesApp::~MoreGamesApp() {
  // The frame listener, the picture tickets and the image jobs all call back into this object, so
  // each is withdrawn before the members go.
  m_connections.disconnectAll();
  for (const auto& [key, ticket] : m_icons) PromoPictures::instance().forget(ticket);
  for (const auto& [key, job] : m_loaders) cancelPromoImage(job);
  if (m_view) m_view->dispose();
}

View& MoreGamesApp::builtView() const {
  // The view object exists from the constructor on, but its screen is built through here. Code
  // that must not cause a build, such as isOpen and hide, uses m_view directly.
  m_view->build();
  return *m_view;
}

platform::LocalFile MoreGamesApp::cacheRoot() const {
  return platform::LocalFile::in(platform::Place::Cache, DIRECTORY);
}

platform::LocalFile MoreGamesApp::cacheFile(const std::string& relative) const { return cacheRoot().child(relative); }

platform::LocalFile MoreGamesApp::entryFile(int campaignId, int gameId, const char* name) const {
  return cacheFile(std::to_string(campaignId) + "/" + std::to_string(gameId) + "/" + name);
}

std::shared_ptr<GameInfo> MoreGamesApp::getGameInfo(std::size_t position) const {
  if (position >= m_viewList.size()) return nullptr;
  // A position past the end or a key without an entry gives null, which iconWanted accepts.
  auto it = m_entries.find(m_viewList[position]);
  return it == m_entries.end() ? nullptr : it->second;
}

// Nothing of this run has been written yet: any temporary file beside a cache file is left
// over from a write that was killed (a full quota, a crash).
void MoreGamesApp::removeLeftovers() const {
  constexpr std::size_t kMaxFolders = 2000;  // however many another program made
  platform::removeLeftoverTemporaries(cacheFile("list_" + m_gameKey + ".jsn"));
  std::size_t seen = 0;
  for (const auto& campaign : platform::listLocalFolder(cacheRoot(), kMaxFolders)) {
    for (const auto& game : platform::listLocalFolder(cacheFile(campaign), kMaxFolders)) {
      // The count runs across all campaigns, so the whole walk stops after 2000 game folders
      // rather than 2000 in each campaign.
      if (++seen > kMaxFolders) return;
      for (const char* name : {"info.jsn", "ico.ibm"})
        platform::removeLeftoverTemporaries(cacheFile(campaign + "/" + game + "/" + name));
    }
  }
}

void MoreGamesApp::reportDamage(const platform::LocalFile& file, const std::string& why) {
  // exchange sets the flag and returns its former value, so the first call traces and later ones
  // return at once.
  if (std::exchange(m_reported->damage, true)) return;
  runtime::trace("[Quorvel] the catalogue's cache is damaged, going on without " + file.path() + ": " + why);
}

CacheWriter::Failed MoreGamesApp::writeFailureReport() const {
  // A queued write may finish after this object is gone. The callback therefore holds the flags
  // weakly and stays silent once they no longer exist.
  std::weak_ptr<Reported> reported = m_reported;
  return [reported](const std::string& why) {
    auto r = reported.lock();
    if (!r || std::exchange(r->writeFailure, true)) return;
    runtime::trace("[Quorvel] the catalogue's cache cannot be written, going on from memory: " + why);
  };
}

void MoreGamesApp::loadCache() {
  // A file the file service refused is reported by it; what is damaged inside one, here.
  using Outcome = platform::LocalRead::Outcome;
  const auto listFile = cacheFile("list_" + m_gameKey + ".jsn");
  const auto list = platform::readLocalUtfString(listFile);
  // A missing, refused or empty list is no damage: the catalogue starts empty and waits for the
  // server.
  if (!list || list.bytes.empty()) return;
  const auto keys = cachedListKeys(list.bytes);
  if (keys.empty()) reportDamage(listFile, "no entry in its list");
  for (const std::string& key : keys) {
    int campaignId = 0, gameId = 0;
    // A key listed twice is taken once, so that no game gets two rows.
    if (!parseEntryKey(key, campaignId, gameId) || m_entries.count(key)) continue;
    const auto infoFile = entryFile(campaignId, gameId, "info.jsn");
    const auto info = platform::readLocalUtfString(infoFile);
    if (!info) {
      // Setting the flag here keeps reportDamage from adding a second message in this run.
      if (info.outcome != Outcome::Absent) m_reported->damage = true;  // reported by the file service
      continue;
    }
    auto entry = std::make_shared<GameInfo>();
    if (!readCachedEntry(info.bytes, key, *entry)) {
      reportDamage(infoFile, "not the entry " + key);
      continue;
    }
    m_entries[key] = entry;
    // The position is the list's size before the push, which is the index the key is about to get.
    m_positions.emplace(key, m_viewList.size());
    m_viewList.push_back(key);
  }
  // With at least one cached entry the screen may open before any answer has come.
  Quorvel::moreGamesEnable = !m_viewList.empty();
  redraw();
}

// Merges a server list into what is already shown. Unknown games are added, games with a newer
// icon stamp or another featured value are replaced, and the others keep their object and icon.
// Games the server no longer lists stay in view for this run but are left out of the list file, so
// the next run does not load them.
void MoreGamesApp::newGamesListFromServer(const CatalogueAnswer& answer) {
  bool changed = false;
  std::vector<std::string> keys;
  std::unordered_set<std::string> listed;
  const std::size_t n = answer.usable();
  for (std::size_t i = 0; i < n; ++i) {
    auto entry = std::make_shared<GameInfo>(answer.games[i]);
    const std::string key = entry->key();
    // A repeated key counts once; its first occurrence decides the entry and its place in the list
    // file.
    if (!listed.insert(key).second) continue;
    keys.push_back(key);
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
      changed = true;
      // Its icon is taken from the disk copy, or downloaded, once a row shows it.
      entry->icon_loaded = true;
      m_entries[key] = entry;
    } else if (GameInfo::newer(entry->icon_last_update, it->second->icon_last_update) ||
               entry->featured != it->second->featured) {
      changed = true;
      // The queue compares pointers, so the old object has to be taken out before it is replaced.
      // The new one has icon_loaded false and therefore goes to the download queue instead of
      // reading the outdated disk copy.
      std::erase(m_queue, it->second);
      dropIcon(key);
      it->second = entry;
      queue(entry);
    }
  }
  // Every listed key is in m_entries by now, so a larger map must hold something unlisted: 5
  // entries against 4 listed means one was dropped by the server.
  if (m_entries.size() > listed.size()) changed = true;  // some entry is no longer listed
  if (changed) writeList(keys);
  for (const auto& key : keys) {
    // emplace fails for a key that already has a place, so rows on screen do not move and new
    // games go to the end.
    if (!m_positions.emplace(key, m_viewList.size()).second) continue;
    m_viewList.push_back(key);
  }
  redraw();
}

bool MoreGamesApp::aboutToShow(const GameInfo& entry) const {
  auto at = m_positions.find(entry.key());
  if (at == m_positions.end()) return false;
  const std::size_t top = m_view ? static_cast<std::size_t>(std::max(0, m_view->topIndex())) : 0;
  // With the top row at 4, positions 4 to 36 count as about to show.
  return at->second >= top && at->second < top + kAboutToShow;
}

void MoreGamesApp::fetchAboutToShow() {
  // Remembering the top row lets iconTick call this again only after the list has scrolled.
  m_fetchedFrom = m_view ? static_cast<std::size_t>(std::max(0, m_view->topIndex())) : 0;
  for (std::size_t p = m_fetchedFrom; p < m_viewList.size() && p < m_fetchedFrom + kAboutToShow; ++p)
    iconWanted(getGameInfo(p));
}

void MoreGamesApp::iconWanted(const std::shared_ptr<GameInfo>& entry) {
  // Nothing to do when the icon is in memory or a job for it is still running.
  if (!entry || entry->icon_bmp || m_loaders.count(entry->key())) return;
  // icon_loaded means that a disk copy is expected, not that a bitmap is in memory;
  // loadIconFromDisk clears it when the copy turns out to be missing.
  if (entry->icon_loaded) loadIconFromDisk(entry);
  else queue(entry);
}

void MoreGamesApp::iconShown(const GameInfo& entry) {
  if (auto it = m_icons.find(entry.key()); it != m_icons.end()) PromoPictures::instance().shown(it->second);
}

void MoreGamesApp::setIcon(const std::shared_ptr<GameInfo>& entry, const runtime::BitmapDataPtr& bitmap) {
  const std::string key = entry->key();
  // Has to come before the assignment below: dropIcon clears icon_bmp of the entry held under this
  // key, which would otherwise wipe the new bitmap.
  dropIcon(key);
  entry->icon_bmp = bitmap;
  std::weak_ptr<GameInfo> weak = entry;
  // Scrolled far out of view the icon goes back to its disk copy (icon_loaded stays set);
  // the icons about to show stay, so that they are not fetched again and again.
  m_icons[key] = PromoPictures::instance().keep(bitmap, [this, weak, key] {
    auto held = weak.lock();
    // Returning false refuses to give the picture up; true means the entry has let go of it and
    // its ticket is already erased.
    if (held && aboutToShow(*held)) return false;
    if (held) held->icon_bmp.reset();
    m_icons.erase(key);
    return true;
  });
}

void MoreGamesApp::dropIcon(const std::string& key) {
  auto it = m_icons.find(key);
  if (it == m_icons.end()) return;
  PromoPictures::instance().forget(it->second);
  m_icons.erase(it);
  if (auto entry = m_entries.find(key); entry != m_entries.end()) entry->second->icon_bmp.reset();
}

void MoreGamesApp::queue(const std::shared_ptr<GameInfo>& entry) {
  // Refuses entries that have a disk copy, have used up their attempts or are already waiting, so
  // callers may queue freely.
  if (entry->icon_loaded || entry->icon_load_try >= kMaxIconAttempts ||
      std::find(m_queue.begin(), m_queue.end(), entry) != m_queue.end())
    return;
  m_queue.push_back(entry);
  // Staggers the starts: the first entry in an empty queue waits 30 ticks, the second 45, the
  // third 60.
  entry->icon_load_timer = static_cast<int>(1 + m_queue.size()) * 15;
}

void MoreGamesApp::iconTick() {
  if (m_view && static_cast<std::size_t>(std::max(0, m_view->topIndex())) != m_fetchedFrom) fetchAboutToShow();
  // Walking backwards keeps the remaining indexes valid, since an erase shifts only elements
  // already visited.
  for (std::size_t i = m_queue.size(); i-- > 0;) {
    auto entry = m_queue[i];
    // A game scrolled far out of view waits, out of the queue, until it comes near again.
    if (entry->icon_loaded || !aboutToShow(*entry)) {
      m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (--entry->icon_load_timer <= 0) {
      ++entry->icon_load_try;
      // The wait grows with each attempt: if the first is made at tick t, the second follows at
      // t+30 and the third at t+90. The third also takes the entry out of the queue, though its
      // job may still finish and deliver the icon.
      entry->icon_load_timer = entry->icon_load_try * ICON_LOADER_DELAY;
      download(entry);
      if (entry->icon_load_try >= kMaxIconAttempts) m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void MoreGamesApp::download(const std::shared_ptr<GameInfo>& entry) {
  const std::string key = entry->key();
  // A job still running when the next attempt is due is cancelled, so there is one job per key.
  if (auto it = m_loaders.find(key); it != m_loaders.end()) cancelPromoImage(it->second);
  std::weak_ptr<GameInfo> weak = entry;
  m_loaders[key] = loadPromoImage(
      entry->icon_url, iconLimits(), [this, key, weak](const runtime::BitmapDataPtr& bmp, const std::string&) {
        // The job is removed whatever its result, because iconWanted skips keys that still have
        // one.
        m_loaders.erase(key);
        auto done = weak.lock();
        if (!bmp || !done) return;  // a failed attempt: the next one comes with the entry's timer
        // Takes the entry off the timer, or a further attempt would follow a successful one.
        std::erase(m_queue, done);
        if (done->icon_loaded) return;
        done->icon_loaded = true;
        writeInfo(*done);
        setIcon(done, bmp);
        redraw();
        CacheWriter::instance().writePng(entryFile(done->campaign_id, done->id_game, "ico.ibm"), *bmp,
                                         writeFailureReport());
      });
}

void MoreGamesApp::loadIconFromDisk(const std::shared_ptr<GameInfo>& entry) {
  const auto file = entryFile(entry->campaign_id, entry->id_game, "ico.ibm");
  auto icon = platform::readLocalFile(file, platform::FileKind::CachedPicture);
  std::string bytes = std::move(icon.bytes);
  // Without a usable disk copy the entry falls back to the download queue, with the attempts it
  // has left.
  if (!icon || bytes.empty()) {
    entry->icon_loaded = false;
    queue(entry);
    return;
  }
  const std::string key = entry->key();
  if (auto it = m_loaders.find(key); it != m_loaders.end()) cancelPromoImage(it->second);
  std::weak_ptr<GameInfo> weak = entry;
  m_loaders[key] = decodePromoImage(std::move(bytes), iconLimits(),
                                    [this, key, weak, file](const runtime::BitmapDataPtr& bmp, const std::string& why) {
                                      m_loaders.erase(key);
                                      auto done = weak.lock();
                                      if (!done) return;
                                      if (bmp) {
                                        setIcon(done, bmp);
                                        redraw();
                                      } else {
                                        // A picture that cannot be decoded is downloaded again,
                                        // and a successful download writes a new file in its
                                        // place.
                                        reportDamage(file, why);
                                        done->icon_loaded = false;
                                        queue(done);
                                      }
                                    });
}

platform::ImageLimits MoreGamesApp::iconLimits() const {
  // The icons show in the rows and, as house ads, on the ad networks' cards.
  const double side = std::max(m_view ? builtView().iconSide() : 0, platform::HouseAds::kLargestPicture);
  return PromoPictures::limitsFor(side, side);
}

void MoreGamesApp::writeInfo(const GameInfo& entry) {
  CacheWriter::instance().writeUtfString(entryFile(entry.campaign_id, entry.id_game, "info.jsn"), entry.toJson().dump(),
                                         writeFailureReport());
}

void MoreGamesApp::writeList(const std::vector<std::string>& keys) {
  // A list file is one UTF string, and is read back up to its first kMaxCachedEntries
  // keys: it keeps the keys that fit, in order, and says so when some did not.
  std::string text;
  std::size_t kept = 0;
  for (const auto& k : keys) {
    // Counts the comma before each key but the first: "7_12" takes 4 bytes and adding "7_15" takes
    // 5 more, 9 in all.
    const std::size_t more = (text.empty() ? 0 : 1) + k.size();
    if (kept == kMaxCachedEntries || text.size() + more > platform::kUtfStringMaxBytes) break;
    text += (text.empty() ? "" : ",") + k;
    ++kept;
  }
  if (kept < keys.size())
    runtime::trace("[Quorvel] catalogue cache: the list file keeps the first " + std::to_string(kept) + " of " +
                   std::to_string(keys.size()) + " games (it holds at most " + std::to_string(kMaxCachedEntries) +
                   " in " + std::to_string(platform::kUtfStringMaxBytes) + " bytes)");
  CacheWriter::instance().writeUtfString(cacheFile("list_" + m_gameKey + ".jsn"), text, writeFailureReport());
}

void MoreGamesApp::redraw() {
  if (m_view) builtView().redraw(m_viewList);
  // Also starts the icons, since new entries may have come into the window without the top row
  // moving.
  fetchAboutToShow();
}

void MoreGamesApp::show(const runtime::NodePtr& clip) {
  // Without a clip that is on a stage there is nowhere to show the screen, and the call does
  // nothing.
  if (clip && clip->stage()) builtView().show(*clip->stage());
}

bool MoreGamesApp::isOpen() const { return m_view && m_view->visible(); }

bool MoreGamesApp::hide() {
  const bool open = isOpen();
  if (open) {
    // Sent before the close, so listeners still find the screen open.
    runtime::Event e(Quorvel::MOREAPPS_DISMISSED);
    Quorvel::DISPACHER().dispatchEvent(e);
  }
  m_view->close();
  return open;
}

}  // namespace game
