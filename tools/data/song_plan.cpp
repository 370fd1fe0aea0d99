// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/song_plan.h"

namespace vantrel::data {
namespace {

// writeLead strikes this voice at volume 44, before the order's level scales it, and adds vibrato
// while a note is held. Orders without a melody name it too, but composeSong skips writeLead for
// them, so there it has no effect.
constexpr Instrument L = Instrument::Lead;
// Struck at 60 instead of 44, and held without vibrato, which writeLead adds for the lead voice
// alone.
constexpr Instrument B = Instrument::Bell;
using D = Drums;
using S = Bass;

// The melodies, one order (two bars) each.
constexpr const char* kThemeA1 = "A4 . C5 . E5 . . D5 C5 . A4 . . . - -";
// Sixteen words fill an order at 4 rows each, so the ninth word opens bar two on row 32. writeLead
// strikes a named note, lets "." hold it and silences lead and echo at "-". Here G4 falls on row
// 0, its hold adds vibrato on rows 4 to 7 if the lead plays it, and "-" falls on row 60. A
// seventeenth word would land in the next order.
constexpr const char* kThemeA2 = "G4 . C5 . E5 . G5 . F5 . E5 . D5 . . -";
// In order 58 shadowOf turns the echo into a bell an octave up: with the lift of 2 semitones, the
// opening A5 sounds as B5 under a bell B6.
constexpr const char* kThemeA3 = "A5 . G5 . E5 . . C5 D5 . C5 . A4 . . -";
// For an order whose second bar is G: the closing G4 is that chord's root. Order 53 lifts melody
// and chord alike, to A4 over A.
constexpr const char* kThemeA4 = "E5 . D5 . C5 . D5 . B4 . . . G4 . - -";
// Differs from kThemeA4 in one note: order 16 goes to E instead of G, and G#4 is the major third
// of E, where G4 would clash.
constexpr const char* kThemeA4Lift = "E5 . D5 . C5 . D5 . B4 . . . G#4 . - -";
// Bar one rests on C5 and A4 from the F chord, bar two on D5 and B4 from G.
constexpr const char* kTurnFG = "C5 . . A4 C5 . D5 . D5 . . B4 D5 . E5 .";
// A5 enters on row 32 with the change to Am and sings with vibrato from row 36 to row 59. The rest
// stops the lead on row 60 and the echo 6 rows later, on row 2 of order 19.
constexpr const char* kTurnEmAm = "E5 . . . G5 . E5 . A5 . . . . . . -";
// Needs no closing rest: the held G5 is replaced on row 0 of the next order, since kThemeB1 and
// kFarewell both open with a struck E5.
constexpr const char* kTurnFGUp = "F5 . E5 . C5 . A4 . B4 . D5 . G5 . . .";
// The closing rest matters in order 9, because order 10 has no melody whose first note would end
// the G#4.
constexpr const char* kTurnDmE = "F5 . . E5 D5 . A4 . B4 . . . G#4 . . -";
// Made of chord tones, C then G. Orders 20 to 23 play this and the next three melodies on the
// lead; orders 24 to 27 repeat them on the bell.
constexpr const char* kThemeB1 = "E5 . G5 . C6 . G5 . B5 . . . D5 . G5 .";
constexpr const char* kThemeB2 = "C6 . B5 . A5 . E5 . G5 . . . B4 . E5 .";
constexpr const char* kThemeB3 = "A5 . C6 . A5 . F5 . G5 . E5 . C5 . . -";
constexpr const char* kThemeB4 = "D5 . F5 . A5 . F5 . G5 . . . B5 . D6 .";
// Opens like kThemeB1, but holds C6 and then turns to A5, because the second bar here is Am and
// not G.
constexpr const char* kThemeB5 = "E5 . G5 . C6 . . . A5 . . . E5 . . -";
constexpr const char* kThemeB6 = "F5 . A5 . C6 . A5 . B5 . G5 . D5 . . -";
constexpr const char* kThemeB7 = "G5 . B5 . E5 . G5 . A5 . . . . . . -";
constexpr const char* kThemeB8 = "F5 . E5 . D5 . . A4 B4 . . . G#4 . B4 .";
// Repeated names are separate strokes, not holds. With strokes on rows 0, 4, 8 and 12, the echoes
// on rows 6, 10 and 14 fall midway between them.
constexpr const char* kRiffC1 = "A4 A4 C5 A4 D5 . C5 . B4 B4 D5 B4 G5 . D5 .";
// The second bar moves the figure from A4 and C5 down to G#4 and B4, the third and fifth of its E
// chord.
constexpr const char* kRiffC2 = "A4 A4 C5 A4 F5 . E5 . G#4 G#4 B4 G#4 E5 . . -";
constexpr const char* kRiffC3 = "E5 . A5 . G5 . E5 . G5 . . E5 C5 . . -";
constexpr const char* kRiffC4 = "F5 . D5 . A4 . D5 . E5 . . . B4 . G#4 .";
// kRiffC1 an octave up except for G5, which stays, so the line dips there instead of climbing to
// G6.
constexpr const char* kRiffC1High = "A5 A5 C6 A5 D6 . C6 . B5 B5 D6 B5 G5 . D6 .";
// Only the repeated figures and the last note rise an octave; F5 and E5 stay where kRiffC2 has
// them.
constexpr const char* kRiffC2High = "A5 A5 C6 A5 F5 . E5 . G#5 G#5 B5 G#5 E6 . . -";
// Written in A minor like the rest; order 54 adds 2 semitones, so the closing A4 sounds as B4 over
// B minor.
constexpr const char* kReturnDmAm = "F5 . E5 . D5 . C5 . E5 . . . A4 . . -";
// liftOf leaves out the last order, so this ends on a true A4. It is held without a rest because
// writeCues ramps the lead's volume from 30 on row 52 to 0 on row 63.
constexpr const char* kFarewell = "E5 . D5 . C5 . . . B4 . . . A4 . . .";
// The opening rest sets the lead to 0 on row 0 and the echo on row 6, for when the song comes
// round again. The first bell waits until row 32, well after the pads begin to swell on row 14.
constexpr const char* kBellsOpen = "- . . . . . . . E5 . . . D5 . C5 .";
// Serves two pairs of chords, C and G in order 1, Em and Am in order 29: E5 and G5 belong to both
// C and Em.
constexpr const char* kBellsRise = "E5 . . . G5 . . . D5 . . . . . . .";
// The last E5 rings into order 3, whose melody starts with two holds: its first note falls on row
// 8, clear of rows 0 to 5, which writeCues empties.
constexpr const char* kBellsTurn = "C5 . . . E5 . A5 . G5 . . . E5 . . .";
// Over the build the bells ring on an octave or two up, a light shimmer on
// top of the beat while the bass stays light.
constexpr const char* kShimmerC = ". . G6 . C7 . E7 . D7 . . . B6 . G6 .";
// The top note, G7, lands on row 48 of order 4, together with the snare roll, the riser and the
// pads' rise.
constexpr const char* kShimmerF = "A6 . C7 . F7 . C7 . D7 . . . G7 . . .";

}  // namespace

// Orders 0..2 open calmly, 3..4 build, then scene by scene: 5..19, 20..34,
// 35..49 and 50..61 with the farewell in the last order.
const std::array<OrderPlan, kSongOrders> kSongPlan = {{
    {{"Am", "F"}, {D::None, D::None}, {S::None, S::None}, 26, {false, false}, kBellsOpen, B, 16},
    {{"C", "G"}, {D::None, D::None}, {S::Hold, S::Hold}, 28, {false, false}, kBellsRise, B, 18},
    {{"Am", "F"}, {D::None, D::None}, {S::Hold, S::None}, 30, {false, false}, kBellsTurn, B, 20},
    {{"C", "G"}, {D::Hats, D::Four}, {S::Hold, S::Eighths}, 35, {true, true}, kShimmerC, B, 30},
    {{"F", "G"}, {D::FourSnare, D::FourSnare}, {S::Eighths, S::Eighths}, 38, {true, true}, kShimmerF, B, 36},
    // Scene 2: the groove arrives; the pictures of 7..9 get the theme over a breakdown.
    {{"Am", "F"}, {D::Groove, D::Groove}, {S::Groove, S::Groove}, 34, {false, true}, nullptr, L, 46},
    {{"C", "G"}, {D::Groove, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, nullptr, L, 42},
    {{"Am", "F"}, {D::Breakdown, D::Breakdown}, {S::Hold, S::Hold}, 42, {false, false}, kThemeA1, L, 40},
    {{"C", "G"}, {D::Breakdown, D::Breakdown}, {S::Hold, S::Hold}, 42, {false, false}, kThemeA2, L, 34},
    {{"Dm", "E"}, {D::Breakdown, D::Breakdown}, {S::Hold, S::Hold}, 42, {false, false}, kTurnDmE, L, 34},
    {{"Am", "F"}, {D::Four, D::Four}, {S::Eighths, S::Eighths}, 32, {true, true}, nullptr, L, 40},
    {{"C", "G"}, {D::Groove, D::Groove}, {S::Groove, S::Groove}, 32, {true, true}, nullptr, L, 42},
    {{"F", "G"}, {D::FourSnare, D::FourSnare}, {S::Eighths, S::Eighths}, 24, {true, true}, nullptr, L, 40},
    {{"Am", "F"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, kThemeA1, L, 48},
    {{"C", "G"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, kThemeA2, L, 42},
    {{"Am", "F"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, kThemeA3, L, 42},
    {{"C", "E"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, kThemeA4Lift, L, 42},
    {{"F", "G"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, kTurnFG, L, 44},
    {{"Em", "Am"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, kTurnEmAm, L, 42},
    {{"F", "G"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, kTurnFGUp, L, 42},
    // Scene 3: brighter, a broken beat and a walking bass, the theme up high.
    {{"C", "G"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB1, L, 48},
    {{"Am", "Em"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB2, L, 42},
    {{"F", "C"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB3, L, 42},
    {{"Dm", "G"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB4, L, 42},
    {{"C", "G"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 35, {true, true}, kThemeB1, B, 44},
    {{"Am", "Em"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 35, {true, true}, kThemeB2, B, 40},
    {{"F", "C"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 35, {true, true}, kThemeB3, B, 40},
    {{"Dm", "G"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 35, {true, true}, kThemeB4, B, 40},
    {{"F", "G"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 34, {true, true}, nullptr, L, 42},
    {{"Em", "Am"}, {D::Breakdown, D::Breakdown}, {S::Hold, S::Hold}, 43, {false, true}, kBellsRise, B, 36},
    {{"F", "G"}, {D::Breakdown, D::FourSnare}, {S::Hold, S::Eighths}, 43, {true, true}, nullptr, L, 34},
    {{"C", "Am"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB5, L, 48},
    {{"F", "G"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB6, L, 42},
    {{"Em", "Am"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB7, L, 42},
    {{"Dm", "E"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB8, L, 44},
    // Scene 4: darker and driving, four to the floor, sixteenth bass, a riff.
    {{"Am", "G"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, nullptr, L, 50},
    {{"F", "E"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, nullptr, L, 44},
    {{"Am", "C"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, nullptr, L, 44},
    {{"Dm", "E"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, nullptr, L, 44},
    {{"Am", "G"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC1, L, 48},
    {{"F", "E"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC2, L, 44},
    {{"Am", "C"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC3, L, 44},
    {{"Dm", "E"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC4, L, 44},
    {{"Am", "G"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC1High, L, 48},
    {{"F", "E"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC2High, L, 44},
    {{"Am", "C"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC3, L, 44},
    {{"Dm", "E"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC4, L, 44},
    {{"F", "G"}, {D::Breakdown, D::Breakdown}, {S::Hold, S::Hold}, 34, {false, true}, nullptr, L, 40},
    {{"Dm", "E"}, {D::Breakdown, D::Four}, {S::Hold, S::Eighths}, 34, {true, true}, nullptr, L, 40},
    {{"F", "F#"}, {D::FourSnare, D::FourSnare}, {S::Eighths, S::Eighths}, 35, {true, true}, nullptr, L, 42},
    // Scene 5: the theme returns in full, a whole tone up, thins out, then
    // drives to the climax before the farewell, back in A minor.
    {{"Am", "F"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 38, {true, true}, kThemeA1, L, 50},
    {{"C", "G"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 38, {true, true}, kThemeA2, L, 42},
    {{"Am", "F"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 38, {true, true}, kThemeA3, L, 42},
    {{"C", "G"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 38, {true, true}, kThemeA4, L, 42},
    {{"Dm", "Am"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 38, {true, true}, kReturnDmAm, L, 42},
    {{"F", "G"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 38, {true, true}, kTurnFG, L, 42},
    {{"Am", "F"}, {D::Thin, D::Thin}, {S::Hold, S::Hold}, 38, {true, true}, kThemeA1, B, 40},
    {{"C", "G"}, {D::Thin, D::Thin}, {S::Hold, S::Hold}, 38, {true, true}, kThemeA2, B, 24},
    {{"Am", "F"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kThemeA3, L, 44},
    {{"Dm", "E"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kTurnDmE, L, 42},
    {{"F", "G"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kTurnFGUp, L, 48},
    {{"Am", "Am"}, {D::None, D::None}, {S::Hold, S::None}, 43, {false, false}, kFarewell, L, 52},
}};

}  // namespace vantrel::data
