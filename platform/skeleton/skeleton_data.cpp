/*
 * Turns skeleton JSON into a SkeletonData and answers lookups on it. FromJsonText parses the text
 * and hands it to a SkeletonReader, which reads bones, slots, skins and animations in that order
 * because the later sections refer to earlier ones by name and store indexes. Faults are collected
 * in a ReadContext with their JSON path while reading goes on where it can, and a single fault
 * makes the whole load fail. A static initializer registers the loader with Assets. The Find
 * methods search linearly and give the first match, or -1 or nullptr.
 */
#include "platform/skeleton/skeleton_data.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/assets/assets.h"
#include "platform/json/json_fast.h"
#include "platform/render/draw_list.h"

namespace platform {

// [SECTION] reading

namespace {

// These lists decide which members are accepted: a member that is read but not listed here is
// still reported as an unknown field.
const std::initializer_list<std::string_view> kTopMembers = {"bones", "slots", "skins", "animations"};
const std::initializer_list<std::string_view> kBoneMembers = {"name",     "parent", "x",     "y",
                                                              "rotation", "scaleX", "scaleY"};
const std::initializer_list<std::string_view> kSlotMembers = {"name", "bone", "attachment", "color"};
// Sprite::FromJson gets this list too, so that it passes over the placement when the attachment
// object doubles as the sprite's description.
const std::initializer_list<std::string_view> kPlacementMembers = {"x", "y", "rotation", "scaleX", "scaleY", "sprite"};
// Besides accepting members, this list defines when two inline sprites are the same, so a sprite
// member that affects drawing must be in it for SameInlineSprite to notice a difference.
const std::initializer_list<std::string_view> kInlineSpriteMembers = {"size", "pivot", "pixelsPerUnit", "shapes"};

// Pushes one segment of the JSON path for the lifetime of the scope.
class PathScope {
 public:
  PathScope(ReadContext& ctx, std::string_view segment) : _ctx(ctx) { _ctx.Push(segment); }
  PathScope(ReadContext& ctx, std::size_t index) : _ctx(ctx) { _ctx.PushIndex(index); }
  // Popping in the destructor keeps the path balanced through the many early returns and continues
  // in the reader.
  ~PathScope() { _ctx.Pop(); }
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;

 private:
  ReadContext& _ctx;
};

bool Contains(std::initializer_list<std::string_view> list, std::string_view s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Equal values of the same JSON types (1 and 1.0 differ), so that what reads one reads the other alike.
bool SameJson(const Json& a, const Json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!SameJson(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    // The sizes are equal, so y cannot run past its end. Members are compared pairwise in
    // iteration order; a mismatch costs no more than building the sprite a second time.
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
      if (x.key() != y.key() || !SameJson(*x, *y)) return false;
    return true;
  }
  return a == b;
}

// Whether two attachments draw the same inline sprite: the same sprite members, whatever their placements.
bool SameInlineSprite(const Json& a, const Json& b) {
  for (std::string_view member : kInlineSpriteMembers) {
    auto x = a.find(member), y = b.find(member);
    // A member given on one side alone counts as a difference, even if its value would equal the
    // default.
    if ((x == a.end()) != (y == b.end())) return false;
    if (x != a.end() && !SameJson(*x, *y)) return false;
  }
  return true;
}

// Scales, then rotates, then moves, matching the local matrix in Skeleton::UpdateWorldTransform.
// With 90 degrees, sx 2 and x 5, y 0, the point (1, 0) goes to (0, 2) and ends at (5, 2).
Affine2D Placement(float x, float y, float degrees, float sx, float sy) {
  const float r = degrees * mathf::kDeg2Rad, c = std::cos(r), s = std::sin(r);
  Affine2D m;
  m.a = c * sx;
  m.b = s * sx;
  m.c = -s * sy;
  m.d = c * sy;
  m.tx = x;
  m.ty = y;
  return m;
}

}  // namespace

// Reads one document into `d`; meant for a single Read call, since its scratch lists run parallel
// to the data being filled. Methods report into `ctx` and return false, nullptr or a partly filled
// item, so that further faults can still be found in the same pass.
struct SkeletonReader {
  ReadContext& ctx;
  SkeletonData& d;

  // Puts `member` on the path for this one message, which also lets a missing member be reported
  // at the place where it belongs.
  void Error(std::string_view member, std::string_view message) {
    PathScope scope(ctx, member);
    ctx.Error(message);
  }

  bool ExpectObject(const Json& j, std::string_view what) {
    if (j.is_object()) return true;
    ctx.Error("expected " + std::string(what));
    return false;
  }

  // Unknown members are reported but do not stop the known ones from being read.
  void CheckMembers(const Json& obj, std::initializer_list<std::string_view> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it)
      if (!Contains(allowed, it.key())) Error(it.key(), "unknown field");
  }

  template <class T>
  void Optional(const Json& obj, std::string_view key, T& out) {
    // An absent member leaves `out` as the caller set it, so defaults are whatever the variable
    // held before.
    auto it = obj.find(key);
    if (it == obj.end()) return;
    PathScope scope(ctx, key);
    ReadValue(out, *it, ctx);
  }

  // A required non-empty name.
  bool Name(const Json& obj, std::string_view key, std::string& out, std::string_view what) {
    if (!obj.contains(key)) {
      Error(key, "missing; " + std::string(what));
      return false;
    }
    // Optional returns nothing, so a grown error count is how a refused value is noticed. The same
    // test is used for key times and durations.
    const std::size_t before = ctx.Errors().size();
    Optional(obj, key, out);
    if (ctx.Errors().size() != before) return false;
    if (out.empty()) {
      Error(key, "expected a name, not an empty string");
      return false;
    }
    return true;
  }

  // [SECTION] bones

  void ReadBones(const Json& root) {
    auto it = root.find("bones");
    if (it == root.end() || !it->is_array() || it->empty()) {
      Error("bones",
            it == root.end() ? "missing; a figure needs at least one bone" : "expected an array of at least one bone");
      return;
    }
    PathScope scope(ctx, "bones");
    const Json& bones = *it;
    // Parents are kept as names until every bone is read, because a bone may name a parent that
    // comes later in the array.
    std::vector<std::string> parents(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
      PathScope at(ctx, i);
      BoneData bone;
      if (ExpectObject(bones[i], "a bone object with a \"name\"")) {
        const Json& b = bones[i];
        CheckMembers(b, kBoneMembers);
        // The bone is not in d._bones yet, so a match here is an earlier bone with the same name.
        if (Name(b, "name", bone.name, "every bone has a name") && d.FindBone(bone.name) >= 0)
          Error("name", "a bone named \"" + bone.name + "\" comes earlier");
        // A null parent is the same as none: the name stays empty and the bone remains a root.
        if (b.contains("parent") && !b["parent"].is_null()) Optional(b, "parent", parents[i]);
        Optional(b, "x", bone.x);
        Optional(b, "y", bone.y);
        Optional(b, "rotation", bone.rotation);
        Optional(b, "scaleX", bone.scaleX);
        Optional(b, "scaleY", bone.scaleY);
      }
      // Added even when faulty, so that index i means the same bone in the JSON array, in
      // `parents` and in d._bones.
      d._bones.push_back(std::move(bone));
    }
    for (std::size_t i = 0; i < bones.size(); ++i) {
      if (parents[i].empty()) continue;
      const int p = d.FindBone(parents[i]);
      if (p < 0) {
        PathScope at(ctx, i);
        Error("parent", "no bone named \"" + parents[i] + "\"");
      }
      // For an unknown parent this stores -1, which lets the walk in CheckCycles end there as at a
      // root.
      d._bones[i].parent = p;
    }
    CheckCycles(bones.size());
  }

  // Each cycle is reported once, at the bone where the walk first came back to itself.
  void CheckCycles(std::size_t count) {
    // Walks from each bone up through its parents, stopping at a root or at a bone already seen. A
    // bone joins one walk at most, so the steps taken grow linearly with the bone count.
    std::vector<int> state(count, 0);  // 0 unseen, 1 on the current walk, 2 done
    std::vector<int> depth(count, 0);
    bool cyclic = false;
    for (std::size_t start = 0; start < count; ++start) {
      std::vector<int> walk;
      int b = static_cast<int>(start);
      while (b >= 0 && state[static_cast<std::size_t>(b)] == 0) {
        state[static_cast<std::size_t>(b)] = 1;
        walk.push_back(b);
        b = d._bones[static_cast<std::size_t>(b)].parent;
      }
      // Stopping on a bone of the present walk means a cycle; stopping on a finished one just
      // joins a known branch.
      if (b >= 0 && state[static_cast<std::size_t>(b)] == 1) {
        cyclic = true;
        std::string chain;
        // Bones before `from` lead into the cycle without being part of it. If A's parent is B,
        // B's is C and C's is B, the walk is A, B, C, the chain reads B -> C -> B, and the fault
        // is placed at C.
        const auto from = std::find(walk.begin(), walk.end(), b);
        for (auto w = from; w != walk.end(); ++w)
          chain += "\"" + d._bones[static_cast<std::size_t>(*w)].name + "\" -> ";
        chain += "\"" + d._bones[static_cast<std::size_t>(b)].name + "\"";
        PathScope at(ctx, static_cast<std::size_t>(walk.back()));
        Error("parent", "the bones " + chain + " form a cycle; a bone cannot be its own ancestor");
      }
      // Depths of the walk, from the top down (a cyclic walk gets arbitrary depths; the load fails anyway).
      int base = b >= 0 && state[static_cast<std::size_t>(b)] == 2 ? depth[static_cast<std::size_t>(b)] + 1 : 0;
      // Goes from the topmost bone back to the start. For A under B under root C the depths are C
      // 0, B 1, A 2; a later walk from D under B stops at B and starts from base 2.
      for (auto w = walk.rbegin(); w != walk.rend(); ++w) {
        depth[static_cast<std::size_t>(*w)] = base++;
        state[static_cast<std::size_t>(*w)] = 2;
      }
    }
    if (cyclic) return;
    d._updateOrder.resize(count);
    for (std::size_t i = 0; i < count; ++i) d._updateOrder[i] = static_cast<int>(i);
    // Sorting by depth puts every parent before its children, which UpdateWorldTransform depends
    // on; the stable sort keeps file order within one depth. Depths 2, 1, 0 for bones 0, 1, 2 give
    // the order 2, 1, 0.
    std::stable_sort(d._updateOrder.begin(), d._updateOrder.end(), [&](int x, int y) {
      return depth[static_cast<std::size_t>(x)] < depth[static_cast<std::size_t>(y)];
    });
  }

  // [SECTION] slots

  std::vector<std::string> setupNames;  // per slot, resolved once the skins are read

  void ReadSlots(const Json& root) {
    auto it = root.find("slots");
    if (it == root.end()) return;
    PathScope scope(ctx, "slots");
    if (!it->is_array()) {
      ctx.Error("expected an array of slots, back to front");
      return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
      PathScope at(ctx, i);
      SlotData slot;
      std::string setup;
      const Json& s = (*it)[i];
      if (ExpectObject(s, "a slot object with a \"name\" and a \"bone\"")) {
        CheckMembers(s, kSlotMembers);
        if (Name(s, "name", slot.name, "every slot has a name") && d.FindSlot(slot.name) >= 0)
          Error("name", "a slot named \"" + slot.name + "\" comes earlier");
        std::string bone;
        if (Name(s, "bone", bone, "a slot sits on a bone")) {
          slot.bone = d.FindBone(bone);
          if (slot.bone < 0) Error("bone", "no bone named \"" + bone + "\"");
        }
        // Kept as a name for now: the slot's attachment names are not known until the skins are
        // read.
        if (s.contains("attachment") && !s["attachment"].is_null()) Optional(s, "attachment", setup);
        Optional(s, "color", slot.color);
      }
      // Both lists grow together, even for a faulty slot, because ReadSkins pairs them by index
      // and reports faults under that index.
      d._slots.push_back(std::move(slot));
      setupNames.push_back(std::move(setup));
    }
  }

  // [SECTION] skins

  struct PendingPart {
    // Indexes of the part's skin in d._skins, of its slot, and of its name in that slot's
    // attachmentNames. Parts wait here, owned by the reader, because a later skin may still add
    // names and so widen the tables.
    std::size_t skin;
    int slot, attachment;
    std::unique_ptr<Attachment> part;
  };
  std::vector<PendingPart> pending;

  // Numbers attachment names per slot, across all skins: if one skin gives "open" and another
  // "shut" and "open", "open" is 0 in both and "shut" is 1. `add` is true just while skins are
  // read; otherwise an unknown name gives -1.
  int AttachmentIndex(SlotData& slot, const std::string& name, bool add) {
    auto& names = slot.attachmentNames;
    const auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    if (!add) return -1;
    names.push_back(name);
    return static_cast<int>(names.size()) - 1;
  }

  // Records each fault of an inline sprite at its own path under the attachment's.
  void ReportSpriteErrors(const std::string& error) {
    // Splits a joined error text back into its faults. "/shapes/0: bad; /size: missing" becomes
    // "bad" under shapes/0 and "missing" under size.
    std::size_t start = 0;
    while (start < error.size()) {
      // Searching for "; /" instead of "; " keeps a message whole when it contains a semicolon of
      // its own.
      std::size_t end = error.find("; /", start);
      if (end == std::string::npos) end = error.size();
      const std::string segment = error.substr(start, end - start);
      const std::size_t colon = segment.find(": ");
      if (segment.starts_with("/") && colon != std::string::npos) {
        std::vector<std::string> parts;
        std::stringstream path(segment.substr(1, colon - 1));
        for (std::string part; std::getline(path, part, '/');)
          if (!part.empty()) parts.push_back(part);
        for (const auto& p : parts) ctx.Push(p);
        ctx.Error(segment.substr(colon + 2));
        // Takes off exactly what was pushed, so the next segment starts from the attachment's path
        // again.
        for (std::size_t k = 0; k < parts.size(); ++k) ctx.Pop();
      } else {
        // Text without a leading path is recorded unsplit at the attachment itself.
        ctx.Error(segment);
      }
      start = end + 2;  // past "; ", onto the "/"
    }
  }

  // Inline sprites built so far, with the attachment that describes each.
  std::vector<std::pair<const Json*, std::shared_ptr<Sprite>>> inlineSprites;

  // Builds one attachment, from a sprite asset or an inline sprite, with the matrix that places it
  // on its bone. Gives nullptr after reporting when there is nothing to draw; an unknown or
  // malformed placement member is reported but does not stop the sprite from being checked.
  std::unique_ptr<Attachment> ReadAttachment(const Json& a, const std::string& name) {
    if (!ExpectObject(a, "an attachment object: a placement and a \"sprite\" or inline \"shapes\"")) return nullptr;
    auto part = std::make_unique<Attachment>();
    part->name = name;
    float x = 0, y = 0, rotation = 0, sx = 1, sy = 1;
    Optional(a, "x", x);
    Optional(a, "y", y);
    Optional(a, "rotation", rotation);
    Optional(a, "scaleX", sx);
    Optional(a, "scaleY", sy);
    bool drawsInline = false, unknown = false;
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (Contains(kPlacementMembers, it.key())) continue;
      if (Contains(kInlineSpriteMembers, it.key())) {
        drawsInline = true;
      } else {
        Error(it.key(), "unknown field (an attachment has x, y, rotation, scaleX, scaleY, and a sprite or shapes)");
        unknown = true;
      }
    }
    if (a.contains("sprite")) {
      PathScope scope(ctx, "sprite");
      if (drawsInline) {
        ctx.Error("an attachment names a sprite or draws inline shapes, not both");
        return nullptr;
      }
      if (!a["sprite"].is_string()) {
        ctx.Error("expected the path of a sprite asset");
        return nullptr;
      }
      std::string error;
      // A failed load and an asset of another type both end as nullptr. `owned` stays empty on
      // this branch, as the attachment does not hold the asset itself.
      part->sprite =
          dynamic_cast<const Sprite*>(Assets::LoadAsset(typeid(Sprite), a["sprite"].get<std::string>(), &error));
      if (!part->sprite) {
        ctx.Error(error);
        return nullptr;
      }
    } else {
      std::string error;
      if (!unknown) {
        // Skins often repeat a part at another place: its sprite is built once.
        for (const auto& [source, sprite] : inlineSprites)
          if (SameInlineSprite(*source, a)) {
            // Shared ownership lets several attachments use one sprite while each keeps its own
            // toBone.
            part->owned = sprite;
            break;
          }
        if (!part->owned) {
          // The attachment itself is the sprite's description, its placement members aside: no copy.
          part->owned = Sprite::FromJson(a, error, kPlacementMembers);
          // The stored pointer refers to the JSON document, which FromJsonText keeps alive until
          // the reader is gone.
          if (part->owned) inlineSprites.emplace_back(&a, part->owned);
        }
      } else {
        // Only the sprite's own members, so its errors come on top of the unknown fields rather than repeat them.
        Json inlineSprite = Json::object();
        for (auto it = a.begin(); it != a.end(); ++it)
          if (Contains(kInlineSpriteMembers, it.key())) inlineSprite[it.key()] = *it;
        part->owned = Sprite::FromJson(inlineSprite, error);
      }
      if (!part->owned) {
        ReportSpriteErrors(error);
        return nullptr;
      }
      // Users of an attachment can read `sprite` without caring whether it came from Assets or was
      // built inline.
      part->sprite = part->owned.get();
    }
    Affine2D toFigurePx;
    toFigurePx.a = toFigurePx.d = kPixelsPerUnit;
    // From right to left: sprite space to local units, local units to figure pixels, then the
    // placement on the bone. If kPixelsPerUnit is 100, a local point at 0.5 lies 50 px from the
    // attachment's origin before the placement applies.
    part->toBone = Placement(x, y, rotation, sx, sy) * toFigurePx * part->sprite->SpriteToLocal();
    return part;
  }

  void ReadSkins(const Json& root) {
    // The default skin is created first, even if the file has none, so it sits at index 0, where
    // ReadSkin puts parts of a skin named "default".
    auto def = std::make_unique<SkinData>();
    def->name = std::string(SkeletonData::kDefaultSkin);
    d._skins.push_back(std::move(def));
    auto it = root.find("skins");
    if (it != root.end()) {
      PathScope scope(ctx, "skins");
      if (ExpectObject(*it, "an object of skins by name (\"default\", \"01\", ...)"))
        for (auto skin = it->begin(); skin != it->end(); ++skin) ReadSkin(skin.key(), *skin);
    }
    // Tables sized now that every slot's attachment names are known.
    for (auto& skin : d._skins) {
      // Every skin gets a cell for each name of each slot, filled with nullptr where the skin
      // lacks the part; that empty cell is what makes Skeleton::AttachmentOf turn to the default
      // skin.
      skin->parts.resize(d._slots.size());
      for (std::size_t s = 0; s < d._slots.size(); ++s)
        skin->parts[s].assign(d._slots[s].attachmentNames.size(), nullptr);
    }
    for (auto& p : pending) {
      SkinData& skin = *d._skins[p.skin];
      // The raw pointer is taken before ownership moves on the next line; the Attachment itself
      // does not move, so the cell stays valid as long as the skin.
      skin.parts[static_cast<std::size_t>(p.slot)][static_cast<std::size_t>(p.attachment)] = p.part.get();
      skin.owned.push_back(std::move(p.part));
    }
    pending.clear();
    // Setup attachments must exist in some skin.
    PathScope scope(ctx, "slots");
    for (std::size_t s = 0; s < d._slots.size(); ++s) {
      if (setupNames[s].empty()) continue;
      // Looked up without adding, so a name that no skin supplied gives -1 and is reported at the
      // slot that asked for it.
      d._slots[s].attachment = AttachmentIndex(d._slots[s], setupNames[s], false);
      if (d._slots[s].attachment < 0) {
        PathScope at(ctx, s);
        Error("attachment", "no skin gives slot \"" + d._slots[s].name + "\" an attachment \"" + setupNames[s] + "\"");
      }
    }
  }

  void ReadSkin(const std::string& name, const Json& skin) {
    PathScope scope(ctx, name);
    std::size_t index = 0;
    // "default" fills the skin made in ReadSkins; other names append a new one, whose index the
    // pending parts remember.
    if (name != SkeletonData::kDefaultSkin) {
      auto s = std::make_unique<SkinData>();
      s->name = name;
      d._skins.push_back(std::move(s));
      index = d._skins.size() - 1;
    }
    if (!ExpectObject(skin, "an object of slots, each an object of attachments by name")) return;
    for (auto slotIt = skin.begin(); slotIt != skin.end(); ++slotIt) {
      PathScope slotScope(ctx, slotIt.key());
      const int slot = d.FindSlot(slotIt.key());
      if (slot < 0) {
        ctx.Error("no slot named \"" + slotIt.key() + "\"");
        continue;
      }
      if (!ExpectObject(*slotIt, "an object of attachments by name")) continue;
      for (auto partIt = slotIt->begin(); partIt != slotIt->end(); ++partIt) {
        PathScope partScope(ctx, partIt.key());
        if (partIt.key().empty()) {
          ctx.Error("expected an attachment name, not an empty string");
          continue;
        }
        auto part = ReadAttachment(*partIt, partIt.key());
        if (!part) continue;
        // The name is numbered after the part was read successfully, so a rejected attachment does
        // not leave a name without a drawable.
        const int attachment = AttachmentIndex(d._slots[static_cast<std::size_t>(slot)], partIt.key(), true);
        pending.push_back({index, slot, attachment, std::move(part)});
      }
    }
  }

  // [SECTION] animations

  float duration = 0;

  // Reads the common members of a key; false when the key is unusable.
  bool KeyTime(const Json& k, float& time, float previous, bool first) {
    if (!k.contains("time")) {
      Error("time", "missing; every key has a time in seconds");
      return false;
    }
    const std::size_t before = ctx.Errors().size();
    Optional(k, "time", time);
    if (ctx.Errors().size() != before) return false;
    // Compared with `duration` of the animation being read, which ReadAnimations sets before it
    // reads any timeline.
    if (time < 0 || time > duration) {
      Error("time", "outside the animation (0 to " + ShortNumber(duration) + " s)");
      return false;
    }
    // Equal times are refused too. Strictly rising times keep the divisor b.time - a.time in
    // Sample above zero and the keys sorted for its binary search.
    if (!first && !(time > previous)) {
      Error("time", "keys out of order: " + ShortNumber(time) + " s comes after " + ShortNumber(previous) +
                        " s; keys go in increasing time");
      return false;
    }
    return true;
  }

  static std::string ShortNumber(float v) {
    std::ostringstream s;
    // Stream formatting drops trailing zeros, so a message shows 0.5 where std::to_string would
    // give 0.500000.
    s << v;
    return s.str();
  }

  Curve ReadCurve(const Json& k) {
    std::string curve = "linear";
    Optional(k, "curve", curve);
    if (curve == "stepped") return Curve::Stepped;
    // After reporting, an unknown curve is treated as linear so that the rest of the key is still
    // checked.
    if (curve != "linear") Error("curve", "unknown curve \"" + curve + "\" (linear or stepped)");
    return Curve::Linear;
  }

  // Walks the keys of one timeline array, calling `read(key, time)` for each well-formed one.
  template <class F>
  void ForKeys(const Json& timeline, std::string_view member, F&& read) {
    PathScope scope(ctx, member);
    // An empty array is refused, since an empty key list in the loaded data means that the
    // property is not animated.
    if (!timeline.is_array() || timeline.empty()) {
      ctx.Error("expected an array of at least one key");
      return;
    }
    float previous = 0;
    for (std::size_t i = 0; i < timeline.size(); ++i) {
      PathScope at(ctx, i);
      if (!ExpectObject(timeline[i], "a key object with a \"time\"")) continue;
      float time = 0;
      if (!KeyTime(timeline[i], time, previous, i == 0)) continue;
      // Moves on for usable keys alone, so one bad key does not spoil those after it: in a 2 s
      // animation with times 0, 5, 1 the 5 is reported and 1 is compared with 0.
      previous = time;
      read(timeline[i], time);
    }
  }

  void ReadBoneTimelines(const Json& bones, AnimationData& anim) {
    PathScope scope(ctx, "bones");
    if (!ExpectObject(bones, "an object of bone timelines by bone name")) return;
    for (auto it = bones.begin(); it != bones.end(); ++it) {
      PathScope boneScope(ctx, it.key());
      BoneTimeline t;
      t.bone = d.FindBone(it.key());
      if (t.bone < 0) {
        ctx.Error("no bone named \"" + it.key() + "\"");
        continue;
      }
      if (!ExpectObject(*it, "an object with \"rotate\", \"translate\" or \"scale\" keys")) continue;
      CheckMembers(*it, {"rotate", "translate", "scale"});
      if (auto r = it->find("rotate"); r != it->end())
        ForKeys(*r, "rotate", [&](const Json& k, float time) {
          CheckMembers(k, {"time", "angle", "curve"});
          // `angle` is an offset from the setup rotation, so a key without one means the setup
          // rotation itself.
          FloatKey key{time, 0, ReadCurve(k)};
          Optional(k, "angle", key.value);
          t.rotate.push_back(key);
        });
      for (std::string_view member : {"translate", "scale"}) {
        auto v = it->find(member);
        if (v == it->end()) continue;
        // An axis left out must not change the bone: ApplyAnimation adds translation and
        // multiplies by scale, hence 0 and 1. A scale key with just x = 2 becomes (2, 1).
        const float neutral = member == "scale" ? 1.f : 0.f;
        auto& keys = member == "scale" ? t.scale : t.translate;
        ForKeys(*v, member, [&](const Json& k, float time) {
          CheckMembers(k, {"time", "x", "y", "curve"});
          Vec2Key key{time, {neutral, neutral}, ReadCurve(k)};
          Optional(k, "x", key.value.x);
          Optional(k, "y", key.value.y);
          keys.push_back(key);
        });
      }
      anim.bones.push_back(std::move(t));
    }
  }

  void ReadSlotTimelines(const Json& slots, AnimationData& anim) {
    PathScope scope(ctx, "slots");
    if (!ExpectObject(slots, "an object of slot timelines by slot name")) return;
    for (auto it = slots.begin(); it != slots.end(); ++it) {
      PathScope slotScope(ctx, it.key());
      SlotTimeline t;
      t.slot = d.FindSlot(it.key());
      if (t.slot < 0) {
        ctx.Error("no slot named \"" + it.key() + "\"");
        continue;
      }
      // The slot list no longer grows at this stage, so the reference stays valid while the key
      // callbacks use it.
      SlotData& slot = d._slots[static_cast<std::size_t>(t.slot)];
      if (!ExpectObject(*it, "an object with \"attachment\" or \"color\" keys")) continue;
      CheckMembers(*it, {"attachment", "color"});
      if (auto a = it->find("attachment"); a != it->end())
        ForKeys(*a, "attachment", [&](const Json& k, float time) {
          CheckMembers(k, {"time", "name"});
          // -1 hides the slot and is what a null name leaves in place; a missing name is reported
          // instead, so that hiding has to be written out.
          AttachmentKey key{time, -1};
          if (!k.contains("name")) {
            Error("name", "missing; an attachment key names the attachment to show, or null to hide the slot");
            return;
          }
          if (!k["name"].is_null()) {
            std::string name;
            Optional(k, "name", name);
            // No name may be added here: the skin tables are already sized, and a new index would
            // lie outside every skin's row.
            key.attachment = AttachmentIndex(slot, name, false);
            if (key.attachment < 0) {
              Error("name", "no skin gives slot \"" + slot.name + "\" an attachment \"" + name + "\"");
              return;
            }
          }
          t.attachment.push_back(key);
        });
      if (auto c = it->find("color"); c != it->end())
        ForKeys(*c, "color", [&](const Json& k, float time) {
          CheckMembers(k, {"time", "color", "curve"});
          ColorKey key{time, Color::White(), ReadCurve(k)};
          if (!k.contains("color"))
            Error("color", "missing; a colour key has a colour [r, g, b, a]");
          else
            Optional(k, "color", key.value);
          t.color.push_back(key);
        });
      anim.slots.push_back(std::move(t));
    }
  }

  void ReadAnimations(const Json& root) {
    auto it = root.find("animations");
    if (it == root.end()) return;
    PathScope scope(ctx, "animations");
    if (!ExpectObject(*it, "an object of animations by name")) return;
    for (auto a = it->begin(); a != it->end(); ++a) {
      PathScope animScope(ctx, a.key());
      AnimationData anim;
      anim.name = a.key();
      if (!ExpectObject(*a, "an animation object with a \"duration\"")) continue;
      CheckMembers(*a, {"duration", "bones", "slots"});
      if (!a->contains("duration")) {
        Error("duration", "missing; every animation has a fixed duration in seconds");
        continue;
      }
      const std::size_t before = ctx.Errors().size();
      Optional(*a, "duration", anim.duration);
      if (ctx.Errors().size() != before) continue;
      if (anim.duration < 0) {
        Error("duration", "negative (" + ShortNumber(anim.duration) + " s); a duration is at least 0.001 s");
        continue;
      }
      // The minimum keeps zero out of the divisions by duration in AnimationState::Update and
      // TrackEntry::AnimationTime.
      if (anim.duration < SkeletonData::kMinDuration) {
        Error("duration", "expected at least 0.001 s");
        continue;
      }
      // Must be set before the timelines are read, as KeyTime checks key times against it.
      duration = anim.duration;
      if (auto b = a->find("bones"); b != a->end()) ReadBoneTimelines(*b, anim);
      if (auto s = a->find("slots"); s != a->end()) ReadSlotTimelines(*s, anim);
      d._animations.push_back(std::move(anim));
    }
  }

  // The order matters: slots look up bones, skins look up slots and number the attachment names,
  // and animations look up all of these. A section with faults does not stop the next, which may
  // then report names that were lost with it.
  void Read(const Json& root) {
    if (!ExpectObject(root, "an object with \"bones\", \"slots\", \"skins\" and \"animations\"")) return;
    CheckMembers(root, kTopMembers);
    ReadBones(root);
    ReadSlots(root);
    ReadSkins(root);
    ReadAnimations(root);
  }
};

namespace {

std::unique_ptr<Asset> LoadSkeletonFile(const std::filesystem::path& file, std::string& error) {
  std::string text;
  if (!Assets::ReadFile(file, text, error)) return nullptr;
  return SkeletonData::FromJsonText(text, error);
}

// The variable exists for the side effect of its initializer, which registers the loader during
// static initialization.
const bool kKind = [] {
  Assets::RegisterKind(typeid(SkeletonData), {".skeleton.json"}, LoadSkeletonFile);
  return true;
}();

// For lists of pointers; animations are stored by value, so AnimationNames has a loop of its own.
template <class List>
std::string JoinNames(const List& list) {
  std::string out;
  for (const auto& item : list) out += (out.empty() ? "" : ", ") + item->name;
  return out.empty() ? "none" : out;
}

}  // namespace

// [SECTION] queries

const Attachment* SkinData::Find(int slot, int attachment) const {
  // Negative and too large indexes give nullptr just as an empty cell does, so callers need one
  // test for "nothing here".
  if (slot < 0 || attachment < 0 || static_cast<std::size_t>(slot) >= parts.size()) return nullptr;
  const auto& row = parts[static_cast<std::size_t>(slot)];
  return static_cast<std::size_t>(attachment) < row.size() ? row[static_cast<std::size_t>(attachment)] : nullptr;
}

std::unique_ptr<SkeletonData> SkeletonData::FromJsonText(std::string_view text, std::string& error) {
  Json j;
  try {
    j = json_fast::Parse(text);
  } catch (const Json::exception& e) {
    error = std::string("is not valid JSON: ") + e.what();
    return nullptr;
  }
  auto data = std::make_unique<SkeletonData>();
  ReadContext ctx("");
  // The reader is a temporary: its scratch lists go at the end of this statement, while the parsed
  // document and `data` live on.
  SkeletonReader{ctx, *data}.Read(j);
  if (!ctx.Ok()) {
    error.clear();
    // All faults are joined into one text, and the partly filled data is dropped rather than
    // returned.
    for (const auto& e : ctx.Errors()) error += (error.empty() ? "" : "; ") + e;
    return nullptr;
  }
  return data;
}

// Also used while reading, when it sees just the bones added so far; the duplicate check in
// ReadBones builds on that.
int SkeletonData::FindBone(std::string_view name) const {
  for (std::size_t i = 0; i < _bones.size(); ++i)
    if (_bones[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
  for (std::size_t i = 0; i < _slots.size(); ++i)
    if (_slots[i].name == name) return static_cast<int>(i);
  return -1;
}

const SkinData* SkeletonData::FindSkin(std::string_view name) const {
  for (const auto& s : _skins)
    if (s->name == name) return s.get();
  return nullptr;
}

const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  // The pointer given out refers to an element of _animations, so it holds as long as this object
  // lives and the vector is not changed; a TrackEntry keeps such a pointer.
  for (const auto& a : _animations)
    if (a.name == name) return &a;
  return nullptr;
}

std::string SkeletonData::SkinNames() const {
  return JoinNames(_skins);
}

std::string SkeletonData::AnimationNames() const {
  std::string out;
  for (const auto& a : _animations) out += (out.empty() ? "" : ", ") + a.name;
  return out.empty() ? "none" : out;
}

}  // namespace platform
