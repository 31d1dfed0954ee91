#pragma once

#include <string>
#include <string_view>

namespace pawline {

/// Every key of the saved progress, written once here. All hold signed 32-bit integers; an absent key
/// reads 0 except "SmashLevels", which reads 1 (see GlobalValues).
namespace keys {

inline constexpr std::string_view coins = "coins";                  ///< coin balance, 0 or more
inline constexpr std::string_view unlockLevel = "UnlockLevel";      ///< furthest classic level open (index)
inline constexpr std::string_view currentLevel = "CurrentLevel";    ///< classic level the rescue scene loads
inline constexpr std::string_view loveMode = "LoveMode";            ///< 1: the rescue scene plays Love levels
inline constexpr std::string_view challangeMode = "ChallangeMode";  ///< 1: it plays Challange levels
inline constexpr std::string_view loveLevel = "LoveLevel";          ///< next Love level (index)
inline constexpr std::string_view challangeLevel = "ChallangeLevel";    ///< next Challange level (index)
inline constexpr std::string_view loveButton = "loveButton";            ///< 1: Love mode unlocked
inline constexpr std::string_view challangeButton = "challangeButton";  ///< 1: Challange mode unlocked
inline constexpr std::string_view currentDog = "currentDog";            ///< selected dog skin
inline constexpr std::string_view currentBee = "currentBee";            ///< selected bee skin
inline constexpr std::string_view currentHive = "currentHive";          ///< selected hive skin
inline constexpr std::string_view music = "Music";                      ///< 0 on, anything else off
inline constexpr std::string_view sound = "Sound";                      ///< 0 on, anything else off
inline constexpr std::string_view canShowAd = "CanShowAd";      ///< 1 once a level index 2+ was loaded
inline constexpr std::string_view smashLevels = "SmashLevels";  ///< Vidu Re Rivar level reached, from 1

/// The unlock flag of a skin: the category word and the item's index in plain decimal ("dog3", "hive12").
/// Item 0 of each category is always available and has no key.
std::string dog(int index);
std::string bee(int index);
std::string hive(int index);

}  // namespace keys

}  // namespace pawline
