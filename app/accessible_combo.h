#pragma once

namespace lirovan {

// Drop-down lists that a screen reader names by their label on every platform. Qt's own
// interface names a list by its current entry on Linux ("en" for the language list); this
// one gives the accessible name as the name and the entry, in its own words where it has
// them ("English"), as the value. Installed once; later calls do nothing.
void install_accessible_combo_boxes();

} // namespace lirovan
