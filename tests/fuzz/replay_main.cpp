// Runs the fuzz target once on every file named, or in the folders named:
// the committed corpus and every input that once crashed it.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Defined by the fuzz target this program is linked with; libFuzzer's entry point has no header to
// include.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Reads the whole file in binary, so the target gets its bytes unchanged; an empty file becomes an
// input of size 0. A crash or abort in the target ends the whole run, which is how a failing input
// shows.
void Replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        // Checked as each argument is reached, so inputs named before a missing path have already
        // been replayed.
        if (!std::filesystem::exists(path)) {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
        if (!std::filesystem::is_directory(path)) {
            Replay(path);
            ++inputs;
            continue;
        }
        // Does not descend: files in nested folders are neither replayed nor counted.
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file()) {
                Replay(entry.path());
                ++inputs;
            }
    }
    std::printf("%d inputs replayed\n", inputs);
    return 0;
}
