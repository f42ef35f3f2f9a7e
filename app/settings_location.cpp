#include "settings_location.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace lirovan {

namespace {

const QString FOLDER_NAME = QStringLiteral("LirovanPaginator");
const QString FILE_NAME = QStringLiteral("settings.json");

QString file_in(const QString& root) {
    return QDir(QDir(root).filePath(FOLDER_NAME)).filePath(FILE_NAME);
}

// Empty when not set; an empty one counts as not set, as it would put the folder in whatever
// the working directory is.
QString local_app_data() {
    return QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
}

// The base directory convention: a relative or empty XDG_CONFIG_HOME is ignored.
QString config_home() {
    const QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    return QDir::isAbsolutePath(base) ? base
                                      : QDir(QDir::homePath()).filePath(QStringLiteral(".config"));
}

bool uses_config_home() {
#ifdef Q_OS_WIN
    return false;
#else
    return local_app_data().isEmpty();
#endif
}

QString made_folder_path(const QString& root) {
    const QString path = file_in(root);
    QDir().mkpath(QFileInfo(path).path());
    return path;
}

} // namespace

QString settings_path() {
    if (uses_config_home()) {
        return file_in(config_home());
    }
    const QString base = local_app_data();
    return made_folder_path(base.isEmpty() ? QDir::homePath() : base);
}

QString settings_read_path() {
    const QString path = settings_path();
    if (!uses_config_home()) {
        return path;
    }
    const QFileInfo current(path);
    // A link there, even a dangling one, is the user's own and wins.
    if (current.exists() || current.isSymLink()) {
        return path;
    }
    const QString earlier = file_in(QDir::homePath());
    return QFileInfo::exists(earlier) ? earlier : path;
}

} // namespace lirovan
