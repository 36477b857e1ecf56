// sound-render: turns the text sources of data/Sound/src/ into the game's clips.
//
//   sound-render --src DIR --out DIR [--jobs N] [--force] [--sheet]
//
// clips.json lists one recipe per clip: layers (notes for a General MIDI soundfont through
// FluidSynth, a score in ABC notation through abc2midi and FluidSynth, SoX's synth, or a
// word of espeak-ng), each with SoX effects, mixed by SoX and finished by SoX (effects,
// level). Effects become 16-bit WAV, music Ogg Vorbis (oggenc, fixed stream serial). Every
// step runs with fixed settings and SoX in repeatable mode, so the same sources give the
// same bytes. A clip whose recipe, score and tools are unchanged since its last render
// (manifest.json in the output folder) is not rendered again.
//
// --sheet also writes sheet.png (each clip's waveform, name and length) and sheet.html (a
// page that plays each clip) into the output folder.
#include <cairo.h>
#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Turns the recipes in clips.json into finished audio by driving command-line programs, with MIDI
// writing and loop cutting done in-process. LoadClips resolves each recipe and hashes it, Main
// compares the hashes with manifest.json, and worker threads pass the outdated clips to Render.
// There each layer becomes a raw WAV, then a shaped layer, and the layers are mixed, finished and
// renamed into the output folder. Failures travel as exceptions carrying the clip's log. The
// manifest is written last, after all renders and the optional sheet, so a failed run leaves the
// old one in place.
extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Changes whenever the tool renders differently: every clip is then rendered again.
constexpr const char* kRenderVersion = "sound-render 3";
// The rate, the soundfont path and the stream serial below are not hashed by LoadClips, so
// changing one of them reaches clips already rendered only if kRenderVersion changes too, or with
// --force.
constexpr int kRate = 44100;
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// Ogg streams carry a serial number that oggenc picks at random by default; a constant keeps the
// bytes equal between runs.
constexpr unsigned kOggSerial = 20240601;

// Command line as parsed by Main. Both paths must be set; jobs 0 means the number of workers is
// taken from the machine. Workers share one instance and only read it.
struct Options {
    fs::path src, out;
    unsigned jobs = 0;
    bool force = false;
    bool sheet = false;
};

// Reads in binary, so MIDI bytes and line ends arrive unchanged. A file that can't be opened
// throws, which ends up in main's exit status or a worker's error list.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes beside the target and renames over it, so a reader sees the old file or the new one and
// not a half-written mixture.
void WriteFile(const fs::path& p, const std::string& text) {
    fs::path tmp = p;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename; otherwise buffered text could still
        // be unwritten when the file takes its final name.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) throw std::runtime_error("cannot write " + p.string());
    }
    fs::rename(tmp, p);
}

// Passing an earlier result as `h` continues that hash: Fnv1a(b, Fnv1a(a)) equals Fnv1a(a + b).
// LoadClips chains its inputs this way. Bytes are taken as unsigned, so the result doesn't depend
// on whether char is signed.
uint64_t Fnv1a(const std::string& s, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Always 16 digits, zero-padded, plus the terminator that makes the buffer 17. The hash is stored
// as text and compared as text.
std::string Hex(uint64_t v) {
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

// Runs a program (no shell) with its output into `log`; false when it fails.
bool Run(const std::vector<std::string>& argv, const fs::path& log) {
    // The pointers borrow from `argv`, which outlives the call. The list must end with a null
    // pointer, as the spawned program expects.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // A program that tries to read input gets end of file at once and can't hang a worker waiting
    // for the terminal.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    // Append mode lets the successive programs of one clip share a log. Standard error is
    // duplicated from descriptor 1 after this open; in the reverse order it would go to the
    // caller's output instead.
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // posix_spawnp returns the error number itself rather than setting errno, so `rc` is what
    // strerror gets.
    if (rc != 0) {
        std::ofstream(log, std::ios::app) << "cannot start " << argv[0] << ": " << std::strerror(rc) << "\n";
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait; retrying keeps `status` meaningful and the child reaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    // The full command goes after the program's own output, so the exception text Render builds
    // from the log ends with what was run.
    std::ofstream l(log, std::ios::app);
    l << "failed:";
    for (const std::string& a : argv) l << " " << a;
    l << "\n";
    return false;
}

// Formats a number for a command line. The classic locale guarantees a decimal point, and the
// precision is six significant digits, so 0.1234567 becomes 0.123457.
std::string Num(double v) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.precision(6);
    s << v;
    return s.str();
}

// Flattens a recipe's argument list: ["pitch", 300, 0.5] gives "pitch", "300", "0.5". Anything but
// an array gives an empty list, while an element that is neither string nor number, such as null,
// throws.
std::vector<std::string> Strings(const json& j) {
    std::vector<std::string> out;
    if (!j.is_array()) return out;
    for (const json& v : j) out.push_back(v.is_string() ? v.get<std::string>() : Num(v.get<double>()));
    return out;
}

// ---- MIDI written for note layers ----------------------------------------------------------

void PutVar(std::string& s, uint32_t v) {
    // MIDI variable-length number: seven bits per byte, high bit set on all but the last. The
    // groups are collected lowest first and then emitted in reverse. 300 is collected as 2C, 82
    // and written as 82 2C. Five bytes hold any 32-bit value.
    char buf[5];
    int n = 0;
    buf[n++] = static_cast<char>(v & 0x7f);
    while (v >>= 7) buf[n++] = static_cast<char>(0x80 | (v & 0x7f));
    while (n) s.push_back(buf[--n]);
}

// Most significant byte first, as MIDI chunk lengths require: 6 becomes 00 00 00 06.
void Put32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A one-track MIDI file: 1000 ticks a second (tempo 500000 us per quarter, 500 ticks per
// quarter). Notes: [key, start s, length s, velocity]; an optional pitch bend sweep.
std::string NotesMidi(const json& layer, int transpose) {
    // Channels count from 0 here, so 9 is the General MIDI drum channel. The mask keeps the number
    // within the low four bits of the status bytes built below.
    const int ch = layer.value("channel", 0) & 15;
    // One event at an absolute tick. `order` ranks events on the same tick: 0 for set-up and bend,
    // 1 for releases, 2 for attacks. A key struck again at the moment it ends is thus released
    // first and then sounds, rather than being cut off.
    struct Ev {
        uint32_t tick;
        int order;
        std::string bytes;
    };
    std::vector<Ev> evs;
    // Times before zero are pulled to 0, since ticks are unsigned. With 1000 ticks a second, 0.25
    // s is tick 250.
    auto ticks = [](double s) { return static_cast<uint32_t>(std::lround(std::max(0.0, s) * 1000)); };
    evs.push_back({0, 0, {static_cast<char>(0xC0 | ch), static_cast<char>(layer.value("program", 0) & 127)}});
    evs.push_back({0, 0, {static_cast<char>(0xB0 | ch), 7, static_cast<char>(layer.value("volume", 110) & 127)}});
    evs.push_back({0, 0, {static_cast<char>(0xB0 | ch), 91, static_cast<char>(layer.value("reverb", 40) & 127)}});
    evs.push_back({0, 0, {static_cast<char>(0xB0 | ch), 93, static_cast<char>(layer.value("chorus", 0) & 127)}});
    uint32_t end = 0;
    for (const json& n : layer.at("notes")) {
        // On the drum channel the key selects an instrument, so transposing it would swap drums
        // rather than change pitch.
        int key = std::clamp(n.at(0).get<int>() + (ch == 9 ? 0 : transpose), 0, 127);
        uint32_t on = ticks(n.at(1).get<double>());
        // At least one tick long. A zero-length note would have both events on one tick, where the
        // release sorts before the attack, and the note would hang.
        uint32_t off = on + std::max<uint32_t>(1, ticks(n.at(2).get<double>()));
        // The lower limit is 1 because a note-on with velocity 0 means a release in MIDI. A note
        // without a fourth element gets 100.
        int vel = std::clamp(n.size() > 3 ? n.at(3).get<int>() : 100, 1, 127);
        evs.push_back({on, 2, {static_cast<char>(0x90 | ch), static_cast<char>(key), static_cast<char>(vel)}});
        evs.push_back({off, 1, {static_cast<char>(0x80 | ch), static_cast<char>(key), 0}});
        end = std::max(end, off);
    }
    // Pitch bend: [from, to] in semitones over [start s, end s], bend range 12 semitones.
    if (layer.contains("bend")) {
        const json& b = layer["bend"];
        // Controllers 101 and 100 at zero select the bend range, and controller 6 then sets it to
        // 12 semitones. They must arrive in this order and before the first bend value.
        evs.push_back({0, 0, {static_cast<char>(0xB0 | ch), 101, 0}});
        evs.push_back({0, 0, {static_cast<char>(0xB0 | ch), 100, 0}});
        evs.push_back({0, 0, {static_cast<char>(0xB0 | ch), 6, 12}});
        double from = b.at(0).get<double>(), to = b.at(1).get<double>();
        double t0 = b.at(2).get<double>(), t1 = b.at(3).get<double>();
        // The sweep is sent as 41 evenly spaced steps, both ends included.
        for (int i = 0; i <= 40; ++i) {
            double f = i / 40.0;
            double semis = from + (to - from) * f;
            // 14-bit bend value with 8192 as the centre. Up 6 semitones gives 8192 + 4095.5,
            // rounded to 12288, sent as low seven bits 0 and high seven bits 96. Bends beyond 12
            // semitones are held at the limits.
            int v = std::clamp(static_cast<int>(std::lround(8192 + semis / 12.0 * 8191)), 0, 16383);
            evs.push_back({ticks(t0 + (t1 - t0) * f), 0,
                           {static_cast<char>(0xE0 | ch), static_cast<char>(v & 127), static_cast<char>(v >> 7)}});
        }
    }
    // The sort must be stable: the bend range messages and a sweep starting at 0 share tick 0 and
    // order 0, and keep their sequence only through insertion order.
    std::stable_sort(evs.begin(), evs.end(),
                     [](const Ev& a, const Ev& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    std::string track;
    PutVar(track, 0);
    // Tempo event; 07 A1 20 is 500000 microseconds. The explicit length here and in the strings
    // below counts the bytes, as a zero byte would otherwise end the literal early.
    track += std::string("\xFF\x51\x03\x07\xA1\x20", 6);
    uint32_t at = 0;
    for (const Ev& e : evs) {
        // MIDI stores the gap since the previous event, so ticks 250 and 400 are written as 250
        // and 150. The subtraction is unsigned and relies on the sort.
        PutVar(track, e.tick - at);
        at = e.tick;
        track += e.bytes;
    }
    // The file ends after the last release: FluidSynth renders up to the end of the file.
    end += ticks(layer.value("tail", 0.6));
    // `end` counts notes only, so a bend sweep can run past it. The gap is then 0 instead of an
    // unsigned wrap to a huge delay.
    PutVar(track, end > at ? end - at : 0);
    track += std::string("\xFF\x2F\x00", 3);
    std::string file = "MThd";
    Put32(file, 6);
    // Format 0, one track, 01 F4 = 500 ticks per quarter. With the tempo above this makes a tick
    // one millisecond.
    file += std::string("\x00\x00\x00\x01\x01\xF4", 6);
    file += "MTrk";
    Put32(file, static_cast<uint32_t>(track.size()));
    return file + track;
}

// Length of a standard MIDI file in seconds (tempo changes followed).
double MidiSeconds(const std::string& m) {
    // MIDI integers are big-endian. The cast to unsigned stops bytes of 80 hex and above from
    // sign-extending into the upper bits.
    auto u16 = [&](size_t i) { return (static_cast<unsigned char>(m[i]) << 8) | static_cast<unsigned char>(m[i + 1]); };
    auto u32 = [&](size_t i) { return (static_cast<uint32_t>(u16(i)) << 16) | u16(i + 2); };
    if (m.size() < 14 || m.compare(0, 4, "MThd") != 0) throw std::runtime_error("not a MIDI file");
    const int division = u16(12);
    // Tempo by absolute tick, gathered from all tracks because a tempo change in one governs the
    // others. The entry at 0 is MIDI's default and is replaced by a tempo event at tick 0.
    std::map<uint64_t, uint32_t> tempos{{0, 500000}};
    uint64_t last = 0;
    size_t pos = 8 + u32(4);
    while (pos + 8 <= m.size()) {
        uint32_t len = u32(pos + 4);
        bool isTrack = m.compare(pos, 4, "MTrk") == 0;
        size_t i = pos + 8, end = std::min(m.size(), i + len);
        // Moves on to the next chunk before the type check, so that skipping an unknown chunk
        // can't repeat it.
        pos = i + len;
        if (!isTrack) continue;
        uint64_t tick = 0;
        unsigned char running = 0;
        while (i < end) {
            uint32_t d = 0;
            unsigned char c;
            do {
                c = static_cast<unsigned char>(m[i++]);
                d = (d << 7) | (c & 0x7f);
            } while ((c & 0x80) && i < end);
            // Gaps accumulate into an absolute tick, including the one before the end-of-track
            // event, so silence at the end counts towards the length.
            tick += d;
            if (i >= end) break;
            unsigned char st = static_cast<unsigned char>(m[i]);
            if (st == 0xFF) {
                unsigned char type = static_cast<unsigned char>(m[i + 1]);
                i += 2;
                uint32_t l = 0;
                do {
                    c = static_cast<unsigned char>(m[i++]);
                    l = (l << 7) | (c & 0x7f);
                } while (c & 0x80);
                if (type == 0x51 && l == 3)
                    tempos[tick] = (static_cast<unsigned char>(m[i]) << 16) | (static_cast<unsigned char>(m[i + 1]) << 8) |
                                   static_cast<unsigned char>(m[i + 2]);
                i += l;
            } else if (st == 0xF0 || st == 0xF7) {
                ++i;
                uint32_t l = 0;
                do {
                    c = static_cast<unsigned char>(m[i++]);
                    l = (l << 7) | (c & 0x7f);
                } while (c & 0x80);
                i += l;
            } else {
                // A byte below 80 hex here is already data: the event reuses the previous status
                // byte (running status). In that case nothing is skipped, and the step below
                // passes over the data bytes alone.
                if (st & 0x80) {
                    running = st;
                    ++i;
                }
                int kind = running >> 4;
                // Program change (C) and channel pressure (D) carry one data byte, the other
                // channel messages two.
                i += (kind == 0xC || kind == 0xD) ? 1 : 2;
            }
        }
        last = std::max(last, tick);
    }
    // Adds up the stretches between tempo changes, each at the tempo in force before the change.
    // With 500 ticks per quarter and 500000 throughout, tick 3000 gives 3000 * 500000 / 1e6 / 500
    // = 3 s.
    double secs = 0;
    uint64_t at = 0;
    uint32_t tempo = 500000;
    for (auto [t, v] : tempos) {
        // Changes at or after the last tick affect nothing audible; the stretch up to `last` is
        // added by the return.
        if (t >= last) break;
        secs += static_cast<double>(t - at) * tempo / 1e6 / division;
        at = t;
        tempo = v;
    }
    return secs + static_cast<double>(last - at) * tempo / 1e6 / division;
}

// ---- audio in and out ------------------------------------------------------------------------

struct Audio {
    int channels = 1;
    int rate = kRate;
    std::vector<float> samples;  // interleaved
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Decodes a whole file to floats, whatever its sample format. WriteSheet uses it for finished
// clips and Render for a looped score.
Audio ReadAudio(const fs::path& p) {
    SF_INFO info{};
    SNDFILE* f = sf_open(p.c_str(), SFM_READ, &info);
    if (!f) throw std::runtime_error("cannot decode " + p.string() + ": " + sf_strerror(nullptr));
    Audio a;
    a.channels = info.channels;
    a.rate = info.samplerate;
    a.samples.resize(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(f, a.samples.data(), info.frames);
    sf_close(f);
    return a;
}

void WriteFloatWav(const fs::path& p, const Audio& a) {
    SF_INFO info{};
    info.channels = a.channels;
    info.samplerate = a.rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
    if (!f) throw std::runtime_error("cannot write " + p.string());
    // The PEAK chunk holds a time stamp, which would make equal audio give different bytes.
    sf_command(f, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    sf_writef_float(f, a.samples.data(), static_cast<sf_count_t>(a.frames()));
    sf_close(f);
}

// One period of a score rendered three times over, cut from the middle one, whose start
// carries the tail of the period before it, so that its end runs on into its own start. The
// cut falls on the quietest spot of the 50 ms before the period's start (not on a downbeat's
// attack), and the last few milliseconds blend into the samples that precede the cut, so
// the join has no step.
Audio MiddlePeriod(const Audio& three, double periodSeconds) {
    const auto period = static_cast<size_t>(std::lround(periodSeconds * three.rate));
    const int ch = three.channels;
    // The cut is at most one period in and one period is copied from there, so two periods must
    // exist; the third is a reserve that lets the notes ring on as they would in a loop.
    if (three.frames() < 2 * period + 1) throw std::runtime_error("score shorter than its three periods");
    // At 44100 Hz this is 2205 frames (50 ms), but no more than a quarter of a short period. The
    // blend below has the same quarter limit, so `cut - blend` can't go below zero.
    const size_t window = std::min<size_t>(period / 4, static_cast<size_t>(three.rate / 20));
    // Adds two neighbouring frames over all channels, so a loud wave that happens to cross zero at
    // one frame is not taken for silence.
    auto loudness = [&](size_t f) {
        double v = 0;
        for (int c = 0; c < ch; ++c)
            v += std::fabs(three.samples[f * ch + c]) + std::fabs(three.samples[(f - 1) * ch + c]);
        return v;
    };
    // Starts at the nominal boundary and moves only to a strictly quieter frame, so in an evenly
    // silent window the cut stays at `period`.
    size_t cut = period;
    for (size_t f = period - window; f <= period; ++f)
        if (loudness(f) < loudness(cut)) cut = f;
    Audio out;
    out.channels = ch;
    out.rate = three.rate;
    out.samples.assign(three.samples.begin() + static_cast<long>(cut * ch),
                       three.samples.begin() + static_cast<long>((cut + period) * ch));
    const size_t blend = std::min<size_t>(period / 4, static_cast<size_t>(three.rate / 50));
    for (size_t i = 0; i < blend; ++i) {
        // The weight reaches exactly 1 on the last frame, which becomes the frame just before the
        // cut. Playback then wraps to the frame at the cut, its natural successor. At 44100 Hz the
        // blend is 882 frames, 20 ms.
        double w = static_cast<double>(i + 1) / blend;
        for (int c = 0; c < ch; ++c) {
            float& o = out.samples[(period - blend + i) * ch + c];
            float before = three.samples[(cut - blend + i) * ch + c];
            o = static_cast<float>(o * (1 - w) + before * w);
        }
    }
    return out;
}

// ---- recipes ---------------------------------------------------------------------------------

struct Clip {
    std::string name;
    json recipe;  // with "like" resolved
    std::string hash;
    bool music() const { return recipe.value("format", "wav") == "ogg"; }
    std::string file() const { return name + (music() ? ".ogg" : ".wav"); }
};

// Reads the recipes in file order. Resolved recipes go into byName, so a clip can build on one
// that itself uses "like", provided it stands above.
std::vector<Clip> LoadClips(const fs::path& src) {
    json doc = json::parse(ReadFile(src / "clips.json"));
    std::map<std::string, json> byName;
    std::vector<Clip> clips;
    for (const json& r : doc.at("clips")) {
        std::string name = r.at("name");
        // The name becomes a file name and a folder under .work. Refusing separators and dots
        // keeps both inside the output folder.
        if (name.empty() || name.find_first_of("/\\.") != std::string::npos)
            throw std::runtime_error("bad clip name \"" + name + "\"");
        json full = r;
        if (r.contains("like")) {
            auto it = byName.find(r["like"]);
            if (it == byName.end()) throw std::runtime_error(name + ": \"like\" names no clip above it");
            // Starts from a copy of the other recipe and replaces whole top-level keys. A clip
            // that gives its own "layers" therefore replaces the entire list; layers are not
            // merged.
            full = it->second;
            for (auto& [k, v] : r.items())
                if (k != "like") full[k] = v;
        }
        if (!byName.emplace(name, full).second) throw std::runtime_error("clip " + name + " twice");
        Clip c;
        c.name = name;
        c.recipe = full;
        // The hash covers the render version, the resolved recipe, the text of its scores and the
        // soundfont's size. dump() writes object keys in sorted order, so reordering keys in
        // clips.json renders nothing again.
        uint64_t h = Fnv1a(kRenderVersion);
        h = Fnv1a(full.dump(), h);
        for (const json& layer : full.at("layers"))
            if (layer.contains("abc")) h = Fnv1a(ReadFile(src / layer["abc"].get<std::string>()), h);
        h = Fnv1a(std::to_string(fs::file_size(kSoundFont)), h);
        c.hash = Hex(h);
        clips.push_back(std::move(c));
    }
    return clips;
}

// Renders one clip into out/<file>; throws with the log on failure.
void Render(const Clip& clip, const Options& opt) {
    // Each clip has a folder of its own, which is what lets workers render side by side. It is
    // emptied first because the log is appended to, and removed only on success, so a failed clip
    // keeps its intermediates.
    const fs::path work = opt.out / ".work" / clip.name;
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path log = work / "log.txt";
    auto run = [&](const std::vector<std::string>& argv) {
        if (!Run(argv, log)) throw std::runtime_error(clip.name + " failed:\n" + ReadFile(log));
    };
    const json& r = clip.recipe;
    // Applies to "notes" layers only; a score, a synth tone or a spoken word keeps its own pitch.
    const int transpose = r.value("transpose", 0);
    const bool music = clip.music();
    const std::string channels = music ? "2" : "1";
    std::vector<std::string> layerFiles;
    int i = 0;
    for (const json& layer : r.at("layers")) {
        const std::string base = (work / ("layer" + std::to_string(i++))).string();
        std::string raw = base + ".raw.wav";
        // Stays 0 unless the layer is a looped score, and so decides further down whether a middle
        // period is cut.
        double period = 0;
        if (layer.contains("notes") || layer.contains("abc")) {
            std::string mid = base + ".mid";
            if (layer.contains("notes")) {
                WriteFile(mid, NotesMidi(layer, transpose));
            } else {
                // The score, or three of it in a row for a loop (see MiddlePeriod).
                std::string abc = ReadFile(opt.src / layer["abc"].get<std::string>());
                const bool loop = r.value("loop", false);
                if (loop) {
                    // The K: field closes an ABC header and the tune follows its line. In
                    // "X:1\nK:C\nCDEF\n" the header is the first two lines, and the result is that
                    // header with CDEF on three lines.
                    size_t k = abc.find("\nK:");
                    size_t body = k == std::string::npos ? std::string::npos : abc.find('\n', k + 1);
                    if (body == std::string::npos) throw std::runtime_error(clip.name + ": score without K: line");
                    // No blank line in between: a blank line ends an ABC tune.
                    std::string head = abc.substr(0, body + 1), tune = abc.substr(body + 1);
                    while (!tune.empty() && (tune.back() == '\n' || tune.back() == ' ')) tune.pop_back();
                    tune += "\n";
                    abc = head + tune + tune + tune;
                }
                WriteFile(base + ".abc", abc);
                run({"abc2midi", base + ".abc", "-o", mid, "-silent"});
                // Measured from the MIDI file rather than the rendered audio, which also holds the
                // reverb and release after the last note.
                if (loop) period = MidiSeconds(ReadFile(mid)) / 3.0;
            }
            run({"fluidsynth", "-n", "-i", "-q", "-g", Num(layer.value("gain", 0.6)), "-r", std::to_string(kRate),
                 "-o", "synth.cpu-cores=1", "-o", "synth.chorus.active=" + std::string(layer.value("chorus", 0) > 0 ? "1" : "0"),
                 "-O", "float", "-T", "wav", "-F", raw, kSoundFont, mid});
            if (period > 0) {
                // Reading finishes before the same path is opened for writing, so the file can be
                // replaced in place.
                WriteFloatWav(raw, MiddlePeriod(ReadAudio(raw), period));
            }
        } else if (layer.contains("synth")) {
            // -R fixes SoX's random seed and -D turns dither off, so noise and rounding come out
            // the same on each run. -n means there is no input file: the sound comes from the
            // synth effect.
            std::vector<std::string> a = {"sox", "-R", "-D", "-n", "-r", std::to_string(kRate), "-c", "1", "-e", "float",
                                          "-b", "32", raw, "synth"};
            for (const std::string& s : Strings(layer["synth"])) a.push_back(s);
            run(a);
        } else if (layer.contains("say")) {
            // The text is passed as a single argument without a shell, so spaces and quotes in it
            // need no escaping.
            run({"espeak-ng", "-v", layer.value("voice", "en-us+f3"), "-s", std::to_string(layer.value("speed", 150)), "-p",
                 std::to_string(layer.value("pitch", 60)), "-a", "180", "-w", raw, layer["say"].get<std::string>()});
        } else {
            throw std::runtime_error(clip.name + ": a layer needs notes, abc, synth or say");
        }
        // The layer's own effects, its start ("at" seconds) and its loudness ("volume").
        std::string done = base + ".wav";
        // The recipe key is "level", halved here: 1.0 gives -v 0.5, and 2.0 leaves the raw
        // amplitude. "volume" is a different setting, the MIDI controller of a notes layer.
        std::vector<std::string> a = {"sox", "-R", "-D", "-v", Num(0.5 * layer.value("level", 1.0)), raw, "-r", std::to_string(kRate),
                                      "-c", channels, "-e", "float", "-b", "32", done};
        for (const std::string& s : Strings(layer.value("fx", json::array()))) a.push_back(s);
        if (layer.value("at", 0.0) > 0) {
            a.push_back("pad");
            a.push_back(Num(layer["at"].get<double>()));
        }
        // Resampling comes last in the chain, so the recipe's effects start from the raw file's
        // own rate, yet all layers reach the mix at one rate, which SoX needs to combine them.
        a.push_back("rate");
        a.push_back(std::to_string(kRate));
        run(a);
        layerFiles.push_back(done);
    }
    if (layerFiles.empty()) throw std::runtime_error(clip.name + ": no layers");
    std::string mixed = (work / "mix.wav").string();
    // SoX refuses to mix fewer than two inputs, so a single layer goes on unmixed.
    if (layerFiles.size() == 1) {
        mixed = layerFiles.front();
    } else {
        std::vector<std::string> a = {"sox", "-R", "-D", "-m"};
        // Without -v, SoX scales each input by 1/n: the sum never clips.
        for (const std::string& f : layerFiles) a.push_back(f);
        a.insert(a.end(), {"-e", "float", "-b", "32", mixed});
        run(a);
    }
    // The finish: the recipe's effects, then the level (peak in dBFS: effects loud, music
    // under them), and for a non-score clip that loops a few milliseconds of fade at both ends.
    const fs::path out = opt.out / clip.file();
    std::string shaped = (work / "shaped.wav").string(), finished = (work / "final.wav").string();
    std::vector<std::string> a = {"sox", "-R", "-D", mixed, "-e", "float", "-b", "32", shaped};
    for (const std::string& s : Strings(r.value("fx", json::array()))) a.push_back(s);
    // A fixed "length" takes precedence and keeps any silence inside it. A loop without one is
    // left whole, because trimming its end would shift the beat.
    if (r.contains("length")) {
        a.insert(a.end(), {"trim", "0", Num(r["length"].get<double>())});
    } else if (!r.value("loop", false)) {
        // Trailing silence off, a short tail kept.
        a.insert(a.end(), {"reverse", "silence", "1", "0.005", "-60d", "reverse"});
    }
    run(a);
    // A second pass, so that the 16-bit conversion happens once, after all the effects have worked
    // on floats.
    a = {"sox", "-R", "-D", shaped, "-b", "16", "-e", "signed-integer", finished};
    // Only a clip whose sole layer is a score has the seamless join from MiddlePeriod, and a fade
    // would put a dip in it. A loop with more layers, or of another kind, gets the fades.
    const bool scoreLoop = r.value("loop", false) && r.at("layers").size() == 1 && r["layers"][0].contains("abc");
    if (!scoreLoop) {
        const double fadeIn = r.value("loop", false) ? 0.004 : 0.002;
        // The stop position -0 means the end of the audio, so the fade-out finishes there whatever
        // the clip's length.
        a.insert(a.end(), {"fade", "t", Num(fadeIn), "-0", Num(r.value("fadeOut", 0.02))});
    }
    // Comes after the fades, so the peak is measured on what is really heard. It also evens out
    // the differences that layer count and "level" leave in the mix.
    a.insert(a.end(), {"norm", Num(r.value("peak", music ? -7.0 : -1.5))});
    run(a);
    if (music) {
        // Encoded under a temporary name and renamed, so a stopped run can't leave a partial clip
        // that Main would find by name.
        fs::path tmp = out;
        tmp += ".tmp";
        run({"oggenc", "-Q", "-q", "4", "-s", std::to_string(kOggSerial), "-o", tmp.string(), finished});
        fs::rename(tmp, out);
    } else {
        fs::path tmp = out;
        tmp += ".tmp";
        fs::copy_file(finished, tmp, fs::copy_options::overwrite_existing);
        fs::rename(tmp, out);
    }
    fs::remove_all(work);
}

// ---- listening sheet -------------------------------------------------------------------------

void WriteSheet(const std::vector<Clip>& clips, const fs::path& out) {
    const int cols = 4, cellW = 420, cellH = 96, pad = 8;
    // Rounds up: 9 clips in 4 columns need 3 rows, and the image is 3 * 96 + 40 = 328 pixels high,
    // the 40 being the title strip.
    const int rows = static_cast<int>((clips.size() + cols - 1) / cols);
    const int width = cols * cellW, height = rows * cellH + 40;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.12, 0.09, 0.18);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 18);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, pad, 26);
    cairo_show_text(cr, ("Vexmarrow sound set: " + std::to_string(clips.size()) + " clips").c_str());
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Vexmarrow sound set</title>\n"
        "<style>body{font-family:sans-serif;background:#1f172e;color:#fff}td{padding:4px 10px}</style></head>\n"
        "<body><h1>Vexmarrow sound set</h1><p><img src=\"sheet.png\" width=\"840\"></p><table>\n";
    for (size_t n = 0; n < clips.size(); ++n) {
        const Clip& c = clips[n];
        Audio a = ReadAudio(out / c.file());
        const double seconds = static_cast<double>(a.frames()) / a.rate;
        const int x = static_cast<int>(n % cols) * cellW, y = 40 + static_cast<int>(n / cols) * cellH;
        cairo_set_source_rgb(cr, 0.2, 0.15, 0.3);
        cairo_rectangle(cr, x + 2, y + 2, cellW - 4, cellH - 4);
        cairo_fill(cr);
        const double mid = y + 58, half = 30;
        const int plotW = cellW - 2 * pad;
        // For colour, a looping WAV counts as music too.
        const bool music = c.music() || c.recipe.value("loop", false);
        cairo_set_source_rgb(cr, music ? 0.45 : 1.0, music ? 0.85 : 0.55, music ? 1.0 : 0.75);
        for (int px = 0; px < plotW; ++px) {
            // Each pixel column covers an equal share of the frames, about 109 for one second at
            // 44100 Hz over 404 pixels. The minimum of one frame keeps columns from being empty
            // when a clip has fewer frames than pixels.
            size_t f0 = a.frames() * px / plotW, f1 = std::max(f0 + 1, a.frames() * (px + 1) / plotW);
            // Starting at 0 keeps the bar touching the centre line even where all the samples lie
            // on one side of it.
            float lo = 0, hi = 0;
            for (size_t f = f0; f < f1 && f < a.frames(); ++f)
                for (int ch = 0; ch < a.channels; ++ch) {
                    float v = a.samples[f * a.channels + ch];
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            cairo_rectangle(cr, x + pad + px, mid - hi * half, 1, std::max(1.0, (hi - lo) * half));
        }
        // One fill paints all the bars collected in the path, so the colour must not change inside
        // the loop above.
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_font_size(cr, 12);
        cairo_move_to(cr, x + pad, y + 18);
        cairo_show_text(cr, c.name.c_str());
        char len[32];
        std::snprintf(len, sizeof len, "%.2f s%s", seconds, c.recipe.value("loop", false) ? "  loop" : "");
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.9);
        cairo_move_to(cr, x + pad, y + 90);
        cairo_show_text(cr, len);
        html += "<tr><td>" + c.name + "</td><td>" + std::string(len) + "</td><td><audio controls preload=\"none\" src=\"" +
                c.file() + "\"" + (c.recipe.value("loop", false) ? " loop" : "") + "></audio></td></tr>\n";
    }
    html += "</table></body></html>\n";
    cairo_destroy(cr);
    fs::path png = out / "sheet.png.tmp";
    cairo_status_t st = cairo_surface_write_to_png(surface, png.c_str());
    // Released before the status check, so that the throw doesn't leak the surface.
    cairo_surface_destroy(surface);
    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write sheet.png");
    fs::rename(png, out / "sheet.png");
    WriteFile(out / "sheet.html", html);
}

int Main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and advances `i` by reference, so the loop doesn't see it again.
        // Its exception type matters: main turns invalid_argument into the usage status 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
            return argv[++i];
        };
        if (a == "--src") opt.src = value();
        else if (a == "--out") opt.out = value();
        else if (a == "--jobs") opt.jobs = static_cast<unsigned>(std::stoul(value()));
        else if (a == "--force") opt.force = true;
        else if (a == "--sheet") opt.sheet = true;
        else if (a == "--help") {
            std::cout << "sound-render --src DIR --out DIR [--jobs N] [--force] [--sheet]\n";
            return 0;
        } else {
            std::cerr << "sound-render: unknown option " << a << "\n";
            return 2;
        }
    }
    if (opt.src.empty() || opt.out.empty()) {
        std::cerr << "sound-render: --src and --out are needed\n";
        return 2;
    }
    // Checked before LoadClips, which takes the soundfont's size for each hash and would throw a
    // less helpful message, even if no recipe uses notes.
    if (!fs::exists(kSoundFont)) {
        std::cerr << "sound-render: no soundfont at " << kSoundFont << " (Debian package timgm6mb-soundfont)\n";
        return 1;
    }
    fs::create_directories(opt.out);
    const std::vector<Clip> clips = LoadClips(opt.src);
    json manifest = json::object();
    const fs::path manifestFile = opt.out / "manifest.json";
    if (!opt.force && fs::exists(manifestFile)) {
        try {
            manifest = json::parse(ReadFile(manifestFile));
        } catch (const std::exception&) {
            // A damaged manifest counts as empty: no hash matches, so every clip is rendered.
            manifest = json::object();
        }
    }
    std::vector<const Clip*> todo;
    std::set<std::string> files;
    for (const Clip& c : clips) {
        files.insert(c.file());
        // Rendering is due when forced, when the hash differs or is absent, or when the file
        // itself has gone missing.
        if (opt.force || manifest.value(c.name, json::object()).value("hash", "") != c.hash || !fs::exists(opt.out / c.file()))
            todo.push_back(&c);
    }
    // A clip whose recipe is gone leaves with it.
    for (auto& [name, entry] : manifest.items()) {
        std::string f = entry.value("file", "");
        // Compares file names, not clip names: a clip switched from wav to ogg loses its old .wav
        // here. An entry containing a slash is ignored, so nothing outside the folder is removed.
        if (!f.empty() && !files.count(f) && f.find('/') == std::string::npos) fs::remove(opt.out / f);
    }
    // hardware_concurrency may return 0 when unknown, hence the minimum of 1. The limit of 8
    // applies to the automatic choice, not to --jobs.
    unsigned jobs = opt.jobs ? opt.jobs : std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::mutex errMutex;
    std::vector<std::string> errors;
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < std::min<size_t>(jobs, todo.size()); ++w)
        workers.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker, so faster workers
            // simply take more clips.
            for (size_t k; (k = next++) < todo.size();) {
                try {
                    Render(*todo[k], opt);
                } catch (const std::exception& e) {
                    // An exception leaving a thread would end the program. Collected here, it lets
                    // the remaining clips still be rendered and all failures be reported together.
                    std::lock_guard<std::mutex> lock(errMutex);
                    errors.push_back(e.what());
                }
            }
        });
    for (std::thread& t : workers) t.join();
    // Returns before the manifest is written, so changed clips that did succeed still carry the
    // old hash and are rendered again next time. The .work folder stays too, with the logs.
    if (!errors.empty()) {
        for (const std::string& e : errors) std::cerr << "sound-render: " << e << "\n";
        return 1;
    }
    json fresh = json::object();
    // Built from all current clips, not just the rendered ones; entries of dropped clips vanish by
    // being left out.
    for (const Clip& c : clips) fresh[c.name] = {{"hash", c.hash}, {"file", c.file()}, {"loop", c.recipe.value("loop", false)},
                                                   {"kind", c.recipe.value("kind", "effect")}};
    if (opt.sheet && (!todo.empty() || !fs::exists(opt.out / "sheet.png"))) WriteSheet(clips, opt.out);
    // Written only once everything it vouches for exists. If the sheet fails, the old manifest
    // remains and the next run repeats the work.
    WriteFile(manifestFile, fresh.dump(1) + "\n");
    fs::remove_all(opt.out / ".work");
    std::cout << "sound-render: " << todo.size() << " of " << clips.size() << " clips rendered into " << opt.out.string()
              << "\n";
    return 0;
}

}  // namespace

// Turns exceptions into exit statuses: 2 for a missing or non-numeric option value, 1 for the
// rest. The narrower handler must come first, as invalid_argument is also a std::exception.
int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::cerr << "sound-render: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "sound-render: " << e.what() << "\n";
        return 1;
    }
}
