#pragma once
// Makes the bitmaps of every vector sprite a scene file names while the scene loads, so that
// its first frames draw from the cache instead of stalling on the drawing library. Installing
// again replaces the earlier listener.
void InstallScenePrerender();
// Takes the listener away again: scenes load without drawing ahead (a run that never draws).
void RemoveScenePrerender();
