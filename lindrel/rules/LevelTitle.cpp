/*
 * Maps a score to its title by scanning a table of upper bounds.
 */
#include "lindrel/rules/LevelTitle.h"

namespace lindrel {

const char* GetLevelTitle(int64_t score) {
  struct Level {
    int64_t below;
    const char* title;
  };
  static constexpr Level kLevels[] = {
      {0, "龙蛋"},         {50, "初生龙"},     {100, "雏龙"},      {200, "幼龙"},      {500, "鸭嘴龙"},
      {800, "双棘龙"},     {1200, "迅龙"},     {2000, "雷龙"},     {3000, "甲龙"},     {5000, "角龙"},
      {8000, "剑龙"},      {12000, "黄金龙"},  {15000, "霸王龙"},  {18000, "北海冥龙"}, {25000, "南海狂龙"},
      {40000, "西海魔龙"}, {60000, "东海神龙"},
  };
  // Bounds are exclusive and must stay ascending, because the first match wins: 49 takes the row
  // of 50, 50 the row of 100, and 60000 or more falls through.
  for (const Level& level : kLevels)
    if (score < level.below) return level.title;
  return "中华圣龙";
}

}  // namespace lindrel
