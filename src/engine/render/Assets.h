// Picture and font assets by resource path: "sprites/ui/coin" is assets/sprites/ui/coin.svg (or
// .png), "fonts/DejaVuSans-Bold" is assets/fonts/DejaVuSans-Bold.ttf. An asset is a shared,
// immutable description (file, name, native size); render backends rasterise it at the size they
// need.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace eng {

class Sprite {
  public:
    /// The sprite of a resource path, loaded once and kept; nullptr (logged) when no SVG or PNG
    /// file exists there.
    static std::shared_ptr<const Sprite> Load(const std::string& resourcePath);

    const std::string& Path() const { return path_; }  ///< resource path, as written
    const std::string& File() const { return file_; }  ///< file on disk
    /// The file name without folder and extension; pictures are matched by it ("coin").
    const std::string& Name() const { return name_; }
    bool IsSvg() const { return svg_; }
    /// Authored size in pixels (SVG width/height or viewBox; PNG size). Picture widgets use it as
    /// their native size in interface units.
    Vec2 NativeSize() const { return nativeSize_; }
    /// Longer side over shorter side is kept when rasterising.
    float Aspect() const { return nativeSize_.y > 0 ? nativeSize_.x / nativeSize_.y : 1.0f; }

    Sprite(std::string path, std::string file, bool svg, Vec2 nativeSize);

  private:
    std::string path_, file_, name_;
    bool svg_ = false;
    Vec2 nativeSize_;
};
using SpriteRef = std::shared_ptr<const Sprite>;

class Font {
  public:
    /// The font of a resource path ("fonts/DejaVuSans"), or nullptr (logged) when missing.
    static std::shared_ptr<const Font> Load(const std::string& resourcePath);
    /// The display typeface, DejaVu Sans Bold.
    static std::shared_ptr<const Font> Bold();
    /// DejaVu Sans for body text.
    static std::shared_ptr<const Font> Regular();

    const std::string& Path() const { return path_; }
    const std::string& File() const { return file_; }

    Font(std::string path, std::string file) : path_(std::move(path)), file_(std::move(file)) {}

  private:
    std::string path_, file_;
};
using FontRef = std::shared_ptr<const Font>;

/// File of an asset resource path with one of the given extensions ("" when none exists).
/// Paths stay inside the asset folder: ".." and absolute paths find nothing.
std::string FindAssetFile(const std::string& resourcePath, std::initializer_list<const char*> exts);

/// Reads the authored pixel size of an SVG text (width/height attributes, else the viewBox).
/// Returns false when the text has neither.
bool ParseSvgSize(const std::string& svgText, Vec2& out);

template <>
struct FieldCodec<SpriteRef> {
    static bool Read(const Json& j, SpriteRef& out, LoadContext&, std::string& err);
    static void Copy(const SpriteRef& s, SpriteRef& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<FontRef> {
    static bool Read(const Json& j, FontRef& out, LoadContext&, std::string& err);
    static void Copy(const FontRef& s, FontRef& d, CloneContext&) { d = s; }
};

}  // namespace eng
