/*
 * Turns JSON values into typed fields and fields back into text, for the FieldCodec templates and
 * the operations tables built on them. Loaders check a value's kind before reading it and report a
 * mismatch to the LoadContext under a slash-separated path, so loading goes on and one pass can
 * report several errors. Object references are not resolved on the spot: the context gets a
 * callback holding a pointer to the slot to fill, and that slot must keep its address until the
 * callback has run. Records and enumerations are looked up by type_index in their registries.
 */
#include "engine/data/FieldCodec.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/data/NearestName.h"

namespace engine {
namespace {

// Leaves `out` untouched on failure. "#ff8000" gives 1, 128/255 (about 0.502), 0 and, with no
// alpha digits, alpha 1.
bool ParseHexColor(const std::string& s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  // Digits are checked up front because strtol would silently stop at a bad one and return what it
  // had so far.
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  auto byte = [&](size_t i) { return static_cast<float>(std::strtol(s.substr(i, 2).c_str(), nullptr, 16)) / 255.0f; };
  out = Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
  return true;
}

}  // namespace

namespace codec {

// On a wrong kind `out` keeps the value it had; the other plain loaders below do the same.
void LoadBool(const json& j, bool& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_boolean()) return ctx.Error(path, FieldCodec<bool>::Name(), j);
  out = j.get<bool>();
}

void LoadInt(const json& j, int& out, LoadContext& ctx, const std::string& path, const FieldMeta& m) {
  if (!j.is_number()) return ctx.Error(path, FieldCodec<int>::Name(), j);
  // Going through double lets 3.0 pass as 3 while 3.5 is refused. The range test must precede the
  // cast, since converting an out-of-range double to int is undefined.
  const double d = j.get<double>();
  if (std::floor(d) != d || d < INT_MIN || d > INT_MAX) return ctx.Error(path, "a whole 32-bit number", j);
  out = static_cast<int>(d);
  // Only fields whose meta names an index kind are recorded, and only after the number has proved
  // valid.
  if (!m.index_kind.empty()) ctx.RecordIndex(path, m.index_kind, out);
}

void LoadFloat(const json& j, float& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_number()) return ctx.Error(path, FieldCodec<float>::Name(), j);
  out = j.get<float>();
}

void LoadString(const json& j, std::string& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_string()) return ctx.Error(path, FieldCodec<std::string>::Name(), j);
  out = j.get<std::string>();
}

void LoadVector2(const json& j, Vector2& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    return ctx.Error(path, FieldCodec<Vector2>::Name(), j);
  out = {j[0].get<float>(), j[1].get<float>()};
}

void LoadVector2Int(const json& j, Vector2Int& out, LoadContext& ctx, const std::string& path) {
  // Stricter than LoadInt: is_number_integer refuses a number written as 2.0.
  if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
    return ctx.Error(path, FieldCodec<Vector2Int>::Name(), j);
  out = {j[0].get<int>(), j[1].get<int>()};
}

void LoadVector3(const json& j, Vector3& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) return ctx.Error(path, FieldCodec<Vector3>::Name(), j);
  for (const auto& e : j)
    if (!e.is_number()) return ctx.Error(path, FieldCodec<Vector3>::Name(), j);
  // A missing z becomes 0, which matches Vector3's Write leaving out a zero z.
  out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
}

void LoadBoolList(const json& j, std::vector<bool>& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_array()) return ctx.Error(path, FieldCodec<std::vector<bool>>::Name(), j);
  out.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_boolean()) ctx.Error(path + "/" + std::to_string(i), "true or false", j[i]);
    // A wrong entry still adds a false, so later entries keep their index. The kind test comes
    // first because get<bool> throws on another kind.
    out.push_back(j[i].is_boolean() && j[i].get<bool>());
  }
}

// An empty list returns 0, so callers must test for a negative result, not for zero.
long ListSize(const json& j, LoadContext& ctx, const std::string& path, const std::string& expected) {
  if (!j.is_array()) {
    ctx.Error(path, expected, j);
    return -1;
  }
  return static_cast<long>(j.size());
}

// Lets the list template in the header reach an element with only the forward declaration of json.
// The reference points into `j`.
const json& ListItem(const json& j, size_t i) { return j[i]; }

bool ReferenceText(const json& j, std::string& out, LoadContext& ctx, const std::string& path,
                   const std::string& expected) {
  // Null is a valid "no reference" and records no error; callers clear their slot beforehand, so
  // it ends up empty.
  if (j.is_null()) return false;
  if (!j.is_string()) {
    ctx.Error(path, expected, j);
    return false;
  }
  out = j.get<std::string>();
  return true;
}

// An integer is taken as it stands; only text is looked up among the registered names. `out`
// should be used only when this returns true.
bool EnumValue(const json& j, std::type_index type, int& out, LoadContext& ctx, const std::string& path,
               const std::string& expected) {
  if (j.is_number_integer()) {
    out = j.get<int>();
    return true;
  }
  if (j.is_string() && EnumRegistry::Parse(type, j.get<std::string>(), out)) return true;
  ctx.Error(path, expected, j);
  return false;
}

void LoadColor(const json& j, Color& out, LoadContext& ctx, const std::string& path) {
  const char* name = FieldCodec<Color>::Name();
  if (j.is_string()) {
    // Text is accepted in the hex form only, not as a colour name.
    if (!ParseHexColor(j.get<std::string>(), out)) ctx.Error(path, name, j);
    return;
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return ctx.Error(path, name, j);
  // Components gather here first, so a bad one leaves `out` unchanged. The initial 1 in the last
  // place is the alpha of a three-entry list.
  float v[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return ctx.Error(path, name, j);
    v[i] = j[i].get<float>();
    // The path points at the entry itself: [0.2, 1.5, 0] is reported at "/1".
    if (v[i] < 0 || v[i] > 1) return ctx.Error(path + "/" + std::to_string(i), "a number from 0 to 1", j[i]);
  }
  out = Color{v[0], v[1], v[2], v[3]};
}


namespace {
// "a Rigidbody2D", "an Animator"; a leading U is left to "a" (a UI_LevelTextBox).
std::string WithArticle(const std::string& name) {
  // An empty name falls back to a consonant and so to "a ". The unsigned char cast is needed
  // because tolower is undefined for negative values.
  const char c = name.empty() ? 'x' : static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  return (c == 'a' || c == 'e' || c == 'i' || c == 'o' ? "an " : "a ") + name;
}
}  // namespace

// Works for any component type without being a template: `set` knows the real type behind `slot`.
// The caller empties the slot first, as nothing is stored here for null or a wrong kind.
void LoadComponentRef(const json& j, void* slot, bool (*set)(void* slot, GameObject* go), std::type_index type,
                      LoadContext& ctx, const std::string& path) {
  std::string text;
  if (!ReferenceText(j, text, ctx, path, ComponentRefName(type))) return;
  const TypeInfo* t = TypeRegistry::Find(type);
  const std::string expected = "an object with " + WithArticle(t ? t->name : "matching component");
  // The strings are captured by value because the callback outlives this call; `ctx` and `slot`
  // are not copied and must still exist when it runs.
  ctx.DeferObjectRef(path, text, expected, [slot, set, &ctx, path, text, expected](GameObject* go) {
    if (!set(slot, go)) ctx.Fail(path, "expected " + expected + ", but \"" + text + "\" has none");
  });
}

std::string ComponentRefName(std::type_index type) {
  const TypeInfo* t = TypeRegistry::Find(type);
  return "a reference \"@id\" to an object with " + WithArticle(t ? t->name : "component") + ", or null";
}

std::string RecordName(std::type_index type) {
  const std::string* n = RecordRegistry::Name(type);
  return std::string("an object ") + (n ? *n : "record") + " {field: value, ...}";
}

// An unregistered type has no name to show, so the part in brackets is left out.
std::string EnumName(std::type_index type) {
  const std::string* n = EnumRegistry::TypeName(type);
  return "one of " + EnumRegistry::ValueList(type) + (n ? " (" + *n + ")" : "");
}

// Keys absent from the JSON leave their fields as they were, so defaults survive. For an
// unregistered type `info` is null and each key is reported as unknown.
void LoadRecord(const json& j, void* record, std::type_index type, LoadContext& ctx, const std::string& path) {
  if (!j.is_object()) return ctx.Error(path, RecordName(type), j);
  const RecordInfo* info = RecordRegistry::Find(type);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = info ? info->FindField(it.key()) : nullptr;
    if (!f) {
      std::vector<std::string_view> names;
      if (info)
        for (const FieldInfo& known : info->fields) names.push_back(known.name);
      // The known names feed the spelling suggestion; the loop then moves on, so one misspelt key
      // does not stop the other fields from loading.
      ctx.Fail(path + "/" + it.key(), "unknown field \"" + it.key() + "\" of " + RecordName(type) + DidYouMean(it.key(), names));
      continue;
    }
    f->Load(record, it.value(), ctx, path + "/" + it.key());
  }
}

// Fields that are records themselves come back here through their own codec, so nested references
// are reached too. An unregistered type is left alone.
void RemapRecord(void* record, std::type_index type, const Remapper& r) {
  if (const RecordInfo* info = RecordRegistry::Find(type))
    for (const auto& f : info->fields) f.Remap(record, r);
}

void WriteRecord(const void* record, std::type_index type, std::string& out) {
  out += '{';
  // Fields appear in the order of info->fields; an unregistered type gives just "{}".
  if (const RecordInfo* info = RecordRegistry::Find(type)) {
    for (size_t i = 0; i < info->fields.size(); ++i) {
      const FieldInfo& f = info->fields[i];
      if (i) out += ", ";
      WriteString(f.name, out);
      out += ": ";
      f.ops->write(f.MemberOf(record), out);
    }
  }
  out += '}';
}

void WriteBool(bool v, std::string& out) { out += v ? "true" : "false"; }

void WriteInt(long long v, std::string& out) { out += std::to_string(v); }

void WriteFloat(float v, std::string& out) {
  // The shortest text that reads back as the same float.
  char buf[32];
  // 0.1f stops at 6 digits as "0.1", while 16777216 needs 8. Nine digits are enough for any finite
  // 32-bit float; NaN never compares equal and simply leaves the loop with its last text.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  out += buf;
}

// The JSON library adds the quotes and escapes; its dump throws if the text is not valid UTF-8.
void WriteString(const std::string& v, std::string& out) { out += json(v).dump(); }

void WriteFloats(const float* v, int n, std::string& out) {
  out += '[';
  for (int i = 0; i < n; ++i) {
    if (i) out += ", ";
    WriteFloat(v[i], out);
  }
  out += ']';
}

// A value without a registered name is written as its number; EnumValue reads both forms.
void WriteEnum(std::type_index type, int v, std::string& out) {
  if (const std::string* n = EnumRegistry::NameOf(type, v)) WriteString(*n, out);
  else WriteInt(v, out);
}

}  // namespace codec

void FieldCodec<EventHook>::Load(const nlohmann::json& j, EventHook& out, LoadContext& ctx, const std::string& path,
                                 const FieldMeta&) {
  out.calls.clear();
  if (j.is_null()) return;
  if (!j.is_array()) return ctx.Error(path, Name(), j);
  // Sized once, before the loop, because the callbacks below keep pointers into these elements;
  // growing the vector later would move them.
  out.calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string p = path + "/" + std::to_string(i);
    const auto& e = j[i];
    HookCall& call = out.calls[i];
    if (!e.is_object()) {
      ctx.Error(p, Name(), e);
      // A faulty entry stays in the list as an unfilled call, so the indices of the others still
      // match the JSON.
      continue;
    }
    for (auto it = e.begin(); it != e.end(); ++it) {
      const std::string& k = it.key();
      // An unknown key is reported but the call is still read.
      if (k != "target" && k != "component" && k != "method" && k != "arg")
        ctx.Fail(p + "/" + k, "unknown key \"" + k + "\" of a hook call (target, component, method, arg)");
    }
    if (!e.contains("target") || !e["target"].is_string()) {
      // A missing key is reported as null, a wrong one with the value found.
      ctx.Error(p + "/target", "an object reference \"@id\"", e.value("target", nlohmann::json()));
      continue;
    }
    if (!e.contains("method") || !e["method"].is_string()) {
      ctx.Error(p + "/method", "a method name", e.value("method", nlohmann::json()));
      continue;
    }
    call.method = e["method"].get<std::string>();
    if (e.contains("component")) {
      if (e["component"].is_string()) call.component = e["component"].get<std::string>();
      else ctx.Error(p + "/component", "a component type name", e["component"]);
    }
    if (e.contains("arg")) {
      const auto& a = e["arg"];
      if (a.is_boolean()) {
        call.arg.kind = ArgKind::Bool;
        call.arg.b = a.get<bool>();
      } else if (a.is_number_integer()) {
        call.arg.kind = ArgKind::Int;
        call.arg.i = a.get<int>();
        call.arg.f = static_cast<float>(call.arg.i);
      } else if (a.is_number()) {
        call.arg.kind = ArgKind::Float;
        call.arg.f = a.get<float>();
      } else if (a.is_string()) {
        const std::string s = a.get<std::string>();
        // No kind is set here, since the value arrives only with Invoke(bool).
        if (s == "$value") {
          call.pass_value = true;
        } else if (!s.empty() && s[0] == '@') {
          call.arg.kind = ArgKind::Object;
          HookArg* slot = &call.arg;
          ctx.DeferObjectRef(p + "/arg", s, "an object", [slot](GameObject* go) { slot->o = go; });
        } else {
          call.arg.kind = ArgKind::String;
          call.arg.s = s;
        }
      } else if (!a.is_null()) {
        ctx.Error(p + "/arg", "true, false, a number, a string or \"@id\"", a);
      }
    }
    Ref<GameObject>* slot = &call.target;
    ctx.DeferObjectRef(p + "/target", e["target"].get<std::string>(), "an object",
                       [slot](GameObject* go) { *slot = go; });
  }
  // Handed over last, as methods can be bound only when the targets are known. Null and non-list
  // values have returned earlier and never get here.
  ctx.DeferHook(path, &out);
}

// A summary for reading, such as [{"method": "Open"}]; Load would refuse it, as it requires a
// target.
void FieldCodec<EventHook>::Write(const EventHook& h, std::string& out) {
  out += '[';
  for (size_t i = 0; i < h.calls.size(); ++i) {
    if (i) out += ", ";
    out += "{\"method\": ";
    codec::WriteString(h.calls[i].method, out);
    out += '}';
  }
  out += ']';
}

// The bound component must be moved along with the target, or a copied hook would go on calling
// the component of the tree it was copied from. Empty references are skipped.
void FieldCodec<EventHook>::Remap(EventHook& h, const Remapper& r) {
  for (auto& c : h.calls) {
    if (GameObject* g = c.target.get()) c.target = static_cast<GameObject*>(r.Map(g));
    if (Component* comp = c.target_component.get()) c.target_component = static_cast<Component*>(r.Map(comp));
    if (GameObject* o = c.arg.o.get()) c.arg.o = static_cast<GameObject*>(r.Map(o));
  }
}

void FieldCodec<std::vector<bool>>::Write(const std::vector<bool>& v, std::string& out) {
  out += '[';
  for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + std::string(v[i] ? "true" : "false");
  out += ']';
}

void FieldCodec<Ref<GameObject>>::Load(const nlohmann::json& j, Ref<GameObject>& out, LoadContext& ctx,
                                       const std::string& path, const FieldMeta&) {
  // Cleared first, so null or a wrong kind leaves an empty reference rather than the old one.
  out = nullptr;
  std::string text;
  if (!codec::ReferenceText(j, text, ctx, path, Name())) return;
  Ref<GameObject>* slot = &out;
  ctx.DeferObjectRef(path, std::move(text), "an object", [slot](GameObject* go) { *slot = go; });
}

// The object itself is not named; the text only tells a set reference from an empty one.
void FieldCodec<Ref<GameObject>>::Write(const Ref<GameObject>& v, std::string& out) {
  out += v ? "\"(set by the code)\"" : "null";
}

// These full specialisations are ordinary functions, not inline, so they are defined once here.
// Each needs its matching declaration in the header, so that files using it do not build the table
// from the general template.
template <> const FieldOps* OpsOf<bool>() { return &FieldOpsOf<bool>::table; }
template <> const FieldOps* OpsOf<int>() { return &FieldOpsOf<int>::table; }
template <> const FieldOps* OpsOf<float>() { return &FieldOpsOf<float>::table; }
template <> const FieldOps* OpsOf<std::string>() { return &FieldOpsOf<std::string>::table; }
template <> const FieldOps* OpsOf<Vector2>() { return &FieldOpsOf<Vector2>::table; }
template <> const FieldOps* OpsOf<Vector2Int>() { return &FieldOpsOf<Vector2Int>::table; }
template <> const FieldOps* OpsOf<Vector3>() { return &FieldOpsOf<Vector3>::table; }
template <> const FieldOps* OpsOf<Color>() { return &FieldOpsOf<Color>::table; }
template <> const FieldOps* OpsOf<std::vector<bool>>() { return &FieldOpsOf<std::vector<bool>>::table; }
template <> const FieldOps* OpsOf<std::vector<int>>() { return &FieldOpsOf<std::vector<int>>::table; }
template <> const FieldOps* OpsOf<std::vector<float>>() { return &FieldOpsOf<std::vector<float>>::table; }
template <> const FieldOps* OpsOf<std::vector<std::string>>() { return &FieldOpsOf<std::vector<std::string>>::table; }
template <> const FieldOps* OpsOf<std::vector<Vector2>>() { return &FieldOpsOf<std::vector<Vector2>>::table; }
template <> const FieldOps* OpsOf<std::vector<Vector3>>() { return &FieldOpsOf<std::vector<Vector3>>::table; }
template <> const FieldOps* OpsOf<std::vector<Color>>() { return &FieldOpsOf<std::vector<Color>>::table; }
template <> const FieldOps* OpsOf<Ref<GameObject>>() { return &FieldOpsOf<Ref<GameObject>>::table; }
template <> const FieldOps* OpsOf<std::vector<Ref<GameObject>>>() {
  return &FieldOpsOf<std::vector<Ref<GameObject>>>::table;
}
// Copy in this table uses EventHook's own assignment: the calls are replaced and the destination's
// listeners stay.
template <> const FieldOps* OpsOf<EventHook>() { return &FieldOpsOf<EventHook>::table; }

}  // namespace engine
