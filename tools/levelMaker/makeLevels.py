#!/usr/bin/env python3
"""Writes the shipped levels from the maps in campaign.py and matchMaps.py.

The campaign goes to data/spLevels/, chained in list order by NEXTMAP (the
last level leads back to the menu); the match maps go to data/myLevels/,
which the build copies into the player's own level folder without touching
a file of the same name that is already there.

Each map is 30 rows of 40 characters:
  .  empty                  #  brick (diggable)        =  stone (undiggable)
  H  ladder                 -  monkey bar              $  gold
  X  escape ladder (shows once the gold is gone)
  P  player 1 start         Q R S  starts of players 2, 3 and 4
  E  enemy                  W  bomber enemy
  h  horizontal bomb        v  vertical bomb           r  rope
  g  gas can                c  cart                    i  ice block
  1-8  teleport of that channel (two of each)
  ~  water                  %  lava                    *  spinning blades
     (the three deadly cells)
Scenery, drawn in a free cell and no obstacle, by world: see SCENERY.
Help signs are listed per level as (column, row, text).

Run from anywhere: python3 tools/levelMaker/makeLevels.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import campaign  # noqa: E402
import matchMaps  # noqa: E402

FOREST, UNDERGROUND, SNOW, FIRE, SPOOKY, CLASSIC = range(6)

# Tile-sheet pictures of each world: the brick on top of a wall, the brick
# under another solid cell, the stone that cannot be dug, ladder and bar.
# (The ladder of the snow and fire worlds is 14, of the spooky world 19,
# as the game's ladder cheat paints them.)
PICTURES = {
    FOREST: {'brick': 1, 'deep': 6, 'stone': 5, 'ladder': 2, 'bar': 3},
    UNDERGROUND: {'brick': 7, 'deep': 7, 'stone': 8, 'ladder': 2, 'bar': 9},
    SNOW: {'brick': 12, 'deep': 26, 'stone': 13, 'ladder': 14, 'bar': 15},
    FIRE: {'brick': 16, 'deep': 16, 'stone': 17, 'ladder': 14, 'bar': 18},
    SPOOKY: {'brick': 20, 'deep': 20, 'stone': 21, 'ladder': 19, 'bar': 22},
    CLASSIC: {'brick': 23, 'deep': 23, 'stone': 24, 'ladder': 2, 'bar': 25},
}

# Scenery pictures by world (negative numbers are the animated tiles).
SCENERY = {
    FOREST: {',': 30, ';': 31, 'b': 11, 'w': -4},
    UNDERGROUND: {',': 10, ';': -3, 'k': -2, 'p': 29},
    SNOW: {',': 27, 'k': -2, 'p': 29},
    FIRE: {',': 35, 't': -7, 'p': 29},
    SPOOKY: {',': 34, ';': 33, 'x': 35, 't': -7},
    CLASSIC: {},
}

DEADLY = {'~': -1, '%': -5, '*': -6}

MARKERS = {
    '$': 4, 'X': 5, 'E': 6, 'P': 7, 'h': 8, 'v': 9, 'c': 10, 'g': 12, 'i': 15, 'r': 16,
    'Q': 17, 'R': 18, 'S': 19, 'W': 21,
}

# What the game's tables hold at most.
LIMITS = {4: 99, 6: 8, 21: 8, 10: 16, 12: 4, 15: 64, 16: 48}

KILL = 14
UNDIGGABLE = 11


def cell(level, rows, c, r):
    """The (picture, code) pair of one cell."""
    ch = rows[r][c]
    world = level['world']
    pictures = PICTURES[world]
    if ch == '.':
        return 0, 0
    if ch == '#':
        above = rows[r - 1][c] if r > 0 else '.'
        return (pictures['deep'] if above in '#=' else pictures['brick']), 1
    if ch == '=':
        return pictures['stone'], UNDIGGABLE
    if ch == 'H':
        return pictures['ladder'], 2
    if ch == '-':
        return pictures['bar'], 3
    if ch in DEADLY:
        return DEADLY[ch], KILL
    if ch in MARKERS:
        return 0, MARKERS[ch]
    if '1' <= ch <= '8':
        return 0, 100 + int(ch)
    if ch in SCENERY[world]:
        return SCENERY[world][ch], 0
    raise ValueError('%s: unknown cell %r at %d,%d' % (level['name'], ch, c, r))


def check(level):
    name, rows = level['name'], level['map']
    assert len(rows) == 30, (name, len(rows))
    for r, row in enumerate(rows):
        assert len(row) == 40, (name, r, len(row), row)
    codes = [cell(level, rows, c, r)[1] for c in range(40) for r in range(30)]
    for code, most in LIMITS.items():
        count = sum(1 for k in codes if k == code)
        assert count <= most, (name, code, count)
    assert codes.count(6) + codes.count(21) <= 8, (name, 'enemies')
    for channel in range(1, 9):
        pads = codes.count(100 + channel)
        assert pads in (0, 2), (name, 'teleport', channel, pads)
    assert len(level['signs']) <= 5, (name, 'signs')
    for c, r, text in level['signs']:
        assert len(text) <= 79, text
        assert rows[r][c] not in '#=H-~%*', (name, 'sign in a wall', c, r)


def level_text(level):
    check(level)
    rows = level['map']
    lines = []
    for c in range(40):
        line = ''
        for r in range(30):
            graphic, code = cell(level, rows, c, r)
            line += '%d %d ' % (graphic, code)
        lines.append(line)
    if level.get('next'):
        lines.append('NEXTMAP')
        lines.append(level['next'])
    for c, r, text in level['signs']:
        lines.append('HELPSIGN %d %d %s' % (16 * c, 16 * r, text))
    if level.get('night'):
        lines.append('NIGHTTIME')
    lines.append('WORLD %d' % level['world'])
    return '\r\n'.join(lines) + '\r\nEND'


def write(folder, level):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, level['name'] + '.txt'), 'wb') as f:
        f.write(level_text(level).encode('ascii'))


def main():
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data')
    levels = campaign.LEVELS
    for i, level in enumerate(levels):
        level['name'] = 'Level %02d' % (i + 1)
        level['next'] = 'Level %02d' % (i + 2) if i + 1 < len(levels) else ''
        write(os.path.join(data, 'spLevels'), level)
    for level in matchMaps.MAPS:
        write(os.path.join(data, 'myLevels'), level)
    return 0


if __name__ == '__main__':
    sys.exit(main())
