/*
 * Resolves resource paths to files under the asset root and keeps one shared description per path.
 * It also decodes the JSON form of sprites, fonts, named enums and layer masks. Both Load methods
 * look in a static cache first, then let FindAssetFile try extensions in order, and store what
 * they build. A sprite also needs a native size, taken from the first bytes of its file without
 * decoding the picture. The sprite and font codecs go through Load, so reading a JSON field can
 * touch the disk and fill the cache.
 */
#include "engine/render/Assets.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderTypes.h"

namespace eng {

namespace {

bool FileExists(const std::string& path) {
    return resources::IsRegularFile(path);  // a FIFO in place of a picture would block the game
}

// Returns at most `limit` bytes. The buffer is cut to the count really read, so a short file gives
// a short string and one that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path, size_t limit) {
    std::ifstream in(path, std::ios::binary);
    std::string data(limit, '\0');
    in.read(data.data(), std::streamsize(limit));
    data.resize(size_t(in.gcount()));
    return data;
}

// Reads a length attribute ("64", "64px", "64.5") of the <svg> tag; false for percentages.
bool ReadLength(const std::string& tag, const char* attr, float& out) {
    // The leading blank is part of the key so that "width" does not match inside "stroke-width=".
    // ParseSvgSize has already turned tabs and carriage returns into spaces, which leaves the
    // newline as the one other separator to try.
    std::string key = std::string(" ") + attr + "=";
    size_t at = tag.find(key);
    if (at == std::string::npos) {
        key[0] = '\n';
        at = tag.find(key);
    }
    if (at == std::string::npos) return false;
    size_t q = at + key.size();
    if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) return false;
    char* end = nullptr;
    float v = std::strtof(tag.c_str() + q + 1, &end);
    // strtof stops at the first character that is not part of the number, so "64px" yields 64. A
    // percentage has no pixel size of its own and is refused, which sends the caller on to the
    // viewBox.
    if (end == tag.c_str() + q + 1 || *end == '%' || v <= 0) return false;
    out = v;
    return true;
}

// The folder is cut off before the dot is searched, so a dot in a folder name does no harm:
// "a.b/coin" gives "coin".
std::string StemOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A PNG starts with an 8-byte signature, then the IHDR chunk's length and type (4 bytes each), so
// width sits at byte 16 and height at byte 20. 24 bytes are therefore enough.
bool PngSize(const std::string& file, Vec2& out) {
    std::string head = ReadFile(file, 24);
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return false;
    auto be32 = [&](size_t o) {
        // The uint8_t casts stop bytes above 127 from being sign-extended. The order is
        // big-endian: 00 00 01 00 reads as 256.
        return (uint32_t(uint8_t(head[o])) << 24) | (uint32_t(uint8_t(head[o + 1])) << 16) |
               (uint32_t(uint8_t(head[o + 2])) << 8) | uint32_t(uint8_t(head[o + 3]));
    };
    out = {float(be32(16)), float(be32(20))};
    return out.x > 0 && out.y > 0;
}

}  // namespace

std::string FindAssetFile(const std::string& resourcePath,
                          std::initializer_list<const char*> exts) {
    if (resourcePath.empty() || resourcePath[0] == '/' ||
        resourcePath.find("..") != std::string::npos) {
        return {};
    }
    std::string base = resources::AssetRoot() + "/" + resourcePath;
    // The order of `exts` is the priority: with {".svg", ".png", ""} an SVG wins over a PNG of the
    // same name. The final "" lets a path that already carries its extension match as written.
    for (const char* ext : exts)
        if (FileExists(base + ext)) return base + ext;
    return {};
}

bool ParseSvgSize(const std::string& svgText, Vec2& out) {
    size_t start = svgText.find("<svg");
    if (start == std::string::npos) return false;
    size_t end = svgText.find('>', start);
    std::string tag =
        svgText.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (char& c : tag)
        if (c == '\t' || c == '\r') c = ' ';
    float w = 0, h = 0;
    // Both lengths must be usable; width="100%" with height="64" falls through to the viewBox.
    // `out` is written only on success.
    if (ReadLength(tag, "width", w) && ReadLength(tag, "height", h)) {
        out = {w, h};
        return true;
    }
    size_t vb = tag.find("viewBox=");
    if (vb == std::string::npos) return false;
    const char* p = tag.c_str() + vb + 9;
    float v[4];
    // The four numbers are min-x, min-y, width and height, separated by blanks or commas. "0 0 64
    // 32" gives a size of 64 x 32; the first two are parsed only to get past them.
    for (float& x : v) {
        while (*p == ' ' || *p == ',') ++p;
        char* e = nullptr;
        x = std::strtof(p, &e);
        if (e == p) return false;
        p = e;
    }
    if (v[2] <= 0 || v[3] <= 0) return false;
    out = {v[2], v[3]};
    return true;
}

Sprite::Sprite(std::string path, std::string file, bool svg, Vec2 nativeSize)
    : path_(std::move(path)), file_(std::move(file)), svg_(svg), nativeSize_(nativeSize) {
    name_ = StemOf(path_);
}

std::shared_ptr<const Sprite> Sprite::Load(const std::string& resourcePath) {
    // Assets live as long as the program: cached pointers stay valid for every backend.
    static std::map<std::string, std::shared_ptr<const Sprite>> cache;
    // The key is the path as written, so "sprites/ui/coin" and "sprites/ui/coin.svg" get separate
    // Sprite objects. Misses are not stored: a missing sprite is searched for and logged again on
    // each call.
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    std::string file = FindAssetFile(resourcePath, {".svg", ".png", ""});
    if (file.empty()) {
        log::Error(Str("sprite not found: ", resourcePath));
        return nullptr;
    }
    bool svg = file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
    Vec2 size;
    // Only the first 4096 bytes of an SVG are searched, so the size attributes of its <svg> tag
    // must lie within them. A file without the .svg ending is treated as a PNG.
    bool known = svg ? ParseSvgSize(ReadFile(file, 4096), size) : PngSize(file, size);
    if (!known) {
        log::Error(Str("sprite ", resourcePath, ": cannot read its size; using 64 x 64"));
        // An unreadable size is not fatal. The sprite is cached with this fallback, so the message
        // appears once per path.
        size = {64, 64};
    }
    auto s = std::make_shared<const Sprite>(resourcePath, file, svg, size);
    cache[resourcePath] = s;
    return s;
}

std::shared_ptr<const Font> Font::Load(const std::string& resourcePath) {
    static std::map<std::string, std::shared_ptr<const Font>> cache;
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    std::string file = FindAssetFile(resourcePath, {".ttf", ".otf", ""});
    if (file.empty()) {
        log::Error(Str("font not found: ", resourcePath));
        return nullptr;
    }
    // Only the file's existence has been checked by now; its contents are not looked at here.
    auto f = std::make_shared<const Font>(resourcePath, file);
    cache[resourcePath] = f;
    return f;
}

std::shared_ptr<const Font> Font::Bold() {
    return Load("fonts/DejaVuSans-Bold");
}
std::shared_ptr<const Font> Font::Regular() {
    return Load("fonts/DejaVuSans");
}

bool FieldCodec<SpriteRef>::Read(const Json& j, SpriteRef& out, LoadContext&, std::string& err) {
    // JSON null is a valid value that clears the reference. A value of the wrong type leaves `out`
    // as it was, while a path that is not found sets it to nullptr and also fails.
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        err = "expected a sprite resource path (\"sprites/ui/coin\")";
        return false;
    }
    out = Sprite::Load(j.get<std::string>());
    if (!out) {
        err = "no sprite at " + j.get<std::string>();
        return false;
    }
    return true;
}

bool FieldCodec<FontRef>::Read(const Json& j, FontRef& out, LoadContext&, std::string& err) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        err = "expected a font resource path (\"fonts/DejaVuSans-Bold\")";
        return false;
    }
    out = Font::Load(j.get<std::string>());
    if (!out) {
        err = "no font at " + j.get<std::string>();
        return false;
    }
    return true;
}

// [SECTION] shared value types

Affine3 Affine3::Inverse() const {
    // Columns c0 c1 c2 form M; inverse via the adjugate.
    Vec3 r0 = Vec3::Cross(c1, c2), r1 = Vec3::Cross(c2, c0), r2 = Vec3::Cross(c0, c1);
    // The determinant is c0 · (c1 × c2), so r0 serves twice. For a scale of (2, 4, 5), r0 is (20,
    // 0, 0) and det is 40, which gives 0.5 in the first row.
    float det = Vec3::Dot(c0, r0);
    // A collapsed transform, such as one with a zero scale, has no inverse; the default Affine3 is
    // returned instead of dividing by about zero.
    if (std::fabs(det) < 1e-20f) return {};
    float inv = 1.0f / det;
    r0 *= inv;
    r1 *= inv;
    r2 *= inv;
    // Rows of the inverse are r0, r1, r2; store as columns.
    Affine3 out;
    out.c0 = {r0.x, r1.x, r2.x};
    out.c1 = {r0.y, r1.y, r2.y};
    out.c2 = {r0.z, r1.z, r2.z};
    // The inverse must undo the translation after the linear part, hence -(M⁻¹ · t). With scale 2
    // and t = (6, 0, 0) this is (-3, 0, 0). The columns of `out` have to be set first.
    out.t = -(out.c0 * t.x + out.c1 * t.y + out.c2 * t.z);
    return out;
}

// Accepts an index or an exact, case-sensitive name; the position in `names` is the enum value, so
// reordering that array changes what files mean. On failure `out` is untouched and `err` lists
// each choice, such as "expand" (0).
bool ReadNamedEnum(const Json& j, int& out, std::span<const char* const> names, std::string& err) {
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v >= 0 && size_t(v) < names.size()) {
            out = v;
            return true;
        }
    } else if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        for (size_t i = 0; i < names.size(); ++i) {
            if (text == names[i]) {
                out = int(i);
                return true;
            }
        }
    }
    err = "expected one of";
    for (size_t i = 0; i < names.size(); ++i)
        err += Str(i ? ", " : " ", "\"", names[i], "\" (", i, ")");
    return false;
}

bool FieldCodec<LayerMask>::Read(const Json& j, LayerMask& out, LoadContext&, std::string& err) {
    if (j.is_number_integer()) {
        // Going through int64_t lets both signed and unsigned spellings work: -1 and 4294967295
        // each set all 32 bits.
        out.bits = uint32_t(j.get<int64_t>());
        return true;
    }
    if (j.is_array()) {
        out.bits = 0;
        for (auto& l : j) {
            // The range is checked before the shift, since shifting a 32-bit value by 32 or more
            // is undefined. [0, 2] gives 1 | 4 = 5, and an empty array gives an empty mask.
            if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31) {
                err = "expected layer numbers 0..31";
                return false;
            }
            out.bits |= 1u << l.get<int>();
        }
        return true;
    }
    err = "expected a bit mask or an array of layer numbers";
    return false;
}

}  // namespace eng
