#pragma once

#include <QString>
#include <QStringList>

namespace lirovan {

inline const QString CALIBRATION_FILE_NAME = QStringLiteral("Yamaha_Regels_Kalibratie.txt");

// "REGEL 01 - noteer laatste regel van pagina 1" up to "REGEL 40 - ...".
QStringList calibration_lines();

} // namespace lirovan
