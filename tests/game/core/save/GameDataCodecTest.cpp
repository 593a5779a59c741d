// The record and its bytes: BinaryFormatter's files decode to their .json, our bytes are its bytes, and
// the layouts another writer may choose still decode.
#include <gtest/gtest.h>

#include <functional>

#include "game/core/save/GameDataCodec.h"
#include "tests/engine/nrbf/StreamBuilder.h"
#include "tests/game/core/save/SaveTestSupport.h"

using namespace save_test;
using nrbf_test::MemberDecl;
using nrbf_test::StreamBuilder;
namespace bt = nrbf_test::bt;
namespace pt = nrbf_test::pt;

namespace {

const char* const kFixtures[] = {"a_fresh_new_game", "d_short_lists"};

// A failed decode is recorded with its reason and a default record is returned, so the caller's
// comparison still runs instead of reading an empty optional.
game::GameData DecodeOk(const std::vector<std::uint8_t>& bytes) {
  const game::DecodedGameData decoded = game::DecodeGameData(bytes);
  EXPECT_TRUE(decoded.data.has_value()) << decoded.error;
  return decoded.data.value_or(game::GameData{});
}

std::string DecodeError(const std::vector<std::uint8_t>& bytes) {
  const game::DecodedGameData decoded = game::DecodeGameData(bytes);
  EXPECT_FALSE(decoded.data.has_value());
  return decoded.error;
}

// A GameData class record holding the given members, each value written by the caller's function.
struct Field {
  // Name and type go into the class record's header, ahead of all values.
  MemberDecl decl;
  std::function<void(StreamBuilder&)> value;    // inline part
  // An array member holds only a reference inline; the array itself follows as a record of its
  // own, under the same id.
  std::function<void(StreamBuilder&)> trailer;  // records after the class, if any
};

// Declarations, inline values and trailers are written in three passes over the same list, because
// the class record names all its members before the first value. The class takes id 1 and the
// library id 2, so array fields need ids from 3 up, each used once.
std::vector<std::uint8_t> GameDataStream(const std::vector<Field>& fields, const std::string& class_name = "GameData") {
  std::vector<MemberDecl> decls;
  for (const Field& f : fields) decls.push_back(f.decl);
  StreamBuilder s;
  s.Header(1).Library(2).Class(1, class_name, decls, 2);
  for (const Field& f : fields) f.value(s);
  for (const Field& f : fields)
    if (f.trailer) f.trailer(s);
  s.End();
  return s.bytes;
}

Field IntField(const char* name, std::int32_t v) {
  return {{name, bt::kPrimitive, pt::kInt32}, [v](StreamBuilder& s) { s.Int32(v); }, nullptr};
}
Field BoolField(const char* name, bool v) {
  return {{name, bt::kPrimitive, pt::kBoolean}, [v](StreamBuilder& s) { s.Byte(v ? 1 : 0); }, nullptr};
}
// The lambdas capture by value because they run inside GameDataStream, after this function has
// returned and its parameters are gone.
Field IntArrayField(const char* name, std::int32_t id, std::vector<std::int32_t> v) {
  return {{name, bt::kPrimitiveArray, pt::kInt32}, [id](StreamBuilder& s) { s.Reference(id); },
          [id, v](StreamBuilder& s) { s.Int32Array(id, v); }};
}
Field FloatArrayField(const char* name, std::int32_t id, std::vector<float> v) {
  return {{name, bt::kPrimitiveArray, pt::kSingle}, [id](StreamBuilder& s) { s.Reference(id); },
          [id, v](StreamBuilder& s) { s.SingleArray(id, v); }};
}
Field BoolArrayField(const char* name, std::int32_t id, std::vector<bool> v) {
  return {{name, bt::kPrimitiveArray, pt::kBoolean}, [id](StreamBuilder& s) { s.Reference(id); },
          [id, v](StreamBuilder& s) { s.BoolArray(id, v); }};
}
// A null record stands where the reference would be, so there is neither an id nor a trailer; the
// element type is still declared.
Field NullArrayField(const char* name, std::uint8_t element) {
  return {{name, bt::kPrimitiveArray, element}, [](StreamBuilder& s) { s.Null(); }, nullptr};
}

}  // namespace

TEST(GameDataCodec, FixturesDecodeToTheirJson) {
  for (const char* stem : kFixtures) {
    EXPECT_EQ(DecodeOk(ReadBytes(SharedSave(std::string(stem) + ".vyk"))),
              FromFixtureJson(SharedSave(std::string(stem) + ".json")))
        << stem;
  }
  // Decoded only, and so kept out of the shared list, whose members must also match when encoded.
  EXPECT_EQ(DecodeOk(ReadBytes(OwnSave("reordered_other_ids.vyk"))), FromFixtureJson(OwnSave("reordered_other_ids.json")));
}

TEST(GameDataCodec, EncodingTheFixtureStateGivesTheFixtureBytes) {
  for (const char* stem : kFixtures) {
    // Starts from the .json rather than from the decoded .vyk, so a mistake made alike in decoder
    // and encoder cannot cancel itself out.
    const game::EncodedGameData encoded = game::EncodeGameData(FromFixtureJson(SharedSave(std::string(stem) + ".json")));
    ASSERT_EQ(encoded.error, "") << stem;
    EXPECT_EQ(encoded.bytes, ReadBytes(SharedSave(std::string(stem) + ".vyk"))) << stem;
  }
}

TEST(GameDataCodec, LibraryShortNameIsASettingReadersIgnore) {
  const game::GameData data({true}, 3, 2, {1, 0}, {4}, {1}, {0, 1, 2}, true);
  game::SetLibraryShortName("Elsewhere");
  const game::EncodedGameData encoded = game::EncodeGameData(data);
  // Put back before any check: the setting outlives this test, and another name would change the
  // bytes that the fixture comparison expects.
  game::SetLibraryShortName("");
  EXPECT_EQ(game::LibraryShortName(), "PorcelainGame");
  const std::string text(encoded.bytes.begin(), encoded.bytes.end());
  EXPECT_NE(text.find("Elsewhere, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"), std::string::npos);
  EXPECT_EQ(DecodeOk(encoded.bytes), data);
}

TEST(GameDataCodec, MissingAndNullArraysReadAsEmpty) {
  // events_done is null, events_value and item_index are absent, and not_ours is unknown to the
  // record. The members are also out of their usual order, and array 7 is written before array 3,
  // so neither position nor rising ids may matter to the decoder.
  const std::vector<std::uint8_t> bytes = GameDataStream({
      IntField("pos", 4),
      BoolField("postprocess", true),
      NullArrayField("events_done", pt::kBoolean),
      FloatArrayField("look_dir", 7, {1, 0}),
      IntField("index_room", 9),
      IntArrayField("playTime", 3, {1, 2, 3}),
      IntField("not_ours", 5),
  });
  const game::GameData expected({}, 9, 4, {1, 0}, {}, {}, {1, 2, 3}, true);
  EXPECT_EQ(DecodeOk(bytes), expected);
}

TEST(GameDataCodec, RefusesRecordsThatAreNotGameData) {
  // Gives a complete, valid member list with the named fields swapped in place, so each case is
  // wrong in one respect only. A replacement whose name matches no member is dropped silently, and
  // the case would then test a valid record.
  const auto full = [](std::vector<Field> replace) {
    std::vector<Field> fields = {BoolArrayField("events_done", 3, {true}), IntField("index_room", 2), IntField("pos", 0),
                                 FloatArrayField("look_dir", 4, {0, 0}),   IntArrayField("events_value", 5, {}),
                                 IntArrayField("item_index", 6, {}),       IntArrayField("playTime", 7, {0, 0, 0}),
                                 BoolField("postprocess", true)};
    for (Field& r : replace)
      for (Field& f : fields)
        if (f.decl.name == r.decl.name) f = r;
    return fields;
  };
  struct Case {
    const char* label;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<Field> without_room = full({});
  // Position 1 is index_room in the list above; reordering that list means changing this too.
  without_room.erase(without_room.begin() + 1);
  // The wrong types carry values that would convert easily, such as 2 as a Single or 1 for a
  // Boolean, so it is the declared type alone that must cause the refusal.
  const std::vector<Case> cases = {
      {"another class", GameDataStream(full({}), "Ns.GameData"), "holds a \"Ns.GameData\", not a GameData"},
      {"missing index_room", GameDataStream(without_room), "index_room is missing"},
      {"index_room as a Single", GameDataStream(full({{{"index_room", bt::kPrimitive, pt::kSingle},
                                                       [](StreamBuilder& s) { s.Single(2); }, nullptr}})),
       "index_room is Single, not Int32"},
      {"postprocess as an Int32", GameDataStream(full({IntField("postprocess", 1)})), "postprocess is Int32, not Boolean"},
      {"look_dir as Int32[]", GameDataStream(full({IntArrayField("look_dir", 4, {0, 0})})), "look_dir is Int32[], not Single[]"},
      {"events_done as Int32[]", GameDataStream(full({IntArrayField("events_done", 3, {1})})),
       "events_done is Int32[], not Boolean[]"},
      {"not a stream", {'h', 'e', 'l', 'l', 'o'}, "does not start with a serialization header"},
  };
  for (const Case& c : cases) {
    // Each reason is a fragment, so the message may say more around it. The second DecodeError
    // call runs only when the check fails.
    EXPECT_NE(DecodeError(c.bytes).find(c.reason), std::string::npos) << c.label << ": " << DecodeError(c.bytes);
  }
}
