// Writing and reading a project-sized compound file: a few photographs of several
// megabytes each and the small XML streams beside them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundFileWriter.h"

namespace {

std::filesystem::path BenchFile() {
    // The process id keeps two runs at once apart; within one run the write and read cases share
    // this path, so each removes the file when done.
    return std::filesystem::temp_directory_path() / ("zkv-bench-" + std::to_string(::getpid()) + ".zkv");
}

// Each call builds a new writer on the same path, so repeated iterations rewrite one file.
void WriteProject(const std::filesystem::path& file, const std::string& picture, int pictures) {
    CompoundFileWriter writer(file);
    writer.WriteStream("commonData", std::string(3000, 'c'));
    for (int i = 0; i < pictures; ++i) writer.WriteStream("photo" + std::to_string(i) + ".jpg", picture);
    writer.WriteStream("Plan", std::string(20000, 'p'));
    writer.Commit();
}

void BM_WriteCompoundFile(benchmark::State& state) {
    // The argument is in MiB: 8 << 20 gives 8388608 bytes.
    const std::string picture(std::size_t(state.range(0)) << 20, 'j');
    const auto file = BenchFile();
    for (auto _ : state) WriteProject(file, picture, 4);
    // The 4 must match the count given to WriteProject; the 23000 bytes of small streams are left
    // out.
    state.SetBytesProcessed(state.iterations() * 4 * std::int64_t(picture.size()));
    std::filesystem::remove(file);
}
BENCHMARK(BM_WriteCompoundFile)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_ReadCompoundFile(benchmark::State& state) {
    const std::string picture(std::size_t(state.range(0)) << 20, 'j');
    const auto file = BenchFile();
    // Written once before the loop, so its cost stays out of the read time.
    WriteProject(file, picture, 4);
    for (auto _ : state) {
        // Constructed inside the loop, so opening the file is timed too.
        CompoundFileReader reader(file);
        for (const auto& name : reader.StreamNames()) benchmark::DoNotOptimize(reader.ReadStream(name));
    }
    state.SetBytesProcessed(state.iterations() * 4 * std::int64_t(picture.size()));
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReadCompoundFile)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
