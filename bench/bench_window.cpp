// The window in-process, on the offscreen platform: the preview refresh that runs at every
// click of the lines spin box, and building the window up to its first paint.
#include "app.h"
#include "bench_support.h"
#include "offscreen.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using lirovan::bench::report_items;
using lirovan::bench::song_text;

// Answers nothing: the benchmarks never open a dialog, and an error box would be a fault.
class SilentDialogs : public lirovan::Dialogs {
public:
    std::optional<QString> open_file_name(QWidget*, const lirovan::FileRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> save_file_name(QWidget*, const lirovan::FileRequest&) override {
        return std::nullopt;
    }
    void information(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString&, const QString& text) override { errors.append(text); }
    bool open_url(const QUrl&) override { return true; }
    lirovan::LossChoice ask_loss(QWidget*, const lirovan::LossQuestion&) override {
        return lirovan::LossChoice::cancel;
    }

    QStringList errors;
};

void run_refresh(benchmark::State& state, bool painted) {
    SilentDialogs dialogs;
    lirovan::LirovanApp window(dialogs);
    lirovan::bench::show_and_wait_until_exposed(window);
    // What opening a file leaves behind; the refresh does nothing before that.
    window.source_path = QStringLiteral("song.txt");
    window.source_text = song_text(state.range(0));
    window.song = lirovan::read_song_text(*window.source_path, window.source_text);
    for (auto _ : state) {
        window.refresh_preview();
        if (painted)
            window.repaint();
    }
    if (!dialogs.errors.isEmpty() || !window.result.has_value())
        state.SkipWithError("the preview was not refreshed");
    report_items(state, state.range(0));
    // What the pane keeps of earlier refreshes: it should keep nothing.
    state.counters["undo_steps"] = window.preview->document()->availableUndoSteps();
}

void refresh_preview(benchmark::State& state) {
    run_refresh(state, false);
}

// With the repaint that the user waits for as well.
void refresh_preview_painted(benchmark::State& state) {
    run_refresh(state, true);
}

// The target: a short and a long song take turns, each in a window of its own.
void refresh_preview_linearity(benchmark::State& state) {
    SilentDialogs dialogs;
    std::vector<std::unique_ptr<lirovan::LirovanApp>> windows;
    std::vector<lirovan::bench::Contender> songs;
    for (const qsizetype lines : {80, 5'000}) {
        auto& window = windows.emplace_back(std::make_unique<lirovan::LirovanApp>(dialogs));
        lirovan::bench::show_and_wait_until_exposed(*window);
        window->source_path = QStringLiteral("song.txt");
        window->source_text = song_text(lines);
        window->song = lirovan::read_song_text(*window->source_path, window->source_text);
        songs.push_back({std::to_string(lines), [&window = *window] { window.refresh_preview(); },
                         static_cast<int>(5'000 / lines), static_cast<double>(lines)});
    }
    lirovan::bench::run_in_turns(state, songs);
    const bool refreshed =
        std::ranges::all_of(windows, [](const auto& window) { return window->result.has_value(); });
    if (!dialogs.errors.isEmpty() || !refreshed)
        state.SkipWithError("the preview was not refreshed");
}

void window_startup(benchmark::State& state) {
    SilentDialogs dialogs;
    for (auto _ : state) {
        lirovan::LirovanApp window(dialogs);
        lirovan::bench::show_and_wait_until_exposed(window);
    }
}

} // namespace

BENCHMARK(refresh_preview)->ArgName("lines")->Arg(80)->Arg(5'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(refresh_preview_painted)
    ->ArgName("lines")
    ->Arg(80)
    ->Arg(5'000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(refresh_preview_linearity)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(window_startup)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    lirovan::bench::QuietDesktop desktop;
    QApplication application(argc, argv);
    return lirovan::bench::run_benchmarks(argc, argv);
}
