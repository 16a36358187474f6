/*
 * Defines the one hook table, callable before any entry is filled.
 */
#include "common/hooks.h"

GameHooks gameHooks;
