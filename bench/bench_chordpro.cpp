// ChordPro recognition, which every opened song pays for, and the conversion of a song
// that is ChordPro; the per_item counter is the cost of one line.
#include "bench_support.h"
#include "layout/paginator.h"
#include "read/chordpro.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lirovan;
using lirovan::bench::LARGE;
using lirovan::bench::MEDIUM;
using lirovan::bench::report_items;
using lirovan::bench::song_text;

// A stanza of eight lines, repeated: sections, inline chords, a comment and a page break.
QString chordpro_song(int64_t line_count) {
    const QString stanza = QStringLiteral("{start_of_verse: Verse}\n"
                                          "[G]Walking down the [D]morning road\n"
                                          "[Em]Singing softly [C]on my [C/B]own\n"
                                          "{end_of_verse}\n"
                                          "{soc}\n"
                                          "[C]Hold on, [G]hold on, [Am7][D]\n"
                                          "{eoc}\n"
                                          "{c: again}\n");
    QString text;
    text.reserve(stanza.size() * (line_count / 8 + 1));
    for (int64_t line = 0; line < line_count; line += 8) {
        text += stanza;
        if (line % 64 == 56) {
            text += QStringLiteral("{np}\n");
        }
    }
    return text;
}

// The cost a plain text pays to be told apart from ChordPro.
void is_chordpro_plain_text(benchmark::State& state) {
    const QString& text = song_text(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(is_chordpro(QStringLiteral("song.txt"), text));
    report_items(state, state.range(0));
}

void chordpro_to_text_stage(benchmark::State& state) {
    const QString text = chordpro_song(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(chordpro_to_text(text));
    report_items(state, state.range(0));
}

void paginate_converted_song(benchmark::State& state) {
    const QString text = chordpro_to_text(chordpro_song(state.range(0))).text;
    PaginationOptions options;
    options.form_feed_breaks_page = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(paginate_text(text, options));
    report_items(state, state.range(0));
}

} // namespace

BENCHMARK(is_chordpro_plain_text)->Arg(MEDIUM)->Arg(LARGE)->Unit(benchmark::kMillisecond);
BENCHMARK(chordpro_to_text_stage)->Arg(MEDIUM)->Arg(LARGE)->Unit(benchmark::kMillisecond);
BENCHMARK(paginate_converted_song)->Arg(MEDIUM)->Arg(LARGE)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return lirovan::bench::run_benchmarks(argc, argv);
}
