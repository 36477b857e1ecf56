// level-generator generate [--plan F] [--fixed F] [--calibration F] [--seed N] [--out DIR]
// Writes DIR/LevelData and DIR/MapData from the plan; same inputs, same bytes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "tools/level-generator/LevelGenerator.h"

#ifndef VEX_SOURCE_DIR
// Used when the build does not define it; the default paths are then relative to the working
// directory.
#define VEX_SOURCE_DIR "."
#endif

namespace {

// Exit code 2 marks a wrong command line, apart from the 1 that main returns when reading,
// generating or writing fails.
int Usage() {
    std::fprintf(stderr,
                 "usage: level-generator generate [--plan F] [--fixed F] [--calibration F] [--seed N] [--out DIR]\n");
    return 2;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    // Written beside and renamed, so that a failed run leaves the old table whole.
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, so the file is no longer held open
        // when it is moved into place.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        // Output is buffered, so a full disk may show itself only at the flush. Checking it here
        // keeps a short file from replacing the table.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

// All inputs are read and checked, and the tables generated in memory, before anything is written,
// so an error up to that point leaves the output directory untouched.
int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) != "generate") return Usage();
    const std::string here = std::string(VEX_SOURCE_DIR) + "/tools/level-generator/";
    std::string planPath = here + "plan.json", fixedPath, calibrationPath = here + "calibration.json";
    std::string out = std::string(VEX_SOURCE_DIR) + "/data/table";
    uint64_t seed = 1;
    bool fixedGiven = false, calibrationGiven = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // Each option takes a value, so an option standing last on the line is an error. The loop
        // moves two arguments at a time.
        if (i + 1 >= argc) return Usage();
        const std::string v = argv[++i];
        if (a == "--plan") planPath = v;
        else if (a == "--fixed") fixedPath = v, fixedGiven = true;
        else if (a == "--calibration") calibrationPath = v, calibrationGiven = true;
        else if (a == "--out") out = v;
        else if (a == "--seed") {
            // The whole value must be digits that strtoull consumes: "12x" stops at the x and is
            // refused. An empty value needs its own test, because there `end` already points at
            // the terminator.
            char* end = nullptr;
            seed = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0') return Usage();
        } else
            return Usage();
    }
    engine::Log::SetConsole(false);

    auto planJson = levelgen::ReadJsonFile(planPath);
    // The comma expression prints the message and then yields 1 as the exit code; the failures
    // below use the same form.
    if (!planJson) return std::fprintf(stderr, "level-generator: %s\n", planJson.error().c_str()), 1;
    auto plan = levelgen::ReadPlan(planJson.value());
    if (!plan) return std::fprintf(stderr, "level-generator: %s: %s\n", planPath.c_str(), plan.error().c_str()), 1;

    // Fixed levels: the hand-made file beside the plan (never the output itself, which would
    // make each run feed the next).
    if (!fixedGiven) fixedPath = here + "fixed-levels.json";
    auto fixedFile = levelgen::ReadJsonFile(fixedPath);
    if (!fixedFile) return std::fprintf(stderr, "level-generator: %s\n", fixedFile.error().c_str()), 1;
    const nlohmann::ordered_json fixedJson = fixedFile.take();
    auto fixedLevels = levelgen::ReadFixedLevels(fixedJson);
    if (!fixedLevels) return std::fprintf(stderr, "level-generator: %s\n", fixedLevels.error().c_str()), 1;
    const std::map<int, MapData> fixed = fixedLevels.take();

    levelgen::Calibration calibration;
    // The default calibration file may be absent, and the empty map then goes to Generate. A path
    // given on the command line must exist, so a mistyped one is reported and not skipped.
    if (calibrationGiven || std::filesystem::exists(calibrationPath)) {
        auto j = levelgen::ReadJsonFile(calibrationPath);
        if (!j) return std::fprintf(stderr, "level-generator: %s\n", j.error().c_str()), 1;
        auto c = levelgen::ReadCalibration(j.value());
        if (!c) return std::fprintf(stderr, "level-generator: %s\n", c.error().c_str()), 1;
        calibration = c.take();
    }

    std::vector<std::string> notes;
    levelgen::GenerateOptions options;
    options.seed = seed;
    options.notes = &notes;
    auto tables = levelgen::Generate(plan.value(), fixed, calibration, options);
    // Notes are printed before the result is tested, so that they appear even when generation
    // fails.
    for (const std::string& n : notes) std::fprintf(stderr, "level-generator: %s\n", n.c_str());
    if (!tables) return std::fprintf(stderr, "level-generator: %s\n", tables.error().c_str()), 1;

    std::error_code ec;
    // The error code is not examined here: if the directory could not be made, the first WriteFile
    // cannot open its temporary file and the message below reports it.
    std::filesystem::create_directories(out, ec);
    const std::filesystem::path dir(out);
    if (!WriteFile(dir / "LevelData", levelgen::TableText(tables.value().levels)) ||
        !WriteFile(dir / "MapData", levelgen::TableText(tables.value().maps)) ||
        !WriteFile(dir / "LevelPlan", levelgen::TableText(tables.value().plan)))
        return std::fprintf(stderr, "level-generator: cannot write into %s\n", out.c_str()), 1;
    std::printf("level-generator: %zu levels, %zu map records written to %s\n", tables.value().levels.size(),
                tables.value().maps.size(), out.c_str());
    return 0;
}
