#pragma once
#include "game/shell/ServiceHooks.h"

namespace game {

// The services the game starts in its flow: the promotion client on the first frame,
// and the more-games catalogue on the more-games request.
class ServiceStartup : public ServiceHooks {
 public:
  void startServices(GameMain& root) override;
  void moreGames(GameMain& root, runtime::Event* event) override;
};

}  // namespace game
