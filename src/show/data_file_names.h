// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The ten data files of the show, by name. The show looks up nothing else,
// and the default data set is written under these names. The pictures are
// named for where they show, not for what they hold: a data set of one's
// own may put anything there.
namespace vantrel {

inline constexpr const char* kMenuPicture = "Vantrel.000";
inline constexpr const char* kMenuPalette = "Vantrel.001";
inline constexpr const char* kDriverPack = "Vantrel.002";
inline constexpr const char* kModuleFile = "Vantrel.003";
inline constexpr const char* kLogoPicture = "Vantrel.004";
inline constexpr const char* kScene2FirstPicture = "Vantrel.005";   // scene 2, order 7
inline constexpr const char* kScene2SecondPicture = "Vantrel.006";  // scene 2, order 8
inline constexpr const char* kScene2ThirdPicture = "Vantrel.007";   // scene 2, order 9
inline constexpr const char* kClosingPicture = "Vantrel.008";
inline constexpr const char* kOpeningPicture = "Vantrel.009";

}  // namespace vantrel
