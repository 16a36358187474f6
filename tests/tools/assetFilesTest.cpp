// The generated assets in the run directory: every file the game loads is
// there, reads with the game's own readers and fits how the game cuts it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "host/ddraw.h"
#include "host/gdiObjects.h"
#include "platform/display.h"
#include "platform/wave.h"
#include "tests/testSupport.h"

namespace {

// A file name relative to the run directory, with the pixel size its bitmap must have.
struct SizedImage {
  std::string file;
  int width;
  int height;
};

// Pictures the game loads besides the surface table's own files.
const SizedImage kOtherImages[] = {
    {"anim1.bmp", 48, 16},           {"anim2.bmp", 48, 16},           {"anim3.bmp", 16, 16},
    {"anim4.bmp", 48, 16},           {"anim5.bmp", 48, 16},           {"anim6.bmp", 64, 16},
    {"torchAnim1.bmp", 80, 24},      {"bg1.bmp", 640, 480},           {"bg2.bmp", 640, 480},
    {"bg4.bmp", 640, 480},           {"bg5.bmp", 640, 480},           {"player2Anim2.bmp", 64, 80},
    {"playerAnimRed.bmp", 64, 80},   {"playerAnimOrange.bmp", 64, 80}, {"playerAnimGreen.bmp", 64, 80},
    {"playerAnimBlue.bmp", 64, 80},  {"playerAnimTeal.bmp", 64, 80},  {"playerAnimBrown.bmp", 64, 80},
    {"playerAnimWhite.bmp", 64, 80}, {"playerAnimYellow.bmp", 64, 80}, {"playerAnimUSA.bmp", 64, 80},
    {"playerAnimQM.bmp", 64, 80},    {"playerAnimZK.bmp", 64, 80},    {"playerAnimPurple.bmp", 64, 80},
    {"playerAnimPink.bmp", 64, 80},  {"playerAnimBlack.bmp", 64, 80}, {"playerAnimClassic.bmp", 64, 80},
};

// The sixteen skins in skin-number order.
const char* const kSkins[16] = {
    "playerAnim2.bmp",      "playerAnimRed.bmp",    "playerAnimOrange.bmp", "playerAnimGreen.bmp",
    "playerAnimBlue.bmp",   "playerAnimTeal.bmp",   "playerAnimBrown.bmp",  "playerAnimWhite.bmp",
    "playerAnimYellow.bmp", "playerAnimUSA.bmp",    "playerAnimQM.bmp",     "playerAnimZK.bmp",
    "playerAnimPurple.bmp", "playerAnimPink.bmp",   "playerAnimBlack.bmp",  "playerAnimClassic.bmp",
};

// The wave test compares the samples of these files with each other, so listing a name twice would
// make it fail.
const char* const kSounds[8] = {"soundExp2.wav",       "soundDie1.wav",  "soundRope1.wav",
                                "soundDig1.wav",       "soundGold1quiet.wav", "soundItem1.wav",
                                "soundSpawn1.wav",     "soundCoins.wav"};

// Joins the surface table and the list above, keeping each file name once. The table goes first,
// so its size is the one checked when both name a file. Entries without a file name are skipped.
std::vector<SizedImage> AllImages() {
  std::vector<SizedImage> all;
  std::set<std::string> seen;
  for (int i = 0; i < imageSurfaceCount; ++i) {
    const ImageSurfaceEntry& e = imageSurfaceTable[i];
    if (e.file != nullptr && seen.insert(e.file).second) all.push_back({e.file, e.width, e.height});
  }
  for (const SizedImage& s : kOtherImages)
    if (seen.insert(s.file).second) all.push_back(s);
  return all;
}

// A missing file comes back as an empty vector, which the bitmap test catches with its minimum
// size check.
std::vector<std::uint8_t> ReadBytes(const std::string& file) {
  std::ifstream in(testSupport::RunDir() / file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A decoded picture as the game's 5:6:5 pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;
  // Does no range check, so callers must stay inside the picture. Pixels are stored row by row: in
  // a sheet 64 wide, (3, 2) is index 131.
  std::uint16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  // Empty means that every pixel of the cell is 0, the colour key.
  bool CellEmpty(int x0, int y0, int w, int h) const {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (At(x, y) != 0) return false;
    return true;
  }
  // Copies the cell out row by row, so two cells of the same size can be compared as plain
  // vectors.
  std::vector<std::uint16_t> Cell(int x0, int y0, int w, int h) const {
    std::vector<std::uint16_t> out;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) out.push_back(At(x, y));
    return out;
  }
};

// A file that can't be decoded gives a 0 by 0 picture without pixels, dropping any size already
// filled in. Tests that assert a size or a non-empty picture therefore stop before reading pixels
// from it.
Picture Decode(const std::string& file) {
  Picture p;
  std::vector<std::uint32_t> rgb;
  if (!host::DecodeBmp(ReadBytes(file), &p.width, &p.height, &rgb)) return {};
  for (std::uint32_t c : rgb) p.pixels.push_back(host::Pixel565(c));
  return p;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is widened to unsigned before the shift, because a value of 128 or more moved up
  // by 24 bits doesn't fit a signed int.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST(AssetFiles, EveryBitmapIsThereParsesAndHasItsSurfaceSize) {
  for (const SizedImage& image : AllImages()) {
    SCOPED_TRACE(image.file);
    std::vector<std::uint8_t> bytes = ReadBytes(image.file);
    // 54 bytes are the 14-byte file header and the 40-byte info header. This must hold before the
    // header fields at offsets 22, 28 and 30 are read directly below.
    ASSERT_GE(bytes.size(), 54u);
    int w = 0, h = 0;
    std::vector<std::uint32_t> rgb;
    ASSERT_TRUE(host::DecodeBmp(bytes, &w, &h, &rgb));
    EXPECT_EQ(w, image.width);
    EXPECT_EQ(h, image.height);
    // 24-bit, uncompressed, bottom row first.
    EXPECT_EQ(bytes[28] | (bytes[29] << 8), 24);
    EXPECT_EQ(Le32(bytes, 30), 0u);
    // The height field is signed, and a negative one would mean top row first. Comparing it with
    // the positive height therefore checks the row order as well as the size.
    EXPECT_EQ(static_cast<std::int32_t>(Le32(bytes, 22)), image.height);
  }
}

TEST(AssetFiles, OpaquePicturesHaveNoPixelOnTheColourKey) {
  // Backgrounds are drawn unkeyed and also fill dug holes over keyed tiles;
  // the borders frame the field unkeyed. Black in them must be opaque black.
  for (const char* file : {"bg1.bmp", "bg2.bmp", "bg3.bmp", "bg4.bmp", "bg5.bmp", "newbg2.bmp",
                           "borderLeft.bmp", "borderTop.bmp"}) {
    SCOPED_TRACE(file);
    Picture p = Decode(file);
    // Without this, a picture that failed to load would have no keyed pixels and pass.
    ASSERT_FALSE(p.pixels.empty());
    int keyed = 0;
    // Counts the keyed pixels instead of stopping at the first, so that a failure shows how many
    // there are.
    for (std::uint16_t v : p.pixels) keyed += v == 0;
    EXPECT_EQ(keyed, 0);
  }
}

// A sheet is four frames across and five rows down, in cells of 16 by 16 pixels. Each cell needs
// at least one visible pixel, while its top left corner must stay transparent.
TEST(AssetFiles, CharacterSheetsHaveAFigureInEveryCellOnAClearGround) {
  std::vector<std::string> sheets(std::begin(kSkins), std::end(kSkins));
  sheets.insert(sheets.end(), {"player2Anim2.bmp", "enemyAnim.bmp", "enemyAnimB.bmp"});
  for (const std::string& file : sheets) {
    SCOPED_TRACE(file);
    Picture p = Decode(file);
    ASSERT_EQ(p.width, 64);
    for (int row = 0; row < 5; ++row)
      for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(testing::Message() << "row " << row << " frame " << frame);
        EXPECT_FALSE(p.CellEmpty(frame * 16, row * 16, 16, 16));
        EXPECT_EQ(p.At(frame * 16, row * 16), 0);  // the corner is transparent
      }
    // The walk and dig poses face the way their row says: row 0 is row 1
    // seen in a mirror.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 64; ++x) {
        int frame = x / 16, i = x % 16;
        // Mirrors inside each frame, not across the whole sheet, so the frame order stays the
        // same. For x = 18 the frame is 1 and i is 2, so the partner is x = 29 in the row of cells
        // below. ASSERT stops at the first mismatch, where a wrong sheet could otherwise report up
        // to 1024 pixels.
        ASSERT_EQ(p.At(x, y), p.At(frame * 16 + 15 - i, 16 + y)) << "at " << x << "," << y;
      }
  }
}

// Each sheet is compared with all those before it, so every pair is checked once: 18 sheets make
// 153 pairs. Both lists grow in step, which is why index k also names the earlier sheet in the
// message.
TEST(AssetFiles, SkinsEnemiesAndBombersAllLookDifferent) {
  std::vector<std::string> sheets(std::begin(kSkins), std::end(kSkins));
  sheets.insert(sheets.end(), {"enemyAnim.bmp", "enemyAnimB.bmp"});
  std::vector<std::vector<std::uint16_t>> seen;
  for (const std::string& file : sheets) {
    Picture p = Decode(file);
    for (std::size_t k = 0; k < seen.size(); ++k)
      EXPECT_NE(p.pixels, seen[k]) << file << " looks like " << sheets[k];
    seen.push_back(p.pixels);
  }
}

TEST(AssetFiles, MenuButtonRowsEachHaveTheirOwnWordsAndALitLook) {
  Picture normal = Decode("gMenu.bmp");
  Picture lit = Decode("gMenuOn.bmp");
  // The fifteen rows of 24 pixels end at y = 360, so a height of 384 keeps all the cells cut below
  // within the picture vertically.
  ASSERT_EQ(normal.height, 384);
  ASSERT_EQ(lit.height, 384);
  std::vector<std::vector<std::uint16_t>> rows;
  for (int n = 0; n < 15; ++n) {
    SCOPED_TRACE(testing::Message() << "button " << n + 1);
    std::vector<std::uint16_t> row = normal.Cell(0, 24 * n, 200, 24);
    // The lit sheet has the same layout, so a button's lit look is found at the same place and
    // must differ from its normal one.
    EXPECT_NE(row, lit.Cell(0, 24 * n, 200, 24));
    for (const auto& earlier : rows) EXPECT_NE(row, earlier);
    rows.push_back(row);
    // Opaque across the middle, so the whole button shows and lights.
    EXPECT_NE(normal.At(100, 24 * n + 2), 0);
    EXPECT_NE(lit.At(100, 24 * n + 2), 0);
  }
}

TEST(AssetFiles, TileSheetHasEveryPictureAndLaddersWhereTheGameExpectsThem) {
  Picture sheet = Decode("tileSheet.bmp");
  // Pictures are numbered along rows of six, so picture 14 is in column 2 of row 2 and starts at
  // (32, 32). The check starts at 1 and makes no demand on picture 0.
  for (int t = 1; t < 36; ++t)
    EXPECT_FALSE(sheet.CellEmpty(t % 6 * 16, t / 6 * 16, 16, 16)) << "picture " << t;
  // The ladders (2 forest and underground, 4 the escape ladder, 14 snow and
  // fire, 19 spooky): see-through between rungs, with rails running the whole
  // height on both sides.
  for (int t : {2, 4, 14, 19}) {
    SCOPED_TRACE(testing::Message() << "picture " << t);
    int x0 = t % 6 * 16, y0 = t / 6 * 16;
    int clear = 0;
    for (int y = 0; y < 16; ++y) {
      bool left = false, right = false;
      // A rail may sit anywhere in the outer six columns on its side, but each row of pixels needs
      // at least one visible pixel in both bands. A single gap in either rail fails.
      for (int x = 0; x < 6; ++x) left = left || sheet.At(x0 + x, y0 + y) != 0;
      for (int x = 10; x < 16; ++x) right = right || sheet.At(x0 + x, y0 + y) != 0;
      EXPECT_TRUE(left && right) << "row " << y;
      for (int x = 0; x < 16; ++x) clear += sheet.At(x0 + x, y0 + y) == 0;
    }
    // A tile has 256 pixels, so more than a quarter of it must be transparent.
    EXPECT_GT(clear, 64);
  }
}

// The pictures as the game sees them: loaded through its own bitmap path
// onto 5:6:5 surfaces keyed on 0.
class AssetSurfaces : public testSupport::DisplayFixture {
 protected:
  // The fixture keeps each surface it returns and releases it in TearDown, so a test must not
  // release it. Nullptr means that no surface could be created, and nothing is recorded then.
  IDirectDrawSurface7* Load(const char* file, int w, int h) {
    IDirectDrawSurface7* s = CreateImageSurface(w, h);
    if (s == nullptr) return nullptr;
    LoadBitmapIntoSurface(s, (testSupport::RunDir() / file).string().c_str());
    loaded_.push_back(s);
    return s;
  }
  void TearDown() override {
    // The surfaces go before the base class shuts the display down, since they were created while
    // it was up.
    for (IDirectDrawSurface7* s : loaded_) s->Release();
    DisplayFixture::TearDown();
  }

 private:
  std::vector<IDirectDrawSurface7*> loaded_;
};

TEST_F(AssetSurfaces, TransparentGroundIsTheKeyAndOpaqueBlackIsOne) {
  struct Spot {
    const char* file;
    int w, h, x, y;
    std::uint16_t expected;  // 0 transparent, 1 opaque black
  };
  // The tile sheet spot is x = 39, y = 3. Picture 2 starts at x = 32, and its column 7 lies
  // between the two bands, 0 to 5 and 10 to 15, in which the ladder test looks for rails.
  const Spot spots[] = {
      {"mouse.bmp", 16, 16, 15, 0, 0},            // right of the arrow
      {"enemyAnim.bmp", 64, 80, 0, 0, 0},         // a character cell's corner
      {"tileSheet.bmp", 96, 96, 2 * 16 + 7, 3, 0},  // between the ladder's rungs
      {"nightCircle.bmp", 112, 112, 56, 56, 0},   // the light around the player
      {"nightCircle.bmp", 112, 112, 0, 0, 1},     // the darkness outside it
      {"nightCircle.bmp", 112, 112, 111, 111, 1},
  };
  for (const Spot& s : spots) {
    SCOPED_TRACE(testing::Message() << s.file << " at " << s.x << "," << s.y);
    IDirectDrawSurface7* surface = Load(s.file, s.w, s.h);
    ASSERT_NE(surface, nullptr);
    // Compares the exact 16-bit value, because opaque black, 1, and the transparent key, 0, look
    // alike on screen.
    EXPECT_EQ(surface->Row(s.y)[s.x], s.expected);
  }
  // The cursor's tip is drawn, not keyed away.
  EXPECT_NE(Load("mouse.bmp", 16, 16)->Row(0)[0], 0);
}

TEST(AssetSounds, EveryWaveReadsWithTheGamesReaderAtOneRate) {
  std::set<DWORD> rates;
  std::vector<std::vector<BYTE>> seen;
  for (const char* name : kSounds) {
    SCOPED_TRACE(name);
    std::string path = (testSupport::RunDir() / name).string();
    HMMIO file = nullptr;
    WAVEFORMATEX* format = nullptr;
    MMCKINFO riff{}, data{};
    // The reader's calls depend on each other: opening fills riff, seeking uses it and fills data,
    // and reading needs data. Each returns 0 on success.
    ASSERT_EQ(OpenWaveForRead(path.c_str(), &file, &format, &riff), 0);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->wFormatTag, 1);
    EXPECT_EQ(format->nChannels, 1);
    EXPECT_EQ(format->wBitsPerSample, 16);
    // The set keeps one entry per distinct rate, so the check after the loop asks for a single
    // rate shared by all the files.
    rates.insert(format->nSamplesPerSec);
    ASSERT_EQ(SeekWaveData(file, &data, &riff), 0);
    UINT size = data.cksize;
    // Short effects: something to hear, and under two seconds.
    EXPECT_GT(size, 0u);
    // Twice the bytes per second is two seconds of sound. At 22050 Hz, 16-bit mono takes 44100
    // bytes a second, so the size would have to stay below 88200.
    EXPECT_LT(size, format->nAvgBytesPerSec * 2);
    std::vector<BYTE> samples(size);
    UINT got = 0;
    EXPECT_EQ(ReadWaveData(file, size, samples.data(), &data, &got), 0);
    EXPECT_EQ(got, size);
    // In 16-bit samples zero is silence, so a file of nothing but zero bytes fails even though its
    // size is fine.
    EXPECT_NE(samples, std::vector<BYTE>(size, 0));
    for (const auto& earlier : seen) EXPECT_NE(samples, earlier);
    seen.push_back(samples);
    EXPECT_EQ(CloseWaveRead(&file, &format), 0);
  }
  EXPECT_EQ(rates.size(), 1u);
}

}  // namespace
