// Sprite art: making the starter set's bitmaps at a 720 x 1280 screen's sizes (budget 50 ms
// in all), pre-rendering what a template names, and one frame of 300 cached sprites and 50
// text runs drawn by the software renderer (budget 2 ms).
//
// With VEX_ART_DUMP=<folder> the starter set is also written there as PNG files, to look at.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ServerDataTable.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/platform/Device.h"
#include "engine/ui/Bitmap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Painter.h"
#include "engine/ui/SceneDrawer.h"
#include "engine/ui/SpriteArt.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/WindowFrontEnd.h"
#include "gallery/KitScreen.h"

namespace {

using namespace engine;

// Times sprite drawing at three levels: single bitmaps, a whole frame, and the pre-render pass a
// template asks for. The table of paths and pixel sizes feeds the first benchmark and the optional
// PNG dump, and positions in it line up with the list of resolved file names. Bitmap timings clear
// the SpriteArt cache before each pass, while the frame benchmark does the opposite and paints
// once before its clock starts, so that it measures cached drawing. Engine, device size and
// console logging are global state, so scenes begin with a reset and the benchmarks turn logging
// back on at their end.
struct ArtJob {
    const char* path;
    int w, h;
};

// The starter set at the sizes a 720 x 1280 screen shows it (layout reference 640 wide).
const std::vector<ArtJob>& StarterSet() {
    // Built on the first call and kept, so the reference stays valid and callers may index it
    // repeatedly. The sizes are layout units times 720 / 640 = 1.125: a 96 unit icon becomes 108
    // pixels, an 80 unit button 90, a 192 unit pill 216.
    static const std::vector<ArtJob> jobs{
        {"Art/Backgrounds/lobby_gradient", 720, 1280}, {"Art/UI/panel", 108, 108},
        {"Art/UI/button_pill_green", 216, 90},         {"Art/UI/button_close", 90, 90},
        {"Art/Icons/coin", 108, 108},                  {"Art/Icons/star", 108, 108},
        {"Art/Chips/chip_red", 108, 108},
    };
    return jobs;
}

// Draws through SpriteArt::Render into a local bitmap instead of asking Raster for it. A size that
// fails to render, encode or open is skipped and the rest still get written.
void DumpStarterSet(const char* folder) {
    std::filesystem::create_directories(folder);
    for (const ArtJob& job : StarterSet()) {
        auto sprite = Sprite::Named(job.path);
        Bitmap bmp;
        // Twice the size too, to check that the drawings hold up when large.
        for (int k : {1, 2}) {
            if (!SpriteArt::Render(sprite->file, job.w * k, job.h * k, bmp)) continue;
            std::vector<uint8_t> png;
            if (!EncodeBitmapPng(bmp, png)) continue;
            std::string name = std::filesystem::path(job.path).filename().string() + (k == 2 ? "@2x" : "") + ".png";
            if (FILE* f = std::fopen((std::filesystem::path(folder) / name).c_str(), "wb")) {
                std::fwrite(png.data(), 1, png.size(), f);
                std::fclose(f);
            }
        }
    }
}

// The gallery's kit screen as the game ships it, with the shipped texts.
void DumpKitScreen(const char* folder) {
    // The reset drops whatever scene was there before, and the one at the end keeps the kit screen
    // out of the benchmark that follows.
    Engine::Reset();
    detail::EnsureUiRuntime();
    Device::SetScreenSize(720, 1280);
    ServerDataTable::Instance()->LoadLangTableFromLocalFile();
    kitscreen::BuildKitScreen();
    Engine::RunFrames(2);
    RenderToPng((std::filesystem::path(folder) / "kit_screen.png").string(), 720, 1280);
    Engine::Reset();
}

// Reports two figures: the average of drawing the set one sprite after another, and the average of
// drawing it as one batch. The benchmark library may call this function several times while it
// settles on an iteration count, so the dump and the printed lines can repeat.
void BM_ArtStarterSet(benchmark::State& state) {
    Log::SetConsole(false);
    // An unset variable and an empty one both mean no dump. The work is done before the timed
    // loop, so it does not count in the figures.
    if (const char* dump = std::getenv("VEX_ART_DUMP"); dump && *dump) {
        DumpStarterSet(dump);
        DumpKitScreen(dump);
    }
    std::vector<std::string> files;
    // Names are resolved once, outside the clock. files[i] belongs to StarterSet()[i], and the
    // loops below rely on that order.
    for (const ArtJob& job : StarterSet()) files.push_back(Sprite::Named(job.path)->file);
    double total = 0;
    for (auto _ : state) {
        // The clear comes before the manual clock starts, so set_ms leaves it out, while the
        // library's own time for the loop includes it.
        SpriteArt::Clear();  // parsing is part of the cost
        auto begin = std::chrono::steady_clock::now();
        for (size_t i = 0; i < files.size(); ++i)
            benchmark::DoNotOptimize(SpriteArt::Raster(files[i], StarterSet()[i].w, StarterSet()[i].h));
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    }
    double ms = state.iterations() ? total / double(state.iterations()) : 0;
    // A separate pass splits the cost per sprite. After a clear, asking for the native size forces
    // the parse between t0 and t1, which leaves the drawing for Raster between t1 and t2. Swapping
    // the two calls would put both costs into one figure.
    for (size_t i = 0; i < files.size(); ++i) {
        SpriteArt::Clear();
        auto t0 = std::chrono::steady_clock::now();
        SpriteArt::NativeSize(files[i]);
        auto t1 = std::chrono::steady_clock::now();
        SpriteArt::Raster(files[i], StarterSet()[i].w, StarterSet()[i].h);
        auto t2 = std::chrono::steady_clock::now();
        std::printf("  %-32s %4dx%-4d parse %.3f ms, draw %.3f ms\n", StarterSet()[i].path, StarterSet()[i].w,
                    StarterSet()[i].h, std::chrono::duration<double, std::milli>(t1 - t0).count(),
                    std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    state.counters["set_ms"] = ms;
    std::printf("starter set at 720x1280 sizes (%zu sprites, parsed and drawn one by one): %.3f ms\n", files.size(), ms);
    // As a scene load makes them: all at once, in parallel.
    std::vector<RasterRequest> requests;
    for (size_t i = 0; i < files.size(); ++i) requests.push_back({files[i], StarterSet()[i].w, StarterSet()[i].h});
    double parallel = 0;
    // These rounds run after the library's loop, so they affect only set_parallel_ms and the
    // printed line, each being the sum divided by 10.
    const int rounds = 10;
    for (int r = 0; r < rounds; ++r) {
        // Without a clear in each round, the later ones would find the bitmaps already made and
        // pull the average down.
        SpriteArt::Clear();
        auto begin = std::chrono::steady_clock::now();
        SpriteArt::RasterMany(requests);
        parallel += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["set_parallel_ms"] = parallel / rounds;
    std::printf("starter set at 720x1280 sizes, pre-rendered together: %.3f ms (budget 50 ms)\n", parallel / rounds);
    Log::SetConsole(true);
}
BENCHMARK(BM_ArtStarterSet)->Unit(benchmark::kMillisecond);

// A screen of 300 sprites over the starter set and 50 labels on a 720 x 1280 canvas.
void BuildSpriteScreen() {
    Engine::Reset();
    detail::EnsureUiRuntime();
    Device::SetScreenSize(720, 1280);
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0;
    const char* icons[] = {"Art/Icons/coin", "Art/Icons/star", "Art/Chips/chip_red", "Art/UI/button_close"};
    for (int i = 0; i < 300; ++i) {
        GameObject* go = GameObject::CreateUI("Sprite", canvas->transform());
        auto* rt = go->rectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        // Fills 20 rows of 15: sprite 47 is column 2, row 3, at (110, 190). With a size of 48,
        // neighbours in a row overlap by 8 units and rows stay 2 apart, so there is some blending
        // over earlier sprites.
        rt->SetAnchoredPosition({30.0f + (i % 15) * 40.0f, 40.0f + (i / 15) * 50.0f});
        rt->SetSizeDelta({48, 48});
        // Cycling through four icons gives each one 75 uses and makes consecutive sprites differ
        // in picture.
        go->AddComponent<Image>()->sprite = Sprite::Named(icons[i % 4]);
    }
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::CreateUI("Label", canvas->transform());
        auto* rt = go->rectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetAnchoredPosition({100.0f + (i % 5) * 110.0f, 60.0f + (i / 5) * 100.0f});
        rt->SetSizeDelta({110, 30});
        auto* t = go->AddComponent<Text>();
        // Each label has its own string, Level 1 to Level 50, so no two can share a rendered text.
        t->text = "Level " + std::to_string(i + 1);
        t->fontSize = 22;
        t->color = Color::white();
    }
    Engine::RunFrames(2);
}

void BM_SpriteFrame(benchmark::State& state) {
    Log::SetConsole(false);
    // SDL_ttf counts its initialisations, so asking first keeps repeated calls of this benchmark
    // from adding to the count.
    if (TTF_WasInit() == 0) TTF_Init();
    BuildSpriteScreen();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // As a screenshot paints: straight into the software renderer's surface.
        Painter painter(renderer, surface);
        DrawList list;
        SceneDrawer::BuildScreen(list, Vector2(720, 1280));
        painter.Paint(list);  // the bitmaps and text textures are made here, once
        double build = 0, paint = 0;
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            SceneDrawer::BuildScreen(list, Vector2(720, 1280));
            auto t1 = std::chrono::steady_clock::now();
            painter.Paint(list);
            // SDL may queue draw commands until a flush. Flushing before t2 is read keeps their
            // cost inside the painting time of this frame.
            SDL_RenderFlush(renderer);
            auto t2 = std::chrono::steady_clock::now();
            build += std::chrono::duration<double, std::milli>(t1 - t0).count();
            paint += std::chrono::duration<double, std::milli>(t2 - t1).count();
        }
        // Falls back to 1 so that the averages do not divide by zero when no iteration ran.
        double n = state.iterations() ? double(state.iterations()) : 1;
        std::printf("frame of 300 cached sprites and 50 text runs, software renderer: %.3f ms "
                    "(scene walk %.3f, painting %.3f; budget 2 ms)\n",
                    (build + paint) / n, build / n, paint / n);
        state.counters["items"] = static_cast<double>(list.items.size());
        // Where the painting goes: the clear alone, the sprites, the text runs.
        for (DrawKind kind : {DrawKind::Fill, DrawKind::Picture, DrawKind::Text}) {
            // Copies the items of one kind in their original order and paints them 50 times. The
            // single flush after the loop is included and spread over the 50.
            DrawList part;
            for (const DrawItem& item : list.items)
                if (item.kind == kind) part.items.push_back(item);
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < 50; ++i) painter.Paint(part);
            SDL_RenderFlush(renderer);
            std::printf("  %zu items of kind %d: %.3f ms\n", part.items.size(), static_cast<int>(kind),
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 50);
        }
        // The same painting by one band, and by the renderer alone.
        for (int threads : {1, -1}) {
            // A negative count picks the constructor without the surface, so painting goes through
            // the renderer; 1 passes the surface and limits the painter to one band.
            auto alone = threads < 0 ? std::make_unique<Painter>(renderer) : std::make_unique<Painter>(renderer, surface, threads);
            // A new painter starts without the textures the first one made, so one untimed paint
            // and flush come before the clock.
            alone->Paint(list);
            SDL_RenderFlush(renderer);
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < 50; ++i) {
                alone->Paint(list);
                SDL_RenderFlush(renderer);
            }
            std::printf("  painting %s: %.3f ms\n", threads < 0 ? "through the renderer alone" : "in one band",
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 50);
        }
    }
    // Teardown order matters: the painters went out of scope with the block above, then the
    // renderer goes, and last the surface it draws into.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    Engine::Reset();
    Log::SetConsole(true);
}
BENCHMARK(BM_SpriteFrame)->Unit(benchmark::kMicrosecond);

// What pre-rendering a template's sprites costs while its scene loads.
void BM_PrerenderTemplate(benchmark::State& state) {
    Log::SetConsole(false);
    std::string text = R"({"name": "Kit", "rect": {"sizeDelta": [640, 1136]}, "children": [
        {"name": "Bg", "rect": {"sizeDelta": [640, 1136]}, "components": [{"type": "Image", "sprite": "Art/Backgrounds/lobby_gradient"}]},
        {"name": "Panel", "rect": {"sizeDelta": [560, 600]}, "components": [{"type": "Image", "imageType": 1, "sprite": "Art/UI/panel"}]},
        {"name": "Coin", "rect": {"sizeDelta": [96, 96]}, "components": [{"type": "Image", "sprite": "Art/Icons/coin"}]},
        {"name": "Star", "rect": {"sizeDelta": [96, 96]}, "components": [{"type": "Image", "sprite": "Art/Icons/star"}]}]})";
    std::string error;
    // Parsed once outside the loop, so the timing covers clearing and pre-rendering but not
    // reading the JSON.
    auto tmpl = Template::Parse(text, "Kit", &error);
    int made = 0;
    for (auto _ : state) {
        // Each pass has to start empty, or every one after the first would find its sprites ready.
        SpriteArt::Clear();
        // The scale is 720 / 640, which turns the 96 unit coin into the same 108 pixels as in the
        // starter set. The counter reports the result of the last pass.
        made = SpriteArt::Prerender(*tmpl, 1.125f);
    }
    state.counters["sprites"] = made;
    Log::SetConsole(true);
}
BENCHMARK(BM_PrerenderTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
