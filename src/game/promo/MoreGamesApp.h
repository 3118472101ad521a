#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/promo/GameInfo.h"
#include "game/promo/utils/CacheWriter.h"
#include "game/promo/utils/ImageJobs.h"
#include "game/promo/utils/PromoPictures.h"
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
  // Download attempts of one icon in a run; after the last it waits for the next run.
  static constexpr int kMaxIconAttempts = 3;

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
  // How many list positions from the top row on have their icons fetched: the rows' and
  // twice as many beyond them, as a recycling list fetches what is about to show.
  static constexpr std::size_t kAboutToShow = 33;
  // A row shows the entry's icon now: the last of the promotion pictures to be let go.
  void iconShown(const GameInfo& entry);
  View& view() const { return builtView(); }
  // One display frame of the icon downloader (it listens to the frames itself).
  void iconTick();

 private:
  View& builtView() const;
  void loadCache();
  // A file of the cache ("list_KEY.jsn"), or of an entry's folder ("CAMPAIGN/GAME/info.jsn").
  platform::LocalFile cacheRoot() const;
  platform::LocalFile cacheFile(const std::string& relative) const;
  platform::LocalFile entryFile(int campaignId, int gameId, const char* name) const;
  void queue(const std::shared_ptr<GameInfo>& entry);
  void download(const std::shared_ptr<GameInfo>& entry);
  void loadIconFromDisk(const std::shared_ptr<GameInfo>& entry);
  platform::ImageLimits iconLimits() const;
  void removeLeftovers() const;
  // A damaged cache file and a refused write are each reported once a run; the catalogue
  // goes on without the file, from memory.
  void reportDamage(const platform::LocalFile& file, const std::string& why);
  CacheWriter::Failed writeFailureReport() const;
  void writeInfo(const GameInfo& entry);
  void writeList(const std::vector<std::string>& keys);
  void redraw();
  // The entries of the positions about to show get their icons: from the disk copy, or
  // queued for download when there is none; the queue keeps no other entries.
  void fetchAboutToShow();
  bool aboutToShow(const GameInfo& entry) const;
  void iconWanted(const std::shared_ptr<GameInfo>& entry);
  // Keeps a decoded icon, counted in the promotion pictures' budget.
  void setIcon(const std::shared_ptr<GameInfo>& entry, const runtime::BitmapDataPtr& bitmap);
  void dropIcon(const std::string& key);

  std::string m_gameKey;
  struct Reported {
    bool damage = false;
    bool writeFailure = false;
  };
  std::shared_ptr<Reported> m_reported = std::make_shared<Reported>();
  ClickCallback m_onClick;
  std::map<std::string, std::shared_ptr<GameInfo>> m_entries;
  std::vector<std::string> m_viewList;
  std::unordered_map<std::string, std::size_t> m_positions;  // key -> its place in the view list
  std::size_t m_fetchedFrom = 0;                             // the top row when last fetched
  std::vector<std::shared_ptr<GameInfo>> m_queue;
  std::map<std::string, PromoImageJob> m_loaders;        // entry key -> its image job
  std::map<std::string, PromoPictures::Ticket> m_icons;  // entry key -> its icon's ticket
  std::shared_ptr<View> m_view;
  runtime::Connections m_connections;
  std::shared_ptr<runtime::DisplayObject> m_ticker;
};

}  // namespace game
