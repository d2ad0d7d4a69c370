/*
 * Synthesises the game's sounds from tones and writes them as WAV files into the pack's "ogg/"
 * folder. One table ties a logical name and a file name to a function that builds the sound, and
 * the helpers before it cover the shapes that recur there. Writing the pack runs those functions;
 * the list of names and the lookup read the names without synthesising anything. A new sound
 * therefore needs one new row, and all three pick it up.
 */
#include "content/Sounds.h"

#include <functional>

#include "Sound.h"
#include "content/Content.h"

namespace assets {

namespace {

using Wave = Sound::Wave;
using Tone = Sound::Tone;

// Semitones from A4 of the notes used, around middle C; kRest is a pause in a melody.
constexpr int C4 = -9, E4 = -5, F4 = -4, G4 = -2, A4 = 0, B4 = 2, C5 = 3, D5 = 5, E5 = 7, G5 = 10, C6 = 15;
// Must differ from the semitones in use, the largest being E5 + 12 = 19. Shifting it by an octave
// would turn it into an ordinary note.
constexpr int kRest = 99;

std::vector<float> notes(std::initializer_list<int> semitones) {
  // A rest becomes frequency 0 and keeps its place in the list, so the notes after it still start
  // on time.
  std::vector<float> out;
  for (int s : semitones) out.push_back(s == kRest ? 0.f : note(s));
  return out;
}

Sound single(const Tone& tone) {
  Sound s;
  s.tone(tone);
  return s;
}

Sound repeated(const Tone& tone, int count, float gap, float step = 0) {
  Sound s;
  s.repeat(tone, count, gap, step);
  return s;
}

Sound music() {
  Sound s;
  // The 32 lead steps of 0.2 seconds and the 16 bass steps of 0.4 both take 6.4 seconds, so the
  // voices end together; lengthening one means lengthening the other. Notes are slightly shorter
  // than their steps, 0.19 and 0.38, which separates them.
  Tone lead{.length = 0.19f, .wave = Wave::Triangle, .volume = 0.35f, .release = 0.08f};
  s.melody(0, 0.2f, notes({C5, E5, G5, E5, D5, C5, D5, kRest, E5, G5, C6, G5, E5, D5, C5, kRest,
                           A4, C5, E5, C5, B4, A4, G4, kRest, F4, A4, C5, B4, G4, B4, C5, kRest}),
           lead);
  Tone bass{.length = 0.38f, .wave = Wave::Square, .volume = 0.12f, .release = 0.1f};
  s.melody(0, 0.4f,
           notes({C4 - 12, G4 - 12, C4 - 12, G4 - 12, A4 - 24, E4 - 12, F4 - 12, G4 - 12, A4 - 24, E4 - 12,
                  A4 - 24, E4 - 12, F4 - 12, C4 - 12, G4 - 12, G4 - 12}),
           bass);
  return s;
}

// A burst of noise over a falling thump.
Sound pop(float volume) {
  Sound s;
  s.tone({.length = 0.22f,
          .frequency = 3000,
          .wave = Wave::Noise,
          .volume = volume,
          .attack = 0.001f,
          .release = 0.2f});
  // The volume parameter scales the noise above; the thump stays at 0.6, so the balloon and the
  // box share it.
  s.tone({.length = 0.15f,
          .frequency = 180,
          .endFrequency = 60,
          .volume = 0.6f,
          .attack = 0.001f,
          .release = 0.12f});
  return s;
}

// Notes rising one after another, the last one held.
Sound arpeggio(std::initializer_list<int> semitones, float step, float last) {
  Sound s;
  // The list must not be empty and must end in a note, not a rest, because its last entry is read
  // directly for the held tone.
  s.melody(0, step, notes(semitones), {.length = step * 1.5f, .wave = Wave::Triangle, .volume = 0.45f});
  // The last note sounds twice: in the melody and again one step later, held. With four notes and
  // a step of 0.12 the melody starts them at 0, 0.12, 0.24 and 0.36, and the held one begins at
  // 0.48.
  s.tone({.start = step * semitones.size(),
          .length = last,
          .frequency = note(*(semitones.end() - 1)),
          .wave = Wave::Triangle,
          .volume = 0.45f,
          .release = last * 0.8f,
          .vibrato = 4});
  return s;
}

Sound slide(float from, float to, float length, Wave wave, float vibrato = 0) {
  return single({.length = length,
                 .frequency = from,
                 .endFrequency = to,
                 .wave = wave,
                 .volume = 0.5f,
                 .release = length * 0.4f,
                 .vibrato = vibrato});
}

// Two blows of a two-reed horn.
Sound honk(float low, float high, float length) {
  Sound s;
  // Both reeds use the same count and gap, so the blows fall together; for the car horn the gap is
  // 0.22 + 0.08 = 0.30 seconds.
  s.repeat({.length = length, .frequency = low, .wave = Wave::Square, .volume = 0.3f}, 2, length + 0.08f);
  s.repeat({.length = length, .frequency = high, .wave = Wave::Saw, .volume = 0.25f}, 2, length + 0.08f);
  return s;
}

// Struck bells with an overtone, one after another.
Sound bells(std::initializer_list<int> semitones, float gap) {
  Sound s;
  float start = 0;
  for (int semitone : semitones) {
    s.tone({.start = start,
            .length = 0.6f,
            .frequency = note(semitone),
            .volume = 0.45f,
            .attack = 0.002f,
            .release = 0.55f});
    // 19 semitones up is an octave and a fifth, close to three times the frequency. The overtone
    // shares the bell's start, so start moves on only after both tones.
    s.tone({.start = start,
            .length = 0.4f,
            .frequency = note(semitone + 19),
            .volume = 0.12f,
            .attack = 0.002f,
            .release = 0.35f});
    start += gap;
  }
  return s;
}

Sound splash() {
  Sound s;
  s.tone({.length = 0.5f,
          .frequency = 5000,
          .wave = Wave::Noise,
          .volume = 0.45f,
          .attack = 0.01f,
          .release = 0.45f});
  s.tone({.length = 0.25f, .frequency = 300, .endFrequency = 900, .volume = 0.3f, .release = 0.1f});
  return s;
}

// Keeps a function rather than a finished Sound, so that reading the names costs no synthesis.
struct Entry {
  SoundName name;
  std::function<Sound()> make;
};

// Built at the first call and kept to the end of the program. Names must be unique: writeTexts
// copies them into a map, where a later duplicate would replace the earlier file.
const std::vector<Entry>& catalogue() {
  static const std::vector<Entry> entries = {
      {{"btn", "button_click.wav"}, [] { return slide(900, 500, 0.07f, Wave::Sine); }},
      {{"backgroundmusic", "menu_music.wav"}, music},
      {{"balloon-blast", "balloon_pop.wav"}, [] { return pop(0.6f); }},
      {{"beep2", "beep.wav"},
       [] {
         return repeated({.length = 0.07f, .frequency = 1050, .wave = Wave::Square, .volume = 0.35f}, 2,
                         0.12f);
       }},
      {{"winner", "winner.wav"},
       [] {
         return arpeggio({C5, E5, G5, C6}, 0.12f, 0.5f);
       }},
      {{"prizePaper", "paper_rip.wav"},
       [] {
         return repeated({.length = 0.05f,
                          .frequency = 6000,
                          .wave = Wave::Noise,
                          .volume = 0.5f,
                          .attack = 0.002f,
                          .release = 0.03f},
                         6, 0.045f, -500);
       }},
      {{"boxJump", "box_jump.wav"}, [] { return slide(180, 520, 0.35f, Wave::Sine, 25); }},
      {{"whack", "box_open.wav"}, [] { return pop(0.8f); }},
      {{"levelDone", "level_done.wav"},
       [] {
         return arpeggio({G4, C5, E5, G5, E5, G5}, 0.11f, 0.6f);
       }},
      {{"detailTake", "part_take.wav"}, [] { return slide(500, 900, 0.09f, Wave::Triangle); }},
      {{"detailPut", "part_put.wav"}, [] { return slide(700, 350, 0.1f, Wave::Sine); }},
      {{"detailFlyAway", "part_fly_away.wav"}, [] { return slide(900, 250, 0.4f, Wave::Triangle); }},
      {{"carHorn", "car_horn.wav"}, [] { return honk(400, 500, 0.22f); }},
      {{"truckHorn", "truck_horn.wav"}, [] { return honk(180, 240, 0.45f); }},
      {{"busBell", "bus_bell.wav"},
       [] {
         return bells({E5, E5}, 0.3f);
       }},
      {{"engine", "engine.wav"},
       [] {
         return repeated({.length = 0.1f,
                          .frequency = 55,
                          .wave = Wave::Saw,
                          .volume = 0.35f,
                          .attack = 0.01f,
                          .release = 0.04f},
                         10, 0.1f);
       }},
      {{"doorBell", "door_bell.wav"},
       [] {
         return bells({E5, C5}, 0.45f);
       }},
      {{"birds", "birds.wav"},
       [] {
         return repeated(
             {.length = 0.09f, .frequency = 2600, .endFrequency = 3600, .volume = 0.35f, .release = 0.04f}, 5,
             0.17f, 150);
       }},
      {{"splash", "splash.wav"}, splash},
      {{"bubbles", "bubbles.wav"},
       [] {
         return repeated(
             {.length = 0.08f, .frequency = 300, .endFrequency = 700, .volume = 0.45f, .release = 0.04f}, 4,
             0.15f, 70);
       }},
      {{"munch", "munch.wav"},
       [] {
         return repeated({.length = 0.12f,
                          .frequency = 1500,
                          .wave = Wave::Noise,
                          .volume = 0.5f,
                          .attack = 0.002f,
                          .release = 0.08f},
                         3, 0.22f);
       }},
      {{"rain", "rain.wav"},
       [] {
         return single({.length = 1.2f,
                        .frequency = 8000,
                        .wave = Wave::Noise,
                        .volume = 0.2f,
                        .attack = 0.05f,
                        .release = 0.05f});
       }},
      {{"magic", "magic.wav"},
       [] {
         // E5 + 12 = 19 is the E an octave higher, above the highest named note, C6 = 15.
         return arpeggio({C6, G5, E5, C6, E5 + 12}, 0.07f, 0.3f);
       }},
      {{"fireworks", "fireworks.wav"},
       [] {
         return repeated({.length = 0.3f,
                          .frequency = 2500,
                          .wave = Wave::Noise,
                          .volume = 0.55f,
                          .attack = 0.001f,
                          .release = 0.28f},
                         3, 0.35f);
       }},
      {{"tada", "tada.wav"},
       [] {
         return arpeggio({C5, G5}, 0.1f, 0.7f);
       }},
  };
  return entries;
}

}  // namespace

const std::vector<SoundName>& soundNames() {
  static const std::vector<SoundName> names = [] {
    std::vector<SoundName> out;
    for (const Entry& entry : catalogue()) out.push_back(entry.name);
    return out;
  }();
  return names;
}

bool hasSound(const std::string& name) {
  // Compares the logical name exactly, not the file: "btn" is found, "button_click.wav" is not.
  for (const SoundName& sound : soundNames()) {
    if (sound.name == name) return true;
  }
  return false;
}

void writeSounds(Pack& pack) {
  // Sounds are built one at a time and dropped once written. The folder is added here because the
  // table holds bare file names.
  for (const Entry& entry : catalogue()) pack.bytes("ogg/" + entry.name.file, entry.make().wav());
}

}  // namespace assets
