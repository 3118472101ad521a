#pragma once

namespace bench {

// The consent bar's fit: its 250-character message with the link words, fitted from 48
// points into three lines of the bar's own message field (from the game's art), a new
// text each time. Prints the median and 99th-percentile milliseconds of one fit, and
// whether every fit timed equals the one-point-at-a-time rule.
void barFitFigures(int fits);

}  // namespace bench
