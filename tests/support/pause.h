// The closing prompt's pause as the simulated PC sees it: the pause reads the
// timer's tick count once, then until the count has changed five times, and
// the simulated count moves on one tick at every read: six reads.
#pragma once

namespace testing_support {

constexpr long kPauseTickReads = 6;

}  // namespace testing_support
