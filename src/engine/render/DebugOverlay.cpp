/*
 * Draws debug shapes and a text panel over the frame, using one shared State that the setters and
 * ReportFrameTime write to. On each visible draw the provider refills the list, its world shapes
 * become screen-space quads sent in one batch, and the panel background and its text follow on
 * top. While hidden, DrawOverlay returns before calling the provider, but frame times go on being
 * averaged.
 */
#include "engine/render/DebugOverlay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/Graphic.h"
#include "engine/render/RenderBackend.h"

namespace eng::debug {

namespace {

struct State {
    Provider provider;
    bool visible = false;
    double frameMs = 0;
    // Running averages; zero or less means that no sample has arrived yet.
    double smoothMs = 0;
    double smoothInterval = 0;
    DrawList list;
    std::string text;  ///< refreshed four times a second so its texture is reused in between
    // Starts above the refresh limit so that the first draw builds the text.
    int sinceText = 1000;
    std::vector<Vertex> verts;
    std::vector<int> idx;
};

State& S() {
    static State s;
    return s;
}

// A screen-space line as a quad of `width` pixels.
void Line(std::vector<Vertex>& v, std::vector<int>& idx, Vec2 a, Vec2 b, float width,
          const Color& c) {
    Vec2 d = b - a;
    float len = d.Length();
    // A line of no length gets a horizontal direction, which avoids dividing by zero below.
    if (len < 1e-3f) d = {1, 0}, len = 1;
    // Half the width, at right angles to the line: from (0, 0) to (10, 0) with width 4, n is (0,
    // 2) and the quad covers y from -2 to 2.
    Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
    int base = int(v.size());
    for (Vec2 p : {a + n, b + n, b - n, a - n}) v.push_back(DrawContext::MakeVertex(p, {}, c));
    // Indices are offset by the vertices already present, so many lines can share one buffer and
    // one draw call.
    for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
}

}  // namespace

void SetProvider(Provider provider) {
    S().provider = std::move(provider);
}
void SetVisible(bool visible) {
    S().visible = visible;
}
bool Visible() {
    return S().visible;
}
void Toggle() {
    S().visible = !S().visible;
    log::Info(S().visible ? "debug overlay on" : "debug overlay off");
}
void ReportFrameTime(double workMs, double intervalMs) {
    State& s = S();
    s.frameMs = workMs;
    // The first sample seeds the average; later ones count for a tenth. After 10 ms, a 20 ms frame
    // moves it to 11 ms.
    s.smoothMs = s.smoothMs <= 0 ? workMs : s.smoothMs * 0.9 + workMs * 0.1;
    s.smoothInterval =
        s.smoothInterval <= 0 ? intervalMs : s.smoothInterval * 0.9 + intervalMs * 0.1;
}
double FrameTimeMs() {
    return S().frameMs;
}
// The list stays filled until the next visible draw clears it, so hiding the overlay leaves the
// last contents in place.
const DrawList& LastList() {
    return S().list;
}

void DrawOverlay(RenderBackend& backend, const CameraView* world) {
    State& s = S();
    if (!s.visible) return;
    // Cleared before the provider runs, or shapes would pile up from frame to frame. It also
    // resets physicsStepMs to -1, which drops the physics line from the text unless the provider
    // sets a time.
    s.list.Clear();
    if (s.provider) s.provider(s.list);
    s.verts.clear();
    s.idx.clear();
    // Acts as the pixel unit for everything below: 2 at a height of 1080, and 1 at 540 or less.
    float px = std::max(1.0f, backend.Height() / 540.0f);  // a line stays visible on big screens
    if (world) {
        auto proj = [&](Vec2 p) {
            Vec2 out;
            world->Project({p.x, p.y, 0}, out);
            return out;
        };
        for (auto& seg : s.list.segments)
            Line(s.verts, s.idx, proj(seg.a), proj(seg.b), 2 * px, seg.color);
        for (auto& c : s.list.circles) {
            const int n = 24;
            for (int i = 0; i < n; ++i) {
                // 24 chords approximate the circle, the last one ending at 2π to close it. Both
                // ends are projected separately, so the outline follows the camera's scale.
                float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
                Vec2 p0 = c.center + Vec2{std::cos(a0), std::sin(a0)} * c.radius;
                Vec2 p1 = c.center + Vec2{std::cos(a1), std::sin(a1)} * c.radius;
                Line(s.verts, s.idx, proj(p0), proj(p1), 2 * px, c.color);
            }
        }
        for (auto& p : s.list.points) {
            Vec2 q = proj(p.position);
            // A line as thick as it is long makes a square marker, 12 x 12 pixels when px is 2.
            Line(s.verts, s.idx, q - Vec2{3 * px, 0}, q + Vec2{3 * px, 0}, 6 * px, p.color);
        }
        if (!s.verts.empty())
            backend.DrawTriangles({}, s.verts.data(), int(s.verts.size()), s.idx.data(),
                                  int(s.idx.size()));
    }

    // The text panel, top left.
    if (++s.sinceText >= 15 || s.text.empty()) {
        // Rebuilt every 15th draw, a quarter of a second at 60 fps. The figures in between are up
        // to 14 draws old, but the unchanged string lets the text texture be reused.
        s.sinceText = 0;
        char buf[160];
        std::snprintf(buf, sizeof buf, "frame %.2f ms, %.0f fps", s.smoothMs,
                      s.smoothInterval > 0 ? 1000.0 / s.smoothInterval : 0.0);
        s.text = buf;
        if (s.list.physicsStepMs >= 0) {
            std::snprintf(buf, sizeof buf, "\nphysics step %.3f ms", s.list.physicsStepMs);
            s.text += buf;
        }
        const RenderStats& st = backend.Stats();
        std::snprintf(buf, sizeof buf, "\ndraw calls %d, triangles %d, textures %d", st.drawCalls,
                      st.triangles, st.textures);
        s.text += buf;
        for (auto& l : s.list.lines) s.text += "\n" + l;
    }
    auto font = Font::Regular();
    // The shapes have already been submitted, so a missing font costs only the panel.
    if (!font) return;
    TextRequest req;
    req.font = font.get();
    req.pixelSize = int(14 * px);
    req.text = s.text;
    TextTexture t = backend.Text(req);
    if (!t.fill) return;
    float x = 8 * px, y = 8 * px, pad = 6 * px;
    // The buffers must be emptied here, because the panel's draw call passes fixed counts of 4
    // vertices and 6 indices that start at zero.
    s.verts.clear();
    s.idx.clear();
    // The background is one thick horizontal line through the middle of the text. A text height of
    // 40 with a pad of 6 gives a thickness of 52, which leaves 6 pixels above and below.
    Line(s.verts, s.idx, {x - pad, y + t.height * 0.5f}, {x + t.width + pad, y + t.height * 0.5f},
         t.height + 2 * pad, Color{0.06f, 0.08f, 0.11f, 0.72f});
    backend.DrawTriangles({}, s.verts.data(), 4, s.idx.data(), 6);
    // The quad has exactly the texture's pixel size, with (0, 0) at the top left. It is drawn
    // after the background so that the text lies on top.
    Vertex q[4] = {DrawContext::MakeVertex({x, y}, {0, 0}, Color::White()),
                   DrawContext::MakeVertex({x + t.width, y}, {1, 0}, Color::White()),
                   DrawContext::MakeVertex({x + t.width, y + t.height}, {1, 1}, Color::White()),
                   DrawContext::MakeVertex({x, y + t.height}, {0, 1}, Color::White())};
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    backend.DrawTriangles(t.fill, q, 4, kIdx, 6);
}

}  // namespace eng::debug
