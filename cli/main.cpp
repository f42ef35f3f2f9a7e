#include "console.h"
#include "run.h"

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
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    QFile in;
    QFile out;
    QFile err;
    in.open(stdin, QIODevice::ReadOnly);
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    lirovan::Console console{in, out, err};
    const int status = lirovan::run_command_line(QCoreApplication::arguments(),
                                                 QStringLiteral(LIROVAN_VERSION), console);
    out.flush();
    err.flush();
    return status;
}
