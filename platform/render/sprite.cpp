/*
 * Turns a JSON list of shapes, or a picture file, into the mesh and textures of a sprite. JSON is
 * read into plain description structs, those are range-checked, and tessellation starts only if no
 * error was recorded; a picture skips these steps and becomes one textured quad. A failure comes
 * back as a null result with an error string, and the faults found in one description are joined
 * into a single message. Text shapes and pictures register textures, whose ids the sprite keeps
 * and its destructor releases.
 */
#include "platform/render/sprite.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL.h>

#include "platform/assets/assets.h"
#include "platform/backend/media_libs.h"
#include "platform/render/textures.h"
#include "platform/text/text_rasterizer.h"

namespace platform {
namespace {

// Every member any shape may carry; which ones a shape needs depends on its type (checked after reading).
struct ShapeDesc {
  std::string type;
  Vec2 center;
  float radius = 0;
  Color fill = Color::White();
  Color outline = Color::Clear();
  float outlineWidth = 0;
  std::vector<Vec2> points;
  float width = 1;
  Color color = Color::White();
  bool closed = false;
  Vec2 position;
  Vec2 size;
  float cornerRadius = 0;
  std::string text;
  float fontSize = 32;
  bool bold = false;

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("center", center);
    v("radius", radius);
    v("fill", fill);
    v("outline", outline);
    v("outlineWidth", outlineWidth);
    v("points", points);
    v("width", width);
    v("color", color);
    v("closed", closed);
    v("position", position);
    v("size", size);
    v("cornerRadius", cornerRadius);
    v("text", text);
    v("fontSize", fontSize);
    v("bold", bold);
  }
};

struct SpriteDesc {
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  std::vector<ShapeDesc> shapes;

  template <class V>
  void Fields(V& v) {
    v("size", size);
    v("pivot", pivot);
    v("pixelsPerUnit", pixelsPerUnit);
    v("shapes", shapes);
  }
};

bool Finite(float f) {
  return std::isfinite(f);
}

// Far beyond any picture a game draws (the design frame is 720 x 1334), and small enough that tessellating the
// largest shape stays cheap: a circle's segment count and a text's raster grow with its size.
constexpr float kMaxSpritePixels = 8192;

// NaN and infinity fail along with zero and negatives; 8192 itself passes.
bool InRange(float f) {
  return Finite(f) && f > 0 && f <= kMaxSpritePixels;
}

// Looks for the member in the JSON itself, because the struct's default cannot tell an absent
// member from a given one. A missing member gets one error, not a second for its bad default. The
// Push and Pop must balance, or later errors would carry the wrong path.
void Require(ReadContext& ctx, const Json& shape, std::string_view member, bool ok, std::string_view message) {
  ctx.Push(member);
  if (!shape.contains(member))
    ctx.Error("missing; " + std::string(message));
  else if (!ok)
    ctx.Error(message);
  ctx.Pop();
}

// Both defaults mean no outline (clear colour, width 0), so a shape must give a visible colour and
// a width before outline triangles are added.
bool HasOutline(const ShapeDesc& s) {
  return s.outline.a > 0 && s.outlineWidth > 0;
}

// Appends to the mesh in list order, fill before outline. It does no range checks of its own and
// relies on Validate having passed the description.
void Tessellate(const ShapeDesc& s, Mesh& mesh, std::vector<TextureId>& textures) {
  if (s.type == "circle") {
    AddCircle(mesh, s.center, s.radius, s.fill);
    // The outline straddles the edge, half inside and half outside: radius 50 with outlineWidth 4
    // gives a ring from 48 to 52.
    if (HasOutline(s)) AddRing(mesh, s.center, s.radius - s.outlineWidth / 2, s.radius + s.outlineWidth / 2, s.outline);
  } else if (s.type == "polygon") {
    AddPolygon(mesh, s.points.data(), s.points.size(), s.fill);
    if (HasOutline(s)) AddPolyline(mesh, s.points.data(), s.points.size(), true, s.outlineWidth, s.outline);
  } else if (s.type == "polyline" || s.type == "line") {
    AddPolyline(mesh, s.points.data(), s.points.size(), s.closed, s.width, s.color);
  } else if (s.type == "rect") {
    AddRect(mesh, s.position, s.size, s.cornerRadius, s.fill);
    if (HasOutline(s)) AddRectOutline(mesh, s.position, s.size, s.cornerRadius, s.outlineWidth, s.outline);
  } else if (s.type == "text") {
    TextStyle style;
    style.fontSize = s.fontSize;
    style.bold = s.bold;
    style.language = TextLanguage::Other;  // baked into the sprite once: the same whatever language is chosen
    Image img = TextRasterizer::Render(s.text, style);
    if (img.Empty()) return;
    const Vec2 half{static_cast<float>(img.width) / 2, static_cast<float>(img.height) / 2};
    const TextureId tex = Textures::Register(std::move(img));
    if (tex == 0) return;
    // Recorded as soon as it is registered, so the sprite's destructor releases it.
    textures.push_back(tex);
    const uint32_t base = mesh.BeginPart(tex);
    (void)base;
    // The position is the centre of the text: a 40 x 20 raster at (100, 50) covers (80, 40) to
    // (120, 60).
    const Vec2 tl = s.position - half, br = s.position + half;
    const uint32_t a = mesh.AddVertex(tl, s.color, {0, 0});
    const uint32_t b = mesh.AddVertex({br.x, tl.y}, s.color, {1, 0});
    const uint32_t c = mesh.AddVertex(br, s.color, {1, 1});
    const uint32_t d = mesh.AddVertex({tl.x, br.y}, s.color, {0, 1});
    mesh.AddTriangle(a, b, c);
    mesh.AddTriangle(a, c, d);
  }
}

// Checks what each shape type needs; faults are recorded at their JSON path.
void Validate(const Json& j, const SpriteDesc& d, ReadContext& ctx) {
  ctx.Push("size");
  if (!j.contains("size"))
    ctx.Error("missing; a sprite declares its size in pixels");
  else if (!(InRange(d.size.x) && InRange(d.size.y)))
    ctx.Error("expected a width and height above 0 and at most 8192 pixels");
  ctx.Pop();
  // Written as a negated comparison so that NaN fails too. SetLayout divides by this value, so
  // zero must not get through. Leaving the member out is fine, since the default is 100.
  if (!(d.pixelsPerUnit > 0) || !Finite(d.pixelsPerUnit)) {
    ctx.Push("pixelsPerUnit");
    ctx.Error("expected a number above 0");
    ctx.Pop();
  }
  if (!j.contains("shapes")) {
    ctx.Push("shapes");
    ctx.Error("missing; expected an array of shapes");
    ctx.Pop();
    return;
  }
  const Json& shapes = j["shapes"];
  if (!shapes.is_array()) return;  // reported by the reader
  ctx.Push("shapes");
  // Walks the parsed structs and their JSON side by side, stopping at the shorter, so neither
  // index can run past its end.
  for (std::size_t i = 0; i < d.shapes.size() && i < shapes.size(); ++i) {
    const ShapeDesc& s = d.shapes[i];
    const Json& sj = shapes[i];
    if (!sj.is_object()) continue;
    ctx.PushIndex(i);
    if (s.type == "circle") {
      Require(ctx, sj, "radius", InRange(s.radius), "a circle needs a radius above 0 and at most 8192 pixels");
    } else if (s.type == "polygon") {
      Require(ctx, sj, "points", s.points.size() >= 3, "a polygon needs at least 3 points");
    } else if (s.type == "polyline" || s.type == "line") {
      Require(ctx, sj, "points", s.points.size() >= 2, "a line needs at least 2 points");
      // The width may be omitted (it defaults to 1), so just its value is checked, not its
      // presence.
      if (!InRange(s.width)) {
        ctx.Push("width");
        ctx.Error("expected a width above 0 and at most 8192 pixels");
        ctx.Pop();
      }
    } else if (s.type == "rect") {
      Require(ctx, sj, "size", InRange(s.size.x) && InRange(s.size.y),
              "a rect needs a width and height above 0 and at most 8192 pixels");
    } else if (s.type == "text") {
      // Passing true makes this a test of presence alone: an empty string is accepted.
      Require(ctx, sj, "text", true, "a text shape needs its string");
      if (!(s.fontSize > 0) || s.fontSize > 1024) {
        ctx.Push("fontSize");
        ctx.Error("expected a size above 0 and at most 1024");
        ctx.Pop();
      }
    } else {
      ctx.Push("type");
      // A shape without a type also ends up in this branch, its type string being empty, and gets
      // its own message.
      ctx.Error(sj.contains("type") ? "unknown shape \"" + s.type + "\" (circle, polygon, polyline, line, rect, text)"
                                    : "missing; expected circle, polygon, polyline, line, rect or text");
      ctx.Pop();
    }
    ctx.Pop();
  }
  ctx.Pop();
}

std::string JoinErrors(const ReadContext& ctx) {
  std::string out;
  for (const auto& e : ctx.Errors()) out += (out.empty() ? "" : "; ") + e;
  return out;
}

// Chooses by the file name's ending: exactly ".png" in lower case is decoded as a picture, and
// everything else is read as JSON text.
std::unique_ptr<Asset> LoadSpriteFile(const std::filesystem::path& file, std::string& error) {
  const std::string name = file.filename().string();
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
    std::string why;
    const media::ImageApi* pictures = media::Images(&why);
    if (!pictures) {
      error = "cannot be read: " + why;
      return nullptr;
    }
    SDL_Surface* raw = pictures->Load(file.string().c_str());
    if (!raw) {
      error = std::string("is not a readable picture: ") + IMG_GetError();
      return nullptr;
    }
    // RGBA32 names a byte order (R, G, B, A in memory) whatever the machine's endianness, which is
    // the layout copied below. The conversion makes a new surface, so the loaded one is freed at
    // once, whether or not it succeeded.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) {
      error = std::string("cannot be converted to RGBA: ") + SDL_GetError();
      return nullptr;
    }
    Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4: a 3 pixel row holds 12
    // bytes of pixels but may be padded to 16.
    for (int y = 0; y < img.height; ++y)
      std::memcpy(img.Pixel(0, y),
                  static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                  static_cast<std::size_t>(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return Sprite::FromImage(std::move(img), error);
  }
  std::string text;
  if (!Assets::ReadFile(file, text, error)) return nullptr;
  return Sprite::FromJsonText(text, error);
}

// Registration runs as a side effect of initialising this constant at program start; the value
// itself carries no meaning.
const bool kKind = [] {
  Assets::RegisterKind(typeid(Sprite), {".sprite.json", ".png"}, LoadSpriteFile);
  return true;
}();

}  // namespace

Sprite::~Sprite() {
  for (TextureId t : _textures) Textures::Release(t);
}

std::unique_ptr<Sprite> Sprite::FromJsonText(std::string_view text, std::string& error) {
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::exception& e) {
    error = std::string("is not valid JSON: ") + e.what();
    return nullptr;
  }
  return FromJson(j, error);
}

// Structural errors from the reader and range errors from Validate collect in one context, so a
// single attempt reports both. Nothing is tessellated and no texture registered until that context
// is clean.
std::unique_ptr<Sprite> Sprite::FromJson(const Json& j, std::string& error,
                                         std::initializer_list<std::string_view> alsoAllowed) {
  ReadContext ctx("");
  SpriteDesc desc;
  if (!j.is_object()) {
    ctx.Error("expected an object with \"size\" and \"shapes\"");
  } else {
    JsonFieldReader reader{j, ctx, {}};
    VisitFields(desc, reader);
    reader.CheckUnknown(alsoAllowed);
    Validate(j, desc, ctx);
  }
  if (!ctx.Ok()) {
    error = JoinErrors(ctx);
    return nullptr;
  }
  auto sprite = std::make_unique<Sprite>();
  sprite->SetLayout(desc.size, desc.pivot, desc.pixelsPerUnit);
  // Texture ids go straight into the sprite's own list, so ownership is never held outside it.
  for (const ShapeDesc& s : desc.shapes) Tessellate(s, sprite->_mesh, sprite->_textures);
  return sprite;
}

std::unique_ptr<Sprite> Sprite::FromImage(Image image, std::string& error) {
  if (image.Empty()) {
    error = "the picture is empty";
    return nullptr;
  }
  auto sprite = std::make_unique<Sprite>();
  // Taken before the image is moved into the registry below.
  const Vec2 size{static_cast<float>(image.width), static_cast<float>(image.height)};
  // Passes the sprite's own defaults back in: a centred pivot and 100 pixels per unit, so a 200
  // pixel wide picture spans 2 world units.
  sprite->SetLayout(size, sprite->_pivot, sprite->_pixelsPerUnit);
  const TextureId tex = Textures::Register(std::move(image));
  if (tex == 0) {
    error = "the picture could not be registered as a texture";
    return nullptr;
  }
  sprite->_textures.push_back(tex);
  Mesh& m = sprite->_mesh;
  m.BeginPart(tex);
  const Color w = Color::White();
  // The corners run clockwise from the top left in y-down sprite pixels, with texture coordinates
  // from 0 to 1 over the whole picture. The two triangles share the diagonal a-c.
  const uint32_t a = m.AddVertex({0, 0}, w, {0, 0});
  const uint32_t b = m.AddVertex({size.x, 0}, w, {1, 0});
  const uint32_t c = m.AddVertex(size, w, {1, 1});
  const uint32_t d = m.AddVertex({0, size.y}, w, {0, 1});
  m.AddTriangle(a, b, c);
  m.AddTriangle(a, c, d);
  return sprite;
}

}  // namespace platform
