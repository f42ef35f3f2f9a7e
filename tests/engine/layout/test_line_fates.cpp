// The fates of a song's lines under the options of one conversion, and the capo line that
// the sounding chords leave out.
#include "layout/line_fates.h"
#include "layout/paginator.h"

#include <QTest>

using namespace lirovan;

namespace {

const QString CAPO_SONG =
    u"Capo 2\n\n[Verse]\nG              D\nWalking down the morning road\n"_qs;

PaginationOptions sounding(bool on) {
    PaginationOptions options;
    options.lines_per_page = 6;
    options.sounding = on;
    return options;
}

} // namespace

class TestLineFates : public QObject {
    Q_OBJECT

private slots:
    void sounding_chords_leave_the_capo_line_out() {
        const PaginationResult shapes = paginate_text(CAPO_SONG, sounding(false));
        QCOMPARE(shapes.lines.first(), u"Capo 2"_qs);
        QCOMPARE(shapes.lines.value(3), u"G              D"_qs);

        const PaginationResult sound = paginate_text(CAPO_SONG, sounding(true));
        QCOMPARE(sound.capo, 2);
        QVERIFY(!sound.lines.contains(u"Capo 2"_qs));
        QCOMPARE(sound.lines.first(), QString()); // the blank after it stays, as after a header
        QVERIFY(sound.lines.contains(u"A              E"_qs));
        // What the converter writes is the same.
        const PaginatedOutput written = paginate_to_output(CAPO_SONG, sounding(true), u"utf-8"_qs);
        QVERIFY(!written.encoded.bytes.contains("Capo 2"));
    }

    void a_header_that_states_the_capo_goes_too() {
        const QString text = u"[Capo 3]\nC  G\nwords\n"_qs;
        QVERIFY(paginate_text(text, sounding(false)).lines.contains(u"[Capo 3]"_qs));
        QVERIFY(!paginate_text(text, sounding(true)).lines.contains(u"[Capo 3]"_qs));
    }

    void the_fates_follow_the_options() {
        QCOMPARE(line_fates(CAPO_SONG, sounding(false)).first(), LineFate::kept);
        QCOMPARE(line_fates(CAPO_SONG, sounding(true)).first(), LineFate::capo_line);
        PaginationOptions hidden = sounding(false);
        hidden.show_chords = false;
        const QList<LineFate> fates = line_fates(CAPO_SONG, hidden);
        QCOMPARE(fates.value(3), LineFate::chord_line);
        QCOMPARE(fates.value(4), LineFate::kept);
    }
};

QTEST_MAIN(TestLineFates)
#include "test_line_fates.moc"
