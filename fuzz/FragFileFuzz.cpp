// FragFileFuzz: opens arbitrary bytes as a fragment file (".frag"), the way the fragment
// library shows one and the way a vehicle template takes its three pieces. Input that
// starts with the compound-file signature is written as it stands; any other input is
// cut at each "\n--\n" into the streams "xml", "p1.jpg", "p2.jpg", "p3.jpg", which are
// stored in a valid compound file first, so the fragment readers and the picture decoder
// behind the container get exercised too. Reading must end, with or without a message,
// and never crash; whatever was read must be drawable and copyable.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "StreamInput.h"
#include "drawing/fragments/CarFrag.h"
#include "project/ManagS.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTopPieces[] = {"pered1.frag", "center1.frag", "zad1.frag"};

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The fragment library's road: the file into a fragment manager, its preview filled.
void ReadAsLibraryFragment(const fs::path& file) {
    ManagS manag;
    manag.ReadXml(file.string());
    Check(manag.PreviewList().Empty() || manag.PreviewList().Size() == manag.list1.Size());
    if (auto frag = manag.GetFrag()) Check(frag->complete);
}

// The vehicle template's road: the same file as each of the three top-view pieces.
void ReadAsVehicleTemplate(const fs::path& folder, const fs::path& file) {
    std::error_code ec;
    for (const char* piece : kTopPieces) {
        fs::remove(folder / piece, ec);
        fs::create_hard_link(file, folder / piece, ec);
        if (ec) fs::copy_file(file, folder / piece, fs::copy_options::overwrite_existing, ec);
    }
    CarFrag car;
    if (!car.LoadTemplate(1, folder)) return;
    Check(car.pered && car.center && car.zad);
    const std::unique_ptr<Shape> copy(car.Clone());
    Check(copy != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The same name on every run (a name that changed would change what the run explores):
    // one run at a time in a temporary folder, which scripts/fuzz.sh gives each target of its own.
    const fs::path folder = fs::temp_directory_path() / "zkv-frag-fuzz";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / "input.frag";
    if (fuzz::WriteInput(file, bytes, {"xml", "p1.jpg", "p2.jpg", "p3.jpg"})) {
        ReadAsLibraryFragment(file);
        ReadAsVehicleTemplate(folder, file);
    }
    fs::remove_all(folder, ec);
    return 0;
}
