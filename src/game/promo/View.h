#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/promo/GameInfo.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/events/EventDispatcher.h"

namespace game {

class MoreGamesApp;

// The catalogue screen: the 1280 x 960 skin scaled to the stage, with 11 recycled rows
// of 128 units in a strip that scrolls with the finger (flings glide and slow down) or
// with the held scroll buttons.
class View {
 public:
  static constexpr int BTN_H = 128;
  static constexpr int BTN_BORDER_OFFSET = 75;
  static constexpr int BTN_SCROLL_SPD = 36;
  static constexpr int VISIBLE_BUTTONS_ON_SCREEN = 8;
  static constexpr int kRows = 11;
  static constexpr double kDesignWidth = 1280;
  static constexpr double kDesignHeight = 960;
  static constexpr double kRowsLeft = 120;  // the rows' left edge in the skin

  View(MoreGamesApp& app, std::function<void(const GameInfo&)> onClick);
  ~View();
  // Makes the screen (its skin, rows, texts and buttons), once: the first time it is
  // shown, redrawn or measured, not with the catalogue (it waits unseen, and its making
  // held the first frame). The skin is null until then.
  void build();
  void dispose();

  void show(runtime::Stage& stage);
  void close();
  void redraw(const std::vector<std::string>& list);
  bool visible() const;

  const runtime::ClipPtr& skin() const { return m_skin; }
  const runtime::NodePtr& strip() const { return m_strip; }
  double stripOffset() const;
  int topIndex() const { return m_topIndex; }
  // Row objects in row order (top first), each with its list position.
  struct Row {
    runtime::ClipPtr clip;
    int inx = 0;
    std::shared_ptr<GameInfo> gl;
  };
  const std::deque<std::shared_ptr<Row>>& rows() const { return m_rowOrder; }
  // The side of a row's icon, in stage units.
  double iconSide() const;
  // One frame of the screen (it listens to its own frames).
  void update();
  // Moves the strip by m units (positive: later rows come into view).
  void move(int m);

 private:
  void showScrollButtons();
  void drawRow(Row& row);
  void drawIcon(Row& row);
  void recycleTopToBottom();
  void recycleBottomToTop();
  void onStageDown(runtime::Event& e);
  void onStageUp(runtime::Event& e);
  void onRowUp(const std::shared_ptr<Row>& row, runtime::Event& e);
  void listenToStage(runtime::Stage& stage);
  int pointerY() const;

  MoreGamesApp& m_app;
  std::function<void(const GameInfo&)> m_onClick;
  runtime::NodePtr m_frames;  // hears the frames from the start, for the screen
  runtime::ClipPtr m_skin;
  runtime::NodePtr m_holder, m_strip;
  runtime::NodePtr m_btnUp, m_btnDown;
  std::deque<std::shared_ptr<Row>> m_rowOrder;
  std::vector<std::string> m_list;
  runtime::Stage* m_stage = nullptr;
  runtime::Connections m_stageConnections;
  runtime::Connections m_connections;
  bool m_built = false;
  bool m_open = false;
  int m_shift = 4 * BTN_H;
  int m_topIndex = 0;
  double m_speed = 0;
  double m_maxSpeed = 0;
  double m_holdSpeed = 0;
  int m_lastY = 0;
  bool m_pressed = false;
  bool m_wasPressed = false;
  bool m_scrolling = false;
  std::weak_ptr<Row> m_pressedRow;
  int m_spinnerFrame = 1;
};

}  // namespace game
