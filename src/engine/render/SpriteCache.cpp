/*
 * Turns sprite files into finished pixel images on worker threads, or in the caller when there is
 * no pool, and keeps them in a folder of atlas pages. A request becomes an entry that goes from
 * Queued to Running and ends Ready or Failed; Produce looks for a matching page entry first and
 * rasterises only on a miss. Take hands a finished image over and drops its entry, while Flush
 * packs the newly rasterised ones into page files. The shared state lives in one static Cache with
 * one mutex, released while an image is made or a page is written. Changing the pool or folder
 * waits for outstanding work first.
 */
#include "engine/render/SpriteCache.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/Text.h"

namespace eng {

// One pass over the pixels: both flags start true and a single contrary texel clears them for
// good, so an image with no texels keeps both. A fully transparent texel counts as mask whatever
// its colour.
void SpriteImage::Analyse() {
    opaque = mask = true;
    rowFirst.assign(size_t(h), 0);
    rowLast.assign(size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = &argb[size_t(y) * size_t(w)];
        // With first at w and last at 0, a row without alpha is recognised by last still being 0
        // and keeps its 0, 0 bounds. Alphas 0, 0, 9, 0, 5, 0 give first 2 and last 5. The bounds
        // are stored in 16 bits, so columns up to 65535 fit.
        int first = w, last = 0;
        for (int x = 0; x < w; ++x) {
            uint32_t a = row[x] >> 24;
            opaque = opaque && a == 255;
            mask = mask && (a == 0 || (row[x] & 0xFFFFFFu) == 0xFFFFFFu);
            if (a) {
                first = std::min(first, x);
                last = x + 1;
            }
        }
        if (last > 0) {
            rowFirst[size_t(y)] = uint16_t(first);
            rowLast[size_t(y)] = uint16_t(last);
        }
    }
}

// The surface stays the caller's to free. Four bytes are copied for each pixel without conversion,
// so the surface must already be ARGB8888.
std::shared_ptr<SpriteImage> ImageFromSurface(const SDL_Surface& s) {
    auto img = std::make_shared<SpriteImage>();
    img->w = s.w;
    img->h = s.h;
    img->argb.resize(size_t(s.w) * size_t(s.h));
    // Rows are copied one at a time because a surface's pitch may be larger than its width times
    // four, while argb has no padding.
    for (int y = 0; y < s.h; ++y)
        std::memcpy(&img->argb[size_t(y) * size_t(s.w)],
                    static_cast<const uint8_t*>(s.pixels) + y * s.pitch, size_t(s.w) * 4);
    img->Analyse();
    return img;
}

namespace sprites {
namespace {

namespace fs = std::filesystem;

// Bumped whenever the rasteriser or the page layout changes, so old pages read as misses.
constexpr uint64_t kFormat = 1;
constexpr char kMagic[8] = {'W', 'D', 'S', 'P', 'A', 'G', 'E', '1'};
constexpr int kPageSide = 1024;
// A page that claims more than this is damaged, not big.
constexpr int64_t kMaxPagePixels = int64_t(8192) * 8192;

// A sprite is identified by its address, so the object must stay alive for as long as an entry, a
// queue slot or a stored hash refers to it.
struct Key {
    const Sprite* sprite;
    int w, h;
    bool operator<(const Key& o) const {
        return std::tie(sprite, w, h) < std::tie(o.sprite, o.w, o.h);
    }
    // Take needs equality to find a key in the queue with std::find; the map uses only the
    // ordering.
    bool operator==(const Key& o) const = default;
};

// Ready means the image is set. Failed entries stay in the map, which is what stops a broken
// sprite from being tried again.
enum class State { Queued, Running, Ready, Failed };

struct Entry {
    State state = State::Queued;
    SpriteImageRef image;
    std::string error;  // logged by the thread that takes it
};

// Written to and read from page files as raw bytes, so a change to the fields or their order
// changes the file format and needs new values in kMagic or kFormat.
struct PageEntry {
    uint64_t key;
    uint32_t x, y, w, h;
};

struct DiskEntry {
    std::string file;
    PageEntry at;
    uint32_t pageW = 0, entries = 0;  ///< where the pixels start: after the header and entries
};

struct Page {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
};

// A rasterised image waiting for the next Flush. It shares the pixels with the entry, so it stays
// valid after Take has handed them over.
struct Fresh {
    uint64_t key;
    SpriteImageRef image;
};

struct Cache {
    std::mutex m;
    // work wakes idle workers; done wakes threads waiting in Take or WaitAll.
    std::condition_variable work, done;
    std::map<Key, Entry> entries;
    std::deque<Key> queue;
    std::deque<std::function<void()>> jobs;
    // Counts images and jobs in progress while the lock is released. An empty queue alone does not
    // mean the work is finished, so WaitAll also needs this at zero.
    int running = 0;
    std::vector<std::thread> threads;
    bool stop = false;
    bool held = false;

    std::string dir;
    // False means the folder must be scanned again before the index is used.
    bool indexed = false;
    std::map<uint64_t, DiskEntry> index;
    std::vector<Fresh> fresh;
    std::map<const Sprite*, uint64_t> hashes;  ///< of each sprite file's content
    std::vector<std::string> messages;         // from workers, logged on the main thread
    Stats stats;
    uint64_t preloadSerial = 1;

    ~Cache() { StopThreads(); }
    // Workers leave as soon as they see stop, even with work still queued, so SetWorkers drains
    // the queue first. The lock must be free before the joins, since a waking worker needs it to
    // read the flag. Clearing stop afterwards lets a new pool start.
    void StopThreads() {
        {
            std::lock_guard<std::mutex> lock(m);
            stop = true;
        }
        work.notify_all();
        for (auto& t : threads) t.join();
        threads.clear();
        stop = false;
    }
};

// Built on first use; its destructor joins the threads, because destroying a joinable std::thread
// ends the program.
Cache& C() {
    static Cache cache;
    return cache;
}

std::string PageFolder(const std::string& dir) {
    return (fs::path(dir) / "sprites").string();
}

// A short read counts as failure, so a truncated file never leaves a caller with partly filled
// data that looks complete.
bool ReadExact(std::ifstream& in, void* out, size_t n) {
    in.read(static_cast<char*>(out), std::streamsize(n));
    return size_t(in.gcount()) == n;
}

// Header of a page file: magic, width, height, entry count, then the entries. False when the
// header does not describe a whole, consistent file.
bool ReadPageHeader(std::ifstream& in, uint64_t fileSize, Page& page,
                    std::vector<PageEntry>& entries) {
    char magic[8];
    uint32_t w = 0, h = 0, n = 0;
    if (!ReadExact(in, magic, 8) || std::memcmp(magic, kMagic, 8) != 0) return false;
    if (!ReadExact(in, &w, 4) || !ReadExact(in, &h, 4) || !ReadExact(in, &n, 4)) return false;
    if (w == 0 || h == 0 || int64_t(w) * h > kMaxPagePixels || n == 0 || n > w * h) return false;
    // The size must match exactly: 20 bytes of magic and three counts, the entries, then four
    // bytes a pixel. A 1024 x 100 page with 3 entries of 24 bytes must be 20 + 72 + 409600 =
    // 409692 bytes.
    uint64_t expect = 20 + uint64_t(n) * sizeof(PageEntry) + uint64_t(w) * h * 4;
    if (fileSize != expect) return false;
    entries.resize(n);
    if (!ReadExact(in, entries.data(), n * sizeof(PageEntry))) return false;
    // The sums are made in 64 bits: in 32 bits an x of 4294967295 plus a width of 2 would wrap to
    // 1 and pass as inside the page.
    for (const PageEntry& e : entries)
        if (e.w == 0 || e.h == 0 || e.x + uint64_t(e.w) > w || e.y + uint64_t(e.h) > h)
            return false;
    // Only the dimensions are filled in; the pixels stay in the file until ReadEntry asks for one
    // sprite.
    page.w = int(w);
    page.h = int(h);
    return true;
}

// Caller holds the lock.
void EnsureIndex(Cache& c) {
    if (c.indexed) return;
    // Set before the scan, so a missing or unreadable folder is not scanned again for each sprite.
    c.indexed = true;
    if (c.dir.empty()) return;
    std::error_code ec;
    // With the error code overload a folder that does not exist yet gives an empty loop instead of
    // an exception.
    for (const auto& f : fs::directory_iterator(PageFolder(c.dir), ec)) {
        if (f.path().extension() != ".page") continue;
        std::ifstream in(f.path(), std::ios::binary);
        Page page;
        std::vector<PageEntry> entries;
        std::error_code sizeEc;
        uint64_t size = fs::file_size(f.path(), sizeEc);
        if (sizeEc || !ReadPageHeader(in, size, page, entries)) {
            // This may run on a worker with the lock held, so the text is queued for LogMessages
            // rather than logged here.
            c.messages.push_back(Str("sprite cache: dropping damaged page ", f.path().string()));
            // Closed before removal because Windows does not normally delete a file that is still
            // open.
            in.close();
            fs::remove(f.path(), sizeEc);
            continue;
        }
        for (const PageEntry& e : entries)
            c.index[e.key] = {f.path().string(), e, uint32_t(page.w), uint32_t(entries.size())};
    }
}

// Reads one sprite's rows out of its page: only what is asked for is read, so a start holds no
// page in memory.
std::shared_ptr<SpriteImage> ReadEntry(const DiskEntry& d) {
    std::ifstream in(d.file, std::ios::binary);
    std::error_code ec;
    uint64_t size = fs::file_size(d.file, ec);
    uint64_t pixels = 20 + uint64_t(d.entries) * sizeof(PageEntry);
    // The byte just past the sprite's last texel. In a page 1000 wide, an entry at x 10, y 5 of 20
    // x 3 ends at texel (5 + 3 - 1) * 1000 + 10 + 20 = 7030. The file may have changed since it
    // was indexed, and a null result makes Produce rasterise instead.
    uint64_t last = pixels + ((uint64_t(d.at.y) + d.at.h - 1) * d.pageW + d.at.x + d.at.w) * 4;
    if (!in || ec || last > size) return nullptr;
    auto img = std::make_shared<SpriteImage>();
    img->w = int(d.at.w);
    img->h = int(d.at.h);
    img->argb.resize(size_t(img->w) * size_t(img->h));
    for (int y = 0; y < img->h; ++y) {
        // The sprite's rows lie pageW texels apart in the file, so each one needs its own seek.
        in.seekg(
            std::streamoff(pixels + ((uint64_t(d.at.y) + uint64_t(y)) * d.pageW + d.at.x) * 4));
        if (!ReadExact(in, &img->argb[size_t(y) * size_t(img->w)], size_t(img->w) * 4))
            return nullptr;
    }
    img->Analyse();
    return img;
}

uint64_t ContentHash(const std::string& content) {
    uint64_t k = 1469598103934665603ull;  // FNV-1a
    for (unsigned char ch : content) k = (k ^ ch) * 1099511628211ull;
    return k;
}

// Continues the content hash over width, height and format, four bytes each, lowest byte first.
// The order matters: the same file at 64 x 32 and 32 x 64 gets different keys.
uint64_t SizedKey(uint64_t k, int w, int h) {
    for (uint64_t v : {uint64_t(uint32_t(w)), uint64_t(uint32_t(h)), kFormat})
        for (int b = 0; b < 4; ++b) k = (k ^ ((v >> (8 * b)) & 0xFF)) * 1099511628211ull;
    return k;
}

std::string ReadWhole(const std::string& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ok = bool(in) || in.eof();
    return data;
}

// Makes one sprite image: from an atlas page when the disk cache has it, else by rasterising.
// Runs on any thread without the lock.
void Produce(Cache& c, const Key& k, Entry& out) {
    // A file is read once per process for its hash, and again only to rasterise it.
    std::string data;
    bool haveData = false;
    auto read = [&] {
        bool ok = false;
        data = ReadWhole(k.sprite->File(), ok);
        if (!ok) {
            out.state = State::Failed;
            out.error = Str("sprite ", k.sprite->Path(), ": cannot read ", k.sprite->File());
        }
        haveData = ok;
        return ok;
    };
    // The hash is remembered per sprite, so a second size of the same picture can be looked up on
    // disk without reading its source file. In that case data is still empty when rasterising
    // starts, and read fills it then.
    uint64_t hash = 0;
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(c.m);
        if (auto it = c.hashes.find(k.sprite); it != c.hashes.end()) {
            hash = it->second;
            known = true;
        }
    }
    if (!known) {
        if (!read()) return;
        hash = ContentHash(data);
        std::lock_guard<std::mutex> lock(c.m);
        c.hashes[k.sprite] = hash;
    }
    // Keyed by content rather than path: an edited file misses its old pages, and identical files
    // share one entry.
    uint64_t key = SizedKey(hash, k.w, k.h);
    DiskEntry found;
    bool onDisk = false;
    {
        std::lock_guard<std::mutex> lock(c.m);
        // The first caller scans the folder with the lock held; others wait here and then find the
        // index complete.
        EnsureIndex(c);
        if (auto it = c.index.find(key); it != c.index.end()) {
            found = it->second;
            onDisk = true;
        }
    }
    if (onDisk) {
        // The entry holds the size the rasteriser gave, which may be a pixel off the request.
        if (std::shared_ptr<SpriteImage> img = ReadEntry(found)) {
            out.image = std::move(img);
            out.state = State::Ready;
            std::lock_guard<std::mutex> lock(c.m);
            ++c.stats.fromDisk;
            return;
        }
    }
    // Reached when the index has no match or its page could not be read. The file is read only if
    // hashing did not already load it.
    if (!haveData && !read()) return;
    std::string error;
    SDL_Surface* s = text::RasteriseSpriteData(*k.sprite, data, k.w, k.h, error);
    if (!s) {
        out.state = State::Failed;
        out.error = error;
        return;
    }
    std::shared_ptr<SpriteImage> img = ImageFromSurface(*s);
    SDL_FreeSurface(s);
    out.image = img;
    out.state = State::Ready;
    std::lock_guard<std::mutex> lock(c.m);
    ++c.stats.rasterised;
    // Images read from disk never get here, so Flush does not write them a second time.
    if (!c.dir.empty()) c.fresh.push_back({key, img});
}

// Runs the request on this thread; the entry is marked Running by the caller, who holds `lock`.
void ProduceHere(Cache& c, const Key& k, std::unique_lock<std::mutex>& lock) {
    // Raised before the lock is released, so WaitAll cannot see an empty queue and a zero count
    // while this image is still being made.
    ++c.running;
    lock.unlock();
    // Produce fills a local entry, so other threads can use the map meanwhile; the result replaces
    // the shared entry once the lock is held again.
    Entry result;
    Produce(c, k, result);
    lock.lock();
    --c.running;
    Entry& e = c.entries[k];
    e = std::move(result);
    if (e.image) c.stats.bytesHeld += int64_t(e.image->argb.size()) * 4;
    // Waiters want different things, one key in Take or all work in WaitAll, so every one of them
    // has to wake and check.
    c.done.notify_all();
}

void WorkerLoop(Cache& c) {
    std::unique_lock<std::mutex> lock(c.m);
    for (;;) {
        c.work.wait(lock,
                    [&] { return c.stop || (!c.held && (!c.queue.empty() || !c.jobs.empty())); });
        if (c.stop) return;
        // Page writing goes ahead of queued sprites, one job at a time, with the wait condition
        // checked again in between.
        if (!c.jobs.empty()) {
            auto job = std::move(c.jobs.front());
            c.jobs.pop_front();
            ++c.running;
            // The job that Flush queues locks the same mutex itself, so running it with the lock
            // held would deadlock.
            lock.unlock();
            job();
            lock.lock();
            --c.running;
            c.done.notify_all();
            continue;
        }
        Key k = c.queue.front();
        c.queue.pop_front();
        c.entries[k].state = State::Running;
        ProduceHere(c, k, lock);
    }
}

// Enters and leaves with the lock held but drops it while logging, so map iterators found before
// the call may be stale. The swap makes sure each message is logged once.
void LogMessages(Cache& c, std::unique_lock<std::mutex>& lock) {
    if (c.messages.empty()) return;
    std::vector<std::string> m;
    m.swap(c.messages);
    lock.unlock();
    for (const auto& text : m) log::Error(text);
    lock.lock();
}

// Shelf packing of the images into pages of kPageSide (a larger one alone on its own page),
// written as <hash>.page under a temporary name and renamed, so a reader never sees half a page.
int WritePages(std::vector<Fresh> items, const std::string& dir, std::vector<std::string>& messages,
               std::vector<DiskEntry>& written) {
    // Tallest first keeps the images on one shelf close in height and wastes little space. Ties go
    // by key, so the same set of images gives the same layout and file name.
    std::sort(items.begin(), items.end(), [](const Fresh& a, const Fresh& b) {
        return a.image->h != b.image->h ? a.image->h > b.image->h : a.key < b.key;
    });
    std::error_code ec;
    fs::create_directories(PageFolder(dir), ec);
    if (ec) {
        messages.push_back(Str("sprite cache: cannot make ", PageFolder(dir), ": ", ec.message()));
        return 0;
    }
    int pagesOut = 0;
    size_t next = 0;
    while (next < items.size()) {
        // Lay out one page: rows left to right, a new row when the width runs out.
        std::vector<PageEntry> placed;
        // The first image always fits, as the page is at least its width and it starts at the top,
        // so each round places something and the loop ends.
        int pageW = std::max(kPageSide, items[next].image->w);
        int x = 0, y = 0, rowH = 0, usedW = 0;
        size_t i = next;
        for (; i < items.size(); ++i) {
            const SpriteImage& img = *items[i].image;
            // Images are one pixel apart. Two of 700 x 600 and 700 x 500: the second would end at
            // 701 + 700 = 1401, past 1024, so it moves to y 601; there it would end at 1101, so it
            // starts the next page.
            if (x + img.w > pageW) {
                x = 0;
                y += rowH + 1;
                rowH = 0;
            }
            if (img.w > pageW || (y + img.h > std::max(kPageSide, img.h) && !placed.empty())) break;
            placed.push_back(
                {items[i].key, uint32_t(x), uint32_t(y), uint32_t(img.w), uint32_t(img.h)});
            x += img.w + 1;
            rowH = std::max(rowH, img.h);
            // x already includes the gap, so x - 1 is the image's right edge; the page is cut to
            // the widest row.
            usedW = std::max(usedW, x - 1);
        }
        int pageH = y + rowH;
        std::vector<uint32_t> argb(size_t(usedW) * size_t(pageH), 0);
        uint64_t name = 1469598103934665603ull;
        for (size_t k = 0; k < placed.size(); ++k) {
            const SpriteImage& img = *items[next + k].image;
            const PageEntry& e = placed[k];
            for (int row = 0; row < img.h; ++row)
                std::memcpy(&argb[size_t(e.y + uint32_t(row)) * size_t(usedW) + e.x],
                            &img.argb[size_t(row) * size_t(img.w)], size_t(img.w) * 4);
            name = (name ^ e.key) * 1099511628211ull;
        }
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(name));
        fs::path file = fs::path(PageFolder(dir)) / (std::string(hex) + ".page");
        fs::path tmp = file;
        tmp += ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            uint32_t head[3] = {uint32_t(usedW), uint32_t(pageH), uint32_t(placed.size())};
            out.write(kMagic, 8);
            out.write(reinterpret_cast<const char*>(head), sizeof head);
            out.write(reinterpret_cast<const char*>(placed.data()),
                      std::streamsize(placed.size() * sizeof(PageEntry)));
            out.write(reinterpret_cast<const char*>(argb.data()), std::streamsize(argb.size() * 4));
            out.close();
            // Checked after close, because buffered bytes may fail to reach the disk only then.
            if (!out) {
                messages.push_back(Str("sprite cache: cannot write ", tmp.string()));
                fs::remove(tmp, ec);
                return pagesOut;
            }
        }
        fs::rename(tmp, file, ec);
        if (ec) {
            messages.push_back(
                Str("sprite cache: cannot write ", file.string(), ": ", ec.message()));
            fs::remove(tmp, ec);
            return pagesOut;
        }
        // Recorded only after the rename, so the index never points to a page that was not
        // finished.
        for (const PageEntry& e : placed)
            written.push_back({file.string(), e, uint32_t(usedW), uint32_t(placed.size())});
        ++pagesOut;
        next = i;
    }
    return pagesOut;
}

}  // namespace

uint64_t ContentKey(const std::string& content, int w, int h) {
    return SizedKey(ContentHash(content), w, h);
}

void SetWorkers(int count) {
    WaitAll();
    Cache& c = C();
    c.StopThreads();
    // The count is limited to 16. Each thread blocks on the mutex or the condition until there is
    // work.
    for (int i = 0; i < std::clamp(count, 0, 16); ++i)
        c.threads.emplace_back([&c] { WorkerLoop(c); });
}

int Workers() {
    return int(C().threads.size());
}

int DefaultWorkers() {
    int cores = int(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when unknown; the clamp turns the resulting -1 into 1.
    // Eight cores give 4, two give 1.
    return std::clamp(cores - 1, 1, 4);
}

void SetCacheDir(const std::string& dir) {
    WaitAll();
    Cache& c = C();
    std::lock_guard<std::mutex> lock(c.m);
    if (c.dir == dir) return;
    c.dir = dir;
    // The index and the unwritten images belong to the old folder, so both go; call Flush first to
    // keep those images there. The content hashes do not depend on the folder and stay.
    c.indexed = false;
    c.index.clear();
    c.fresh.clear();
}

const std::string& CacheDir() {
    return C().dir;
}

void Request(const Sprite& sprite, int w, int h) {
    if (w <= 0 || h <= 0) return;
    Cache& c = C();
    Key k{&sprite, w, h};
    std::unique_lock<std::mutex> lock(c.m);
    // An entry in any state, Failed included, ends the request here, so a key is in the queue at
    // most once.
    if (c.entries.count(k)) return;
    Entry& e = c.entries[k];
    if (c.threads.empty()) {
        e.state = State::Running;
        ProduceHere(c, k, lock);
        return;
    }
    e.state = State::Queued;
    // The largest first: the last one to finish decides when a screen is ready.
    if (int64_t(w) * h >= 512 * 512)
        c.queue.push_front(k);
    else
        c.queue.push_back(k);
    lock.unlock();
    c.work.notify_one();
}

SpriteImageRef Take(const Sprite& sprite, int w, int h, bool wait) {
    Cache& c = C();
    Key k{&sprite, w, h};
    std::unique_lock<std::mutex> lock(c.m);
    // Must come before the lookup, since it may release the lock while logging.
    LogMessages(c, lock);
    auto it = c.entries.find(k);
    if (it == c.entries.end() || it->second.state == State::Queued) {
        if (!wait) return nullptr;
        // Nobody has started it: do it here rather than wait behind the queue.
        if (it != c.entries.end()) c.queue.erase(std::find(c.queue.begin(), c.queue.end(), k));
        c.entries[k].state = State::Running;
        ProduceHere(c, k, lock);
        it = c.entries.find(k);
    }
    if (it->second.state == State::Running) {
        if (!wait) return nullptr;
        c.done.wait(lock, [&] { return c.entries[k].state != State::Running; });
        it = c.entries.find(k);
    }
    if (it->second.state == State::Failed) {
        // Kept, so the failure is logged once and never retried.
        if (!it->second.error.empty()) {
            std::string error;
            // The swap leaves the stored error empty, so later calls return null without logging.
            error.swap(it->second.error);
            lock.unlock();
            log::Error(error);
        }
        return nullptr;
    }
    // bytesHeld drops by what ProduceHere added. With the entry gone, a later request for this key
    // starts afresh.
    SpriteImageRef img = std::move(it->second.image);
    c.stats.bytesHeld -= int64_t(img->argb.size()) * 4;
    c.entries.erase(it);
    return img;
}

void WaitAll() {
    Cache& c = C();
    std::unique_lock<std::mutex> lock(c.m);
    c.done.wait(lock, [&] { return c.queue.empty() && c.jobs.empty() && c.running == 0; });
    LogMessages(c, lock);
}

void HoldWorkers(bool held) {
    Cache& c = C();
    {
        std::lock_guard<std::mutex> lock(c.m);
        c.held = held;
    }
    if (!held) c.work.notify_all();
}

void Flush() {
    Cache& c = C();
    std::unique_lock<std::mutex> lock(c.m);
    if (c.dir.empty() || c.fresh.empty()) return;
    // The job owns the images and a copy of the folder name, so new sprites can collect in fresh
    // while it runs.
    auto job = [&c, items = std::move(c.fresh), dir = c.dir]() mutable {
        std::vector<std::string> messages;
        std::vector<DiskEntry> written;
        int pages = WritePages(std::move(items), dir, messages, written);
        std::lock_guard<std::mutex> lock(c.m);
        c.stats.pagesWritten += pages;
        // If the folder has not been scanned yet, nothing is added: the later scan will find these
        // files by itself.
        if (c.dir == dir && c.indexed)
            for (auto& w : written) c.index[w.at.key] = w;
        for (auto& m : messages) c.messages.push_back(std::move(m));
    };
    c.fresh.clear();
    if (c.threads.empty()) {
        // The job takes the lock itself, so it must be free here; LogMessages then needs it held
        // again.
        lock.unlock();
        job();
        lock.lock();
        LogMessages(c, lock);
        return;
    }
    c.jobs.push_back(std::move(job));
    lock.unlock();
    c.work.notify_one();
}

void Clear() {
    WaitAll();
    Cache& c = C();
    std::lock_guard<std::mutex> lock(c.m);
    // After WaitAll nothing is queued or running, so only Failed entries are left behind and stay
    // failed.
    for (auto it = c.entries.begin(); it != c.entries.end();)
        it = it->second.state == State::Ready ? c.entries.erase(it) : std::next(it);
    c.stats.bytesHeld = 0;
    c.indexed = false;
    c.index.clear();
    c.fresh.clear();
    c.hashes.clear();
}

uint64_t PreloadSerial() {
    std::lock_guard<std::mutex> lock(C().m);
    return C().preloadSerial;
}

void ScreenOpened() {
    std::lock_guard<std::mutex> lock(C().m);
    ++C().preloadSerial;
}

Stats GetStats() {
    std::lock_guard<std::mutex> lock(C().m);
    return C().stats;
}

}  // namespace sprites
}  // namespace eng
