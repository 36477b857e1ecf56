#include "engine/Resources.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include <sys/stat.h>

#include "engine/Log.h"
#include "engine/ResourcesRead.h"
#include "engine/Template.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Which file a template was read from, and that file's state: a file written again (in
// place or replaced) differs in its inode, size or change time.
struct FileStamp {
    std::string file;
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    FileStamp out;
    out.file = file;
    out.device = static_cast<uint64_t>(st.st_dev);
    out.inode = static_cast<uint64_t>(st.st_ino);
    out.size = static_cast<uint64_t>(st.st_size);
    out.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out.changedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return out;
}

// A parsed template with the count of forgotten look-ups it was last known good under. The
// file can only have changed (through Files, or as ForgetFiles is told) once that count
// moves; then the path is looked up again and the parse stays if it names the same file in
// the same state. Any write through Files moves the count (saved games too), so a play
// would otherwise parse every screen again.
struct KeptTemplate {
    uint64_t filesGeneration = 0;
    FileStamp stamp;
    std::shared_ptr<const Template> parsed;
};

struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct ResourceState {
    bool folderSet = false;
    std::string folder;
    // By the path as asked (every spelling of one file shares the parse through `byFile`),
    // so a template asked for again costs one look-up and no path normalising.
    std::unordered_map<std::string, KeptTemplate, PathHash, std::equal_to<>> templates;
    // By the normal form less ".json": the one parse of a file however it was named.
    std::unordered_map<std::string, KeptTemplate> byFile;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
};

// Resolved look-ups: a pool that makes a new object looks its sprites up
// again, and a folder scan for each would cost more than the frame. Kept apart from the
// asset caches under its own lock, as files are written from other threads too.
struct LookupCache {
    std::mutex mutex;
    struct Entry {
        std::string path;
        bool exact;  // the name as asked, not a match without regard to case
    };
    std::unordered_map<std::string, Entry> entries;  // key: path + kind mark
};

LookupCache& Lookups() {
    static LookupCache cache;
    return cache;
}

// Sprites by the path a template or caller gave, with their files: each pooled piece that is
// made again names its sprites again. Forgotten with the file look-ups.
struct NamedSpriteCache {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>, PathHash, std::equal_to<>> sprites;
};

NamedSpriteCache& NamedSprites() {
    static NamedSpriteCache cache;
    return cache;
}

ResourceState& ResourceStore() {
    static ResourceState state;
    return state;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The existing entry under `root` whose segments match `rel` exactly or, failing that,
// without regard to case (unless `exactOnly`). Empty when there is none. `*exactFound` tells
// which of the two it was.
fs::path ScanEntry(const std::string& rel, bool wantDirectory, bool exactOnly, bool* exactFound) {
    fs::path root(Resources::DataFolder());
    fs::path exact = root / rel;
    *exactFound = wantDirectory ? IsDirectory(exact) : IsRegularFile(exact);
    if (*exactFound) return exact;
    if (exactOnly) return {};

    fs::path current = root;
    std::vector<std::string> segments;
    std::stringstream ss(rel);
    std::string seg;
    while (std::getline(ss, seg, '/')) segments.push_back(seg);
    for (size_t i = 0; i < segments.size(); ++i) {
        bool last = i + 1 == segments.size();
        fs::path direct = current / segments[i];
        bool directOk = last ? (wantDirectory ? IsDirectory(direct) : IsRegularFile(direct))
                             : IsDirectory(direct);
        if (directOk) {
            current = direct;
            continue;
        }
        std::error_code ec;
        fs::directory_iterator it(current, ec), end;
        if (ec) return {};
        bool found = false;
        for (; it != end; it.increment(ec)) {
            if (ec) return {};
            std::string name = it->path().filename().string();
            if (!EqualsNoCase(name, segments[i])) continue;
            bool ok = last ? (wantDirectory ? IsDirectory(it->path()) : IsRegularFile(it->path()))
                           : IsDirectory(it->path());
            if (ok) {
                current = it->path();
                found = true;
                break;
            }
        }
        if (!found) return {};
    }
    return current;
}

// `exactOnly` looks for the name as asked and never reads a folder: the cheap first pass of
// FindFile.
fs::path ResolveEntry(const std::string& rel, bool wantDirectory, bool exactOnly = false) {
    std::string key = rel;
    key += wantDirectory ? '\x01' : '\x02';
    auto& cache = Lookups();
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (auto it = cache.entries.find(key); it != cache.entries.end()) {
            if (!exactOnly || it->second.exact) return fs::path(it->second.path);
            return {};
        }
    }
    bool exact = false;
    std::string found = ScanEntry(rel, wantDirectory, exactOnly, &exact).string();
    // A miss is asked again: files that appear later (downloads, settings) are written
    // by other means than Files too.
    if (found.empty()) return {};
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.entries.emplace(std::move(key), LookupCache::Entry{found, exact});
    return fs::path(found);
}

std::optional<std::string> ReadFile(const fs::path& p) {
    int error = 0;
    return detail::ReadFileWhole<std::string>(p.c_str(), error);
}

std::string BaseName(const std::string& normalized) {
    std::string name = normalized;
    auto slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    return name;
}

std::string StripExtension(const std::string& name, const std::vector<std::string>& extensions) {
    for (auto& ext : extensions) {
        if (name.size() > ext.size() &&
            EqualsNoCase(name.substr(name.size() - ext.size()), ext)) {
            return name.substr(0, name.size() - ext.size());
        }
    }
    return name;
}

const std::vector<std::string> kTextExtensions{".json", ".txt", ".xml", ".csv"};
const std::vector<std::string> kTemplateExtensions{".json"};
const std::vector<std::string> kSpriteExtensions{".png", ".svg"};
const std::vector<std::string> kAudioExtensions{".wav", ".ogg", ".mp3"};

// Normal form for a cache key; logs a refused path once.
std::optional<std::string> Checked(std::string_view path, const char* what) {
    auto normalized = Resources::NormalizePath(path);
    if (!normalized) {
        Log::Error("Resources: refused " + std::string(what) + " path \"" + std::string(path) +
                   "\" (outside the data folder)");
    }
    return normalized;
}

// The file of a sprite path: a PNG beside an SVG of the same name wins, so that a picture
// can replace any drawing.
std::string SpriteFile(const std::string& normalized) {
    std::string stem = StripExtension(normalized, kSpriteExtensions);
    if (stem != normalized && EqualsNoCase(normalized.substr(stem.size()), ".svg")) {
        std::string png = Resources::FindFile(stem + ".png", {});
        if (!png.empty()) return png;
    }
    return Resources::FindFile(normalized, kSpriteExtensions);
}

}  // namespace

std::shared_ptr<const Sprite> Sprite::Named(std::string_view path) {
    auto& cache = NamedSprites();
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (auto it = cache.sprites.find(path); it != cache.sprites.end()) return it->second;
    }
    auto sprite = std::make_shared<Sprite>();
    auto normalized = Resources::NormalizePath(path);
    std::string key = normalized ? *normalized : std::string(path);
    sprite->name = StripExtension(BaseName(key), kSpriteExtensions);
    if (normalized) sprite->file = SpriteFile(*normalized);
    // Like the file look-ups, only a sprite whose file was found is remembered.
    if (!sprite->file.empty()) {
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.sprites.emplace(std::string(path), sprite);
    }
    return sprite;
}

std::shared_ptr<const AudioClip> AudioClip::Named(std::string_view path) {
    auto clip = std::make_shared<AudioClip>();
    auto normalized = Resources::NormalizePath(path);
    std::string key = normalized ? *normalized : std::string(path);
    clip->name = StripExtension(BaseName(key), kAudioExtensions);
    if (normalized) clip->file = Resources::FindFile(*normalized, kAudioExtensions);
    return clip;
}

void Resources::SetDataFolder(const std::string& folder) {
    auto& s = ResourceStore();
    s.folder = folder;
    s.folderSet = true;
    ForgetFiles();
    s.templates.clear();
    s.byFile.clear();
    s.sprites.clear();
    s.clips.clear();
}

const std::string& Resources::DataFolder() {
    auto& s = ResourceStore();
    if (!s.folderSet) {
        const char* env = std::getenv("VEX_DATA_DIR");
        if (env && *env) {
            s.folder = env;
        } else {
            s.folder = FindDataFolderNear(ExecutableFolder());
            if (s.folder.empty()) s.folder = "data";
        }
        s.folderSet = true;
    }
    return s.folder;
}

namespace {
std::atomic<uint64_t> filesGeneration{0};
}  // namespace

uint64_t Resources::FilesGeneration() { return filesGeneration.load(std::memory_order_acquire); }

void Resources::ForgetFiles() {
    filesGeneration.fetch_add(1, std::memory_order_acq_rel);
    {
        auto& cache = Lookups();
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.entries.clear();
    }
    auto& named = NamedSprites();
    std::lock_guard<std::mutex> lock(named.mutex);
    named.sprites.clear();
}

namespace {

// Absolute, with "." and ".." folded and the symlinks of the existing part followed; nullopt
// when the system cannot say.
std::optional<fs::path> ResolvedPath(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) return std::nullopt;
    fs::path out = fs::weakly_canonical(abs, ec);
    if (ec) return std::nullopt;
    out = out.lexically_normal();
    if (out.filename().empty() && out.has_relative_path()) out = out.parent_path();  // "a/b/"
    return out;
}

bool IsWithin(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace

bool Resources::LooksUpFilesAt(const std::string& path) {
    auto root = ResolvedPath(fs::path(DataFolder()));
    if (!root || path.empty()) return true;
    // The entry as named (a symlink replaced or removed is the link, in its own folder) and
    // as followed (a write through a link lands at its target): either inside counts.
    fs::path p(path);
    auto followed = ResolvedPath(p);
    if (!followed || IsWithin(*followed, *root)) return true;
    fs::path name = p.filename();
    if (name.empty() || name == "." || name == "..") return false;  // followed covered it
    fs::path folder = p.parent_path();
    auto entry = ResolvedPath(folder.empty() ? fs::path(".") : folder);
    return !entry || IsWithin(*entry / name, *root);
}

void Resources::ForgetFilesAt(const std::string& path) {
    if (LooksUpFilesAt(path)) ForgetFiles();
}

std::string Resources::ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

std::string Resources::FindDataFolderNear(const std::string& exeFolder,
                                          std::vector<std::string>* tried) {
    if (exeFolder.empty()) return {};
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(exeFolder), ec);
    if (ec) exe = fs::path(exeFolder);
    std::vector<fs::path> candidates = {exe / "data",
                                        (exe.parent_path() / "share" / "vexmarrow" / "data")};
    fs::path up = exe;
    for (int level = 0; level < 3 && up.has_parent_path() && up.parent_path() != up; ++level) {
        up = up.parent_path();
        candidates.push_back(up / "data");
    }
    for (const fs::path& c : candidates) {
        std::string text = c.lexically_normal().string();
        if (tried) tried->push_back(text);
        if (fs::is_regular_file(c / kMarkerFile, ec)) return text;
    }
    return {};
}

std::optional<std::string> Resources::NormalizePath(std::string_view path) {
    // Split by hand: every template field that names a sprite comes through here.
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    const char first = path.front();
    if (first == '/' || first == '\\' || first == '~') return std::nullopt;
    if (path.size() >= 2 && path[1] == ':') return std::nullopt;  // drive letter
    std::string out;
    out.reserve(path.size());
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && path[end] != '/' && path[end] != '\\') ++end;
        const std::string_view seg = path.substr(start, end - start);
        start = end + 1;
        if (seg.empty() || seg == ".") continue;
        if (seg == "..") return std::nullopt;
        if (!out.empty()) out += '/';
        out += seg;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::string Resources::FindFile(std::string_view path, const std::vector<std::string>& extensions) {
    auto normalized = NormalizePath(path);
    if (!normalized) return {};
    // Exact names first, the path as given and then with each extension; only then the
    // search without regard to case, which reads whole folders. Templates and sprites are
    // asked for without their extension, and a template is looked up again each time it
    // was unloaded: a folder read for each such miss was a quarter of a level's play.
    for (bool exactOnly : {true, false}) {
        fs::path found = ResolveEntry(*normalized, false, exactOnly);
        if (!found.empty()) return found.string();
        for (auto& ext : extensions) {
            found = ResolveEntry(*normalized + ext, false, exactOnly);
            if (!found.empty()) return found.string();
        }
    }
    return {};
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto normalized = Checked(path, "text");
    if (!normalized) return std::nullopt;
    std::string file = FindFile(*normalized, kTextExtensions);
    if (file.empty()) {
        Log::Error("Resources: missing text resource \"" + *normalized + "\"");
        return std::nullopt;
    }
    auto text = ReadFile(file);
    if (!text) Log::Error("Resources: cannot read \"" + file + "\"");
    return text;
}

std::optional<Resources::TextFileStamp> Resources::TextStamp(std::string_view path) {
    auto normalized = NormalizePath(path);
    if (!normalized) return std::nullopt;
    const std::string file = FindFile(*normalized, kTextExtensions);
    if (file.empty()) return std::nullopt;
    auto stamp = StampOf(file);
    if (!stamp) return std::nullopt;
    return TextFileStamp{stamp->file + '\n' + std::to_string(stamp->device) + ':' + std::to_string(stamp->inode) +
                             ':' + std::to_string(stamp->size) + ':' + std::to_string(stamp->modifiedNs) + ':' +
                             std::to_string(stamp->changedNs),
                         stamp->changedNs};
}

bool Resources::Exists(std::string_view path) {
    auto normalized = NormalizePath(path);
    if (!normalized) return false;
    return !FindFile(*normalized, kTextExtensions).empty();
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
    auto& s = ResourceStore();
    const uint64_t generation = FilesGeneration();
    auto rawHit = s.templates.find(path);
    if (rawHit != s.templates.end() && rawHit->second.filesGeneration == generation) {
        return rawHit->second.parsed;
    }
    auto normalized = Checked(path, "template");
    if (!normalized) return nullptr;
    std::string key = StripExtension(*normalized, kTemplateExtensions);
    std::string file = FindFile(*normalized, kTemplateExtensions);
    if (file.empty()) {
        if (rawHit != s.templates.end()) s.templates.erase(rawHit);
        s.byFile.erase(key);
        Log::Error("Resources: missing template \"" + *normalized + "\"");
        return nullptr;
    }
    std::optional<FileStamp> stamp = StampOf(file);
    // Known under another spelling, or before the look-ups were forgotten: the same file in
    // the same state keeps its parse.
    if (auto it = s.byFile.find(key); it != s.byFile.end()) {
        if (stamp && it->second.stamp == *stamp) {
            it->second.filesGeneration = generation;
            s.templates.insert_or_assign(std::string(path), it->second);
            return it->second.parsed;
        }
        s.byFile.erase(it);
    }
    auto text = ReadFile(file);
    if (!text) {
        Log::Error("Resources: cannot read \"" + file + "\"");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<const Template> parsed = Template::Parse(*text, key, &error);
    if (!parsed) {
        Log::Error("Resources: template \"" + key + "\" is not valid: " + error);
        return nullptr;
    }
    if (!stamp) return parsed;  // gone again meanwhile: nothing to know it by
    const KeptTemplate kept{generation, *stamp, parsed};
    s.byFile[key] = kept;
    s.templates.insert_or_assign(std::string(path), kept);
    return parsed;
}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path) {
    auto normalized = Checked(path, "sprite");
    if (!normalized) return nullptr;
    std::string key = StripExtension(*normalized, kSpriteExtensions);
    auto& s = ResourceStore();
    if (auto it = s.sprites.find(key); it != s.sprites.end()) return it->second;
    std::string file = SpriteFile(*normalized);
    if (file.empty()) {
        Log::Error("Resources: missing sprite \"" + *normalized + "\"");
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = BaseName(key);
    sprite->file = file;
    s.sprites[key] = sprite;
    return sprite;
}

std::vector<std::shared_ptr<const Sprite>> Resources::LoadAllSprites(std::string_view path) {
    std::vector<std::shared_ptr<const Sprite>> out;
    auto normalized = Checked(path, "sprite");
    if (!normalized) return out;
    fs::path dir = ResolveEntry(*normalized, true);
    if (dir.empty()) {
        if (auto one = LoadSprite(*normalized)) out.push_back(one);
        return out;
    }
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (IsRegularFile(it->path()) && StripExtension(name, kSpriteExtensions) != name) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    // One sprite per name: "coin.png" stands for "coin.svg" too.
    std::vector<std::string> unique;
    for (auto& name : names) {
        std::string stem = StripExtension(name, kSpriteExtensions);
        auto same = std::find_if(unique.begin(), unique.end(),
                                 [&](const std::string& u) { return StripExtension(u, kSpriteExtensions) == stem; });
        if (same == unique.end()) unique.push_back(name);
        else if (EqualsNoCase(name.substr(stem.size()), ".png")) *same = name;
    }
    names = std::move(unique);
    auto& s = ResourceStore();
    for (auto& name : names) {
        std::string key = *normalized + "/" + StripExtension(name, kSpriteExtensions);
        auto it = s.sprites.find(key);
        if (it == s.sprites.end()) {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = StripExtension(name, kSpriteExtensions);
            sprite->file = (dir / name).string();
            it = s.sprites.emplace(key, sprite).first;
        }
        out.push_back(it->second);
    }
    return out;
}

std::shared_ptr<const AudioClip> Resources::LoadAudioClip(std::string_view path) {
    auto normalized = Checked(path, "audio clip");
    if (!normalized) return nullptr;
    std::string key = StripExtension(*normalized, kAudioExtensions);
    auto& s = ResourceStore();
    if (auto it = s.clips.find(key); it != s.clips.end()) return it->second;
    std::string file = FindFile(*normalized, kAudioExtensions);
    if (file.empty()) {
        Log::Error("Resources: missing audio clip \"" + *normalized + "\"");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = BaseName(key);
    clip->file = file;
    s.clips[key] = clip;
    return clip;
}

void Resources::UnloadUnusedAssets() {
    auto& s = ResourceStore();
    auto sweep = [](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.use_count() == 1) {
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    // Templates stay: a scene switch would otherwise parse every screen and board piece
    // again. One whose file changed is read again when next loaded.
    sweep(s.sprites);
    sweep(s.clips);
}

}  // namespace engine
