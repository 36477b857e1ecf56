/*
 * Plays effects and one music set through a replaceable SoundOutput and records the requests for
 * later inspection. All state sits in one SoundState, whose first use also registers the frame and
 * reset hooks. A play request looks up the clip's file, checks the switches and caps, and adds a
 * SoundSource to the active list. Update then counts its delay and length down in unscaled time,
 * starts it, ends it and runs its end callback. The output is only told what to play, so this
 * timing works the same with the silent output. No lock is taken here, so calls must not overlap
 * between threads.
 */
#include "engine/platform/SoundManager.h"

#include <optional>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/LentList.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SafeCall.h"
#include "engine/Time.h"

namespace engine {
namespace {

// Seconds an effect lasts, before pitch, when there is no file or the output reports no length. It
// keeps end callbacks coming in that case.
constexpr float kUnknownLength = 1.0f;

struct SoundState {
    std::shared_ptr<SoundOutput> output = std::make_shared<SilentSoundOutput>();
    std::string music;
    float musicVolume = 1.0f;
    bool musicOn = true;
    bool effectsOn = true;
    std::map<std::string, std::string> groups;  // registered clips and their groups
    std::string filesFolder;                    // the data folder `files` was found in
    std::optional<std::string> renderedFolder;  // set, or found beside the executable
    std::set<std::string> warned;               // names already reported without a file
    // clip -> file ("" none); asked for every effect played. Entries stay in place.
    std::unordered_map<std::string, std::string> files;
    std::map<std::string, int> caps;
    std::vector<SoundHandle> active;
    std::vector<SoundCall> calls;
};

void HookIntoFrames();

SoundState& SoundStore() {
    static SoundState state;
    // A separate static, so the hooks are registered once per process and Reset, which replaces
    // the state, does not add them again.
    static const bool hooked = (HookIntoFrames(), true);
    (void)hooked;
    return state;
}

// Delays and clip ends count in unscaled time, advanced with the tweens (frame step 6). An
// engine reset stops what plays and clears the record; registered clips and caps stay.
void HookIntoFrames() {
    Engine::AddPhaseHook(FramePhase::Tweens, [] { SoundManager::Update(Time::unscaledDeltaTime()); });
    Engine::AddResetHook([] {
        SoundManager::StopAllSFX();
        SoundManager::StopMusic();
        SoundManager::SetEffectsOn(true);
        SoundManager::SetMusicOn(true);
        // Must come last, since StopAllSFX and StopMusic above add entries of their own to the
        // record.
        SoundManager::ClearCalls();
    });
}

// The answer stays in the map (its entries never move), so callers that only test it or copy
// it once pay for no copy of their own.
const std::string& FileOf(const std::string& name) {
    auto& s = SoundStore();
    // Asked for every effect played: keyed by the clip alone, forgotten when the folder changes.
    const std::string& folder = Resources::DataFolder();
    // The files found belong to one data folder. Clearing the map ends the references handed out
    // earlier, so they should not be kept across a change of folder.
    if (folder != s.filesFolder) {
        s.files.clear();
        s.filesFolder = folder;
    }
    auto it = s.files.find(name);
    // An empty answer is remembered too: a file added later is not seen until the data folder
    // changes or SetRenderedFolder is called.
    if (it != s.files.end()) return it->second;
    static const std::vector<std::string> kExtensions = {".wav", ".ogg", ".mp3"};
    std::string file = name.empty() ? "" : Resources::FindFile("Sound/" + name, kExtensions);
    // A designer's file in the data folder wins; else the build's rendered one.
    const std::string& rendered = SoundManager::RenderedFolder();
    // The name becomes one file name inside the rendered folder, so names with a separator and the
    // two dot names are not looked up there.
    if (file.empty() && !rendered.empty() && name.find_first_of("/\\") == std::string::npos && name != "." &&
        name != "..") {
        for (const std::string& ext : kExtensions) {
            std::error_code ec;
            std::filesystem::path p = std::filesystem::path(rendered) / (name + ext);
            if (std::filesystem::is_regular_file(p, ec)) {
                file = p.string();
                break;
            }
        }
    }
    return s.files.emplace(name, std::move(file)).first->second;
}

// One warning per name that has no file, however often it is asked for.
void WarnMissing(const std::string& name, const char* what) {
    if (name.empty() || !SoundStore().warned.insert(name).second) return;
    Log::Warning(std::string("Sound: no file for the ") + what + " \"" + name + "\" (looked in " +
                 Resources::DataFolder() + "/Sound" +
                 (SoundManager::RenderedFolder().empty() ? "" : " and " + SoundManager::RenderedFolder()) + ")");
}

// The file of a known clip ("" for a registered clip without one); null for an unknown clip.
const std::string* KnownClipFile(const std::string& clip) {
    if (clip.empty()) return nullptr;
    const std::string& file = FileOf(clip);
    // A registered clip counts as known even without a file. It then plays silently but still
    // takes time, counts against its cap and calls back.
    return !file.empty() || SoundStore().groups.count(clip) > 0 ? &file : nullptr;
}

SoundCall Call(SoundCall::Kind kind, const std::string& name, float volume = 1.0f) {
    SoundCall call{};
    call.kind = kind;
    call.name = name;
    call.volume = volume;
    return call;
}

float EffectiveMusicVolume() {
    // Music that is off runs on at volume 0, so switching it on again does not restart the set,
    // and musicVolume keeps the chosen level.
    auto& s = SoundStore();
    return s.musicOn ? s.musicVolume : 0.0f;
}

}  // namespace

struct SoundDetail {
    static void StartNow(SoundSource& src) {
        auto& s = SoundStore();
        src.started_ = true;
        float length = 0;
        if (!src.file_.empty()) {
            // Without a file nothing is sent to the output, and channel_ is left alone; Stop then
            // has no channel to stop.
            src.channel_ = s.output->PlayEffect(src.file_, src.volume_, src.pitch_, src.loop_);
            length = s.output->ClipLength(src.file_);
        }
        if (length <= 0) length = kUnknownLength;
        // Pitch changes the playing time: 2 seconds at pitch 2 last 1 second. A pitch of zero or
        // less leaves the length as it is.
        if (src.pitch_ > 0) length /= src.pitch_;
        // Added, not assigned, so that an overshot delay counts as time already played. With a
        // delay of 0.1 and a frame of 0.25, remaining_ is -0.15, and a clip of 1 second has 0.85
        // left.
        src.remaining_ += length;
    }

    // Shared path of the three PlaySFX calls. A null handle means nothing plays: effects are off,
    // the clip is unknown or its cap is reached. cappedId is null for uncapped plays, while an
    // empty string asks for the clip's group as the id.
    static SoundHandle Play(const std::string& clip, bool loop, float delay, std::function<void()> onEnd,
                            float volume, float pitch, const std::string* cappedId) {
        auto& s = SoundStore();
        SoundCall call{SoundCall::Kind::Effect, clip, volume, pitch, delay, loop, cappedId ? *cappedId : ""};
        // Each way out goes through here, so refused requests are recorded too, with played set to
        // false.
        auto answer = [&](SoundHandle h) {
            call.played = h != nullptr;
            s.calls.push_back(std::move(call));
            return h;
        };
        if (!s.effectsOn) return answer(nullptr);
        const std::string* file = KnownClipFile(clip);
        if (!file) {
            WarnMissing(clip, "clip");
            return answer(nullptr);
        }
        std::string cap;
        if (cappedId) {
            cap = cappedId->empty() ? SoundManager::GroupName(clip) : *cappedId;
            // Records the id actually used, which differs from the caller's when that was empty.
            call.cappedId = cap;
            auto it = s.caps.find(cap);
            // An id without a cap of its own allows one sound at a time. A cap of 0 refuses every
            // request, as live is then never below it.
            int limit = it == s.caps.end() ? 1 : it->second;
            auto live = std::count_if(s.active.begin(), s.active.end(), [&](const SoundHandle& h) {
                return h->isPlaying() && h->cappedId_ == cap;
            });
            if (live >= limit) return answer(nullptr);
        }
        auto src = std::make_shared<SoundSource>();
        src->clip_ = clip;
        src->file_ = *file;
        src->cappedId_ = cap;
        src->volume_ = volume;
        src->pitch_ = pitch;
        src->delay_ = std::max(0.0f, delay);
        src->loop_ = loop;
        src->onEnd_ = std::move(onEnd);
        // The same counter runs down the delay first and the playing time after StartNow has added
        // it.
        src->remaining_ = src->delay_;
        // Without a delay the output gets the effect during this call, not at the next Update.
        if (src->delay_ <= 0) StartNow(*src);
        s.active.push_back(src);
        return answer(src);
    }

    static void Update(float dt) {
        auto& s = SoundStore();
        if (dt < 0) dt = 0;
        if (s.active.empty()) return;
        // Every frame: the snapshot is lent (a call back into here gets one of its own).
        detail::LentList<SoundHandle, struct SoundSnapshotSite> lent;
        std::vector<SoundHandle>& snapshot = *lent;
        // End callbacks may play or stop sounds and so change s.active during the loop. The copied
        // handles keep the sources alive, and sounds added by a callback are first advanced in the
        // next Update.
        snapshot.assign(s.active.begin(), s.active.end());
        for (const SoundHandle& src : snapshot) {
            // Skips sources stopped earlier, including those stopped by a callback in this same
            // loop.
            if (!src->playing_) continue;
            src->remaining_ -= dt;
            if (!src->started_ && src->remaining_ <= 0) StartNow(*src);
            // Not an else: a long frame can start and end a sound at once. With a delay of 0.1, a
            // length of 1 and a frame of 1.5, remaining_ goes to -1.4 and then -0.4. Looping
            // sounds end only through Stop.
            if (src->started_ && !src->loop_ && src->remaining_ <= 0) {
                // Marked as ended before the callback runs, so the callback sees the sound as
                // finished. Moving onEnd_ out makes it run once at most and frees what it captured
                // afterwards.
                src->playing_ = false;
                src->channel_ = -1;
                if (auto fn = std::move(src->onEnd_))
                    SafeCall("SoundManager: the end callback of " + src->clip_ + " failed", fn);
            }
        }
        // Also drops the sources that Stop ended since the last frame, because Stop does not touch
        // the list.
        std::erase_if(s.active, [](const SoundHandle& h) { return !h->playing_; });
    }
};

// Ends the sound without running its end callback, which is dropped; only a sound that runs out in
// Update calls it. A second call does nothing. A sound still in its delay never reaches the
// output.
void SoundSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    onEnd_ = nullptr;
    if (channel_ >= 0) SoundStore().output->StopEffect(channel_);
    channel_ = -1;
}

void SoundManager::PlayMusic(const std::string& setName) {
    PlayMusic(setName, SoundStore().musicVolume);
}

void SoundManager::PlayMusic(const std::string& setName, float volume) {
    auto& s = SoundStore();
    // The record keeps the volume as asked for; the clamp to 0..1 applies to what is played.
    s.calls.push_back(Call(SoundCall::Kind::Music, setName, volume));
    s.musicVolume = std::clamp(volume, 0.0f, 1.0f);
    // Asking for the current set again only adjusts the volume, so the music does not start over.
    if (setName == s.music) {
        s.output->SetMusicVolume(EffectiveMusicVolume());
        return;
    }
    // Remembered even when no file is found, so SetOutput can try the name again. An empty or
    // missing set silences the one before.
    s.music = setName;
    std::string file = FileOf(setName);
    if (file.empty()) WarnMissing(setName, "music set");
    if (file.empty())
        s.output->StopMusic();
    else
        s.output->PlayMusic(file, EffectiveMusicVolume());
}

void SoundManager::StopMusic() {
    auto& s = SoundStore();
    // Recorded before the name is cleared, so the entry tells which set was stopped.
    s.calls.push_back(Call(SoundCall::Kind::StopMusic, s.music));
    s.music.clear();
    s.output->StopMusic();
}

void SoundManager::SetMusicVolume(float volume) {
    auto& s = SoundStore();
    s.musicVolume = std::clamp(volume, 0.0f, 1.0f);
    s.output->SetMusicVolume(EffectiveMusicVolume());
}

float SoundManager::MusicVolume() {
    return SoundStore().musicVolume;
}

void SoundManager::SetMusicOn(bool on) {
    auto& s = SoundStore();
    s.musicOn = on;
    s.output->SetMusicVolume(EffectiveMusicVolume());
}

bool SoundManager::MusicOn() {
    return SoundStore().musicOn;
}
const std::string& SoundManager::CurrentMusic() {
    return SoundStore().music;
}

SoundHandle SoundManager::PlaySFX(const std::string& clip, bool loop, float delay,
                                  std::function<void()> onEnd, float volume) {
    return SoundDetail::Play(clip, loop, delay, std::move(onEnd), volume, 1.0f, nullptr);
}

SoundHandle SoundManager::PlaySFXPitched(const std::string& clip, float pitch, bool loop, float delay,
                                         std::function<void()> onEnd) {
    return SoundDetail::Play(clip, loop, delay, std::move(onEnd), 1.0f, pitch, nullptr);
}

SoundHandle SoundManager::PlayCappedSFX(const std::string& clip, const std::string& cappedId) {
    return SoundDetail::Play(clip, false, 0.0f, {}, 1.0f, 1.0f, &cappedId);
}

void SoundManager::StopAllSFX() {
    auto& s = SoundStore();
    s.calls.push_back(Call(SoundCall::Kind::StopAll, ""));
    std::vector<SoundHandle> all;
    // The list is emptied before the first Stop, so the loop runs over handles nobody else can add
    // to or remove.
    all.swap(s.active);
    for (const SoundHandle& h : all) h->Stop();
}

// Acts on new requests only; effects already playing or waiting for their delay go on.
void SoundManager::SetEffectsOn(bool on) {
    SoundStore().effectsOn = on;
}
bool SoundManager::EffectsOn() {
    return SoundStore().effectsOn;
}

std::string SoundManager::ClipFile(const std::string& clip) {
    return FileOf(clip);
}

const std::string& SoundManager::RenderedFolder() {
    auto& s = SoundStore();
    // Looked for once. No value means not looked for yet, while an empty string means there is no
    // such folder, and that answer is kept.
    if (!s.renderedFolder) {
        std::string exe = Resources::ExecutableFolder();
        std::error_code ec;
        s.renderedFolder = !exe.empty() && std::filesystem::is_directory(exe + "/sound", ec) ? exe + "/sound" : "";
    }
    return *s.renderedFolder;
}

void SoundManager::SetRenderedFolder(const std::string& folder) {
    auto& s = SoundStore();
    s.renderedFolder = folder;
    // The remembered answers may come from the former folder or from its absence.
    s.files.clear();
}

void SoundManager::RegisterClip(const std::string& clip, const std::string& group) {
    SoundStore().groups[clip] = group;
}

bool SoundManager::IsKnownClip(const std::string& clip) {
    return KnownClipFile(clip) != nullptr;
}

std::string SoundManager::GroupName(const std::string& clip) {
    auto& s = SoundStore();
    auto it = s.groups.find(clip);
    // A clip that is not registered, or has an empty group, forms a group of its own under its
    // name.
    return it == s.groups.end() || it->second.empty() ? clip : it->second;
}

void SoundManager::SetCap(const std::string& cappedId, int maxPlaying) {
    SoundStore().caps[cappedId] = std::max(0, maxPlaying);
}

int SoundManager::PlayingCount() {
    auto& s = SoundStore();
    return static_cast<int>(
        std::count_if(s.active.begin(), s.active.end(), [](const SoundHandle& h) { return h->isPlaying(); }));
}

void SoundManager::Update(float unscaledDelta) {
    SoundDetail::Update(unscaledDelta);
}

// Sounds and music are stopped on the old output first, because channel numbers mean nothing to
// the new one. A null output selects the silent one. Effects are not carried over and their end
// callbacks do not run, but the current music set starts again.
void SoundManager::SetOutput(std::shared_ptr<SoundOutput> output) {
    auto& s = SoundStore();
    for (const SoundHandle& h : s.active) h->Stop();
    s.active.clear();
    s.output->StopMusic();
    s.output = output ? std::move(output) : std::make_shared<SilentSoundOutput>();
    // Effects are read once, here, so that the first play of a clip in a busy frame reads
    // no file. Music streams: the sets are not read ahead.
    for (const std::string& folder : {Resources::DataFolder() + "/Sound", RenderedFolder()}) {
        std::error_code ec;
        if (folder.empty() || !std::filesystem::is_directory(folder, ec)) continue;
        std::vector<std::string> wavs;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            if (e.path().extension() == ".wav") wavs.push_back(e.path().stem().string());
        // Directory order is unspecified; sorting makes the files load in the same order on each
        // run.
        std::sort(wavs.begin(), wavs.end());
        for (const std::string& clip : wavs)
            if (const std::string& f = FileOf(clip); !f.empty()) s.output->Preload(f);
    }
    std::string file = FileOf(s.music);
    if (!file.empty()) s.output->PlayMusic(file, EffectiveMusicVolume());
}

const std::vector<SoundCall>& SoundManager::Calls() {
    return SoundStore().calls;
}
void SoundManager::ClearCalls() {
    SoundStore().calls.clear();
}

void SoundManager::Reset() {
    auto& s = SoundStore();
    for (const SoundHandle& h : s.active) h->Stop();
    s.output->StopMusic();
    // Unlike the engine's reset hook, this also forgets registered clips, caps, folders and
    // warnings, and puts the silent output back. Effects and music are stopped before, while the
    // old output is still at hand.
    s = SoundState{};
}

}  // namespace engine
