#pragma once

#include <QString>

namespace lirovan {

// Where the settings are written:
// - <LOCALAPPDATA>/LirovanPaginator/settings.json when LOCALAPPDATA is set, on every system
//   (Windows, and anyone who points it elsewhere on purpose, tests included); the folder is
//   made on every call, as it always was there;
// - on Windows without it, <home>/LirovanPaginator/settings.json, the same way;
// - elsewhere <XDG_CONFIG_HOME or ~/.config>/LirovanPaginator/settings.json, without making
//   the folder: that waits for the first write.
QString settings_path();

// The file the settings are read from: settings_path(), unless that does not exist yet and
// the file of earlier versions, ~/LirovanPaginator/settings.json, does.
QString settings_read_path();

} // namespace lirovan
