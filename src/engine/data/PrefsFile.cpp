/*
 * Reads, salvages and rebuilds the SQLite profile file. ReadSnapshot scans it through SQL and, if
 * the scan does not finish, adds what SalvagePages finds by parsing the raw b-tree pages; both
 * routes pass values through MakeValue. BuildFresh writes rows and id to a ".building" file and
 * renames it to ".fresh"; PromoteFresh then moves the old files aside and gives the fresh one the
 * real name. Those file names are the only record of progress, and FinishPendingRebuild reads them
 * to clean up or complete an interrupted rebuild.
 */
#include "engine/data/PrefsFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace eng::prefsfile {

// The value column has no declared type, so a row keeps the storage class it was bound with, which
// MakeValue checks against kind. The salvage code depends on this layout too: TakeRecord expects
// exactly these three columns in this order, and TakePage expects the index pages that WITHOUT
// ROWID produces.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS profile_id(id INTEGER NOT NULL);";

namespace {

namespace fs = std::filesystem;

// SQLite finds these files by the database's name, so they have to be moved or removed along with
// it.
const char* const kSidecars[] = {"-wal", "-shm", "-journal"};

// Percent-encodes bytes that could be misread in a URI: a '?' in a folder name would otherwise
// start the query part, and becomes %3F. With immutable=1 SQLite takes no locks and ignores a
// -wal, so reading creates no files beside the database.
std::string UriFor(const std::string& path) {
    std::string out = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/._-~", c)) {
            out += char(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out + "?immutable=1";
}

// A value as our writer stores it; false for anything it could not have written.
bool MakeValue(int kind, int type, sqlite3_int64 integer, double real, std::string text,
               Value* out) {
    // The stored kind picks the one alternative to build, and a storage class that does not fit it
    // is refused rather than converted.
    switch (kind) {
        case kKindString:
            if (type != SQLITE_TEXT) return false;
            *out = std::move(text);
            return true;
        case kKindInt:
            // SQLite integers have 64 bits, so 3000000000 is refused here instead of wrapping to a
            // negative number.
            if (type != SQLITE_INTEGER || integer < INT32_MIN || integer > INT32_MAX) return false;
            *out = std::int32_t(integer);
            return true;
        case kKindFloat:
            // NULL stands for NaN, matching what BuildFresh binds for it.
            if (type == SQLITE_NULL) {
                *out = NAN;
            } else if (type == SQLITE_FLOAT) {
                *out = float(real);
            } else if (type == SQLITE_INTEGER) {
                *out = float(integer);
            } else {
                return false;
            }
            return true;
        default:
            return false;
    }
}

// [SECTION] Page-by-page salvage

struct Pages {
    std::string bytes;
    std::size_t size = 4096;    // page size
    std::size_t usable = 4096;  // page size less the reserved bytes
    std::size_t count = 0;

    const std::uint8_t* Page(std::uint32_t n) const {
        // Page numbers start at 1, as in SQLite. Numbers read from a damaged file may point
        // anywhere, so callers following such links must test for null.
        if (n < 1 || n > count) return nullptr;
        return reinterpret_cast<const std::uint8_t*>(bytes.data()) + (n - 1) * size;
    }
};

std::uint32_t Be(const std::uint8_t* p, int n) {
    // Big-endian, as SQLite stores its integers; the result holds at most four bytes.
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

// SQLite's variable-length integer; 0 bytes when it runs past `end`.
std::size_t Varint(const std::uint8_t* p, const std::uint8_t* end, std::uint64_t* v) {
    *v = 0;
    // Bytes carry seven bits each, with the high bit meaning that more follow; a ninth byte gives
    // all eight. So 0x81 0x00 is (1 << 7) | 0 = 128, in two bytes.
    for (std::size_t i = 0; i < 9; ++i) {
        if (p + i >= end) return 0;
        if (i == 8) {
            *v = (*v << 8) | p[i];
            return 9;
        }
        *v = (*v << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) return i + 1;
    }
    return 0;
}

// One column of a record: its SQLite type and value.
struct Column {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string text;
};

// Decodes one value by its serial type and moves body past it, so columns have to be read in
// record order.
bool ReadColumn(std::uint64_t serial, const std::uint8_t*& body, const std::uint8_t* end,
                Column* c) {
    // Indexed by serial type, not by size: type 5 takes six bytes and type 6 takes eight.
    static const int kIntBytes[] = {0, 1, 2, 3, 4, 6, 8};
    if (serial == 0) {
        c->type = SQLITE_NULL;
    } else if (serial <= 6) {
        int n = kIntBytes[serial];
        if (body + n > end) return false;
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | body[i];
        // A single byte 0xFF becomes -1 rather than 255. Eight-byte values already fill the
        // integer, and shifting by 64 would be undefined.
        if (n < 8 && (body[0] & 0x80)) v |= ~std::uint64_t(0) << (8 * n);  // sign extension
        c->type = SQLITE_INTEGER;
        c->integer = sqlite3_int64(v);
        body += n;
    } else if (serial == 7) {
        if (body + 8 > end) return false;
        // The bytes are assembled into an integer first, so that copying them into the double
        // gives the right value whatever the host's byte order.
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = (v << 8) | body[i];
        std::memcpy(&c->real, &v, 8);
        c->type = SQLITE_FLOAT;
        body += 8;
    } else if (serial == 8 || serial == 9) {
        // These two types encode the constants 0 and 1 in the header itself and take no body
        // bytes.
        c->type = SQLITE_INTEGER;
        c->integer = sqlite3_int64(serial - 8);
    } else if (serial >= 12) {
        // Odd types are text and even ones blobs, with the length folded in: 17 gives (17 - 12) /
        // 2 = 2 bytes of text. The length is compared with the bytes left before body moves, so a
        // huge one cannot carry the pointer past the end.
        std::uint64_t n = (serial - 12) / 2;
        if (n > std::uint64_t(end - body)) return false;
        c->type = serial & 1 ? SQLITE_TEXT : SQLITE_BLOB;
        c->text.assign(reinterpret_cast<const char*>(body), std::size_t(n));
        body += n;
    } else {
        return false;  // 10 and 11 are reserved
    }
    return true;
}

bool ValidUtf8(const std::string& text) {
    auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::uint8_t* end = p + text.size();
    while (p < end) {
        // The lead byte tells how many continuation bytes follow: 0xC3 >> 5 is 6, so one more is
        // expected. A stray continuation byte matches no case and gives -1.
        int extra = *p < 0x80         ? 0
                    : (*p >> 5) == 6  ? 1
                    : (*p >> 4) == 14 ? 2
                    : (*p >> 3) == 30 ? 3
                                      : -1;
        // Rejects a sequence cut off by the end of the text before its missing bytes are read.
        if (extra < 0 || end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i)
            if ((p[i] & 0xc0) != 0x80) return false;
        p += extra + 1;
    }
    return true;
}

// A record of the profile table: (key, kind, value). False when the cell is not one.
bool TakeRecord(const std::string& payload, std::string* keyOut, Value* valueOut) {
    auto* p = reinterpret_cast<const std::uint8_t*>(payload.data());
    const std::uint8_t* end = p + payload.size();
    std::uint64_t headerSize = 0;
    std::size_t n = Varint(p, end, &headerSize);
    // The header size counts its own varint, so it cannot be smaller than n; three one-byte serial
    // types give a header of 4.
    if (!n || headerSize > payload.size() || headerSize < n) return false;
    const std::uint8_t* h = p + n;
    const std::uint8_t* hEnd = p + headerSize;
    std::uint64_t serials[3];
    int columns = 0;
    while (h < hEnd) {
        // Stops before a fourth serial type would be written past the array.
        if (columns == 3) return false;
        std::size_t len = Varint(h, hEnd, &serials[columns]);
        if (!len) return false;
        h += len;
        ++columns;
    }
    if (columns != 3) return false;
    const std::uint8_t* body = hEnd;
    Column key, kind, value;
    // The columns must use up the payload exactly; leftover bytes mean that the header does not
    // describe this body.
    if (!ReadColumn(serials[0], body, end, &key) || !ReadColumn(serials[1], body, end, &kind) ||
        !ReadColumn(serials[2], body, end, &value) || body != end) {
        return false;
    }
    // Without checksums, text is what tells overwritten bytes: the game stores UTF-8 only.
    if (key.type != SQLITE_TEXT || kind.type != SQLITE_INTEGER || !ValidUtf8(key.text) ||
        (value.type == SQLITE_TEXT && !ValidUtf8(value.text))) {
        return false;
    }
    *keyOut = std::move(key.text);
    return MakeValue(int(kind.integer), value.type, value.integer, value.real, value.text,
                     valueOut);
}

// The cells of one index b-tree page (the profile table is WITHOUT ROWID, so its rows live in an
// index b-tree, and interior cells carry whole rows too). A page with one cell that does not
// parse, or keys out of order, is damaged: none of its rows is trusted.
void TakePage(const Pages& pages, std::uint32_t n, Rows& rows) {
    // Rows wait here until the last cell has passed, so that an early return leaves the caller's
    // rows untouched.
    std::vector<std::pair<std::string, Value>> found;
    const std::uint8_t* page = pages.Page(n);
    // On page 1 the 100-byte database header comes before the b-tree header.
    std::size_t hdr = n == 1 ? 100 : 0;
    std::uint8_t type = page[hdr];
    // 0x0a is an index leaf and 0x02 an interior index page. Other types, such as the table pages
    // that hold the schema and profile_id, are passed over.
    if (type != 0x0a && type != 0x02) return;
    const std::size_t U = pages.usable;
    // An interior page's header has four extra bytes for its right-most child pointer.
    std::size_t hdrLen = type == 0x02 ? 12 : 8;
    std::uint32_t cells = Be(page + hdr + 3, 2);
    for (std::uint32_t i = 0; i < cells; ++i) {
        std::size_t ptr = hdr + hdrLen + 2 * i;
        // Cell offsets come from the file, so both the pointer slot and the place it leads to are
        // checked against the usable size before being read.
        if (ptr + 2 > U) return;
        std::size_t pos = Be(page + ptr, 2);
        if (type == 0x02) pos += 4;  // left child
        if (pos >= U) return;
        std::uint64_t P = 0;
        std::size_t len = Varint(page + pos, page + U, &P);
        if (!len) return;
        pos += len;
        const std::size_t X = U - 35;
        std::size_t local = std::size_t(P);
        bool overflow = P > X;
        if (overflow) {
            std::size_t M = ((U - 12) * 32 / 255) - 23;
            std::size_t K = M + std::size_t((P - M) % (U - 4));
            local = K <= X ? K : M;
        }
        if (pos + local + (overflow ? 4 : 0) > U) return;
        std::string payload(reinterpret_cast<const char*>(page + pos), local);
        if (overflow) {
            std::uint32_t next = Be(page + pos + local, 4);
            // The hop limit ends a chain that loops back on itself; a chain that ends early leaves
            // the payload short, and the page is dropped.
            for (std::size_t hops = 0; payload.size() < P && hops < pages.count; ++hops) {
                const std::uint8_t* o = pages.Page(next);
                if (!o) break;
                std::size_t take = std::min<std::size_t>(U - 4, std::size_t(P) - payload.size());
                payload.append(reinterpret_cast<const char*>(o + 4), take);
                next = Be(o, 4);
            }
            if (payload.size() != P) return;
        }
        std::string key;
        Value value;
        if (!TakeRecord(payload, &key, &value)) return;
        // Keys must rise strictly, so a repeated key condemns the page as well. The comparison
        // goes by bytes, like SQLite's default text order.
        if (!found.empty() && !(found.back().first < key)) return;
        found.emplace_back(std::move(key), std::move(value));
    }
    for (auto& [key, value] : found) rows.emplace(std::move(key), std::move(value));
}

// Collects the pages on SQLite's freelist. They may still hold deleted rows that parse well, and
// SalvagePages skips them so that those rows do not come back.
std::set<std::uint32_t> FreePages(const Pages& pages) {
    std::set<std::uint32_t> free;
    const std::uint8_t* first = pages.Page(1);
    if (!first) return free;
    std::uint32_t trunk = Be(first + 32, 4);
    for (std::size_t hops = 0; trunk && hops < pages.count; ++hops) {
        const std::uint8_t* t = pages.Page(trunk);
        // A trunk page that was already seen means the list loops; the pages gathered so far are
        // kept.
        if (!t || !free.insert(trunk).second) break;
        std::uint32_t leaves = Be(t + 4, 4);
        // The leaf count may be garbage, so the walk also stops at the end of the page: 4096
        // usable bytes have room for (4096 - 8) / 4 = 1022 entries.
        for (std::uint32_t i = 0; i < leaves && 8 + 4 * i + 4 <= pages.usable; ++i)
            free.insert(Be(t + 8 + 4 * i, 4));
        trunk = Be(t, 4);
    }
    return free;
}

std::optional<std::int64_t> QueryIdOf(sqlite3* db) {
    // A missing table and an empty one both give no id. If preparing fails, s stays null, which
    // sqlite3_finalize accepts.
    sqlite3_stmt* s = nullptr;
    std::optional<std::int64_t> id;
    if (sqlite3_prepare_v2(db, "SELECT id FROM profile_id LIMIT 1", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        id = sqlite3_column_int64(s, 0);
    }
    sqlite3_finalize(s);
    return id;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling symlink counts as present and its
    // name as taken.
    return fs::exists(fs::symlink_status(path, ec));
}

bool Rename(const std::string& from, const std::string& to, std::string* why) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) *why = Str("cannot move ", from, " to ", to, ": ", ec.message());
    return !ec;
}

void RemoveWithSidecars(const std::string& path) {
    // Errors are dropped: a file that is already gone is the usual case.
    std::error_code ec;
    fs::remove(path, ec);
    for (const char* side : kSidecars) fs::remove(path + side, ec);
}

}  // namespace

// Expects the value column directly after the kind column in the query.
bool ColumnValue(sqlite3_stmt* s, int kindCol, Value* out) {
    int type = sqlite3_column_type(s, kindCol + 1);
    std::string text;
    // The type is taken before any conversion, and the text is copied at once because SQLite owns
    // the buffer and may reuse it on later column calls.
    if (type == SQLITE_TEXT) {
        text.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, kindCol + 1)),
                    std::size_t(sqlite3_column_bytes(s, kindCol + 1)));
    }
    return MakeValue(sqlite3_column_int(s, kindCol), type, sqlite3_column_int64(s, kindCol + 1),
                     sqlite3_column_double(s, kindCol + 1), std::move(text), out);
}

std::optional<std::int64_t> QueryId(sqlite3* db) {
    return QueryIdOf(db);
}

// [SECTION] Reading without touching

std::optional<Snapshot> ReadSnapshot(const std::string& path) {
    // Gives nothing when the file is absent, or when it is damaged and yields neither a row nor an
    // id. An intact but empty store still gives a snapshot, marked complete.
    if (!Exists(path)) return std::nullopt;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(UriFor(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Snapshot snap;
    if (rc == SQLITE_OK) {
        snap.id = QueryIdOf(db);
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &s, nullptr);
        // rc is put back to SQLITE_OK after a row so that the loop goes on; when it ends, rc holds
        // SQLITE_DONE or the error that stopped the scan.
        while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT) continue;
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                            std::size_t(sqlite3_column_bytes(s, 0)));
            Value v;
            // A row whose value does not fit its kind is left out without making the snapshot
            // incomplete.
            if (ColumnValue(s, 1, &v)) snap.rows.emplace(std::move(key), std::move(v));
        }
        snap.complete = rc == SQLITE_DONE;
        // The statement has to go before sqlite3_close, which refuses to close a connection that
        // still has one.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    if (!snap.complete) {
        // Damaged: what the pages still hold fills in what the scan missed.
        for (auto& [key, value] : SalvagePages(path)) snap.rows.emplace(key, value);
    }
    if (!snap.complete && snap.rows.empty() && !snap.id) return std::nullopt;
    return snap;
}

// Works on the raw bytes without SQLite, page by page, so one damaged page does not cost the rows
// of the others. A file that cannot be read gives no rows.
Rows SalvagePages(const std::string& path) {
    Rows rows;
    Pages pages;
    {
        std::ifstream in(path, std::ios::binary);
        pages.bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto* b = reinterpret_cast<const std::uint8_t*>(pages.bytes.data());
    // Sixteen bytes are compared, so the terminating zero of the literal counts as part of the
    // signature.
    bool headerReads = pages.bytes.size() >= 100 && std::memcmp(b, "SQLite format 3", 16) == 0;
    std::set<std::uint32_t> free;
    if (headerReads) {
        std::uint32_t size = Be(b + 16, 2);
        // The field has two bytes and cannot hold 65536, which SQLite writes as 1.
        if (size == 1) size = 65536;
        // The size must be a power of two in SQLite's range. If the header makes no sense, the
        // 4096-byte defaults stay in force and the freelist, which hangs off the same header, is
        // not consulted.
        if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0 && b[20] < size / 2) {
            pages.size = size;
            pages.usable = size - b[20];
        } else {
            headerReads = false;
        }
    }
    // Rounds down, so a truncated last page is not parsed.
    pages.count = pages.bytes.size() / pages.size;
    if (headerReads) free = FreePages(pages);
    for (std::uint32_t n = 1; n <= pages.count; ++n) {
        if (!free.count(n)) TakePage(pages, n, rows);
    }
    return rows;
}

// [SECTION] Atomic rebuild

bool BuildFresh(const std::string& path, const Rows& rows, std::int64_t id, std::string* why) {
    // The work happens under a name that FinishPendingRebuild deletes, so a crash before the
    // rename costs nothing but this copy.
    const std::string building = path + ".building";
    RemoveWithSidecars(building);
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(building.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The message must be built before the close, because sqlite3_errmsg needs the connection.
    auto fail = [&](const char* step) {
        *why = Str(step, " ", building, ": ", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        RemoveWithSidecars(building);
        return false;
    };
    if (rc != SQLITE_OK) return fail("cannot create");
    // The synchronous setting has to come before BEGIN, as SQLite does not change it inside a
    // transaction. One transaction then covers the rows and the id.
    if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail("cannot set up");
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
                           -1, &s, nullptr) != SQLITE_OK) {
        return fail("cannot fill");
    }
    for (const auto& [key, value] : rows) {
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying; rows outlives the step
        // that reads it.
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
        // The variant index is stored as the kind, so the order of Value's alternatives must agree
        // with the kKind constants that MakeValue switches on.
        sqlite3_bind_int(s, 2, int(value.index()));
        if (const auto* text = std::get_if<std::string>(&value)) {
            sqlite3_bind_text(s, 3, text->data(), int(text->size()), SQLITE_STATIC);
        } else if (const auto* i = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(s, 3, *i);
        } else if (float f = std::get<float>(value); std::isnan(f)) {
            sqlite3_bind_null(s, 3);
        } else {
            sqlite3_bind_double(s, 3, double(f));
        }
        rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) {
            // Finalized first, since fail() closes the connection and an open statement would
            // block that.
            sqlite3_finalize(s);
            return fail("cannot fill");
        }
    }
    sqlite3_finalize(s);
    std::string idSql = Str("INSERT INTO profile_id VALUES(", id, "); COMMIT");
    if (sqlite3_exec(db, idSql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot commit");
    // The connection is closed before the sync and the rename, so SQLite no longer holds the file
    // when its name changes.
    if (sqlite3_close(db) != SQLITE_OK) {
        *why = Str("cannot close ", building);
        sqlite3_close_v2(db);
        RemoveWithSidecars(building);
        return false;
    }
    db = nullptr;
    if (!SyncFile(building)) {
        *why = Str("cannot sync ", building);
        RemoveWithSidecars(building);
        return false;
    }
    // Only a complete, synced file ever carries the name a start will promote.
    if (!Rename(building, path + ".fresh", why)) return false;
    SyncFolderOf(path);
    return true;
}

// Leaves the name of the old file in aside, or an empty string when there was nothing to move.
bool PromoteFresh(const std::string& path, std::string* aside, std::string* why) {
    aside->clear();
    // Sidecars without a database count as old files too, since they would attach themselves to
    // the fresh one.
    bool old = Exists(path);
    for (const char* side : kSidecars) old = old || Exists(path + side);
    if (old) {
        *aside = AsideName(path, "damaged");
        // Sidecars first: a stale -wal left beside the fresh file would be replayed into it.
        for (const char* side : kSidecars) {
            if (Exists(path + side) && !Rename(path + side, *aside + side, why)) return false;
        }
        if (Exists(path) && !Rename(path, *aside, why)) return false;
    }
    // If this or an earlier step is cut short, ".fresh" is still there, and FinishPendingRebuild
    // can run the promotion again.
    if (!Rename(path + ".fresh", path, why)) return false;
    SyncFolderOf(path);
    return true;
}

// Has to run before the store at path is opened, because it may replace that file. With nothing
// pending it returns true and an empty note.
bool FinishPendingRebuild(const std::string& path, std::string* note, std::string* why) {
    note->clear();
    if (Exists(path + ".building")) {
        // A ".building" file may be half written and is discarded; one named ".fresh" was complete
        // and synced before it got that name.
        RemoveWithSidecars(path + ".building");
        *note = "removed a rebuild that was cut short";
    }
    if (!Exists(path + ".fresh")) return true;
    std::string aside;
    if (!PromoteFresh(path, &aside, why)) return false;
    *note = aside.empty() ? "finished a rebuild that was cut short"
                          : Str("finished a rebuild that was cut short; the old file is ", aside);
    return true;
}

bool MoveSidecarsAside(const std::string& path, const char* tag, std::string* aside,
                       std::string* why) {
    *aside = AsideName(path, tag);
    // Moves the sidecars but leaves the database in place, so it opens without them next time.
    for (const char* side : {"-wal", "-shm"}) {
        if (Exists(path + side) && !Rename(path + side, *aside + side, why)) return false;
    }
    SyncFolderOf(path);
    return true;
}

std::string AsideName(const std::string& path, const char* tag) {
    std::string base = Str(path, ".", tag, "-", Timestamp());
    std::string name = base;
    // Tries base, then base-2, base-3 and so on. Sidecar names must be free as well, or moving
    // them aside could overwrite an earlier copy.
    for (int n = 2;; ++n) {
        bool taken = Exists(name);
        for (const char* side : kSidecars) taken = taken || Exists(name + side);
        if (!taken) return name;
        name = Str(base, "-", n);
    }
}

bool SyncFile(const std::string& path) {
    // Opening read-only also works for a folder, which SyncFolderOf relies on.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    // The close comes first in the condition so that the descriptor is released even when fsync
    // failed.
    return ::close(fd) == 0 && ok;
}

// A rename lives in the folder's own data, so the folder has to be synced for the new name to
// survive a power loss.
bool SyncFolderOf(const std::string& path) {
    std::string dir = fs::path(path).parent_path().string();
    // A bare file name has an empty parent path, which stands for the current folder.
    return SyncFile(dir.empty() ? "." : dir);
}

}  // namespace eng::prefsfile
