#include "set_list_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

using namespace lirovan;

namespace {

QList<SetSong> three_songs() {
    return {
        {QStringLiteral("/songs/b.txt"), QStringLiteral("B text"), QStringLiteral("UTF-8")},
        {QStringLiteral("/songs/a.txt"), QStringLiteral("A text"), QStringLiteral("Windows-1252")},
        {QStringLiteral("/old/b.txt"), QStringLiteral("older B"), QStringLiteral("UTF-8")}};
}

QStringList paths_of(const QList<SetSong>& songs) {
    QStringList paths;
    for (const SetSong& song : songs) {
        paths.append(song.path);
    }
    return paths;
}

} // namespace

class TestSetListPanel : public QObject {
    Q_OBJECT
private slots:
    void holds_the_songs_in_their_order() {
        QWidget window; // a child, as in the program, so that showing it opens no window
        SetListPanel panel(&window);
        QVERIFY(panel.isHidden());
        QSignalSpy chosen(&panel, &SetListPanel::song_chosen);
        panel.set_songs(three_songs());
        QVERIFY(!panel.isHidden());
        QCOMPARE(panel.current_index(), 0);
        // The caller shows the first song itself; filling the list is no choice of the user.
        QCOMPARE(chosen.count(), 0);
        const QList<SetSong> songs = panel.songs();
        QCOMPARE(paths_of(songs), paths_of(three_songs()));
        QCOMPARE(songs[1].text, QStringLiteral("A text"));
        QCOMPARE(songs[1].encoding, QStringLiteral("Windows-1252"));
        // Two songs of one name stay two rows; the full path tells them apart.
        QCOMPARE(panel.set_list->item(0)->text(), QStringLiteral("b.txt"));
        QCOMPARE(panel.set_list->item(2)->text(), QStringLiteral("b.txt"));
        QCOMPARE(panel.set_list->item(2)->toolTip(), QStringLiteral("/old/b.txt"));
        QVERIFY(!panel.numbered());
    }

    void a_choice_is_signalled_once() {
        QWidget window; // a child, as in the program, so that showing it opens no window
        SetListPanel panel(&window);
        panel.set_songs(three_songs());
        QSignalSpy chosen(&panel, &SetListPanel::song_chosen);
        panel.set_list->setCurrentRow(2);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen[0][0].toInt(), 2);
        panel.move_current(-1);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(panel.current_index(), 1);
        QCOMPARE(panel.songs()[1].path, QStringLiteral("/old/b.txt"));
    }

    void clearing_hides_the_panel() {
        QWidget window; // a child, as in the program, so that showing it opens no window
        SetListPanel panel(&window);
        panel.set_songs(three_songs());
        panel.clear();
        QVERIFY(panel.isHidden());
        QVERIFY(panel.songs().isEmpty());
        QCOMPARE(panel.current_index(), -1);
        panel.move_current(1); // nothing to move, nothing to break
        QVERIFY(panel.songs().isEmpty());
    }
};

QTEST_MAIN(TestSetListPanel)
#include "test_set_list_panel.moc"
