/*
 * Writes chord sheets into a temporary folder once, at construction, and then hands out converter
 * command lines that name them. Each write folds its success into ready_, so one failure marks the
 * whole set as unusable. Results go under the folder the caller names, or under "out" beside the
 * inputs.
 */
#include "real_work.h"

#include "song_generator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lirovan::bench {

RealWork::RealWork() {
    // Set before any write, because write_song can only turn it from true to false.
    ready_ = folder_.isValid() && QDir(folder_.path()).mkpath(QStringLiteral("songs"));
    short_song_ = write_song(QStringLiteral("short_song.txt"), chord_sheet(SHORT_SONG_LINES, 1));
    long_song_ = write_song(QStringLiteral("long_song.txt"), chord_sheet(LONG_SONG_LINES, 2));
    generated_song_ = write_song(QStringLiteral("generated_song.txt"), generate_song(100'000));
    for (int i = 0; i < BATCH_SONGS; ++i) {
        const QString name = QStringLiteral("songs/song_%1.txt").arg(i, 3, 10, QLatin1Char('0'));
        batch_.append(write_song(name, chord_sheet(chord_sheet_length(i), quint32(i) + 10)));
    }
}

QString RealWork::write_song(const QString& name, const QString& text) {
    const QString path = folder_.filePath(name);
    const QByteArray bytes = text.toUtf8();
    QFile file(path);
    // Once ready_ is false the && chain stops before open, so later files are not even created,
    // though their paths are still returned.
    ready_ = ready_ && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    return path;
}

std::vector<ConverterCase> RealWork::cases() const {
    return cases_into(folder_.filePath(QStringLiteral("out")));
}

std::vector<ConverterCase> RealWork::cases_into(const QString& out) const {
    QDir().mkpath(out); // -o writes into a folder that is there; -d makes its own
    const auto single = [&out](const QString& song) {
        return QStringList{QStringLiteral("-o"), QDir(out).filePath(QFileInfo(song).fileName()),
                           song};
    };
    return {
        {"startup", {QStringLiteral("--version")}},
        {"song_60", single(short_song_)},
        {"song_350", single(long_song_)},
        {"batch_400",
         QStringList{QStringLiteral("-d"), QDir(out).filePath(QStringLiteral("batch"))} + batch_,
         true},
        {"batch_400_json", QStringList{QStringLiteral("--json")} + batch_, true},
    };
}

// Does not make out, as cases_into does; -o needs the folder to be there already.
ConverterCase RealWork::long_generated_song(const QString& out) const {
    return {"song_100000",
            {QStringLiteral("-o"), QDir(out).filePath(QStringLiteral("generated_song.txt")),
             generated_song_}};
}

} // namespace lirovan::bench
