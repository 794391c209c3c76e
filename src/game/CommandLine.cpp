/*
 * Turns the argument list into a filled-in options struct, then judges whether the chosen options
 * make sense together. Small helpers turn text into numbers, ID lists, sizes and shards, and
 * reject anything that is malformed or out of range. ParseCommandLine walks the arguments once and
 * looks at each value on its own. ValidateCommandLine needs the finished struct, so it has to run
 * after a parse that returned Run. HasDisplay stands apart and looks at environment variables
 * alone.
 */
#include "game/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

/// The whole text as a number: no sign where none is allowed, no spaces, nothing after it.
template <typename T>
bool Number(const std::string& text, T& out) {
    // from_chars skips no blanks and takes no plus sign, and a minus only for signed and floating
    // types. It stops at the first character it cannot use, so "12x" leaves p short of e and
    // fails. A number too large for T comes back with an error code, not a wrapped value.
    const char* b = text.data();
    const char* e = b + text.size();
    if (b == e) return false;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

// Reads into a long and checks the range before narrowing, so the cast to int cannot change the
// value. On failure out keeps its old value, which leaves the option's default in place.
bool IntIn(const std::string& text, long lo, long hi, int& out) {
    long v = 0;
    if (!Number(text, v) || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

/// "1,2,5" (IDs within lo..hi, no repeats).
bool IdList(const std::string& text, long lo, long hi, std::vector<int>& out) {
    out.clear();
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        int id = 0;
        // For "1,2,5" the pieces start at 0, 2 and 4. The last search finds no comma, so substr
        // takes the rest and the loop ends after storing 5. An empty piece, as in "1,,2" or
        // "1,2,", fails in IntIn.
        std::string piece = text.substr(start, comma == std::string::npos ? comma : comma - start);
        if (!IntIn(piece, lo, hi, id)) return false;
        for (int seen : out)
            if (seen == id) return false;
        out.push_back(id);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Splits at the first x: "1280x720" gives 1280 and 720. A second x ends up in the height text and
// makes it fail. The width is stored before the height is read, so w may already have changed when
// this returns false.
bool Size(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return IntIn(text.substr(0, x), 16, 8192, w) && IntIn(text.substr(x + 1), 16, 8192, h);
}

// The index counts from 1, so "4/4" is the last shard and "0/4" or "5/4" fails.
bool Shard(const std::string& text, int& index, int& count) {
    size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    return IntIn(text.substr(0, slash), 1, 100000, index) &&
           IntIn(text.substr(slash + 1), 1, 100000, count) && index <= count;
}

}  // namespace

const char* UsageText() {
    return "usage: wreckdoll [--profile DIR] [--fullscreen]\n"
           "       wreckdoll --simulate --map ID [--vehicle ID] [--skin ID] [--pose N]\n"
           "                 [--power 0..1] [--seed N] [--profile DIR] [--json]\n"
           "       wreckdoll --simulate --runs N [--maps LIST] [--vehicles LIST] [--seed S]\n"
           "                 [--jobs J] [--shard I/N] [--report FILE] [--json]\n"
           "       wreckdoll --merge FILE... [--report FILE] [--json]\n"
           "       wreckdoll --screenshot FILE --screen NAME [--size WxH] [--frames N]\n";
}

// Stops at the first error or at --help, without looking at later arguments; fields read up to
// then stay set. A repeated option overwrites its earlier value, except --merge, which adds to its
// list.
ParseOutcome ParseCommandLine(const std::vector<std::string>& args, CommandLine& o,
                              std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Every option but the flags takes one non-empty value.
        auto value = [&](const char* what) {
            // The next argument is taken whatever it looks like, and ++i then keeps the loop from
            // reading it as an option. The reference a was bound before that step, so messages
            // still name the option.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs " + what;
                return false;
            }
            v = args[++i];
            return true;
        };
        auto bad = [&](const char* expected) {
            error = "bad value for " + a + ": \"" + v + "\" (" + expected + ")";
            return ParseOutcome::Error;
        };
        auto integer = [&](long lo, long hi, int& out) {
            if (!value("a number")) return false;
            if (IntIn(v, lo, hi, out)) return true;
            // Called only to fill in error; its outcome is dropped because the callers of integer
            // return Error themselves.
            bad(("a whole number from " + std::to_string(lo) + " to " + std::to_string(hi))
                    .c_str());
            return false;
        };
        if (a == "--simulate") {
            o.simulate = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            return ParseOutcome::Help;
        } else if (a == "--map") {
            if (!integer(1, 1000, o.map)) return ParseOutcome::Error;
            o.mapGiven = true;
        } else if (a == "--vehicle") {
            if (!integer(0, 1000, o.vehicle)) return ParseOutcome::Error;
        } else if (a == "--skin") {
            if (!integer(1, 1000, o.skin)) return ParseOutcome::Error;
        } else if (a == "--pose") {
            // The pose sets hold a handful of poses; the run checks the chosen set itself.
            if (!integer(0, 99, o.pose)) return ParseOutcome::Error;
        } else if (a == "--frames") {
            if (!integer(1, 100000, o.frames)) return ParseOutcome::Error;
        } else if (a == "--runs") {
            if (!integer(1, 1000000, o.runs)) return ParseOutcome::Error;
        } else if (a == "--jobs") {
            if (!integer(1, 1024, o.jobs)) return ParseOutcome::Error;
        } else if (a == "--seed") {
            if (!value("a number")) return ParseOutcome::Error;
            // Read straight into the unsigned 64-bit field, whose full range is allowed, so IntIn
            // and its long would be too narrow.
            if (!Number(v, o.seed)) return bad("a whole number from 0 to 18446744073709551615");
            o.seedGiven = true;
        } else if (a == "--power") {
            if (!value("a number from 0 to 1")) return ParseOutcome::Error;
            // Written as a negated range test because from_chars also accepts "nan": every
            // comparison with NaN is false, so the negation rejects it, while power < 0 || power >
            // 1 would let it through.
            if (!Number(v, o.power) || !(o.power >= 0 && o.power <= 1))
                return bad("a number from 0 to 1");
        } else if (a == "--size") {
            if (!value("WxH")) return ParseOutcome::Error;
            if (!Size(v, o.width, o.height)) return bad("WxH from 16x16 to 8192x8192");
        } else if (a == "--maps") {
            if (!value("a list of map IDs")) return ParseOutcome::Error;
            if (!IdList(v, 1, 1000, o.maps)) return bad("map IDs like 1,2,5");
        } else if (a == "--vehicles") {
            if (!value("a list of vehicle IDs")) return ParseOutcome::Error;
            if (!IdList(v, 0, 1000, o.vehicles)) return bad("vehicle IDs like 0,1,5");
        } else if (a == "--shard") {
            if (!value("I/N")) return ParseOutcome::Error;
            if (!Shard(v, o.shardIndex, o.shardCount)) return bad("I/N with 1 <= I <= N");
        } else if (a == "--screenshot") {
            if (!value("a file name")) return ParseOutcome::Error;
            o.screenshot = v;
            o.screenshotGiven = true;
        } else if (a == "--screen") {
            if (!value("a screen name")) return ParseOutcome::Error;
            o.screen = v;
        } else if (a == "--profile") {
            if (!value("a folder")) return ParseOutcome::Error;
            o.profile = v;
        } else if (a == "--frame-log") {
            if (!value("a file name")) return ParseOutcome::Error;
            o.frameLog = v;
        } else if (a == "--report") {
            if (!value("a file name")) return ParseOutcome::Error;
            o.report = v;
        } else if (a == "--merge") {
            if (!value("shard report files")) return ParseOutcome::Error;
            o.merge.push_back(v);
            // Takes file names up to the next argument that starts with "--"; rfind with position
            // 0 tests just the prefix. In "--merge a.json b.json --json" the list gets two names
            // and --json is read as an option of its own.
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                if (args[i + 1].empty()) {
                    error = "--merge needs file names, not an empty one";
                    return ParseOutcome::Error;
                }
                o.merge.push_back(args[++i]);
            }
        } else {
            error = "unknown option " + a + " (see --help)";
            return ParseOutcome::Error;
        }
    }
    return ParseOutcome::Run;
}

bool ValidateCommandLine(const CommandLine& o, std::string& error) {
    bool lab = o.runs > 0;
    // Options count as given when they differ from their defaults, so "--shard 1/1" looks the same
    // as no shard at all and passes without --runs.
    bool labOnly = !o.maps.empty() || !o.vehicles.empty() || o.jobs > 0 || !o.report.empty() ||
                   o.shardCount > 1;
    // Merging is settled first and returns early, because --report is also valid with it and would
    // otherwise be refused below for lacking --runs.
    if (!o.merge.empty()) {
        if (o.simulate || o.screenshotGiven) {
            error = "--merge joins reports and plays nothing: drop --simulate and --screenshot";
            return false;
        }
        return true;
    }
    if (labOnly && !lab) {
        error =
            "--maps, --vehicles, --jobs, --shard and --report belong to the crash lab: add "
            "--simulate --runs N";
        return false;
    }
    if (lab && !o.simulate) {
        error = "--runs needs --simulate";
        return false;
    }
    if (lab && !o.profile.empty()) {
        error = "the crash lab plays in throw-away profiles: drop --profile";
        return false;
    }
    if (o.screenshotGiven && o.simulate) {
        error = "--screenshot and --simulate cannot be combined";
        return false;
    }
    return true;
}

// An explicit SDL driver is looked at before the display variables. "dummy" and "offscreen" mean
// no window. "x11" and "wayland" still need a display, so they fall through to the last line.
// Another name, such as "kmsdrm", counts as visible without one. A variable set to an empty string
// counts as unset.
bool HasDisplay(const char* (*getenv)(const char*)) {
    auto set = [&](const char* name) {
        const char* v = getenv(name);
        return v && *v;
    };
    if (set("SDL_VIDEODRIVER")) {
        const char* d = getenv("SDL_VIDEODRIVER");
        if (std::strcmp(d, "dummy") == 0 || std::strcmp(d, "offscreen") == 0) return false;
        if (std::strcmp(d, "x11") != 0 && std::strcmp(d, "wayland") != 0) return true;
    }
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}
