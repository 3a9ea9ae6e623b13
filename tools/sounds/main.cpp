// kubrano_make_sounds <directory>: writes the three cues there and prints their levels.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sounds/cue_designs.h"
#include "tools/sounds/synth.h"
#include "tools/sounds/wave_file.h"

namespace {

using namespace kubrano::sounds;

// One output file: its name, its sample format and the function that renders it. The marks must
// ascend, as PrintLevels subtracts neighbouring ones as unsigned sample positions.
struct Cue {
    const char* file;
    PcmFormat format;
    std::vector<double> (*make)();
    std::vector<double> marks;  // stretch boundaries in seconds, for the printout
};

void PrintLevels(const Cue& cue, const std::vector<double>& samples) {
    // Measures the rounded and clipped values that the file holds, not the finer ones the
    // synthesis returned.
    std::vector<double> stored;
    for (const double s : samples) {
        stored.push_back(Quantized(s, cue.format.bits));
    }
    std::printf("%s: %zu samples, peak %.1f dB\n", cue.file, stored.size(), AmplitudeToDb(Peak(stored)));
    // Each pair of neighbouring marks bounds one stretch, so six marks print five lines.
    for (std::size_t i = 1; i < cue.marks.size(); ++i) {
        const std::size_t from = SampleAt(cue.marks[i - 1], cue.format.rate);
        // Only the end is held to the cue's length, which absorbs a last mark that rounds past it;
        // every earlier mark must lie inside the cue.
        const std::size_t to = std::min(SampleAt(cue.marks[i], cue.format.rate), stored.size());
        const std::span<const double> stretch(stored.data() + from, to - from);
        std::printf("  %.3f-%.3f s: rms %.1f dB, peak %.1f dB\n", cue.marks[i - 1], cue.marks[i],
                    AmplitudeToDb(Rms(stretch)), AmplitudeToDb(Peak(stretch)));
    }
}

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open already puts the stream in a failed state, the write then does nothing, and
    // the result is false without a separate check.
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    // The marks of steineweg.wav repeat the step boundaries of its design, so each printed RMS can
    // be held against the level set there; the last stretch, 0.646 to 0.671 s, is the silence.
    const std::vector<Cue> cues{
        {"steineweg.wav", SteineWegFormat, MakeSteineWeg, {0.0, 0.158, 0.317, 0.480, 0.646, 0.671}},
        {"ohoh.wav",
         OhohFormat,
         MakeOhoh,
         {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.55, 1.12, 1.6, 2.1, 2.6, 3.2, 3.354}},
        {"start.wav",
         StartFormat,
         MakeStart,
         {0.0, 0.1, 0.4, 0.5, 0.7, 0.8, 1.0, 1.1, 1.2, 1.3, 1.45, 1.6, 1.9, 2.05, 2.115}},
    };
    for (const Cue& cue : cues) {
        const std::vector<double> samples = cue.make();
        // The directory must already exist, since opening a file does not create it. The first
        // failure ends the run with 1, and cues written before it stay on disk.
        if (!Write(directory / cue.file, EncodeWave(samples, cue.format))) {
            std::fprintf(stderr, "cannot write %s\n", (directory / cue.file).c_str());
            return 1;
        }
        PrintLevels(cue, samples);
    }
    return 0;
}
