#pragma once

// Running the converter as a user would, from the converter's test suites.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace lirovan::test {

struct Run {
    int exit_code = -1;
    QByteArray out;
    QByteArray err;
};

inline QString data_path(const QString& name) {
    return QDir(qEnvironmentVariable("LIROVAN_TEST_DATA")).filePath(name);
}

inline QByteArray fixture(const QString& name) {
    QFile file(data_path(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("missing fixture %s", qPrintable(name));
    }
    return file.readAll();
}

// The converter started in folder with arguments and input on its standard input; a
// converter that cannot start or crashes ends the test run, as no assertion could hold.
inline Run run_converter(const QString& folder, const QStringList& arguments,
                         const QByteArray& input = {}) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(LIROVAN_PAGINATE_EXE), arguments);
    if (!process.waitForStarted()) {
        qFatal("cannot start the converter");
    }
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    if (process.exitStatus() != QProcess::NormalExit) {
        qFatal("the converter crashed");
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace lirovan::test
