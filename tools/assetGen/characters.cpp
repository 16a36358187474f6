// Character sheets: 64 x 80, 16 x 16 cells; the column is the animation
// frame (0-2 the walk or climb cycle, 3 the dig pose), the row the pose:
// 0 walking left, 1 walking right, 2 hanging from a bar looking left,
// 3 the same looking right, 4 climbing or falling (seen from behind).
//
// Every figure is a body pose with a head stamped on it; the right-facing
// poses are drawn and the left-facing ones mirrored from them.
#include <functional>
#include <string>
#include <vector>

#include "tools/assetGen/assets.h"
#include "tools/assetGen/palette.h"

namespace assetGen {
namespace {

using Rows = std::vector<std::string>;

// Body letters: B shirt, b its shade, S hand, s hand shade, G belt,
// P front leg, p back leg, K boots, T tool handle, t tool head.
const Rows kWalk[4] = {
    {"................", "................", "................", "................",
     "................", "................", "................", "......BBBB......",
     ".....bBBBBB.....", "....sbBBBBBS....", "....s.GGGG.S....", "......PPPP......",
     ".....ppPPPP.....", "....pp...PP.....", "....pp....PP....", "...KKK....KKK..."},
    {"................", "................", "................", "................",
     "................", "................", "................", "......BBBB......",
     "......bBBBB.....", "......bBBBBS....", "......GGGGS.....", "......PPPP......",
     "......pPPP......", "......pPPP......", "......pPPP......", "......KKKKK....."},
    {"................", "................", "................", "................",
     "................", "................", "................", "......BBBB......",
     ".....BBBBBb.....", "....SBBBBBbs....", ".....SGGGG.s....", "......PPPP......",
     ".....PPPPpp.....", "....PP...pp.....", "....PP....pp....", "...KKK....KKK..."},
    {"................", "................", "................", "................",
     "................", "................", "................", "......BBBB......",
     ".....bBBBBBSS...", ".....bBBBB..TT..", "......GGGG...T..", "......PPPP...Tt.",
     ".....pPPPPP.ttt.", "....pp....PP.t..", "....pp....PP....", "...KKK....KKK..."},
};

const Rows kBar[4] = {
    {"...S........S...", "...B........B...", "...B........B...", "...B........B...",
     "...B........B...", "...B........B...", "...B........B...", "...b........b...",
     "...bB......Bb...", "....BBBBBBBB....", ".....BBBBBB.....", "......GGGG......",
     "......PPPP......", "......PP.pp.....", "......PP.pp.....", "......KK.KK....."},
    {"............S...", "...S........B...", "...B........B...", "...B........B...",
     "...B........B...", "...B........B...", "...B........B...", "...b........b...",
     "...bB......Bb...", "....BBBBBBBB....", ".....BBBBBB.....", "......GGGG......",
     "......PPPP......", ".....PP..pp.....", "....PP....pp....", "....KK....KK...."},
    {"...S............", "...B........S...", "...B........B...", "...B........B...",
     "...B........B...", "...B........B...", "...B........B...", "...b........b...",
     "...bB......Bb...", "....BBBBBBBB....", ".....BBBBBB.....", "......GGGG......",
     "......PPPP......", ".......PPpp.....", "........PPpp....", "........KKKK...."},
    {"...S............", "...B............", "...B............", "...B............",
     "...B............", "...B............", "...B............", "...b............",
     "...bB...........", "....BBBBBBBBS...", ".....BBBBBB.TT..", "......GGGG...T..",
     "......PPPP...Tt.", "......PP.pp.ttt.", "......PP.pp..t..", "......KK.KK....."},
};

const Rows kClimb[3] = {
    {"................", "..S.............", "..B.............", "..B.........S...",
     "..B.........B...", "..B.........B...", "...B.......B....", "...BBBBBBBBB....",
     "....BBBBBBB.....", ".....BBBBB......", ".....GGGGG......", ".....PPPPP......",
     ".....PP.PP......", ".....PP.PP......", ".....KK.PP......", "........KK......"},
    {"................", "................", "................", "..S..........S..",
     "..B..........B..", "..B..........B..", "...B........B...", "...BBBBBBBBBB...",
     "....BBBBBBBB....", ".....BBBBBB.....", ".....GGGGGG.....", ".....PPPPPP.....",
     ".....PP..PP.....", ".....PP..PP.....", ".....PP..PP.....", ".....KK..KK....."},
    {},  // the first pose mirrored
};

// Head letters: H the top (helmet, scalp, shell), h its shade, L a light or
// accent, S face, s face shade, E eye, R hair, F fuse. Seven rows, eight wide.
struct Heads {
  Rows side;  // looking right
  Rows back;
};

const Heads kMinerHead = {
    {"........", "..HHHH..", ".HHHHHLL", "hhhhhhhh", ".SSSSES.", ".SSSSSS.", "..sSSS.."},
    {"........", "..HHHH..", ".HHHHHH.", "hhhhhhhh", ".RRRRRR.", ".RRRRRR.", "..sSSs.."},
};
const Heads kGoblinHead = {
    {"........", "...HHH..", "..HHHHHH", "LLHHHEHH", "..HHHHHs", "...HHHH.", "...hhh.."},
    {"........", "...HH...", "..HHHH..", "LLHHHHLL", "..HHHH..", "..HHHH..", "...hh..."},
};
const Heads kBomberHead = {
    {".....LF.", "....F...", "..HHHH..", ".HHhHHHH", ".HHHEEEE", ".HHHHHHH", "..HHHH.."},
    {"....FL..", "....F...", "..HHHH..", ".HhHHHHH", ".HHHHHHH", ".HHHHHHH", "..HHHH.."},
};

struct Look {
  Rgb top, topShade, accent, face, faceShade, eye, hair, fuse;
  Rgb shirt, shirtShade, belt, legs, legsBack, boots, handle, toolHead;
  Rgb outline = palette::kInk;
  const Heads* heads = &kMinerHead;
  // Optional: repaints a pixel of the body given its letter and cell
  // position (for striped or patterned outfits).
  std::function<bool(char letter, int x, int y, Rgb* colour)> pattern;
};

Rgb LetterColour(const Look& look, char ch) {
  switch (ch) {
    case 'H': return look.top;
    case 'h': return look.topShade;
    case 'L': return look.accent;
    case 'S': return look.face;
    case 's': return look.faceShade;
    case 'E': return look.eye;
    case 'R': return look.hair;
    case 'F': return look.fuse;
    case 'B': return look.shirt;
    case 'b': return look.shirtShade;
    case 'G': return look.belt;
    case 'P': return look.legs;
    case 'p': return look.legsBack;
    case 'K': return look.boots;
    case 'T': return look.handle;
    case 't': return look.toolHead;
    default: return palette::kWhite;
  }
}

Rows Mirrored(const Rows& rows) {
  Rows out;
  for (const std::string& r : rows) out.emplace_back(r.rbegin(), r.rend());
  return out;
}

// Draws one right-facing (or back-view) figure into a 16 x 16 canvas.
Canvas Figure(const Look& look, const Rows& body, bool backView, int headY) {
  Canvas cell(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      char ch = body[y][x];
      if (ch == '.') continue;
      Rgb c = LetterColour(look, ch);
      if (look.pattern) look.pattern(ch, x, y, &c);
      cell.Set(x, y, c);
    }
  const Rows& head = backView ? look.heads->back : look.heads->side;
  cell.Stamp(4, headY, head, [&](char ch) { return LetterColour(look, ch); });
  cell.Outline(0, 0, 16, 16, look.outline);
  return cell;
}

Canvas Sheet(const Look& look) {
  Canvas sheet(64, 80);
  for (int frame = 0; frame < 4; ++frame) {
    Canvas walk = Figure(look, kWalk[frame], false, 0);
    Canvas bar = Figure(look, kBar[frame], false, 2);
    const Rows& climbBody = frame == 2 ? Mirrored(kClimb[0]) : frame == 3 ? kClimb[1] : kClimb[frame];
    Canvas climb = Figure(look, climbBody, true, 0);
    int x = frame * 16;
    sheet.Paste(walk, 0, 0, 16, 16, x, 0, 1, true);
    sheet.Paste(walk, x, 16);
    sheet.Paste(bar, 0, 0, 16, 16, x, 32, 1, true);
    sheet.Paste(bar, x, 48);
    sheet.Paste(climb, x, 64);
  }
  return sheet;
}

// The miner in a shirt of the given colour; everything else stays his.
Look Miner(Rgb shirt, Rgb legs = {104, 70, 44}) {
  Look m;
  m.top = palette::kGold;
  m.topShade = palette::kGoldDark;
  m.accent = {255, 252, 200};
  m.face = {246, 196, 150};
  m.faceShade = {200, 140, 104};
  m.eye = {40, 30, 40};
  m.hair = {110, 64, 34};
  m.fuse = palette::kWood;
  m.shirt = shirt;
  m.shirtShade = Shade(shirt, 0.68);
  m.belt = {70, 50, 36};
  m.legs = legs;
  m.legsBack = Shade(legs, 0.72);
  m.boots = {64, 44, 36};
  m.handle = palette::kWoodLight;
  m.toolHead = palette::kSteelLight;
  return m;
}

bool IsOutfit(char ch) { return ch == 'B' || ch == 'b' || ch == 'P' || ch == 'p'; }

}  // namespace

void MakeCharacters(AssetOutput& out) {
  out.Image("playerAnim2.bmp", Sheet(Miner(palette::kBlue)));
  {
    Look second = Miner({196, 52, 64});
    second.top = palette::kSteelLight;
    second.topShade = palette::kSteel;
    out.Image("player2Anim2.bmp", Sheet(second));
  }

  out.Image("playerAnimRed.bmp", Sheet(Miner({222, 40, 36}, {120, 30, 30})));
  out.Image("playerAnimOrange.bmp", Sheet(Miner({250, 136, 24}, {120, 70, 30})));
  out.Image("playerAnimGreen.bmp", Sheet(Miner({60, 184, 64}, {40, 90, 40})));
  out.Image("playerAnimBlue.bmp", Sheet(Miner({40, 90, 230}, {30, 40, 110})));
  out.Image("playerAnimTeal.bmp", Sheet(Miner({30, 180, 170}, {20, 90, 96})));
  out.Image("playerAnimBrown.bmp", Sheet(Miner({140, 90, 48}, {86, 54, 30})));
  {
    Look white = Miner({240, 240, 236}, {200, 200, 206});
    white.top = {250, 250, 250};
    white.topShade = {190, 190, 200};
    white.boots = {150, 150, 160};
    out.Image("playerAnimWhite.bmp", Sheet(white));
  }
  {
    Look yellow = Miner({250, 230, 40}, {170, 140, 20});
    yellow.top = {250, 120, 30};
    yellow.topShade = {180, 80, 20};
    out.Image("playerAnimYellow.bmp", Sheet(yellow));
  }
  {
    // Stars on blue over red and white stripes.
    Look flag = Miner({220, 40, 40});
    flag.top = {40, 60, 170};
    flag.topShade = {250, 250, 250};
    flag.pattern = [](char ch, int x, int y, Rgb* c) {
      if (!IsOutfit(ch)) return false;
      if (y <= 9 && x <= 7) {
        *c = ((x + y) % 2 == 0) ? Rgb{250, 250, 250} : Rgb{40, 60, 170};
      } else {
        *c = (y % 2 == 0) ? Rgb{226, 36, 40} : Rgb{250, 250, 250};
      }
      return true;
    };
    out.Image("playerAnimUSA.bmp", Sheet(flag));
  }
  {
    // The mystery miner: a question mark on his chest.
    Look mystery = Miner({110, 60, 170}, {60, 36, 100});
    mystery.top = {60, 190, 80};
    mystery.topShade = {30, 120, 50};
    mystery.pattern = [](char ch, int x, int y, Rgb* c) {
      if (ch != 'B' && ch != 'b') return false;
      static const char* mark[4] = {"YYY", "..Y", ".Y.", "..."};
      int mx = x - 6, my = y - 7;
      if (mx >= 0 && mx < 3 && my >= 0 && my < 4 && mark[my][mx] == 'Y') {
        *c = {255, 226, 60};
        return true;
      }
      return false;
    };
    out.Image("playerAnimQM.bmp", Sheet(mystery));
  }
  {
    // Zig-zag black and white with a red helmet.
    Look zigzag = Miner({250, 250, 250});
    zigzag.top = {220, 30, 40};
    zigzag.topShade = {140, 20, 30};
    zigzag.pattern = [](char ch, int x, int y, Rgb* c) {
      if (!IsOutfit(ch)) return false;
      int phase = (x + (y % 4 < 2 ? y % 4 : 4 - y % 4)) % 4;
      *c = phase < 2 ? Rgb{30, 30, 36} : Rgb{248, 248, 248};
      return true;
    };
    out.Image("playerAnimZK.bmp", Sheet(zigzag));
  }
  out.Image("playerAnimPurple.bmp", Sheet(Miner({150, 60, 200}, {70, 40, 100})));
  out.Image("playerAnimPink.bmp", Sheet(Miner({250, 120, 190}, {170, 70, 130})));
  {
    Look black = Miner({44, 44, 52}, {34, 34, 40});
    black.top = {58, 58, 66};
    black.topShade = {40, 40, 48};
    black.shirtShade = {30, 30, 36};
    black.boots = {24, 24, 28};
    black.outline = {150, 150, 164};  // a light rim so the dark suit reads
    out.Image("playerAnimBlack.bmp", Sheet(black));
  }
  {
    // The old arcade look: flat colours, no shading.
    Look classic = Miner({60, 220, 230}, {220, 60, 200});
    classic.top = {250, 250, 250};
    classic.topShade = {250, 250, 250};
    classic.shirtShade = classic.shirt;
    classic.legsBack = classic.legs;
    classic.face = {250, 250, 250};
    classic.faceShade = {250, 250, 250};
    classic.hair = {250, 250, 250};
    classic.belt = classic.shirt;
    classic.boots = {250, 250, 250};
    classic.accent = {250, 250, 250};
    out.Image("playerAnimClassic.bmp", Sheet(classic));
  }

  {
    // The cave goblin: green, big-eared, red-eyed, in a ragged tunic.
    Look goblin;
    goblin.heads = &kGoblinHead;
    goblin.top = {96, 176, 60};
    goblin.topShade = {50, 110, 40};
    goblin.accent = {150, 210, 100};
    goblin.face = {96, 176, 60};
    goblin.faceShade = {50, 110, 40};
    goblin.eye = {255, 40, 30};
    goblin.hair = goblin.top;
    goblin.fuse = goblin.top;
    goblin.shirt = {130, 84, 150};
    goblin.shirtShade = {86, 50, 104};
    goblin.belt = {170, 140, 90};
    goblin.legs = {96, 176, 60};
    goblin.legsBack = {60, 120, 44};
    goblin.boots = {70, 50, 30};
    goblin.handle = palette::kWood;
    goblin.toolHead = {120, 120, 130};
    goblin.pattern = [](char ch, int x, int y, Rgb* c) {
      // A torn hem: every other pixel of the tunic's lowest row is skin.
      if (ch == 'G' && x % 2 == 1) {
        *c = {96, 176, 60};
        return true;
      }
      (void)y;
      return false;
    };
    out.Image("enemyAnim.bmp", Sheet(goblin));
  }
  {
    // The bomber: a bomb for a head, lit fuse, glowing visor, red armour.
    Look bomber;
    bomber.heads = &kBomberHead;
    bomber.top = {64, 66, 80};
    bomber.topShade = {150, 156, 176};
    bomber.accent = {255, 230, 90};
    bomber.face = {150, 34, 30};
    bomber.faceShade = {100, 20, 20};
    bomber.eye = {255, 150, 30};
    bomber.hair = bomber.top;
    bomber.fuse = {210, 170, 110};
    bomber.shirt = {176, 40, 34};
    bomber.shirtShade = {110, 22, 24};
    bomber.belt = {240, 190, 40};
    bomber.legs = {70, 72, 86};
    bomber.legsBack = {48, 50, 62};
    bomber.boots = {36, 36, 44};
    bomber.handle = palette::kWood;
    bomber.toolHead = {120, 120, 130};
    out.Image("enemyAnimB.bmp", Sheet(bomber));
  }
}

}  // namespace assetGen
