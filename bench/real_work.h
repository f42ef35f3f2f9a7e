#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace lirovan::bench {

// One way the converter is run on the real-work inputs: a name for the figures, the
// arguments after the program's name, and whether it converts the whole collection.
struct ConverterCase {
    std::string name;
    QStringList arguments;
    bool batch = false;
};

// The inputs a user gives the converter, written once into a temporary folder: one song of
// 60 lines, one of 350 and a collection of 400 sheets of the lengths chord sites serve.
class RealWork {
public:
    static constexpr int BATCH_SONGS = 400;
    static constexpr int SHORT_SONG_LINES = 60;
    static constexpr int LONG_SONG_LINES = 350;

    RealWork();

    // False when a file could not be written; the cases are then of no use.
    bool ready() const { return ready_; }

    // The start-up alone first, the measure the others are taken against, then the single
    // songs (each written to a file of its own), the batch written with -d into a folder of
    // outputs, and the same batch with --json.
    std::vector<ConverterCase> cases() const;

    // The same cases, each writing into out (made if missing), so that two builds' outputs
    // can be compared.
    std::vector<ConverterCase> cases_into(const QString& out) const;

    // The generated 100,000-line song, written to out, for the figures only.
    ConverterCase long_generated_song(const QString& out) const;

private:
    QString write_song(const QString& name, const QString& text);

    QTemporaryDir folder_;
    bool ready_ = true;
    QString short_song_;
    QString long_song_;
    QString generated_song_;
    QStringList batch_;
};

} // namespace lirovan::bench
