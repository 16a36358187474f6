// Match presets: the four player setups and three match options kept in a
// binary file under "presets/", the listing of that directory, and the
// lobby's slide-out preset panel with its tab.
#pragma once

// 352 bytes, no header: the setups of slots 0-3, 22 little-endian int32
// each.
constexpr int PRESET_FILE_BYTES = 352;
constexpr int PRESET_NAME_SLOT = 80;  // a listed name holds at most 79 characters
constexpr int PRESET_PATH_SIZE = 80;  // "presets/" + name + NUL
constexpr int PRESET_NAME_MAX = PRESET_PATH_SIZE - 1 - 8;  // 71

// Rebuilt by each listing: presetEntryCount + 1 slots of 80 bytes.
extern char (*presetNames)[PRESET_NAME_SLOT];
// Directory entries counted by the last listing, "." and ".." included;
// the panel shows two fewer.
extern int presetEntryCount;
extern int presetPage;         // page of ten presets shown
extern int presetTabX;         // x of the lobby's presets tab
extern int presetTabTarget;    // 680 closed, 20 open
extern int presetPanelHeight;  // 0-176

// The presets the panel shows: the listed entries less "." and "..", and
// none when nothing was listed.
int ShownPresetCount();

// Whether `name` can name a preset: a plain file name of 1-71 characters,
// not "." or "..", with no directory separator or drive colon.
bool IsPresetName(const char* name);
// "presets/" + name into `path` (PRESET_PATH_SIZE bytes); false, with
// `path` left empty, for a name IsPresetName refuses.
bool MakePresetPath(const char* name, char* path);

// Writes playerSetups, with the current loadMapItems, respawnItems and
// infiniteRopes in slot 0's saved fields. False when the path is not a
// preset path or the file cannot be written.
bool SavePresetFile(const char* path);
// Reads a preset file into playerSetups and sets the three options from
// slot 0. Only a file of exactly 352 bytes is applied; any other leaves
// the setups and options as they were and gives false. A missing file is
// created empty.
bool LoadPresetFile(const char* path);

// Lists "presets/*.*" into presetNames and presetEntryCount.
void ListPresets();

// Draws the panel at (x, y) unrolled to `height` into backSurface, and
// applies clicks on it.
void DrawPresetPanel(int x, int y, int height);

// The lobby's presets tab: draws it, takes its clicks, slides it and rolls
// the panel out and in. Run once a lobby frame.
void RunPresetTab();

// The listing freed, the first page, the tab closed and the panel rolled in.
void ResetPresets();
