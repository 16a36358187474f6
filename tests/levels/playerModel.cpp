/*
 * Works out whether a level can be finished by one player, as a depth-first search over level
 * states. `FromLiveLevel` copies the running level into a `Snapshot`; `Finish` then searches it,
 * while `PlainReach` answers only which cells simple movement reaches. Each `Visit` builds a
 * `Graph` of moves for its state, gathers everything the player can tour and return from, and
 * recurses into moves that cannot be undone: one-way exits, ropes, pushes and bombs. Keys in
 * `seen_`, shared by the whole recursion, stop a state from being expanded twice. Enemies are
 * recorded in the snapshot but play no part in the search.
 */
#include "tests/levels/playerModel.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <set>

#include "game/actor.h"
#include "game/bombs.h"
#include "game/carts.h"
#include "game/pickups.h"

namespace playerModel {
namespace {

constexpr int COLS = LEVEL_COLUMNS;
constexpr int ROWS = LEVEL_ROWS;  // the field; row 30 is the solid floor under it
constexpr int NODES = COLS * ROWS;
constexpr int GRID = COLS * GRID_ROWS;
// `Build` adds at most seven edges to a cell: left, right, up, down, a dig on either side and one
// teleport. `Add` does not check this bound, so a new kind of move must be counted against it.
constexpr int MAX_EDGES = 8;
// Counts calls of `Visit`, not distinct states. The call that exceeds it sets `tooLarge_` and the
// whole recursion unwinds.
constexpr int STATE_BUDGET = 60000;
// At 16 frames a cell this gives the player five cells of walking to get clear of a bomb.
constexpr int FUSE_FRAMES = 80;

int NodeOf(int c, int r) { return c * ROWS + r; }
// Nodes step by ROWS and grid cells by GRID_ROWS, so an index made by one function must not be
// used on arrays laid out for the other.
int GridOf(int c, int r) { return c * GRID_ROWS + r; }
Cell CellOf(int node) { return {node / ROWS, node % ROWS}; }
bool InField(int c, int r) { return c >= 0 && c < COLS && r >= 0 && r < ROWS; }

struct RestingBlock {
  int c;
  int r;
  // `PushIce` writes this back to the grid when the block is pushed away, so a ladder or bar
  // covered by ice reappears.
  int under;  // the ladder or bar the block lies on, else 0
};

// What the player has changed and gathered so far.
struct State {
  // One byte a cell lets `Key` copy the array as it is.
  std::array<std::int8_t, GRID> type{};  // tileType as the play load left it
  std::bitset<GRID> pictured;             // tileGraphic not 0
  std::bitset<GOLD_PIECE_COUNT> goldTaken;
  // Bit i stands for `level_.items[i]`, which is why `Finish` turns away more than 64 items.
  std::uint64_t itemsTaken = 0;
  int ropes = 0;
  int horizontalBombs = 0;
  int verticalBombs = 0;
  int gasCans = 0;
  // Bit i stands for `level_.carts[i]`. A cart that has been pushed is cleared here and never set
  // again.
  std::uint32_t cartsStanding = 0;
  std::vector<RestingBlock> ice;

  // Rows below the field read as solid whatever the grid holds, so looking at r + 1 from the
  // bottom row is fine. The column and a negative row are not checked; callers must do that.
  int Raw(int c, int r) const { return r >= ROWS ? static_cast<int>(SOLID) : type[GridOf(c, r)]; }

  // Two visits with the same key count as the same situation. The parts of fixed length come first
  // and the ice list, the only part of varying length, comes last, so the fields cannot run into
  // one another. Ice is listed in push order, so the same blocks reached in another order give
  // another key, which costs time but does not lose a state.
  std::string Key(int node) const {
    std::string key(reinterpret_cast<const char*>(type.data()), type.size());
    key += pictured.to_string() + goldTaken.to_string();
    const int numbers[] = {node, ropes, horizontalBombs, verticalBombs, gasCans,
                           static_cast<int>(cartsStanding), static_cast<int>(itemsTaken),
                           static_cast<int>(itemsTaken >> 32)};
    key.append(reinterpret_cast<const char*>(numbers), sizeof(numbers));
    for (const RestingBlock& b : ice) key += std::to_string(b.c) + "," + std::to_string(b.r) + ";";
    return key;
  }
};

// The kind matters to `StandingWithin`, which follows steps alone because its timing of 16 frames
// a cell does not fit digs or teleports.
enum EdgeKind : std::uint8_t { EDGE_STEP, EDGE_DIG, EDGE_TELEPORT };

// The plain moves of one state: every free cell with the cells one move
// away.
struct Graph {
  int next[NODES][MAX_EDGES];
  EdgeKind kind[NODES][MAX_EDGES];
  // Must be zero before the first `Add` for a node; `Build` resets it for every cell.
  int count[NODES];
  // Neither solid nor deadly. Edges lead only to free cells.
  bool free[NODES];
  // Free and held up by something. A free cell that is not standing has at most one edge, straight
  // down, and `Visit` relies on that when it follows a fall.
  bool standing[NODES];

  void Add(int from, int to, EdgeKind k) {
    next[from][count[from]] = to;
    kind[from][count[from]] = k;
    ++count[from];
  }

  // Marks the cells reachable from `from`, itself included, by following edges with an explicit
  // stack.
  std::vector<char> Forward(int from) const {
    std::vector<char> seen(NODES, 0);
    std::vector<int> open{from};
    seen[from] = 1;
    while (!open.empty()) {
      const int at = open.back();
      open.pop_back();
      for (int i = 0; i < count[at]; ++i) {
        const int to = next[at][i];
        if (!seen[to]) {
          seen[to] = 1;
          open.push_back(to);
        }
      }
    }
    return seen;
  }

  // Marks the cells from which `to` can be reached, itself included. Edges are stored by origin
  // only, so the lists are first turned round. Cells in both `Forward(p)` and `Backward(p)` are
  // those the player can visit and return from.
  std::vector<char> Backward(int to) const {
    std::vector<std::vector<int>> into(NODES);
    for (int n = 0; n < NODES; ++n) {
      for (int i = 0; i < count[n]; ++i) into[next[n][i]].push_back(n);
    }
    std::vector<char> seen(NODES, 0);
    std::vector<int> open{to};
    seen[to] = 1;
    while (!open.empty()) {
      const int at = open.back();
      open.pop_back();
      for (int from : into[at]) {
        if (!seen[from]) {
          seen[from] = 1;
          open.push_back(from);
        }
      }
    }
    return seen;
  }

  bool HasEdge(int from, int to) const {
    for (int i = 0; i < count[from]; ++i) {
      if (next[from][i] == to) return true;
    }
    return false;
  }
};

// One pushed object or dropped bomb, played out frame by frame.
struct Outcome {
  // Starts false, so a bare `return out` in the push and bomb code rejects the move. `after` is
  // meaningful only when this is true.
  bool allowed = false;
  State after;
  std::vector<Cell> blastCells;  // cells whose player is killed
};

class Search {
 public:
  explicit Search(const Snapshot& snapshot) : level_(snapshot) {}

  State Initial() const {
    State s;
    for (int c = 0; c < COLS; ++c) {
      for (int r = 0; r < GRID_ROWS; ++r) {
        s.type[GridOf(c, r)] = static_cast<std::int8_t>(level_.type[c][r]);
        s.pictured[GridOf(c, r)] = level_.graphic[c][r] != 0;
      }
    }
    for (std::size_t i = 0; i < level_.carts.size(); ++i) s.cartsStanding |= 1u << i;
    // The snapshot does not say what lies under a block, so `under` starts as 0 and the first push
    // leaves 0 in the cell.
    for (const Cell& b : level_.iceBlocks) s.ice.push_back({b.c, b.r, 0});
    return s;
  }

  std::vector<Cell> Reach(Cell from, bool escape) const {
    std::vector<Cell> cells;
    if (!InField(from.c, from.r)) return cells;
    auto g = std::make_unique<Graph>();
    // Uses the untouched level: nothing is collected, pushed or blown up, and `escape` alone
    // decides whether finish ladders can be climbed.
    Build(*g, Initial(), escape);
    if (!g->free[NodeOf(from.c, from.r)]) return cells;
    const std::vector<char> seen = g->Forward(NodeOf(from.c, from.r));
    for (int n = 0; n < NODES; ++n) {
      if (seen[n]) cells.push_back(CellOf(n));
    }
    return cells;
  }

  Result Run() {
    const State s = Initial();
    // Must come before both `Visit` and `Picture`, which index this array. `Picture` runs even
    // when the start cell is unusable and no visit takes place.
    everReached_.assign(NODES, 0);
    Result result;
    if (InField(level_.start.c, level_.start.r) && level_.type[level_.start.c][level_.start.r] != SOLID) {
      result.finished = Visit(s, NodeOf(level_.start.c, level_.start.r));
    }
    // When this is set, `finished` being false means the search gave up, not that the level was
    // shown to be impossible.
    result.searchTooLarge = tooLarge_;
    result.statesVisited = visits_;
    result.picture = Picture();
    return result;
  }

 private:
  bool Kill(int c, int r) const { return r < ROWS && (level_.flags[c][r] & TILE_FLAG_KILL) != 0; }

  // The code that movement sees: solid, ladder, bar or free space.
  static int Moves(const State& s, int c, int r, bool escape) {
    const int t = s.Raw(c, r);
    if (t == SOLID || t == LADDER || t == MONKEY_BAR) return t;
    // A finish ladder is plain free space until the gold is gone, then an ordinary ladder. Tile
    // codes not named here count as free space too.
    if (t == FINISH_LADDER && escape) return LADDER;
    return EMPTY;
  }

  bool CartAt(const State& s, int c, int r) const {
    for (std::size_t i = 0; i < level_.carts.size(); ++i) {
      if ((s.cartsStanding & (1u << i)) && level_.carts[i] == Cell{c, r}) return true;
    }
    return false;
  }
  static bool IceAt(const State& s, int c, int r) {
    return std::any_of(s.ice.begin(), s.ice.end(), [&](const RestingBlock& b) { return b.c == c && b.r == r; });
  }
  // Counts only bombs still on the ground; once collected, a bomb no longer blocks digging or
  // stops a blast from being accepted.
  bool LyingBombAt(const State& s, int c, int r) const {
    for (std::size_t i = 0; i < level_.items.size(); ++i) {
      const Item& item = level_.items[i];
      if ((s.itemsTaken >> i & 1) == 0 && item.at == Cell{c, r} &&
          (item.kind == ITEM_HORIZONTAL_BOMB || item.kind == ITEM_VERTICAL_BOMB)) {
        return true;
      }
    }
    return false;
  }
  // Also true for a level without gold (0 == 0), which then has its finish ladders open from the
  // start.
  bool AllGold(const State& s) const { return s.goldTaken.count() == level_.gold.size(); }

  // Picks the first other pad in table order with the same channel, or null if there is none. With
  // three pads 0, 1 and 2 on one channel, 0 leads to 1, while 1 and 2 both lead to 0.
  const TeleportPad* TwinOf(int c, int r) const {
    for (std::size_t i = 0; i < level_.teleports.size(); ++i) {
      if (!(level_.teleports[i].at == Cell{c, r})) continue;
      for (std::size_t j = 0; j < level_.teleports.size(); ++j) {
        if (j != i && level_.teleports[j].channel == level_.teleports[i].channel) return &level_.teleports[j];
      }
      return nullptr;
    }
    return nullptr;
  }

  // Works in two passes, because the edges of a cell depend on whether its neighbours are free.
  // `escape` is passed in separately, so the caller must rebuild when the last gold is taken.
  void Build(Graph& g, const State& s, bool escape) const {
    for (int c = 0; c < COLS; ++c) {
      for (int r = 0; r < ROWS; ++r) {
        const int n = NodeOf(c, r);
        g.count[n] = 0;
        g.free[n] = Moves(s, c, r, escape) != SOLID && !Kill(c, r);
      }
    }
    auto open = [&](int c, int r) { return InField(c, r) && g.free[NodeOf(c, r)]; };
    for (int c = 0; c < COLS; ++c) {
      for (int r = 0; r < ROWS; ++r) {
        const int n = NodeOf(c, r);
        g.standing[n] = false;
        if (!g.free[n]) continue;
        const int own = Moves(s, c, r, escape);
        const int below = Moves(s, c, r + 1, escape);
        // A bar holds the player only in its own cell; a bar in the cell below does not count as a
        // floor.
        const bool supported = below == SOLID || below == LADDER || own == LADDER || own == MONKEY_BAR;
        g.standing[n] = supported;
        if (!supported) {
          // Falling, a pixel a frame, onto whatever catches the player.
          if (open(c, r + 1)) g.Add(n, NodeOf(c, r + 1), EDGE_STEP);
          continue;
        }
        if (open(c - 1, r)) g.Add(n, NodeOf(c - 1, r), EDGE_STEP);
        if (open(c + 1, r)) g.Add(n, NodeOf(c + 1, r), EDGE_STEP);
        // Climbing up needs a ladder in the player's own cell. The cell above a ladder's top is
        // still reached, since the top rung has this edge, and it can be stood on because the
        // ladder is below it.
        if (own == LADDER && open(c, r - 1)) g.Add(n, NodeOf(c, r - 1), EDGE_STEP);
        // Covers climbing down a ladder, stepping down onto one from above, and letting go of a
        // bar.
        if ((own == LADDER || below == LADDER || own == MONKEY_BAR) && r < ROWS - 1 && open(c, r + 1)) {
          g.Add(n, NodeOf(c, r + 1), EDGE_STEP);
        }
        // Dig beside the feet, step over the hole and drop through it; the
        // fall must carry on below the hole, which closes again.
        const bool digSupport = below == SOLID || below == LADDER || own == LADDER || own == MONKEY_BAR;
        for (int side : {-1, 1}) {
          const int tc = c + side;
          // The landing cell two rows down must lie inside the field, so the lowest rows cannot be
          // dug through.
          if (!digSupport || tc < 0 || tc >= COLS || r + 2 >= ROWS) continue;
          // Any flag at all on the tile rules out digging, not just the undiggable one.
          if (s.Raw(tc, r + 1) != SOLID || level_.flags[tc][r + 1] != 0) continue;
          if (CartAt(s, tc, r + 1) || IceAt(s, tc, r + 1) || LyingBombAt(s, tc, r)) continue;
          const int beside = Moves(s, tc, r, escape);
          if (beside != EMPTY || Kill(tc, r) || s.Raw(tc, r) == LADDER || s.Raw(tc, r) == SOLID) continue;
          // A solid cell or ladder here would catch the player inside the hole, so only a free
          // cell or a bar will do. For a player at column 5, row 10, digging right opens row 11 of
          // column 6 and the edge leads to row 12. The grid itself is not changed.
          const int under = Moves(s, tc, r + 2, escape);
          if (under == SOLID || under == LADDER || !open(tc, r + 2)) continue;
          g.Add(n, NodeOf(tc, r + 2), EDGE_DIG);
        }
        // Only supported cells get here, so a player falling past a pad is not carried off by it.
        if (const TeleportPad* twin = TwinOf(c, r)) {
          if (open(twin->at.c, twin->at.r)) g.Add(n, NodeOf(twin->at.c, twin->at.r), EDGE_TELEPORT);
        }
      }
    }
  }

  // Gold and items in the cells of `mask`, taken in table order.
  void Collect(State& s, const std::vector<char>& mask) const {
    for (std::size_t i = 0; i < level_.gold.size(); ++i) {
      const Cell g = level_.gold[i];
      // `mask` is indexed by node, so gold and items must lie inside the field.
      if (mask[NodeOf(g.c, g.r)]) s.goldTaken[i] = true;
    }
    for (std::size_t i = 0; i < level_.items.size(); ++i) {
      const Item& item = level_.items[i];
      if ((s.itemsTaken >> i & 1) || !mask[NodeOf(item.at.c, item.at.r)]) continue;
      switch (item.kind) {
        case ITEM_ROPE:
          // `continue` skips the line that marks the item taken. With two ropes in hand and two
          // more in the mask, the first makes three and the second stays on the ground, to be
          // collected after a rope has been used.
          if (s.ropes >= 3) continue;  // a full hand leaves the rope lying
          ++s.ropes;
          break;
        case ITEM_HORIZONTAL_BOMB: ++s.horizontalBombs; break;
        case ITEM_VERTICAL_BOMB: ++s.verticalBombs; break;
        case ITEM_GAS_CAN: ++s.gasCans; break;
      }
      s.itemsTaken |= std::uint64_t{1} << i;
    }
  }

  // Cells worth getting to that `s` has not used yet.
  std::vector<char> Valuable(const State& s) const {
    std::vector<char> v(NODES, 0);
    for (std::size_t i = 0; i < level_.gold.size(); ++i) {
      if (!s.goldTaken[i]) v[NodeOf(level_.gold[i].c, level_.gold[i].r)] = 1;
    }
    for (std::size_t i = 0; i < level_.items.size(); ++i) {
      if (!(s.itemsTaken >> i & 1)) v[NodeOf(level_.items[i].at.c, level_.items[i].at.r)] = 1;
    }
    for (int c = 0; c < COLS; ++c) {
      if (AllGold(s)) v[NodeOf(c, 0)] = 1;
      for (int r = 0; r < ROWS; ++r) {
        if (s.Raw(c, r) == FINISH_LADDER) v[NodeOf(c, r)] = 1;
      }
    }
    auto standBeside = [&](int c, int r) {
      for (int side : {-1, 1}) {
        if (InField(c + side, r)) v[NodeOf(c + side, r)] = 1;
      }
    };
    for (std::size_t i = 0; i < level_.carts.size(); ++i) {
      if (s.cartsStanding & (1u << i)) standBeside(level_.carts[i].c, level_.carts[i].r);
    }
    for (const RestingBlock& b : s.ice) standBeside(b.c, b.r);
    return v;
  }

  // After a change to the grid: no resting ice block may lose its floor and
  // no lying bomb its support (either would start to fall on its own).
  bool SettledAfterChange(const State& s) const {
    for (const RestingBlock& b : s.ice) {
      if (s.Raw(b.c, b.r + 1) == EMPTY) return false;
    }
    for (std::size_t i = 0; i < level_.items.size(); ++i) {
      const Item& item = level_.items[i];
      if ((s.itemsTaken >> i & 1) || (item.kind != ITEM_HORIZONTAL_BOMB && item.kind != ITEM_VERTICAL_BOMB)) continue;
      // Compares with the original level, so only a bomb that began on a solid cell can lose its
      // support here.
      if (level_.type[item.at.c][item.at.r + 1] == SOLID && s.Raw(item.at.c, item.at.r + 1) != SOLID) return false;
    }
    return true;
  }

  bool TeleportAtPixel(int x, int y) const {
    for (const TeleportPad& t : level_.teleports) {
      // Needs an exact match with the pad's corner. Pushed objects move one pixel a frame, so they
      // cannot skip over that position.
      if (16 * t.at.c == x && 16 * t.at.r == y) return true;
    }
    return false;
  }

  // Ladders and bars hold up carts and ice just as solid cells do.
  static bool Supporting(const State& s, int c, int r) {
    if (c < 0 || c >= COLS) return false;
    const int t = s.Raw(c, r);
    return t == SOLID || t == LADDER || t == MONKEY_BAR;
  }
  static bool SolidPixelCell(const State& s, int x, int y) {
    const int c = x / 16;
    return c >= 0 && c < COLS && y / 16 < GRID_ROWS && s.Raw(c, y / 16) == SOLID;
  }

  // A cart pushed from the player's cell `stand`, rolling `dir`.
  Outcome PushCart(const State& s, int cartIndex, int dir, Cell stand) const {
    Outcome out;
    State t = s;
    const Cell start = level_.carts[cartIndex];
    // The cart's own cell has to be cleared first, or the cart would run into itself on its first
    // frame.
    t.type[GridOf(start.c, start.r)] = EMPTY;
    t.cartsStanding &= ~(1u << cartIndex);
    int x = 16 * start.c, y = 16 * start.r;
    // The frame limit guarantees an end; reaching it rejects the push.
    for (int frame = 0; frame < 20000; ++frame) {
      // Tests the floor under both edges, so the cart drops only once it is wholly past the ledge.
      // Leaving a floor that ends with column 5, it is still held at x = 95 and begins to fall at
      // x = 96.
      const bool support = Supporting(t, x / 16, (y + 16) / 16) || Supporting(t, (x + 15) / 16, (y + 16) / 16);
      if (!support) {
        ++y;
        if (Supporting(t, x / 16, (y + 15) / 16) || Supporting(t, (x + 15) / 16, (y + 15) / 16)) --y;
      } else {
        x += dir;
        // The leading edge is tested before the trailing one, so the wall in front is the one that
        // gets opened.
        const int first = dir > 0 ? x + 15 : x;
        const int second = dir > 0 ? x : x + 15;
        int wallX = -1;
        if (SolidPixelCell(t, first, y)) {
          wallX = first;
        } else if (SolidPixelCell(t, second, y)) {
          wallX = second;
        }
        if (wallX >= 0) {
          const int wc = wallX / 16, wr = y / 16;
          // Another cart or an ice block in the wall's place would need a simulation of its own,
          // so the push is rejected.
          if (CartAt(t, wc, wr) || IceAt(t, wc, wr)) return out;
          t.type[GridOf(wc, wr)] = EMPTY;
          t.pictured[GridOf(wc, wr)] = false;
          // The blast is five cells of the cart's row, centred on the cart.
          const int left = x - 32, right = x + 48;
          const int px = 16 * stand.c, py = 16 * stand.r;
          // Rejects a push that kills the player. Say the player in column 4 pushes a cart right
          // from column 5. With a wall at column 7 the cart stops at x = 97, so `left` is 65, and
          // the player, who reaches to 79, is caught. With the wall at column 8, x is 113 and
          // `left` is 81, and the player survives.
          if (px < right && px + 15 > left && py < y + 16 && py + 15 > y) return out;
          for (int c = left / 16; c * 16 < right; ++c) out.blastCells.push_back({c, y / 16});
          if (!SettledAfterChange(t)) return out;
          out.allowed = true;
          out.after = t;
          return out;
        }
      }
      if (x < 0 || x + 16 > 640 || y < 0 || y + 16 > 480) {  // gone off the field
        out.allowed = SettledAfterChange(t);
        out.after = t;
        return out;
      }
      // Objects carried by a teleport are not followed; the push is rejected instead.
      if (TeleportAtPixel(x, y)) return out;
    }
    return out;
  }

  // An ice block pushed from `stand`, sliding `dir` until it settles.
  Outcome PushIce(const State& s, int blockIndex, int dir, Cell stand) const {
    Outcome out;
    State t = s;
    const RestingBlock block = s.ice[blockIndex];
    t.ice.erase(t.ice.begin() + blockIndex);
    // Uncovers what was under the block, and lets the block move without colliding with its own
    // cell.
    t.type[GridOf(block.c, block.r)] = static_cast<std::int8_t>(block.under);
    int x = 16 * block.c, y = 16 * block.r;
    const int px = 16 * stand.c, py = 16 * stand.r;
    // Fixes the block in the cell at x, y, which must already be aligned. The cell becomes solid,
    // and a ladder or bar there is remembered so that a later push can restore it. The block joins
    // `t.ice` before the check, so its new floor is tested along with the others.
    auto settle = [&]() {
      const int c = x / 16, r = y / 16;
      const int was = t.Raw(c, r);
      const int under = was == LADDER || was == MONKEY_BAR ? was : 0;
      t.type[GridOf(c, r)] = SOLID;
      if (under == 0) t.pictured[GridOf(c, r)] = false;
      t.ice.push_back({c, r, under});
      out.allowed = SettledAfterChange(t);
      out.after = t;
    };
    for (int frame = 0; frame < 20000; ++frame) {
      const bool support = Supporting(t, x / 16, (y + 16) / 16) || Supporting(t, (x + 15) / 16, (y + 16) / 16);
      if (!support) {
        ++y;
        if (Supporting(t, x / 16, (y + 15) / 16) || Supporting(t, (x + 15) / 16, (y + 15) / 16)) {
          --y;
          settle();
          return out;
        }
        // Settles the block as soon as a floor is directly beneath, so falling ice does not slide
        // on after landing, unlike a cart.
        if (Supporting(t, x / 16, (y + 16) / 16) || Supporting(t, (x + 15) / 16, (y + 16) / 16)) {
          settle();
          return out;
        }
        // Still falling: it would come to rest on the player's head.
        if (px < x + 16 && px + 16 > x && py < y + 16 && py + 16 > y) return out;
      } else {
        x += dir;
        if (px < x + 15 && px + 16 > x && py < y + 15 && py + 16 > y) return out;  // crushed
        // A wall ahead puts the block back by the one pixel it went too far. Sliding left towards
        // a wall at column 3, it touches at x = 63 and settles at x = 64, column 4. If the
        // trailing edge is the one in a solid cell, the block is instead moved on to the next
        // whole cell in its direction.
        if (dir < 0) {
          if (SolidPixelCell(t, x, y)) {
            ++x;
            settle();
            return out;
          }
          if (SolidPixelCell(t, x + 15, y)) {
            x = 16 * (x / 16);
            settle();
            return out;
          }
        } else {
          if (SolidPixelCell(t, x + 15, y)) {
            --x;
            settle();
            return out;
          }
          if (SolidPixelCell(t, x, y)) {
            x = 16 * ((x + 15) / 16);
            settle();
            return out;
          }
        }
      }
      // Leaving the field counts as a valid result: the block is already out of `t.ice` and simply
      // no longer exists.
      if (x < 0 || x + 16 > 640 || y < 0 || y + 16 > 480) {
        out.allowed = SettledAfterChange(t);
        out.after = t;
        return out;
      }
      if (TeleportAtPixel(x, y)) return out;
    }
    return out;
  }

  // A lit bomb dropped at column bc and the player's row; it falls, burns
  // its fuse and blows open the solid cells of its row or column.
  Outcome DropBomb(const State& s, int bc, int row, bool vertical, int* detonationFrame) const {
    Outcome out;
    if (bc < 0 || bc >= COLS || s.Raw(bc, row) == SOLID) return out;  // refunded
    int y = 16 * row, fuse = FUSE_FRAMES, frame = 0;
    while (true) {
      ++frame;
      ++y;
      // Only solid cells stop a bomb; it falls past ladders and bars. Rows below the field read as
      // solid, so it comes to rest on the bottom row at the latest.
      if (s.Raw(bc, (y + 15) / 16) == SOLID) --y;
      if (--fuse == 0) {
        // A bomb may go off only when aligned to a cell, so a fuse that ends between two cells is
        // held until the next boundary. The present 80 frames are five whole cells, so y is always
        // aligned when they run out; a fuse length that is not a multiple of 16 would depend on
        // this.
        if (y % 16 != 0) {
          fuse = 1;
        } else {
          break;
        }
      }
      if (frame > 5000) return out;
    }
    *detonationFrame = frame;
    const int br = y / 16;
    // Without gas cans the blast covers five cells, and each can adds one at either end, so one
    // can makes seven. Cans are not used up by a bomb.
    const int reach = s.gasCans + 2;
    State t = s;
    for (int i = -reach; i <= reach; ++i) {
      const int c = vertical ? bc : bc + i;
      const int r = vertical ? br + i : br;
      out.blastCells.push_back({c, r});
      if (!InField(c, r)) continue;
      if (LyingBombAt(s, c, r)) return out;  // it would go off as well
      // The blast runs its full length through walls and changes solid cells only; ladders and
      // bars stay. Tile flags are not consulted here.
      if (s.Raw(c, r) != SOLID) continue;
      if (CartAt(s, c, r) || IceAt(s, c, r)) return out;
      t.type[GridOf(c, r)] = EMPTY;
      t.pictured[GridOf(c, r)] = false;
    }
    if (!SettledAfterChange(t)) return out;
    out.allowed = true;
    out.after = t;
    return out;
  }

  static bool InBlast(const Outcome& o, Cell at) {
    return std::any_of(o.blastCells.begin(), o.blastCells.end(), [&](const Cell& b) { return b == at; });
  }

  // Where the player, starting at `from`, can stand still within `frames`
  // frames of walking, climbing and falling (16 frames a cell).
  static std::vector<int> StandingWithin(const Graph& g, int from, int frames) {
    std::vector<int> steps(NODES, -1);
    std::vector<int> open{from};
    steps[from] = 0;
    for (std::size_t i = 0; i < open.size(); ++i) {
      const int at = open[i];
      if (16 * (steps[at] + 1) > frames) continue;
      for (int e = 0; e < g.count[at]; ++e) {
        const int to = g.next[at][e];
        if (g.kind[at][e] != EDGE_STEP || steps[to] >= 0) continue;
        steps[to] = steps[at] + 1;
        open.push_back(to);
      }
    }
    std::vector<int> result;
    for (int n : open) {
      if (g.standing[n]) result.push_back(n);
    }
    return result;
  }

  // Whether the player, from `from` on the graph of `after`, gets to a cell
  // worth having that was out of reach before (with `newGround`, any new
  // cell to stand on counts too).
  bool Opens(const Graph& g, const State& after, int from, const std::vector<char>& reachedBefore,
             bool newGround) const {
    const std::vector<char> reach = g.Forward(from);
    const std::vector<char> valuable = Valuable(after);
    for (int n = 0; n < NODES; ++n) {
      if (reach[n] && !reachedBefore[n] && (valuable[n] || (newGround && g.standing[n]))) return true;
    }
    return false;
  }
  // After a change to the grid: whether the player gets to a cell worth
  // having that was out of reach, or can now come back from one that was
  // only a one-way trip.
  bool OpensSomething(const State& after, int from, const std::vector<char>& reachedBefore,
                      const std::vector<char>& tourBefore) const {
    auto g = std::make_unique<Graph>();
    Build(*g, after, AllGold(after));
    // `newGround` is false here, so a push or blast that merely opens bare ground is not followed
    // up.
    if (Opens(*g, after, from, reachedBefore, false)) return true;
    const std::vector<char> reach = g->Forward(from);
    const std::vector<char> back = g->Backward(from);
    const std::vector<char> valuable = Valuable(after);
    for (int n = 0; n < NODES; ++n) {
      // A target that could be reached before, but only without a way back, now counts as a gain
      // if the player can return from it.
      if (reach[n] && back[n] && !tourBefore[n] && valuable[n]) return true;
    }
    return false;
  }

  // Explores the state with the player at node `p` and returns true as soon as some line of play
  // finishes the level. False means that nothing from here works, that the state was expanded
  // before, or that the budget ran out.
  bool Visit(const State& entering, int p) {
    if (tooLarge_) return false;
    if (++visits_ > STATE_BUDGET) {
      tooLarge_ = true;
      return false;
    }
    State arriving = entering;
    bool escape = AllGold(arriving);
    // Kept on the heap because this function recurses and every level holds its own graph, which
    // would be a heavy load on the stack.
    auto g = std::make_unique<Graph>();
    Build(*g, arriving, escape);
    // A fall goes where it goes: gather what it passes on the way down.
    while (!g->standing[p]) {
      // An unsupported cell has no solid floor, so with no edge down the cell beneath must be
      // deadly. A `p` that is itself solid or deadly ends here as well.
      if (g->count[p] == 0) return false;  // into something deadly
      everReached_[p] = 1;
      std::vector<char> passed(NODES, 0);
      passed[p] = 1;
      Collect(arriving, passed);
      p = g->next[p][0];
      // Taking the last gold in mid-fall turns finish ladders into real ones, which may catch the
      // player. The graph has to be rebuilt before the loop tests `standing` again.
      if (!escape && AllGold(arriving)) {
        escape = true;
        Build(*g, arriving, escape);
      }
    }
    const std::vector<char> forward = g->Forward(p);
    const std::vector<char> backward = g->Backward(p);
    std::vector<char> here(NODES, 0);  // the cells the player can tour and come back from
    int first = -1;
    for (int n = 0; n < NODES; ++n) {
      if (forward[n]) everReached_[n] = 1;
      here[n] = forward[n] && backward[n];
      // The lowest node of the tour area stands for the whole area in the key, so entering it
      // through different cells gives the same key.
      if (here[n] && first < 0) first = n;
    }
    // `arriving` is kept unchanged so that the gold picked up on this tour can be told apart
    // below.
    State s = arriving;
    // Everything in the tour area is taken at once. The player can return from each of these
    // cells, so the order of pickup closes off no route.
    Collect(s, here);

    // `g` was built with the finish ladders closed and is out of date from here on, so the search
    // carries on through fresh visits.
    if (!escape && AllGold(s)) {
      // The escape ladder shows the moment the last bar is taken: go on
      // from wherever that bar lay.
      if (!seen_.insert(s.Key(first) + "last").second) return false;
      for (std::size_t i = 0; i < level_.gold.size(); ++i) {
        if (arriving.goldTaken[i] || !s.goldTaken[i]) continue;
        const Cell at = level_.gold[i];
        if (Visit(s, NodeOf(at.c, at.r))) return true;
      }
      return false;
    }
    if (escape) {
      for (int c = 0; c < COLS; ++c) {
        // Uses `forward` rather than `here`, because no way back is needed once the top row is
        // reached.
        if (forward[NodeOf(c, 0)]) {
          return true;
        }
      }
    }
    if (!seen_.insert(s.Key(first)).second) return false;

    // Ways out that cannot be walked back.
    std::set<int> exits;
    for (int n = 0; n < NODES; ++n) {
      if (!here[n]) continue;
      for (int e = 0; e < g->count[n]; ++e) {
        if (!here[g->next[n][e]]) exits.insert(g->next[n][e]);
      }
    }
    for (int e : exits) {
      if (Visit(s, e)) return true;
    }

    std::vector<int> stands;
    for (int n = 0; n < NODES; ++n) {
      if (here[n] && g->standing[n]) stands.push_back(n);
    }

    // Ropes: thrown straight up to the first solid cell above, climbed,
    // and left by a step to the side at the top.
    if (s.ropes > 0) {
      for (int n : stands) {
        const Cell at = CellOf(n);
        if (at.r < 1 || s.Raw(at.c, at.r - 1) == SOLID) continue;
        int anchor = -1;
        for (int r = at.r - 1; r >= 0; --r) {
          // In the top row a solid cell holds a rope only if it has a picture. Otherwise the
          // search runs off the top and no rope is thrown.
          if (s.Raw(at.c, r) == SOLID && (r > 0 || s.pictured[GridOf(at.c, 0)])) {
            anchor = r;
            break;
          }
        }
        if (anchor < 0) continue;
        // With the player in row 10 and the first solid cell in row 4, the rope hangs from row 5
        // and the climb covers rows 10 to 5. One deadly cell on the way rules it out.
        const int top = anchor + 1;
        std::vector<char> climbed(NODES, 0);
        bool deadly = false;
        for (int r = at.r; r >= top; --r) {
          climbed[NodeOf(at.c, r)] = 1;
          deadly = deadly || Kill(at.c, r);
        }
        if (deadly) continue;
        for (int side : {-1, 1}) {
          const int c = at.c + side;
          if (!InField(c, top) || !g->free[NodeOf(c, top)] || forward[NodeOf(c, top)]) continue;
          State t = s;
          // The rope is spent before the climb is collected, so a player who held three has room
          // for a rope lying along the way.
          --t.ropes;
          Collect(t, climbed);
          // Any new cell to stand on is enough for a rope, since the grid stays the same and a
          // rope's only gain is where it leads.
          if (!Opens(*g, t, NodeOf(c, top), forward, true)) continue;
          if (Visit(t, NodeOf(c, top))) return true;
        }
      }
    }

    // Ice blocks and carts pushed from a cell beside them.
    for (std::size_t i = 0; i < s.ice.size(); ++i) {
      const RestingBlock b = s.ice[i];
      for (int dir : {-1, 1}) {
        // The player stands on the side opposite to the push and stays there while the object
        // moves.
        const Cell stand{b.c - dir, b.r};
        if (!InField(stand.c, stand.r) || !here[NodeOf(stand.c, stand.r)] || !g->standing[NodeOf(stand.c, stand.r)]) continue;
        if (!InField(b.c + dir, b.r)) continue;
        const int ahead = s.Raw(b.c + dir, b.r);
        if (ahead != EMPTY && ahead != LADDER && ahead != MONKEY_BAR) continue;
        const Outcome o = PushIce(s, static_cast<int>(i), dir, stand);
        if (!o.allowed || !OpensSomething(o.after, NodeOf(stand.c, stand.r), forward, here)) continue;
        if (Visit(o.after, NodeOf(stand.c, stand.r))) return true;
      }
    }
    for (std::size_t i = 0; i < level_.carts.size(); ++i) {
      if (!(s.cartsStanding & (1u << i))) continue;
      const Cell cart = level_.carts[i];
      for (int dir : {-1, 1}) {
        const Cell stand{cart.c - dir, cart.r};
        if (!InField(stand.c, stand.r) || !here[NodeOf(stand.c, stand.r)] || !g->standing[NodeOf(stand.c, stand.r)]) continue;
        const Outcome o = PushCart(s, static_cast<int>(i), dir, stand);
        if (!o.allowed) continue;
        auto after = std::make_unique<Graph>();
        Build(*after, o.after, AllGold(o.after));
        // The player must still be held up on the changed grid, as the next visit starts from this
        // same cell.
        if (!after->standing[NodeOf(stand.c, stand.r)]) continue;
        if (!OpensSomething(o.after, NodeOf(stand.c, stand.r), forward, here)) continue;
        if (Visit(o.after, NodeOf(stand.c, stand.r))) return true;
      }
    }

    // The player's own bombs, dropped beside the player (or into its own
    // column after a climb), then a walk out of the blast before it goes
    // off, to a cell that still stands afterwards.
    if (s.horizontalBombs > 0 || s.verticalBombs > 0) {
      // Many stands and drops lead to the same grid and resting cell; this spares them the costly
      // `OpensSomething` check. It lasts for this visit only.
      std::set<std::string> tried;
      for (int n : stands) {
        const Cell at = CellOf(n);
        // The player faces the way it last walked, so facing right requires a standing cell on the
        // left with a step into this one.
        const bool facesRight = at.c > 0 && here[NodeOf(at.c - 1, at.r)] && g->standing[NodeOf(at.c - 1, at.r)] &&
                                g->HasEdge(NodeOf(at.c - 1, at.r), n);
        const bool facesLeft = at.c < COLS - 1 && here[NodeOf(at.c + 1, at.r)] &&
                               g->standing[NodeOf(at.c + 1, at.r)] && g->HasEdge(NodeOf(at.c + 1, at.r), n);
        const bool climbed = (at.r > 0 && here[NodeOf(at.c, at.r - 1)] && g->HasEdge(NodeOf(at.c, at.r - 1), n)) ||
                             (at.r < ROWS - 1 && here[NodeOf(at.c, at.r + 1)] && g->HasEdge(NodeOf(at.c, at.r + 1), n));
        struct Drop {
          bool vertical;
          int column;
        };
        std::vector<Drop> drops;
        if (s.horizontalBombs > 0) {
          if (facesRight || facesLeft) {
            drops.push_back({false, at.c - 1});  // in front, or behind with SHIFT
            drops.push_back({false, at.c + 1});
          }
          if (climbed) drops.push_back({false, at.c});
        }
        if (s.verticalBombs > 0) {
          // A vertical bomb goes only to the side faced, whereas a horizontal one may go to either
          // side.
          if (facesRight) drops.push_back({true, at.c + 1});
          if (facesLeft) drops.push_back({true, at.c - 1});
          if (climbed) drops.push_back({true, at.c});
        }
        for (const Drop& d : drops) {
          int frames = 0;
          const Outcome o = DropBomb(s, d.column, at.r, d.vertical, &frames);
          if (!o.allowed) continue;
          State t = o.after;
          if (d.vertical) {
            --t.verticalBombs;
          } else {
            --t.horizontalBombs;
          }
          auto after = std::make_unique<Graph>();
          Build(*after, t, AllGold(t));
          // The walk uses `g`, the graph from before the blast, because the walls are still up
          // while the fuse burns. The resting cell is then checked against `after`, since its
          // floor may have been blown away.
          for (const int safe : StandingWithin(*g, n, frames)) {
            const Cell rest = CellOf(safe);
            if (InBlast(o, rest) || !after->free[safe] || !after->standing[safe]) continue;
            const std::string key = t.Key(safe);
            if (!tried.insert(key).second) continue;
            if (!OpensSomething(t, safe, forward, here)) continue;
            if (Visit(t, safe)) return true;
          }
        }
      }
    }
    return false;
  }

  // Draws the original level, not the state the search ended in. Later tests overwrite earlier
  // ones, so deadly cells hide tiles, gold hides both and the start hides everything. Gold shows
  // as `$` where the search got to its cell and as `!` where it did not.
  std::string Picture() const {
    std::string out;
    for (int r = 0; r < ROWS; ++r) {
      for (int c = 0; c < COLS; ++c) {
        char ch = everReached_[NodeOf(c, r)] ? '.' : ' ';
        const int t = level_.type[c][r];
        if (t == SOLID) ch = (level_.flags[c][r] & TILE_FLAG_UNDIGGABLE) ? '=' : '#';
        if (t == LADDER) ch = 'H';
        if (t == MONKEY_BAR) ch = '-';
        if (t == FINISH_LADDER) ch = 'X';
        if (Kill(c, r)) ch = '~';
        for (const Cell& g : level_.gold) {
          if (g == Cell{c, r}) ch = everReached_[NodeOf(c, r)] ? '$' : '!';
        }
        if (level_.start == Cell{c, r}) ch = 'P';
        out += ch;
      }
      out += '\n';
    }
    return out;
  }

  // Held by reference, so the snapshot must outlive the `Search`.
  const Snapshot& level_;
  // Filled across all branches and never emptied: a key found here belongs to a state that has
  // failed or is still being expanded further up the recursion.
  std::set<std::string> seen_;
  std::vector<char> everReached_;
  int visits_ = 0;
  bool tooLarge_ = false;
};

}  // namespace

// Reads the game's global tables, so the level has to be loaded first. Entries count only in state
// 1 (`active` 1 for teleports), and the order of the tables is kept, which fixes the bit numbers
// used by the search.
Snapshot Snapshot::FromLiveLevel() {
  Snapshot s;
  s.name = level.name;
  s.world = level.world;
  s.night = level.nightOn;
  for (int c = 0; c < LEVEL_COLUMNS; ++c) {
    for (int r = 0; r < GRID_ROWS; ++r) {
      s.type[c][r] = level.tileType[c][r];
      s.flags[c][r] = level.tileFlags[c][r];
      s.graphic[c][r] = level.tileGraphic[c][r];
    }
  }
  // Integer division drops the offset within a cell, so x = 85 gives column 5.
  auto cell = [](int x, int y) { return Cell{x / 16, y / 16}; };
  for (const GoldPiece& g : ::goldPieces) {
    if (g.state == 1) s.gold.push_back(cell(g.x, g.y));
  }
  for (const RopePickup& p : ::ropePickups) {
    if (p.state == 1) s.items.push_back({ITEM_ROPE, cell(p.x, p.y)});
  }
  for (const Bomb& b : ::bombs) {
    if (b.state == 1) s.items.push_back({b.vertical ? ITEM_VERTICAL_BOMB : ITEM_HORIZONTAL_BOMB, cell(b.x, b.y)});
  }
  for (const GasCan& g : ::gasCans) {
    if (g.state == 1) s.items.push_back({ITEM_GAS_CAN, cell(g.x, g.y)});
  }
  for (const Cart& c : ::carts) {
    if (c.state == 1) s.carts.push_back(cell(c.x, c.y));
  }
  for (const IceBlock& b : ::iceBlocks) {
    if (b.state == 1) s.iceBlocks.push_back(cell(b.x, b.y));
  }
  for (const Teleport& t : ::teleports) {
    if (t.active == 1) s.teleports.push_back({t.channel, cell(t.x, t.y)});
  }
  for (const EnemyRecord& e : ::enemies) {
    if (e.state != 1) continue;
    s.enemies.push_back(cell(e.x, e.y));
    // A bomber appears in both lists.
    if (e.bomber == 1) s.bombers.push_back(cell(e.x, e.y));
  }
  s.start = cell(players[0].x, players[0].y);
  s.starts.push_back(s.start);
  for (int i = 1; i < PLAYER_COUNT; ++i) {
    // The first player is always included; the others must be connected and within the level's
    // player limit.
    if (players[i].connected != 0 && i <= level.maxPlayerIndex) s.starts.push_back(cell(players[i].x, players[i].y));
  }
  return s;
}

std::vector<Cell> PlainReach(const Snapshot& snapshot, Cell from, bool escapeLadder) {
  return Search(snapshot).Reach(from, escapeLadder);
}

Result Finish(const Snapshot& snapshot) {
  // The search keeps one bit per item and per cart.
  if (snapshot.items.size() > 64 || snapshot.carts.size() > 32) {
    Result result;
    // Only this field is set, so the caller sees a search that was not attempted rather than a
    // level that failed.
    result.searchTooLarge = true;
    return result;
  }
  return Search(snapshot).Run();
}

}  // namespace playerModel
