#pragma once

// The calibration file: numbered lines from which a user reads how many lines the
// keyboard shows on a page.

#include <QString>
#include <QStringList>

namespace lirovan {

inline const QString CALIBRATION_FILE_NAME = QStringLiteral("Yamaha_Regels_Kalibratie.txt");

// "REGEL 01 - noteer laatste regel van pagina 1" up to "REGEL 40 - ...".
QStringList calibration_lines();

} // namespace lirovan
