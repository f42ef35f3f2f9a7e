#include "console.h"
#include "run.h"
#include "system/platform.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lirovan-paginate"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LIROVAN_VERSION));
#ifdef Q_OS_WIN
    // Song bytes pass through untouched: no CR LF translation on the standard streams.
    // Messages too: a script that reads them gets the same bytes as on any other system.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    QFile in;
    QFile out;
    QFile err;
    in.open(stdin, QIODevice::ReadOnly);
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    lirovan::Console console{in, out, err};
    const int status = lirovan::run_command_line(lirovan::platform::arguments(argc, argv),
                                                 QStringLiteral(LIROVAN_VERSION), console);
    // Help or version text that could not be written is a failure too.
    if (!out.flush() && status == lirovan::EXIT_ALL_CONVERTED) {
        lirovan::print_error(console, QStringLiteral("standard output"), out.errorString());
        return lirovan::EXIT_SOME_FAILED;
    }
    err.flush();
    return status;
}
