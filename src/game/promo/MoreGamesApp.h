#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/promo/GameInfo.h"
#include "game/promo/utils/ImageJobs.h"
#include "platform/files/LocalFiles.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/events/EventDispatcher.h"

namespace game {

class View;

// The more-games catalogue: the list of the studio's other games with their icons, kept
// in a disk cache ("quorvelmoreApps" in the cache place, within its bound) so that it can
// show before the server answers, merged with each server list, and the icon downloads,
// spread over frames.
class MoreGamesApp {
 public:
  using ClickCallback = std::function<void(const GameInfo&)>;
  static constexpr const char* DIRECTORY = "quorvelmoreApps";
  static constexpr int ICON_LOADER_DELAY = 30;

  MoreGamesApp(std::string gameKey, ClickCallback onClick);
  ~MoreGamesApp();

  void newGamesListFromServer(const CatalogueAnswer& answer);
  std::shared_ptr<GameInfo> getGameInfo(std::size_t position) const;
  void show(const runtime::NodePtr& clip);
  // Closes the screen; when it was open, "moreAppsDismissed" goes out first.
  bool hide();
  bool isOpen() const;

  const std::vector<std::string>& viewList() const { return m_viewList; }
  std::size_t queueLength() const { return m_queue.size(); }
  View& view() { return *m_view; }
  // One display frame of the icon downloader (it listens to the frames itself).
  void iconTick();

 private:
  void loadCache();
  // A file of the cache ("list_KEY.jsn"), or of an entry's folder ("CAMPAIGN/GAME/info.jsn").
  platform::LocalFile cacheFile(const std::string& relative) const;
  platform::LocalFile entryFile(int campaignId, int gameId, const char* name) const;
  void queue(const std::shared_ptr<GameInfo>& entry);
  void download(const std::shared_ptr<GameInfo>& entry);
  void loadIconFromDisk(const std::shared_ptr<GameInfo>& entry);
  void writeInfo(const GameInfo& entry);
  void writeList(const std::vector<std::string>& keys);
  void redraw();

  std::string m_gameKey;
  ClickCallback m_onClick;
  std::map<std::string, std::shared_ptr<GameInfo>> m_entries;
  std::vector<std::string> m_viewList;
  std::vector<std::shared_ptr<GameInfo>> m_queue;
  std::map<std::string, PromoImageJob> m_loaders;  // entry key -> its image job
  std::shared_ptr<View> m_view;
  runtime::Connections m_connections;
  std::shared_ptr<runtime::DisplayObject> m_ticker;
};

}  // namespace game
