#pragma once
// The house played step by step: each segment's scripted steps, written once in its own file (named beside
// each step) and played both by that segment's test, which starts them from a placed save, and by the whole
// game (whole_game_test.cpp), which plays them one after the other from New game. Each step starts where the
// one before it leaves her, in the room and at the side it names, and ends the same way; it fails the test
// (a fatal failure, so the caller checks HasFatalFailure) where the game does not answer as a player expects.
namespace game::playthrough {

// vestibule_test.cpp: the menu's New game, the introduction, the bow, the sign; she ends in the Parlour,
// come in at its south doorway.
void NewGameToTheParlour();
// parlour_test.cpp: the narration, the lamps mixed to violet, the lipstick; she ends in the clock room, come
// in at its west doorway.
void ParlourLampsToTheClockRoom();
// clock_room_test.cpp: the clockkeeper, the hands set to the statues' sums, the key, the north door; she ends
// in the Corridor of Masks, come in at its south doorway.
void ClockRoomToTheCorridor();
// tea_salon_test.cpp: a first look into the Tea Salon, north of the corridor, and its narration; with
// nothing yet to look like the dolls, she ends back in the corridor, come out at its north doorway.
void TeaSalonFirstLookAndBack();
// lower_floor_test.cpp: east along the masks into the Bear Nursery, the light, the gloves, the bears sorted,
// the key; she ends back in the corridor at its east doorway.
void CorridorNurseryAndBack();
// lower_floor_test.cpp: the west door opened with the nursery's key, the Powder Boudoir's narration, a death
// in the hatpins' lane and the retry, the face powder; she ends at the dressing table.
void BoudoirToTheFacePowder();
// lower_floor_test.cpp: from the dressing table back across the hatpins' lane and out; she ends in the
// corridor at its west door.
void BoudoirBackToTheCorridor();
// tea_salon_test.cpp: from the corridor's west door into the Tea Salon with the four doll items, dressed at
// the mirror, accepted by the Hostess; she ends in the Hall of Two Thrones, come up its south stair.
void TeaSalonAcceptedToTheThrones();
// royal_wing_test.cpp: the hall, the King's cards and crown, the Mill Garden's horse, the Looking-Glass
// Chamber and the Queen's crown; she ends in the Mill Garden, come down the chamber's stair.
void RoyalWingBothCrowns();
// royal_wing_test.cpp: back to the hall, both crowns on their cushions, the key and the north door; she ends
// in the Garden of Small Stones, come in at its south doorway.
void CrownsPlacedToTheGarden();
// garden_test.cpp: the narration, Teo helped, his ghost game won, his farewell and his key; she ends by him,
// his fence gone.
void TeoHelpedAndHisKey();
// garden_test.cpp: his drawing from his grave and the north gate opened with his key; she ends in the
// Portrait Gallery, come in at its south doorway.
void TeosDrawingToTheGallery();
// gallery_test.cpp: the drawing hung, the portraits and the frames, the gallery changed, the candle and the
// wax door; she ends in the Wax Corridor, come in at its west doorway.
void GalleryToTheWaxCorridor();
// gallery_test.cpp: the corridor's narration and words, a fall and the retry, the way between the holes;
// she ends in the Night Ward, come in at its south door.
void WaxCorridorToTheWard();
// night_ward_test.cpp: the ward's narration, the register, Nico to the candle holder, Lia to the jetty,
// Bruno to the telephone, Sister Ines and her key, the north door; she ends in the Workshop, come up its
// stair.
void NightWardToTheWorkshop();
// workshop_test.cpp: the Mother's pages and her question, answered No (the good ending, whose credits roll
// to their end and the menu marks the morning) or Yes (the bad ending, whose credits are skipped); she ends
// in the menu.
void WorkshopToTheEnding(bool stay);

}  // namespace game::playthrough
