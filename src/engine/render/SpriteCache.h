// Rasterised sprites, made off the main thread and kept on disk. A screen asks for the sprites
// it uses when it opens (Request); a worker pool rasterises them, or reads them from the disk
// cache: atlas pages of rasterised sprites keyed by each file's content and the size, so a
// second start rasterises nothing. The backends take the finished pixels (Take) when they first
// draw a sprite at that size.
//
// With no workers (the default, and what tests use) every request is done at once in the
// caller, so results never depend on timing or on the number of cores; the window turns the
// pool on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Assets.h"

struct SDL_Surface;

namespace eng {

/// One sprite rasterised at one size: ARGB8888 rows, straight alpha, no padding, with what the
/// software rasteriser wants to know of it (worked out by the worker, not in the frame).
struct SpriteImage {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    bool opaque = false;  ///< every texel has alpha 255
    bool mask = false;    ///< every texel is white: only alpha varies
    /// Per row, the columns [first, last) holding any alpha (empty rows: 0, 0).
    std::vector<uint16_t> rowFirst, rowLast;
    /// Fills opaque, mask and the row bounds from the pixels.
    void Analyse();
};
using SpriteImageRef = std::shared_ptr<const SpriteImage>;

/// A copy of an ARGB8888 surface's pixels, analysed.
std::shared_ptr<SpriteImage> ImageFromSurface(const SDL_Surface& argb);

namespace sprites {

/// Rasterising threads; 0 does every request in the caller. Waits for work in progress first.
void SetWorkers(int count);
int Workers();
/// The pool size a window uses: a few cores, leaving one for the main thread.
int DefaultWorkers();

/// Folder of the disk cache ("" turns it off). $WRECKDOLL_CACHE_DIR, when set, wins.
void SetCacheDir(const std::string& dir);
const std::string& CacheDir();

/// Queues the sprite at w x h pixels (no-op when it is queued, ready or already taken).
void Request(const Sprite& sprite, int w, int h);
/// The finished pixels, handed over to the caller and forgotten here; nullptr while a worker
/// still has them (or when rasterising failed). With `wait` it waits for them, rasterising in
/// the caller when nobody has started.
SpriteImageRef Take(const Sprite& sprite, int w, int h, bool wait);
/// Waits until every request so far is finished.
void WaitAll();
/// While held, the workers start nothing new (tests that need a request still queued; release
/// before waiting).
void HoldWorkers(bool held);
/// Writes what was rasterised since the last call into new atlas pages of the disk cache (on a
/// worker when there is a pool).
void Flush();
/// Forgets finished pixels and the disk index (tests; the files stay).
void Clear();

/// Bumped when a screen opens; the renderer preloads the scene when it changes.
uint64_t PreloadSerial();
void ScreenOpened();

struct Stats {
    int rasterised = 0;  ///< sprites rasterised from their files
    int fromDisk = 0;    ///< sprites read from atlas pages
    int pagesWritten = 0;
    int64_t bytesHeld = 0;  ///< finished pixels waiting to be taken
};
Stats GetStats();

/// The disk cache's key of a file's content at a size.
uint64_t ContentKey(const std::string& content, int w, int h);

}  // namespace sprites
}  // namespace eng
