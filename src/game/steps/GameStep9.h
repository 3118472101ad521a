#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/steps/CarData.h"
#include "game/steps/FreshDressUtils.h"
#include "game/webgame/gameHelp/DressIngItemHelp.h"
#include "game/webgame/gameHelp/DressItemHelp.h"
#include "game/webgame/gameHelp/ElasticBtnHelps.h"
#include "game/webgame/gameHelp/TapAnswer.h"
#include "game/webgame/interfaces/IGameStep.h"
#include "game/webgame/utils/EventMap.h"
#include "runtime/events/Event.h"

namespace game {

// Decoration: the player picks a type (stickers, skins, roof toppers), browses its items
// in the palette and puts one on the car by a tap or a drag; the worn topper can be
// dragged off again. Items 1 to 5 of every type are free, the others are bought with gold
// once per car. "btnShow" leads on to the final picture. For small fingers a topper let go
// near the roof snaps on and a drop that misses flies back to the palette; a locked item
// tapped without gold enough shakes its padlock.
class GameStep9 : public IGameStep {
 public:
  static constexpr int kTypes = 3;

  GameStep9();
  void play(const runtime::ClipPtr& main) override;
  void dispose() override;

  const CarData& record() const { return m_record; }

 private:
  // What the palette's current frame stands for.
  struct Kind {
    int type = 1;
    std::string partName;
    std::string className;
    runtime::ClipPtr itemClip;
    int partIndex = 1;  // the frame on the car
    int price = 0;
  };
  Kind current() const;
  runtime::ClipPtr itemClip() const;
  void refreshLock();
  void dressCar();
  void dropPaletteDrag();
  bool paletteGesture(bool tap);
  DressItemHelp::Rules dropRules() const;

  void onTypeTap(runtime::Event& e);
  void onLeft(runtime::Event& e);
  void onRight(runtime::Event& e);
  void onShow(runtime::Event& e);
  void onPalettePress(runtime::Event& e);
  void onPaletteTap(runtime::Event& e);
  void onLockTap(runtime::Event& e);
  void onWornPress(runtime::Event& e);
  void onChoice(runtime::Event& e);
  void onDragChange(runtime::Event& e);
  void onWornChange(runtime::Event& e);

  runtime::ClipPtr m_main;
  runtime::ClipPtr m_panel;
  runtime::ClipPtr m_group;
  runtime::ClipPtr m_pet;
  runtime::ClipPtr m_palette;
  runtime::NodePtr m_btnLeft, m_btnRight, m_btnShow;
  FreshDressUtils::Parts m_parts;
  CarData m_record;
  std::string m_broadClass;
  runtime::ClipPtr m_tappableLock;
  bool m_palettePressed = false;
  std::shared_ptr<DressItemHelp> m_drag;
  std::shared_ptr<DressIngItemHelp> m_wornDrag;
  std::array<ElasticBtnHelps, kTypes> m_elastic;
  EventMap m_eventMap;
  TapAnswers m_answers;
};

}  // namespace game
