// The shared colours of the game's look: a warm miner's palette of golds,
// woods and stone over cool, dark panels.
#pragma once

#include "tools/assetGen/canvas.h"

namespace assetGen::palette {

constexpr Rgb kInk{24, 18, 30};  // outlines
constexpr Rgb kWhite{244, 242, 232};
constexpr Rgb kGold{255, 200, 56};
constexpr Rgb kGoldLight{255, 240, 160};
constexpr Rgb kGoldDark{186, 120, 24};
constexpr Rgb kSteel{158, 168, 184};
constexpr Rgb kSteelLight{214, 222, 232};
constexpr Rgb kSteelDark{88, 96, 114};
constexpr Rgb kWood{156, 98, 50};
constexpr Rgb kWoodLight{200, 140, 76};
constexpr Rgb kWoodDark{98, 58, 30};
constexpr Rgb kRed{214, 48, 40};
constexpr Rgb kRedDark{130, 24, 28};
constexpr Rgb kGreen{76, 196, 76};
constexpr Rgb kGreenDark{30, 110, 44};
constexpr Rgb kBlue{64, 120, 224};
constexpr Rgb kBlueDark{36, 62, 140};
constexpr Rgb kIce{170, 226, 250};
constexpr Rgb kIceDark{90, 160, 210};
constexpr Rgb kOrange{250, 140, 30};
constexpr Rgb kPanel{36, 40, 56};
constexpr Rgb kPanelLight{70, 78, 104};
constexpr Rgb kPanelDark{18, 20, 30};
constexpr Rgb kPanelInset{12, 14, 22};

}  // namespace assetGen::palette
