// Renders synthesiser parameter files (.sfx, .mus) to 16-bit WAV files, to listen to them or
// check them with other tools:  synth IN.sfx [OUT.wav]  (default: IN with .wav).
#include <cstdio>
#include <string>

#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/audio/AudioClip.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: synth IN.sfx|IN.mus [OUT.wav]\n");
        return 2;
    }
    engine::Debug::SetVerbose(true);
    std::string in = argv[1];
    std::string out = argc == 3 ? argv[2] : in.substr(0, in.find_last_of('.')) + ".wav";
    auto text = engine::Files::ReadAll(in);
    if (!text) {
        std::fprintf(stderr, "synth: cannot read %s\n", in.c_str());
        return 1;
    }
    auto clip = engine::AudioClip::Synthesize(*text, in);
    if (!clip || !clip->SaveWav(out)) return 1;
    std::printf("%s: %.3f s -> %s\n", in.c_str(), clip->length(), out.c_str());
    return 0;
}
