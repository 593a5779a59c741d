#pragma once
/// Three statue numbers of the clock room; their sum is the hour or the minute marker they stand for.
namespace game {

struct TimerCombinations {
  int h1 = 0;
  int h2 = 0;
  int h3 = 0;
};

}  // namespace game
