// Runs a fuzz target over the files and folders named, as the fuzzer would over its corpus.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Defined by the fuzz target this is linked with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);

namespace {

void RunFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first argument keep this line from being parsed as a
    // function declaration.
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(data.data(), data.size());
}

} // namespace

int main(int argc, char** argv)
{
    size_t nRun = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path path = argv[i];
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file()) {
                    RunFile(entry.path());
                    ++nRun;
                }
        } else {
            RunFile(path);
            ++nRun;
        }
    }
    // Reached only if no input aborted, since an abort ends the whole process.
    std::printf("%zu inputs ran without fault\n", nRun);
    // A run that found no input counts as a failure, so an empty corpus folder does not pass for a
    // success.
    return nRun == 0 ? 1 : 0;
}
