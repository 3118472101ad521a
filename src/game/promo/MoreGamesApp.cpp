#include "game/promo/MoreGamesApp.h"

#include <algorithm>
#include <charconv>

#include "game/promo/OldCatalogue.h"
#include "game/promo/Quorvel.h"
#include "game/promo/View.h"
#include "game/promo/utils/CacheWriter.h"
#include "platform/files/LocalFiles.h"
#include "platform/image/ImageCodec.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace game {

MoreGamesApp::MoreGamesApp(std::string gameKey, ClickCallback onClick)
    : m_gameKey(std::move(gameKey)), m_onClick(std::move(onClick)) {
  m_view = std::make_shared<View>(*this, [this](const GameInfo& g) {
    if (m_onClick) m_onClick(g);
  });
  m_view->build();
  takeOldCatalogue(DIRECTORY, m_gameKey);
  loadCache();
  CacheWriter::instance().trim(platform::placeRoot(platform::Place::Cache));
  // The downloader ticks on every display frame, whether the screen is open or not.
  m_ticker = std::make_shared<runtime::Sprite>();
  m_connections += m_ticker->on(runtime::Event::ENTER_FRAME, [this](runtime::Event&) { iconTick(); });
}

MoreGamesApp::~MoreGamesApp() {
  m_connections.disconnectAll();
  for (const auto& [key, job] : m_loaders) cancelPromoImage(job);
  if (m_view) m_view->dispose();
}

platform::LocalFile MoreGamesApp::cacheFile(const std::string& relative) const {
  return platform::LocalFile::in(platform::Place::Cache, std::string(DIRECTORY) + "/" + relative);
}

platform::LocalFile MoreGamesApp::entryFile(int campaignId, int gameId, const char* name) const {
  return cacheFile(std::to_string(campaignId) + "/" + std::to_string(gameId) + "/" + name);
}

std::shared_ptr<GameInfo> MoreGamesApp::getGameInfo(std::size_t position) const {
  if (position >= m_viewList.size()) return nullptr;
  auto it = m_entries.find(m_viewList[position]);
  return it == m_entries.end() ? nullptr : it->second;
}

void MoreGamesApp::loadCache() {
  const auto list = platform::readLocalUtfString(cacheFile("list_" + m_gameKey + ".jsn"));
  if (!list || list.bytes.empty()) return;
  for (const std::string& key : cachedListKeys(list.bytes)) {
    int campaignId = 0, gameId = 0;
    if (!parseEntryKey(key, campaignId, gameId) || m_entries.count(key)) continue;
    const auto info = platform::readLocalUtfString(entryFile(campaignId, gameId, "info.jsn"));
    if (!info) continue;
    auto entry = std::make_shared<GameInfo>();
    if (!readCachedEntry(info.bytes, key, *entry)) continue;
    m_entries[key] = entry;
    m_viewList.push_back(key);
    if (entry->icon_loaded) loadIconFromDisk(entry);
    else queue(entry);
  }
  Quorvel::moreGamesEnable = !m_viewList.empty();
  redraw();
}

void MoreGamesApp::newGamesListFromServer(const CatalogueAnswer& answer) {
  bool changed = false;
  std::vector<std::string> keys;
  const std::size_t n = answer.usable();
  for (std::size_t i = 0; i < n; ++i) {
    auto entry = std::make_shared<GameInfo>(answer.games[i]);
    const std::string key = entry->key();
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    keys.push_back(key);
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
      changed = true;
      m_entries[key] = entry;
      entry->icon_loaded = true;
      loadIconFromDisk(entry);
    } else if (GameInfo::newer(entry->icon_last_update, it->second->icon_last_update) ||
               entry->featured != it->second->featured) {
      changed = true;
      std::erase(m_queue, it->second);
      it->second = entry;
      queue(entry);
    }
  }
  for (const auto& [key, entry] : m_entries)
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) changed = true;
  if (changed) writeList(keys);
  for (const auto& key : keys)
    if (std::find(m_viewList.begin(), m_viewList.end(), key) == m_viewList.end()) m_viewList.push_back(key);
  redraw();
}

void MoreGamesApp::queue(const std::shared_ptr<GameInfo>& entry) {
  if (entry->icon_loaded || std::find(m_queue.begin(), m_queue.end(), entry) != m_queue.end()) return;
  m_queue.push_back(entry);
  entry->icon_load_timer = static_cast<int>(1 + m_queue.size()) * 15;
}

void MoreGamesApp::iconTick() {
  for (std::size_t i = m_queue.size(); i-- > 0;) {
    auto entry = m_queue[i];
    if (entry->icon_loaded) {
      m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (--entry->icon_load_timer <= 0) {
      ++entry->icon_load_try;
      entry->icon_load_timer = entry->icon_load_try * ICON_LOADER_DELAY;
      download(entry);
    }
  }
}

void MoreGamesApp::download(const std::shared_ptr<GameInfo>& entry) {
  const std::string key = entry->key();
  if (auto it = m_loaders.find(key); it != m_loaders.end()) cancelPromoImage(it->second);
  std::weak_ptr<GameInfo> weak = entry;
  m_loaders[key] =
      loadPromoImage(entry->icon_url, [this, key, weak](const runtime::BitmapDataPtr& bmp, const std::string&) {
        auto done = weak.lock();
        if (!bmp || !done) return;  // a failed attempt: the entry stays queued
        m_loaders.erase(key);
        std::erase(m_queue, done);
        if (done->icon_loaded) return;
        done->icon_loaded = true;
        writeInfo(*done);
        done->icon_bmp = bmp;
        redraw();
        CacheWriter::instance().writePng(entryFile(done->campaign_id, done->id_game, "ico.ibm"), *bmp);
      });
}

void MoreGamesApp::loadIconFromDisk(const std::shared_ptr<GameInfo>& entry) {
  auto icon = platform::readLocalFile(entryFile(entry->campaign_id, entry->id_game, "ico.ibm"),
                                      platform::FileKind::CachedPicture);
  std::string bytes = std::move(icon.bytes);
  if (!icon || bytes.empty()) {
    entry->icon_loaded = false;
    queue(entry);
    return;
  }
  const std::string key = entry->key();
  if (auto it = m_loaders.find(key); it != m_loaders.end()) cancelPromoImage(it->second);
  std::weak_ptr<GameInfo> weak = entry;
  m_loaders[key] =
      decodePromoImage(std::move(bytes), [this, key, weak](const runtime::BitmapDataPtr& bmp, const std::string&) {
        m_loaders.erase(key);
        auto done = weak.lock();
        if (!done) return;
        if (bmp) {
          done->icon_bmp = bmp;
          redraw();
        } else {
          done->icon_loaded = false;
          queue(done);
        }
      });
}

void MoreGamesApp::writeInfo(const GameInfo& entry) {
  CacheWriter::instance().writeUtfString(entryFile(entry.campaign_id, entry.id_game, "info.jsn"),
                                         entry.toJson().dump());
}

void MoreGamesApp::writeList(const std::vector<std::string>& keys) {
  std::string text;
  for (const auto& k : keys) text += (text.empty() ? "" : ",") + k;
  CacheWriter::instance().writeUtfString(cacheFile("list_" + m_gameKey + ".jsn"), text);
}

void MoreGamesApp::redraw() {
  if (m_view) m_view->redraw(m_viewList);
}

void MoreGamesApp::show(const runtime::NodePtr& clip) {
  if (clip && clip->stage()) m_view->show(*clip->stage());
}

bool MoreGamesApp::isOpen() const { return m_view && m_view->visible(); }

bool MoreGamesApp::hide() {
  const bool open = isOpen();
  if (open) {
    runtime::Event e(Quorvel::MOREAPPS_DISMISSED);
    Quorvel::DISPACHER().dispatchEvent(e);
  }
  m_view->close();
  return open;
}

}  // namespace game
