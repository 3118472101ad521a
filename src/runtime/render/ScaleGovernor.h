#pragma once
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace runtime {

// Chooses the scale frames are drawn at for a window. A window larger than the design
// size is best served by drawing at its own scale, but when frames run over the budget
// the governor draws smaller (steps of 0.25, never below 1 unless the window itself is
// smaller) and the frame is stretched once when presented; it steps back up when the
// frames would fit again.
class ScaleGovernor {
 public:
  explicit ScaleGovernor(double budgetMs = 16.0, int window = 30);
  // The scale to draw the next frame at, for a window whose exact-fit scale is `fit`.
  double scale(double fit);
  // The cost of the frame just drawn at the last scale given.
  void record(double frameMs);

 private:
  double m_budget;
  int m_window;
  int m_steps = 0;  // quarter steps below the fit scale
  double m_fit = 1, m_last = 1;
  std::vector<double> m_costs;
};

// Stretches a frame over a window image (both ARGB32) with one composite, in both
// directions as the stage is shown (exact fit).
void stretchFrame(cairo_surface_t* frame, cairo_surface_t* window);

}  // namespace runtime
