// File names and file contents through the platform unit and the song reader.
//
// Input: one byte that picks the size limit, one byte for the length of a file name, the
// name's bytes, then the file's bytes. Names must come back byte for byte, the derived output
// name must be the source name with "_YAMAHA" put in, the partial name must stay one short
// hidden entry, and the reader must either give text within its limit or refuse with a fault
// that fits the bytes. A write must read back whole and leave no partial file.

#include "check.h"
#include "read/song_file.h"
#include "system/file_error.h"
#include "system/platform.h"
#include "write/output_names.h"

#include <QByteArray>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace lirovan::fuzz {
namespace {

const QString YAMAHA = QStringLiteral("_YAMAHA");

void check_name(const QByteArray& bytes) {
    const QString name = platform::decode_name(bytes);
    check(platform::encode_name(name) == bytes, "a name did not come back byte for byte");
    check(platform::display_bytes(name) == bytes, "a name is not printed as it is");

    const QString output = default_output_path(name);
    bool inserted = false;
    for (qsizetype at = 0; at <= name.size() && !inserted; ++at) {
        inserted = output == name.left(at) + YAMAHA + name.mid(at);
    }
    check(inserted, "the output name is not the source name with _YAMAHA put in");
    check(output.lastIndexOf(u'/') == name.lastIndexOf(u'/') ||
              (name.lastIndexOf(u'/') < 0 && !output.contains(u'/')),
          "the output went to another folder");
    check(platform::decode_name(platform::encode_name(output)) == output,
          "the output name does not survive its bytes");

    const QString partial = platform::partial_name_prefix(name.mid(name.lastIndexOf(u'/') + 1));
    const QByteArray partial_bytes = platform::encode_name(partial);
    check(partial.startsWith(u'.') && !partial.contains(u'/'), "the partial name is not hidden");
    check(partial_bytes.size() + 6 <= 255, "the partial name is too long for a folder entry");
}

qint64 pick_limit(std::uint8_t selector, qint64 size) {
    switch (selector % 6) {
    case 0:
        return 0;
    case 1:
        return std::max<qint64>(size - 1, 0);
    case 2:
        return size;
    case 3:
        return size + 1;
    case 4:
        return 16;
    default:
        return MAX_SONG_FILE_BYTES;
    }
}

void check_read(const QString& path, const QByteArray& content, qint64 limit) {
    try {
        const SongFile song = open_song_file(path, limit);
        check(content.size() <= limit, "a file past its limit was read");
        check(!song.decoded.text.contains(QChar(u'\0')), "a NUL character got through");
    } catch (const FileError& error) {
        const FileProblem& problem = error.problem();
        check(problem.path == path, "the fault names another file");
        switch (problem.fault) {
        case FileFault::too_large:
            check(content.size() > limit && problem.size == content.size() &&
                      problem.limit == limit,
                  "too large with the wrong sizes");
            break;
        case FileFault::not_text:
        case FileFault::bad_encoding:
            check(content.size() <= limit, "decoded a file past its limit");
            break;
        default:
            fail("an unexpected fault for a regular file");
        }
    }
}

void check_sizes(qint64 size, qint64 limit) {
    if (size <= limit) {
        return;
    }
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Dutch)}) {
        const SizeTexts texts = sizes_apart(size, limit, locale);
        check(texts.size != texts.limit, "a size reads as equal to its limit");
    }
}

void check_write(const QString& folder, const QByteArray& content) {
    const QString target = folder + QStringLiteral("/out.txt");
    platform::replace_file(target, content);
    check(platform::read_regular_file(target, content.size()).bytes == content,
          "a written file does not read back whole");
    check(QDir(folder)
              .entryList(QDir::Files | QDir::Hidden)
              .filter(QStringLiteral(".partial-"))
              .isEmpty(),
          "a partial file outlived the write");
}

void run(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return;
    }
    static QTemporaryDir dir;
    const std::uint8_t selector = data[0];
    const std::size_t name_length = std::min<std::size_t>(data[1] % 64, size - 2);
    const QByteArray name(reinterpret_cast<const char*>(data + 2), qsizetype(name_length));
    const QByteArray content(reinterpret_cast<const char*>(data + 2 + name_length),
                             qsizetype(size - 2 - name_length));

    check_name(name);
    const QString path = dir.filePath(QStringLiteral("song.txt"));
    check_write(dir.path(), content);
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly) && file.write(content) == content.size(),
              "the fuzzer cannot write its file");
    }
    const qint64 limit = pick_limit(selector, content.size());
    check_read(path, content, limit);
    check_sizes(qint64(content.size()) * (selector + 1) * 4099, MAX_SONG_FILE_BYTES);
}

} // namespace
} // namespace lirovan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lirovan::fuzz::run(data, size);
    return 0;
}
