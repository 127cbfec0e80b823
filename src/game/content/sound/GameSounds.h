#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class AudioClip;
}

// Every sound of the game is synthesised here; there are no sound files. All clips are mono.
// The effects are at the rate the sound device opens at, so nothing is resampled when they play.
inline constexpr int kGameSoundRate = 44100;
// The two tunes last minutes and sit under the effects, and their instruments carry little
// above 10 kHz: at half the rate they take half the memory and half the time to make.
inline constexpr int kTuneRate = kGameSoundRate / 2;

// One clip built afresh, named as asked; nullptr, with one error logged, for a name the game
// does not have.
std::shared_ptr<eng::AudioClip> buildClip(const std::string& name);

// Every clip of GameConst::allAudioNames(), in that order, ready for
// AudioManager::AudioClipArray. The first call builds them (the tunes on their own threads);
// later calls hand back the same clips, so a second scene pays nothing. With the silent device
// (headless, or no sound device) the clips are deferred: each is made when first needed.
std::vector<std::shared_ptr<eng::AudioClip>> buildGameClips();
// The same but for the menu's tune, which the battle does not play. With a sound device (not in
// the page) the menu tune is then let go once no scene holds it, and the next buildGameClips()
// makes it again, the same samples: its 4.5 MB are not held through a battle.
std::vector<std::shared_ptr<eng::AudioClip>> buildBattleClips();

// Makes the clips ahead of the menu, which then finds them made: beside the main thread where the
// build has threads, otherwise (the page) at once. The loading screen calls it in its last step,
// seconds before the menu and after its own first frame is shown.
void prepareGameClips();

// The frames at kGameSoundRate of the named effect, known without making it; 0 when not known
// (the tunes, a name the game does not have).
size_t knownFrameCount(const std::string& name);

// Whether the clip is a background tune, made to loop; effects play once.
bool isLoopingClip(const std::string& name);
