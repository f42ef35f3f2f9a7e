#pragma once

#include <QString>
#include <QStringList>

namespace lirovan {

// True when FILE's name is one this program gives its outputs: a stem ending in "_YAMAHA".
bool is_own_output_name(const QString& file);

// A glob over a folder that was converted before picks up the outputs as well; a batch leaves
// them out. A file given alone is converted whatever its name. Returns how many were left out.
qsizetype drop_own_outputs(QStringList& files);

// The one line that says how many were left out and how to convert one anyway.
QString skipped_outputs_note(qsizetype count);

} // namespace lirovan
