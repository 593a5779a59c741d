/*
 * Resolves instrument names and inline definitions into Instrument objects stored in the recipe.
 * Definitions stay as JSON until Named first needs them, then are parsed once and cached; Voice
 * adds any overrides on a copy, so shared instruments never change.
 */
#include "tools/synth/InstrumentLibrary.h"

#include "tools/synth/InstrumentReader.h"
#include "tools/synth/Recipe.h"

namespace synth {

void InstrumentLibrary::AddDefinitions(const JsonNode& instruments) {
  if (!instruments.IsObject()) instruments.Fail("expected an object of named instruments");
  for (const auto& [name, value] : instruments.Value().items()) {
    definitions_.insert_or_assign(name, instruments.Get(name));
    // Drops the cached parse so that the next lookup uses the new definition.
    resolved_.erase(name);
  }
}

const Instrument* InstrumentLibrary::Store(Instrument instrument) {
  // Earlier pointers are kept in resolved_ and by callers, so this container must not move its
  // elements when it grows.
  recipe_.instruments.push_back(std::move(instrument));
  return &recipe_.instruments.back();
}

const Instrument& InstrumentLibrary::Named(const std::string& name, const JsonNode& where) {
  if (const auto it = resolved_.find(name); it != resolved_.end()) return *it->second;
  const auto def = definitions_.find(name);
  if (def == definitions_.end()) {
    std::string known;
    for (const auto& [n, v] : definitions_) known += (known.empty() ? "" : ", ") + n;
    where.Fail("no instrument named \"" + name + "\"" + (known.empty() ? "" : " (known: " + known + ")"));
  }
  // Catches loops in "like": if a is like b and b like a, the second visit to a finds it still in
  // resolving_.
  if (!resolving_.insert(name).second) where.Fail("instrument \"" + name + "\" is defined in terms of itself");
  const JsonNode& node = def->second;
  Instrument base;
  if (!node.IsObject()) node.Fail("an instrument is an object of voice fields");
  if (const auto like = node.Find("like")) base = Named(like->String(), *like);
  // The base is copied in first, so this node's own fields win.
  ReadInstrument(node, base);
  resolving_.erase(name);
  const Instrument* stored = Store(std::move(base));
  resolved_[name] = stored;
  return *stored;
}

const Instrument* InstrumentLibrary::Voice(const JsonNode& voice, const std::optional<JsonNode>& with) {
  const Instrument* base = nullptr;
  Instrument inline_voice;
  if (voice.IsString()) {
    base = &Named(voice.String(), voice);
    if (!with) return base;
    inline_voice = *base;
  } else if (voice.IsObject()) {
    if (const auto like = voice.Find("like")) inline_voice = Named(like->String(), *like);
    ReadInstrument(voice, inline_voice);
  } else {
    voice.Fail("expected an instrument name or an inline instrument object");
  }
  if (with) {
    if (with->Has("like")) with->Get("like").Fail("\"like\" belongs in an instrument definition, not in \"with\"");
    ReadInstrument(*with, inline_voice);
  }
  return Store(std::move(inline_voice));
}

}  // namespace synth
