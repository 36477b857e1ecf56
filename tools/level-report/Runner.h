#pragma once
// Runs the bot over many levels: N plays a level, spread over app processes
// (`vexmarrow --headless --autoplay --level A-B --seeds 1-N`), J at a time, each given a data
// folder; a job that is done with its levels takes the next share still waiting.
#include <optional>
#include <string>
#include <vector>

#include "tools/level-report/LevelReport.h"

namespace levelreport {

struct LevelRange {
    int first = 0;
    int last = 0;
    bool operator==(const LevelRange&) const = default;
};

// The levels (any order, repeats ignored) cut into shares in level order for `jobs` processes
// at a time, each share a list of contiguous ranges: each share takes the levels left over
// twice the job count (rounded up), so shares shrink from the first to single levels last.
std::vector<std::vector<LevelRange>> SplitLevels(std::vector<int> levels, int jobs);

// Checks one process's result lines against the plays it was asked for (every level of
// `range` with seeds 1..plays, each exactly once) and appends them to `out`.
bool CollectPlays(const std::vector<std::string>& lines, const LevelRange& range, int plays, std::vector<Play>& out,
                  std::string& error);

struct RunOptions {
    std::string app;      // the vexmarrow executable
    std::string dataDir;  // VEX_DATA_DIR of every play
    std::vector<int> levels;
    int plays = 20;
    int jobs = 8;
    bool progress = true;  // a progress line on stderr now and then
};

// Every play of every level, or nullopt and `error` naming the process that failed or the
// line that is missing.
std::optional<std::vector<Play>> RunPlays(const RunOptions& options, std::string& error);

// A temporary folder, removed with everything in it when this goes out of scope.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A data folder at `folder` (which must exist and be empty) made of links into `dataDir`,
// except table/LevelData and table/MapData: those come from `tablesDir` when given, and
// LevelData is written from `levelDataText` when that is given.
bool MakeDataOverlay(const std::string& dataDir, const std::string& tablesDir, const std::string* levelDataText,
                     const std::string& folder, std::string& error);

}  // namespace levelreport
